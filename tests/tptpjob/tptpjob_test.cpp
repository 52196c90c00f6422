// TPTP problems as jobs: what the front end puts in the job's lists, the
// symbol mapping, the SZS status and exit status of every outcome, TSTP
// proofs confirmed by the independent checker, and the command line.
// The command-line tests run the real `tolvar` program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../../cli/tptp_front.h"
#include "frontend/frontend.h"
#include "proofs/proof_checker.h"
#include "support/job_fixture.h"
#include "tolvar/tolvar.h"
#include "tptp/tptp.h"

namespace tolvar::testing {
namespace {

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

struct Folder {
  std::string dir = temp_dir();
  ~Folder() {
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string put(const std::string& name, const std::string& text) {
    write_file(dir + "/" + name, text);
    return dir + "/" + name;
  }
};

CliResult run_cli(const Folder& f, const std::string& args) {
  std::string o = f.dir + "/stdout", e = f.dir + "/stderr";
  std::string cmd = "cd '" + f.dir + "' && " + std::string(TOLVAR_CLI) + " " + args + " >" + o +
                    " 2>" + e;
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(o), read_file(e)};
}

// The input listing of a native report: the lines of the list(...) blocks
// written before the search.
std::vector<std::string> listed_clauses(const std::string& report) {
  std::vector<std::string> lines;
  size_t at = 0;
  while ((at = report.find("\nlist(", at)) != std::string::npos) {
    size_t stop = report.find("\nend_of_list.", at);
    size_t p = report.find('\n', at + 1) + 1;
    while (p < stop) {
      size_t e = report.find('\n', p);
      lines.push_back(report.substr(p, e - p));
      p = e + 1;
    }
    at = stop;
  }
  return lines;
}

// Every element of the input: cnf literals with $false dropped and a
// $true clause left out, != as a negative equation, distinct objects with
// their disequalities, fof connectives through the clausifier, a Skolem
// function, roles (axioms in usable, negated conjectures in sos) and two
// conjectures negated as one conjunction.  Checked line by line by hand.
TEST(TptpJob, EveryElementMapsIntoTheLists) {
  Folder f;
  f.put("e.p",
        "cnf(c1, axiom, p(X) | ~q(X, f(Y)) | $false).\n"
        "cnf(c2, axiom, r | $true).\n"
        "cnf(c3, axiom, a != b | \"x\" = c).\n"
        "cnf(c4, negated_conjecture, ~s(\"y\")).\n"
        "fof(f1, hypothesis, (t <~> u)).\n"
        "fof(f2, axiom, ! [X] : ? [Y] : k(X, Y)).\n"
        "fof(f3, lemma, (w <= ~ (t ~& u))).\n"
        "fof(g1, conjecture, t).\n"
        "fof(g2, conjecture, ~ (u ~| v)).\n");
  CliResult r = run_cli(f, "--strategy binary --proof none e.p --report e.out");
  EXPECT_EQ(r.out, "% SZS status GaveUp for e\n");
  EXPECT_EQ(r.status, 3);
  const std::string report = read_file(f.dir + "/e.out");
  EXPECT_EQ(report.find("WARNING"), std::string::npos);
  const std::vector<std::string> want = {
      // usable
      "0 [] p(X)| -q(X,f(Y))   # label(c1).",
      "0 [] a!=b|\"x\"=c   # label(c3).",
      "0 [clausify,1] t|u   # label(f1).",
      "0 [clausify,1] -t| -u   # label(f1).",
      "0 [clausify,2] k(X,$f1(X))   # label(f2).",
      "0 [clausify,3] -t| -u|w   # label(f3).",
      "0 [] \"x\"!=\"y\"   # label('$distinct_objects').",
      // sos
      "0 [] -s(\"y\")   # label(c4).",
      "0 [clausify,4] -t| -u   # label(g1_g2).",
      "0 [clausify,4] -t| -v   # label(g1_g2).",
  };
  EXPECT_EQ(listed_clauses(report), want) << report;
}

// Names that the job language would read otherwise: operator and keyword
// names, a name taken for equality, a lower-case constant that the native
// rule reads as a variable, quoted names (one capitalised, one with a
// blank).  They get internal names in the report, and the TSTP proof,
// which the checker compares with the problem, shows the TPTP names.
TEST(TptpJob, SymbolsAreWrittenBackWithTheirTptpNames) {
  Folder f;
  const std::string problem =
      "cnf(a, axiom, mod(x, 'Foo bar') | eq(all, exists)).\n"
      "cnf(b, axiom, ~mod(x, 'Foo bar') | 'Abc' = x).\n"
      "cnf(c, axiom, 'Abc' != x).\n"
      "cnf(d, negated_conjecture, ~eq(all, exists)).\n";
  const std::string path = f.put("m.p", problem);
  CliResult r = run_cli(f, "--strategy binary m.p --report m.out");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  TstpCheck check = check_tstp_proof(path, r.out);
  EXPECT_TRUE(check.errors.empty()) << r.out << check.errors[0];
  EXPECT_TRUE(check.refutation);
  // The native report keeps the internal names apart from the TPTP ones.
  const std::string report = read_file(f.dir + "/m.out");
  EXPECT_NE(report.find("0 [] 'mod'(x,'Foo bar')|'eq'('all','exists')   # label(a)."),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("0 [] -'mod'(x,'Foo bar')|'Abc'=x   # label(b)."), std::string::npos);
  // Every input line of the proof reads back as the problem's clause.
  for (const char* line : {"cnf(c_1, axiom, (mod(x,'Foo bar') | eq(all,exists)), file('m.p', a)).",
                           "cnf(c_2, axiom, (~mod(x,'Foo bar') | 'Abc' = x), file('m.p', b))."}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
  }
}

TEST(TptpJob, InternalNamesAreTheMappingOnly) {
  struct Case {
    const char* tptp;
    int arity;
    const char* internal;
  } cases[] = {
      {"p", 1, "p"},          {"mod", 2, "'mod'"},  {"all", 0, "'all'"},  {"eq", 2, "'eq'"},
      {"equal", 2, "'equal'"}, {"Abc", 0, "'Abc'"}, {"Foo bar", 0, "'Foo bar'"},
      {"it's", 0, "'it\\'s'"}, {"x", 0, "x"},       {"12", 0, "12"},      {"\"d\"", 0, "\"d\""},
      {"$f1", 1, "'$f1'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frontend::internal_name(c.tptp, c.arity), c.internal) << c.tptp;
  }
}

// The SZS status of every code and whether a proof and a conjecture make
// it Theorem; the exit statuses of the table are distinct.
TEST(TptpJob, StatusOfEveryCode) {
  struct Case {
    int code;
    long proofs;
    bool conjecture;
    const char* status;
    bool saturated = false;
  } cases[] = {
      {TOLVAR_MAX_PROOFS, 1, true, "Theorem"},
      {TOLVAR_MAX_PROOFS, 1, false, "Unsatisfiable"},
      {TOLVAR_MAX_SECONDS, 1, true, "Theorem"},  // a proof before the limit
      {TOLVAR_SOS_EMPTY, 0, true, "GaveUp"},
      {TOLVAR_SOS_EMPTY, 0, false, "GaveUp"},
      {TOLVAR_SOS_EMPTY, 0, true, "CounterSatisfiable", true},
      {TOLVAR_SOS_EMPTY, 0, false, "Satisfiable", true},
      {TOLVAR_MAX_GIVEN, 0, false, "ResourceOut", true},  // a limit, not saturation
      {TOLVAR_MAX_GIVEN, 0, true, "ResourceOut"},
      {TOLVAR_MAX_GEN, 0, true, "ResourceOut"},
      {TOLVAR_MAX_KEPT, 0, false, "ResourceOut"},
      {TOLVAR_MAX_SECONDS, 0, true, "Timeout"},
      {TOLVAR_MAX_MEM, 0, true, "MemoryOut"},
      {TOLVAR_OUT_OF_MEMORY, 0, true, "MemoryOut"},
      {TOLVAR_STOPPED, 0, true, "User"},
      {TOLVAR_INPUT_ERRORS, 0, true, "InputError"},
      {TOLVAR_ABNORMAL_END, 0, true, "Error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cli::szs_status(c.code, c.proofs, c.conjecture, c.saturated), c.status) << c.code;
  }
  std::set<int> exits;
  for (const char* s : {"Theorem", "Satisfiable", "GaveUp", "ResourceOut", "Timeout", "MemoryOut",
                        "User", "InputError", "Inappropriate", "Error"}) {
    exits.insert(cli::szs_exit_status(s));
  }
  EXPECT_EQ(exits.size(), 10u);
  EXPECT_EQ(cli::szs_exit_status("Unsatisfiable"), 0);
  EXPECT_EQ(cli::szs_exit_status("CounterSatisfiable"), 1);
  EXPECT_EQ(cli::szs_exit_status("SyntaxError"), cli::szs_exit_status("InputError"));
}

// Real runs that end in each status, with the status line and exit.
TEST(TptpJob, CommandLineStatusAndExit) {
  const std::string endless =
      "cnf(a, axiom, p(a)).\ncnf(a2, axiom, p(b)).\ncnf(b, axiom, ~p(X) | ~p(Y) | p(h(X, Y))).\n"
      "cnf(c, axiom, ~q).\n";
  struct Case {
    const char* name;
    std::string text;
    std::string args;
    const char* status;
    int exit;
  } cases[] = {
      {"thm", "fof(a, axiom, p).\nfof(g, conjecture, p | q).\n", "--cores=1", "Theorem", 0},
      {"uns", "cnf(a, axiom, p).\ncnf(b, axiom, ~p).\n", "--cores=1", "Unsatisfiable", 0},
      // A cnf negated conjecture is part of the clause set: Unsatisfiable.
      {"unsneg", "cnf(a, axiom, p).\ncnf(b, negated_conjecture, ~p).\n", "--cores=1", "Unsatisfiable", 0},
      {"thmfof", "fof(a, axiom, p).\ncnf(b, axiom, q).\nfof(g, conjecture, p & q).\n", "--cores=1", "Theorem", 0},
      {"sat", "cnf(a, axiom, p(a)).\ncnf(b, axiom, ~q(a)).\n", "--strategy binary", "GaveUp", 3},
      {"given", endless, "--strategy binary --options opts.in", "ResourceOut", 4},
      {"time", endless, "--strategy binary --time-limit=1", "Timeout", 5},
      {"memory", endless, "--strategy binary --memory-limit=1", "MemoryOut", 6},
      {"role", "fof(a, question, p).\n", "--cores=1", "InputError", 8},
      {"syntax", "cnf(a, axiom, p(.\n", "--cores=1", "SyntaxError", 8},
      {"typed", "tff(a, axiom, p).\n", "--cores=1", "Inappropriate", 9},
      {"include", "include('missing.ax').\n", "--cores=1", "InputError", 8},
      // The superposition strategy is complete: its saturation shows a
      // model, unless a limit deleted a clause on the way.
      {"supsat", "cnf(a, axiom, p(a)).\ncnf(b, axiom, ~q(a) | r).\n", "--options sup.in", "Satisfiable", 1},
      {"supcsa", "fof(a, axiom, p(a)).\nfof(g, conjecture, q(a)).\n", "--options sup.in", "CounterSatisfiable", 1},
      {"suplimit", "cnf(a, axiom, p(a)).\ncnf(b, axiom, ~p(a) | q(f(f(a)))).\n", "--options suplim.in",
       "GaveUp", 3},
      // Left-out axioms, or a clause replaced by destructive equality
      // resolution, leave a saturation without a model.
      {"supsine", "fof(a, axiom, p(a)).\nfof(b, axiom, s(b)).\nfof(g, conjecture, q(a)).\n",
       "--strategy none --options supsine.in", "GaveUp", 3},
      {"supsineall", "fof(a, axiom, p(a)).\nfof(g, conjecture, q(a)).\n", "--strategy none --options supsine.in",
       "CounterSatisfiable", 1},
      {"supder", "cnf(a, axiom, X != a | p(X)).\n", "--strategy none --options supder.in", "GaveUp", 3},
      {"supnoder", "cnf(a, axiom, X != a | p(X)).\n", "--strategy none --options sup.in", "Satisfiable", 1},
  };
  for (const Case& c : cases) {
    Folder f;
    f.put("opts.in", "assign(max_given, 3).\n");
    f.put("sup.in", "set(superposition).\n");
    f.put("suplim.in", "set(superposition).\nassign(max_weight, 3).\n");
    f.put("supsine.in", "set(superposition).\nassign(sine_depth, 1).\n");
    f.put("supder.in", "set(superposition).\nset(destructive_er).\n");
    f.put(std::string(c.name) + ".p", c.text);
    CliResult r = run_cli(f, c.args + " --proof=none " + c.name + ".p");
    EXPECT_EQ(r.out, std::string("% SZS status ") + c.status + " for " + c.name + "\n") << c.name;
    EXPECT_EQ(r.status, c.exit) << c.name << r.err;
  }
}

// SIGTERM stops the search: status User.
TEST(TptpJob, StoppedBySignalIsUser) {
  Folder f;
  f.put("stop.p",
        "cnf(a, axiom, p(a)).\ncnf(a2, axiom, p(b)).\ncnf(b, axiom, ~p(X) | ~p(Y) | p(h(X, Y))).\n");
  std::string o = f.dir + "/stdout";
  std::string cmd = "cd '" + f.dir + "' && { " + std::string(TOLVAR_CLI) +
                    " --strategy binary --proof=none stop.p >" + o +
                    " 2>/dev/null & pid=$!; sleep 1; kill -TERM $pid; wait $pid; }";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 7);
  EXPECT_EQ(read_file(o), "% SZS status User for stop\n");
}

// A proof with Skolem functions, hyperresolution and the negated
// conjecture, in TSTP, confirmed by the checker.
// Runs `strategy` on one core on the problem `text` and checks that it
// ends with a refutation that the TSTP checker confirms; returns the
// output.
std::string confirmed_refutation(const std::string& strategy, const std::string& text) {
  Folder f;
  const std::string path = f.put("prob.p", text);
  CliResult r = run_cli(f, "--cores=1 --strategy " + strategy + " prob.p");
  EXPECT_EQ(r.status, 0) << text << r.out << r.err;
  if (r.status != 0) return r.out;
  TstpCheck check = check_tstp_proof(path, r.out);
  EXPECT_TRUE(check.errors.empty()) << r.out << (check.errors.empty() ? "" : check.errors[0]);
  EXPECT_TRUE(check.refutation);
  EXPECT_GT(check.steps, 0) << r.out;
  return r.out;
}

// The checker refuses `proof` for problem `path` with an error that says `why`.
void expect_refused(const std::string& path, const std::string& proof, const std::string& why) {
  TstpCheck check = check_tstp_proof(path, proof);
  bool found = false;
  for (const std::string& err : check.errors) found = found || err.find(why) != std::string::npos;
  EXPECT_TRUE(found) << why << "\n" << proof << (check.errors.empty() ? "" : check.errors[0]);
}

TEST(TptpJob, TstpProofIsConfirmedByTheChecker) {
  struct Case {
    const char* strategy;
    const char* text;
  } cases[] = {
      {"auto",
       "fof(ax1, axiom, ! [X] : (man(X) => mortal(X))).\n"
       "fof(ax2, axiom, ? [X] : man(X)).\n"
       "fof(goal, conjecture, ? [Y] : mortal(Y)).\n"},
      {"binary",
       "cnf(a, axiom, p(X) | q(X)).\ncnf(b, axiom, ~p(a)).\ncnf(c, axiom, ~q(a) | r).\n"
       "cnf(d, negated_conjecture, ~r).\n"},
      {"hyper",
       "cnf(a, axiom, ~p(X) | ~q(X) | r(X)).\ncnf(b, axiom, p(c)).\ncnf(e, axiom, q(c)).\n"
       "cnf(d, axiom, ~r(c)).\n"},
      {"binary", "cnf(a, axiom, \"one\" = \"two\" | p).\ncnf(b, axiom, ~p).\n"},
      // The superposition strategies' records name only the parents; the
      // checker finds the literals and places itself.
      {"super",
       "cnf(a, axiom, f(X) = g(X) | q(X)).\ncnf(b, axiom, ~q(c)).\ncnf(c, axiom, p(f(c)) | r).\n"
       "cnf(d, axiom, ~r).\ncnf(e, negated_conjecture, ~p(g(c))).\n"},
      {"super_lrpo",
       "cnf(a, axiom, X != f(Y) | r(X, Y)).\ncnf(b, axiom, ~r(f(a), a) | s(a)).\n"
       "cnf(c, axiom, ~s(X) | ~s(Y)).\n"},
      {"super_nosel",
       "fof(a, axiom, ! [X] : (p(X) | p(f(X)))).\nfof(b, axiom, ! [X] : (~p(X) | g(X) = X)).\n"
       "fof(goal, conjecture, ? [X] : (g(X) = X & g(f(X)) = f(X)) | ? [Y] : g(f(f(Y))) = f(f(Y))).\n"},
  };
  for (const Case& c : cases) confirmed_refutation(c.strategy, c.text);
}

// The superposition strategies prove with the ordered calculus (ores or
// sup, not binary resolution): with the predicates above the functions
// (super_lrpo's LRPO, super_nosel) the proof resolves on p(b), with them
// below (super, super_goal, super_neg) it superposes f(b) = a into q(f(b)).  "none" runs the options file alone: no
// set(auto) before it.
TEST(TptpJob, SuperpositionAndOptionsOnlyStrategies) {
  for (const char* strategy : {"super", "super_goal", "super_lrpo", "super_neg", "super_nosel"}) {
    Folder f;
    f.put("eq.p",
          "cnf(a, axiom, f(X) = a | p(X)).\ncnf(b, axiom, ~p(b)).\n"
          "cnf(c, axiom, q(f(b))).\ncnf(d, negated_conjecture, ~q(a)).\n");
    CliResult r = run_cli(f, std::string("--strategy ") + strategy + " --proof=native eq.p");
    ASSERT_EQ(r.status, 0) << strategy << r.out << r.err;
    EXPECT_TRUE(r.out.starts_with("% SZS status Unsatisfiable for eq\n")) << strategy << r.out;
    const bool below = std::string(strategy) != "super_lrpo" && std::string(strategy) != "super_nosel";
    EXPECT_NE(r.out.find(below ? "[sup,1.1.1,3.1.1," : "[ores,"), std::string::npos) << strategy << r.out;
    EXPECT_EQ(r.out.find("[binary,"), std::string::npos) << strategy << r.out;
  }
  Folder f;
  f.put("opts.in", "set(binary_res).\n");
  f.put("p.p", "cnf(a, axiom, p(X) | q).\ncnf(b, axiom, ~p(a)).\ncnf(c, axiom, ~q).\n");
  CliResult r = run_cli(f, "--strategy none --options opts.in --proof=none p.p --report full.out");
  EXPECT_EQ(r.out, "% SZS status Unsatisfiable for p\n");
  const std::string report = read_file(f.dir + "/full.out");
  EXPECT_NE(report.find("set(binary_res)."), std::string::npos) << report;
  EXPECT_EQ(report.find("set(auto)."), std::string::npos) << report;
}

// FOF input shows its whole way into clauses: the input formula, the
// negated conjecture, the Skolemized form with the symbols it introduces,
// and the clauses.  Every one of these steps is confirmed by the checker
// (none left unchecked).  The cases: a universal bound again inside its
// own scope (the Skolem function takes both), an existential under <=>
// (kept once, positively), <~>, a cnf conjecture (negated, its variable
// becomes a Skolem constant), and an existential over a universal over an
// existential with an equation.
TEST(TptpJob, FofClausificationStepsAreConfirmed) {
  struct Case {
    const char* strategy;
    const char* text;
    int skolemized;  // formulas with a skolemize step in the proof
  } cases[] = {
      {"binary",
       "fof(a1, axiom, ! [X] : (p(X) | ! [X] : ? [Y] : q(X, Y))).\n"
       "fof(a2, axiom, ! [X, Y] : ~ q(X, Y)).\n"
       "fof(a3, axiom, ! [X] : (p(X) => r)).\n"
       "fof(g, conjecture, r).\n",
       1},
      {"auto",
       "fof(b1, axiom, ! [X] : (r(X) <=> ? [Z] : s(X, Z))).\n"
       "fof(b2, axiom, r(a) & ~ (r(b) <~> r(a))).\n"
       "fof(b3, axiom, ! [X, Y] : (s(X, Y) => t(Y))).\n"
       "fof(g, conjecture, ? [W] : (t(W) & r(b))).\n",
       1},
      {"hyper",
       "fof(c1, axiom, ! [X] : (q(X) => p(X))).\n"
       "cnf(g, conjecture, p(X) | ~ q(X)).\n",
       1},
      {"binary",
       "fof(d1, axiom, ? [X] : ! [Y] : ? [Z] : (h(X, Z) & k(Y) = Z)).\n"
       "fof(d2, axiom, ! [X, Y] : ~ h(X, Y)).\n",
       1},
      {"hyper",
       "fof(e1, axiom, ! [X] : ((p(X) ~| q(X)) | r(X))).\n"
       "fof(e2, axiom, ~ r(a) & ~ p(a)).\n"
       "fof(g, conjecture, ~ q(a)).\n",
       0},
  };
  for (const Case& c : cases) {
    Folder f;
    const std::string path = f.put("prob.p", c.text);
    CliResult r = run_cli(f, std::string("--strategy ") + c.strategy + " prob.p");
    ASSERT_EQ(r.status, 0) << c.text << r.out << r.err;
    TstpCheck check = check_tstp_proof(path, r.out);
    EXPECT_TRUE(check.errors.empty()) << r.out << (check.errors.empty() ? "" : check.errors[0]);
    EXPECT_TRUE(check.unchecked.empty()) << r.out << (check.unchecked.empty() ? "" : check.unchecked[0]);
    EXPECT_TRUE(check.refutation);
    int skolemized = 0;
    for (size_t at = 0; (at = r.out.find("inference(skolemize, [status(esa), new_symbols(skolem, [", at)) != std::string::npos; at++)
      skolemized++;
    EXPECT_EQ(skolemized, c.skolemized) << r.out;
    EXPECT_EQ(r.out.find("clausify,[status(esa)]"), std::string::npos) << r.out;
  }
}

// The lines of a Skolemized formula, as the clausifier renames and
// Skolemizes it, checked by hand.
TEST(TptpJob, SkolemizedFormulaLines) {
  Folder f;
  f.put("s.p",
        "fof(a1, axiom, ! [X] : (p(X) | ! [X] : ? [Y] : q(X, Y))).\n"
        "fof(a2, axiom, ! [X, Y] : ~ q(X, Y)).\n"
        "fof(a3, axiom, ! [X] : (p(X) => r)).\n"
        "fof(g, conjecture, r).\n");
  CliResult r = run_cli(f, "--strategy binary s.p");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string file = "file('s.p', a1)";
  EXPECT_NE(r.out.find("fof(c_1_0, axiom, ! [X] : (p(X) | (! [X] : ? [Y] : q(X,Y))), " + file + ").\n"
                       "fof(c_1, plain, ! [X] : (p(X) | (! [X1] : q(X1,'$f1'(X,X1)))), "
                       "inference(skolemize, [status(esa), new_symbols(skolem, ['$f1'])], [c_1_0])).\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("(p(X0) | q(X1,'$f1'(X0,X1))), inference(clausify,[status(thm)],[c_1])"),
            std::string::npos)
      << r.out;
}

// The checker refuses formula steps that do not hold: a Skolem term that
// leaves out a variable it depends on, a symbol that is not new, a
// universal replaced, clauses that do not follow, and a clausification
// that skips the Skolemization.
TEST(TptpJob, CheckerRejectsWrongFormulaSteps) {
  Folder f;
  const std::string path = f.put("p.p",
                                 "fof(a, axiom, ! [X] : ? [Y] : p(X, Y)).\n"
                                 "fof(b, axiom, ! [X, Y] : ~ p(X, Y)).\n"
                                 "fof(e, axiom, (r <=> s)).\n");
  const std::string head = "% SZS output start CNFRefutation for p\n";
  const std::string tail = "% SZS output end CNFRefutation for p\n";
  const std::string a0 = "fof(c_1_0, axiom, ! [X] : ? [Y] : p(X,Y), file('p.p', a)).\n";
  auto sk = [](const std::string& formula, const std::string& symbols) {
    return "fof(c_1, plain, " + formula + ", inference(skolemize, [status(esa), new_symbols(skolem, [" +
           symbols + "])], [c_1_0])).\n";
  };
  const std::string a1 = sk("! [X] : p(X,'$f1'(X))", "'$f1'");
  const std::string b = "fof(c_2, axiom, ! [X,Y] : ~ p(X,Y), file('p.p', b)).\n";
  const std::string e = "fof(c_6, axiom, (r <=> s), file('p.p', e)).\n";
  const std::string rest =
      "cnf(c_3, plain, (p(X0,'$f1'(X0))), inference(clausify,[status(thm)],[c_1])).\n"
      "cnf(c_4, plain, (~p(X0,X1)), inference(clausify,[status(thm)],[c_2])).\n"
      "cnf(c_5, plain, $false, inference(binary,[status(thm)],[c_3,c_4])).\n";
  const std::string good = a0 + a1 + b + e +
                           "cnf(c_7, plain, (~r | s), inference(clausify,[status(thm)],[c_6])).\n" + rest;
  TstpCheck ok = check_tstp_proof(path, head + good + tail);
  EXPECT_TRUE(ok.errors.empty()) << (ok.errors.empty() ? "" : ok.errors[0]);
  EXPECT_TRUE(ok.unchecked.empty());
  struct Case {
    std::string body;
    const char* why;
  } cases[] = {
      {a0 + sk("! [X] : p(X,'$f1')", "'$f1'") + b + rest, "misses a variable"},
      {a0 + sk("! [X] : p(X,p(X))", "p") + b + rest, "not new"},
      {a0 + sk("! [X] : p(X,'$f1'(X))", "'$f2'") + b + rest, "not the parent"},
      {a0 + sk("! [X] : p('$f1',X)", "'$f1'") + b + rest, "not the parent"},
      {a0 + a1 + b + "cnf(c_3, plain, (p(X0,X1)), inference(clausify,[status(thm)],[c_1])).\n",
       "does not follow"},
      {a0 + a1 + b + e + "cnf(c_7, plain, (r | s), inference(clausify,[status(thm)],[c_6])).\n",
       "does not follow"},
      {a0 + b + "cnf(c_3, plain, (p(X0,'$f1'(X0))), inference(clausify,[status(thm)],[c_1_0])).\n",
       "existential"},
      {a0 + a1 + "cnf(c_3, plain, (p(X0,'$f1'(X0))), inference(clausify,[status(thm)],[c_3])).\n",
       "the parent is no formula"},
  };
  for (const Case& c : cases) expect_refused(path, head + c.body + tail, c.why);
}

std::string variables(int n) {
  std::string v;
  for (int i = 1; i <= n; i++) {
    if (i > 1) v += ',';
    v += 'X';
    v += std::to_string(i);
  }
  return v;
}

// A problem beyond what the prover can represent ends with a message that
// names the place and the reason on standard error (also with --quiet):
// a clause with more than 256 variables from a fof formula or a negated
// conjecture (an abnormal end, Error), a cnf clause with more than 256
// (an input error), a name longer than a symbol can hold.  256 variables
// are still fine.
TEST(TptpJob, ProblemsBeyondTheLimitsSayWhy) {
  const std::string v257 = variables(257), v256 = variables(256);
  struct Case {
    std::string text;
    const char* status;
    int exit;
    std::string err;
  } cases[] = {
      {"fof(small, axiom, p).\nfof(big, axiom, ! [" + v257 + "] : q(" + v257 + ")).\n", "Error", 10,
       "tolvar: prob.p:2:1: error: a clause of formula big has 257 distinct variables; "
       "at most 256 are supported\n"},
      {"fof(a, axiom, p).\n\n  fof(g, conjecture, ? [" + v257 + "] : ~ q(" + v257 + ")).\n", "Error",
       10,
       "tolvar: prob.p:3:3: error: a clause of the negated conjecture g has 257 distinct "
       "variables; at most 256 are supported\n"},
      {"cnf(c, axiom, q(" + v257 + ")).\n", "InputError", 8,
       "tolvar: prob.p:1:1: error: clause c has 257 distinct variables; at most 256 are supported\n"},
      {"cnf(n, axiom, p(" + std::string(256, 'a') + ")).\n", "InputError", 8,
       "tolvar: prob.p:1:1: error: formula n: the name " + std::string(40, 'a') +
           "... has 256 characters; at most 255 are supported\n"},
  };
  for (const Case& c : cases) {
    Folder f;
    f.put("prob.p", c.text);
    CliResult r = run_cli(f, "--cores=1 --quiet prob.p");
    EXPECT_EQ(r.out, std::string("% SZS status ") + c.status + " for prob\n") << c.text;
    EXPECT_EQ(r.status, c.exit) << c.text;
    EXPECT_EQ(r.err, c.err) << c.text;
  }
  std::string constants = "c";
  for (int i = 1; i < 256; i++) constants += ",c";
  Folder f;
  f.put("prob.p", "fof(a, axiom, ! [" + v256 + "] : q(" + v256 + ")).\nfof(g, conjecture, q(" +
                      constants + ")).\n");
  CliResult ok = run_cli(f, "--cores=1 --quiet prob.p");
  EXPECT_EQ(ok.out.substr(0, ok.out.find('\n')), "% SZS status Theorem for prob") << ok.err;
  EXPECT_EQ(ok.status, 0);
}

// Clauses of more than 64 variables widen the job's limit: every strategy
// resolves and rewrites with them (contexts of two such clauses side by
// side), and the TSTP proof is confirmed by the checker.
TEST(TptpJob, WideClausesAreProvedByEveryStrategy) {
  const std::string v100 = variables(100), v80 = variables(80);
  std::string cs = "c";
  for (int i = 1; i < 79; i++) cs += ",c";
  const std::string resolution = "fof(a, axiom, ! [" + v100 + "] : (r(" + v100 + ") => s(X1, X100))).\n" +
                                 "fof(b, axiom, ! [" + v100 + "] : r(" + v100 + ")).\n" +
                                 "fof(g, conjecture, s(a, b)).\n";
  // Hyperresolution starts from the set of support: the wide unit.
  const std::string hyper = "cnf(a, axiom, ~r(" + v100 + ") | s(X1, X100)).\n" +
                            "cnf(b, negated_conjecture, r(" + v100 + ")).\n" +
                            "cnf(c, axiom, ~s(a, b)).\n";
  const std::string equality = "fof(e, axiom, ! [" + v80 + "] : f(" + v80 + ") = g(X1)).\n" +
                               "fof(g, conjecture, ! [Y] : f(Y," + cs.substr(2) + ",c) = g(Y)).\n";
  struct Case {
    const char* strategy;
    const std::string* text;
  } cases[] = {
      {"auto", &resolution}, {"binary", &resolution}, {"hyper", &hyper},
      {"super", &resolution}, {"super_lrpo", &resolution}, {"auto", &equality},
      {"super", &equality}, {"super_goal", &equality}, {"super_nosel", &equality},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.strategy) + " " + c.text->substr(0, 40));
    const std::string out = confirmed_refutation(c.strategy, *c.text);
    EXPECT_TRUE(out.starts_with(c.text == &hyper ? "% SZS status Unsatisfiable for prob\n"
                                                 : "% SZS status Theorem for prob\n"))
        << out;
  }
}

// Formula names longer than a symbol can be (two that share their first
// 300 characters) are labels of their own, and the proof cites each in
// full; the checker finds them in the problem.
TEST(TptpJob, LongFormulaNamesAreCitedInFull) {
  const std::string n(300, 'n');
  const std::string texts[] = {
      "cnf(" + n + "1, axiom, p(X) | q).\ncnf(" + n + "2, axiom, ~p(a)).\ncnf(c, negated_conjecture, ~q).\n",
      "fof(" + n + "1, axiom, ! [X] : (p(X) | q)).\nfof(" + n + "2, axiom, ~p(a)).\nfof(c, conjecture, q).\n",
  };
  for (const std::string& text : texts) {
    Folder f;
    const std::string path = f.put("long.p", text);
    CliResult r = run_cli(f, "--strategy binary long.p");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("file('long.p', " + n + "1)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("file('long.p', " + n + "2)"), std::string::npos) << r.out;
    TstpCheck check = check_tstp_proof(path, r.out);
    EXPECT_TRUE(check.errors.empty()) << r.out << (check.errors.empty() ? "" : check.errors[0]);
  }
}

// The checker refuses proofs that do not follow or cite what is not there.
TEST(TptpJob, CheckerRejectsWrongProofs) {
  Folder f;
  const std::string path = f.put("p.p", "cnf(a, axiom, p(X) | q).\ncnf(b, axiom, ~p(a)).\n");
  const std::string head = "% SZS output start CNFRefutation for p\n";
  const std::string tail = "% SZS output end CNFRefutation for p\n";
  const std::string a = "cnf(c_1, axiom, (p(X0) | q), file('p.p', a)).\n";
  const std::string b = "cnf(c_2, axiom, (~p(a)), file('p.p', b)).\n";
  struct Case {
    std::string body;
    const char* why;
  } cases[] = {
      {a + b + "cnf(c_3, plain, (p(b)), inference(binary,[status(thm)],[c_1,c_2])).\n", "does not follow"},
      {a + "cnf(c_2, axiom, (~p(b)), file('p.p', b)).\n", "not the problem's clause"},
      {a + "cnf(c_3, plain, (q), inference(binary,[status(thm)],[c_1,c_9])).\n", "not earlier"},
      {a + b + "cnf(c_3, plain, (q), inference(binary,[status(thm)],[c_1,c_2])).\n",
       "does not end with $false"},
  };
  for (const Case& c : cases) expect_refused(path, head + c.body + tail, c.why);
  TstpCheck unresolvable = check_tstp_proof(
      path, head + a + b + "cnf(c_3, plain, (q), inference(binary,[status(thm)],[c_1,c_2])).\n" +
                "cnf(c_4, plain, $false, inference(binary,[status(thm)],[c_3,c_3])).\n" + tail);
  EXPECT_FALSE(unresolvable.errors.empty());  // q with q does not resolve
}

TEST(TptpJob, ProofFormsReportAndFormat) {
  Folder f;
  f.put("p.p", "% comment first\n/* block */ cnf(a, axiom, p).\ncnf(b, axiom, ~p).\n");
  CliResult native = run_cli(f, "--cores=1 --proof=native p.p");
  EXPECT_EQ(native.status, 0);
  EXPECT_NE(native.out.find("---------------- PROOF ----------------"), std::string::npos);
  EXPECT_EQ(native.out.find("% SZS output start"), std::string::npos);
  CliResult none = run_cli(f, "--cores=1 --proof=none --quiet p.p --report full.out");
  EXPECT_EQ(none.out, "% SZS status Unsatisfiable for p\n");
  EXPECT_EQ(none.err, "");
  const std::string report = read_file(f.dir + "/full.out");
  EXPECT_NE(report.find("---------------- PROOF"), std::string::npos);
  EXPECT_NE(report.find("% SZS output start CNFRefutation for p"), std::string::npos);
  // Forced as a job file, the TPTP text is a job with input errors.
  CliResult job = run_cli(f, "--format job p.p");
  EXPECT_EQ(job.status, TOLVAR_INPUT_ERRORS);
  // A job file is still a job.
  f.put("j.in", "set(binary_res).\nlist(sos).\np.\n-p.\nend_of_list.\n");
  CliResult j = run_cli(f, "j.in");
  EXPECT_EQ(j.status, TOLVAR_MAX_PROOFS);
  EXPECT_EQ(j.out.find("% SZS"), std::string::npos);
  CliResult help = run_cli(f, "--help");
  EXPECT_NE(help.out.find("5  Timeout"), std::string::npos);
  EXPECT_NE(help.out.find("--strategy"), std::string::npos);
  // Above one core the portfolio runs its own strategies.  Its workers run
  // under an address-space limit, which an AddressSanitizer build cannot
  // start in (the sanitizer reserves terabytes of shadow memory), so the
  // run is checked in the other builds only.
#if !defined(__SANITIZE_ADDRESS__)
  CliResult portfolio = run_cli(f, "--cores=2 p.p");
  EXPECT_EQ(portfolio.status, 0);
  EXPECT_NE(portfolio.out.find("% Portfolio: strategy "), std::string::npos) << portfolio.out;
#endif
  EXPECT_EQ(run_cli(f, "--cores=2 --strategy hyper p.p").status, 2);
  CliResult bad = run_cli(f, "--strategy nosuch p.p");
  EXPECT_EQ(bad.out, "% SZS status InputError for p\n");
}

}  // namespace
}  // namespace tolvar::testing
