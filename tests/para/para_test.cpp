// Paramodulation inside whole jobs: which paramodulants are made, in which
// order, with which histories, under every flag of the two directions; and
// the two ways the construction of a paramodulant can fail.
#include <sstream>
#include <string>
#include <vector>

#include "infer/para.h"
#include "base/exit.h"
#include "support/job_fixture.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar::testing {
namespace {

using Lines = std::vector<std::string>;

// The kept clauses of a report, each as "number [history] clause." (the
// pick weight left out).
Lines kept_clauses(const std::string& report) {
  Lines out;
  std::stringstream ss(report);
  std::string line;
  while (std::getline(ss, line)) {
    if (line.rfind("** KEPT", 0) != 0) continue;
    size_t at = line.find("): ");
    out.push_back(at == std::string::npos ? line : line.substr(at + 3));
  }
  return out;
}

// One given clause, and every paramodulant kept (forward subsumption off,
// so duplicates show).
std::string job(const std::string& options, const std::string& usable, const std::string& sos) {
  return "assign(max_given, 1).\nclear(for_sub).\n" + options + "list(usable).\n" + usable +
         "end_of_list.\nlist(sos).\n" + sos + "end_of_list.\n";
}

struct Case {
  const char* name;
  std::string job;
  Lines kept;
};

void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun run = run_job_text(c.job);
    // Stopped by max_given or an empty sos, never by an input error.
    EXPECT_TRUE(run.code == EXIT_MAX_GIVEN || run.code == EXIT_SOS_EMPTY) << run.code;
    EXPECT_EQ(kept_clauses(run.report), c.kept);
  }
}

TEST(Paramodulation, TheTwoDirectionsAndTheirHistories) {
  run_cases({
      // The given equality rewrites its own left side (its sides are
      // into-terms of usable too, and the newest), then P(a); then its
      // right side rewrites its own right side.
      {"para_from: from-clause first",
       job("set(para_from).\n", "P(a).\n", "a = b.\n"),
       {"3 [para_from,2.1.1,2.1.1] b=b.", "4 [para_from,2.1.1,1.1.1] P(b).",
        "5 [para_from,2.1.2,2.1.2] a=a."}},
      {"para_into: into-clause first", job("set(para_into).\n", "a = b.\n", "P(a).\n"),
       {"3 [para_into,2.1.1,1.1.1] P(b)."}},
      {"para_from without detailed_history",
       job("set(para_from).\nclear(detailed_history).\n", "P(a).\n", "a = b.\n"),
       {"3 [para_from,2,2] b=b.", "4 [para_from,2,1] P(b).", "5 [para_from,2,2] a=a."}},
      {"para_into without detailed_history",
       job("set(para_into).\nclear(detailed_history).\n", "a = b.\n", "P(a).\n"),
       {"3 [para_into,2,1] P(b)."}},
      // Into-literal numbers count answer literals, the equality's literal
      // position does not; the from-clause's other literals come last.
      {"para_into with answer literals",
       job("set(para_into).\n", "$ANS(c) | a = b.\n", "$ANS(d) | P(a).\n"),
       {"3 [para_into,2.2.1,1.1.1] $ANS(d)|P(b)|$ANS(c)."}},
      {"para_from with answer literals",
       job("set(para_from).\nclear(para_into_left).\nclear(para_into_right).\n",
           "$ANS(d) | P(a).\n", "$ANS(c) | a = b.\n"),
       {"3 [para_from,2.1.1,1.2.1] $ANS(d)|P(b)|$ANS(c)."}},
      // Non-unit partners: every other literal of both clauses, the
      // unifier applied.
      {"non-unit clauses",
       job("set(para_into).\n", "f(x) = g(x) | R(x).\n", "P(f(a)) | Q.\n"),
       {"3 [para_into,2.1.1,1.1.1] P(g(a))|Q|R(a)."}},
  });
}

TEST(Paramodulation, SidesPositionsAndVariables) {
  run_cases({
      // Only the right side g(x) is used: into-terms unifiable with it
      // become the instance of f(x).
      {"para_from_left clear",
       job("set(para_from).\nclear(para_from_left).\n", "P(g(a)).\n", "f(x) = g(x).\n"),
       {"3 [para_from,2.1.2,2.1.2] f(x)=f(x).", "4 [para_from,2.1.2,1.1.1] P(f(a))."}},
      {"para_from_right clear",
       job("set(para_from).\nclear(para_from_right).\n", "P(g(a)).\n", "f(x) = g(x).\n"),
       {"3 [para_from,2.1.1,2.1.1] g(x)=g(x)."}},
      // Into-positions of equalities: only the marked sides.
      {"para_into_left clear",
       job("set(para_into).\nclear(para_into_left).\n", "a = b.\n", "a = c.\n"),
       {"3 [para_into,2.1.2,2.1.2] a=a."}},
      {"para_into_right clear",
       job("set(para_into).\nclear(para_into_right).\n", "a = b.\n", "a = c.\n"),
       {"3 [para_into,2.1.1,2.1.1] c=c.", "4 [para_into,2.1.1,1.1.1] b=c."}},
      // A variable into-term meets every from-side, newest first.
      {"para_into_vars", job("set(para_into).\nset(para_into_vars).\n", "a = b.\n", "P(x).\n"),
       {"3 [para_into,2.1.1,1.1.2] P(a).", "4 [para_into,2.1.1,1.1.1] P(b)."}},
      {"variables not into-terms", job("set(para_into).\n", "a = b.\n", "P(x).\n"), {}},
      // A variable from-side unifies with every into-term.
      {"para_from_vars",
       job("set(para_from).\nset(para_from_vars).\nclear(para_into_left).\n", "P(a).\n",
           "x = f(x).\n"),
       {"3 [para_from,2.1.1,2.1.2] x=f(f(x)).", "4 [para_from,2.1.1,1.1.1] P(f(a)).",
        "5 [para_from,2.1.2,2.1.2] x=x."}},
      {"variable from-sides unused", job("set(para_from).\nclear(para_into_left).\n", "P(a).\n",
                                         "x = f(x).\n"),
       {"3 [para_from,2.1.2,2.1.2] x=x."}},
      // f(a) and f(f(a)) are both shared into-terms: the same clause twice,
      // by different positions, the newer into-term first.
      {"nested into-terms",
       job("set(para_from).\n", "P(f(f(a))).\n", "f(x) = x.\n"),
       {"3 [para_from,2.1.1,2.1.1] x=x.", "4 [para_from,2.1.1,1.1.1.1] P(f(a)).",
        "5 [para_from,2.1.1,1.1.1] P(f(a))."}},
      // Inner positions before the term that holds them, left to right.
      {"para_into order",
       job("set(para_into).\n", "a = c.\nf(x) = d.\nb = e.\n", "P(f(a), b).\n"),
       {"5 [para_into,4.1.1.1,1.1.1] P(f(c),b).", "6 [para_into,4.1.1,2.1.1] P(d,b).",
        "7 [para_into,4.1.2,3.1.1] P(f(a),e)."}},
      // One paramodulant per marked occurrence of a shared into-term.
      {"every occurrence",
       job("set(para_from).\n", "P(g(a), g(a)).\nQ(g(a)).\n", "g(x) = x.\n"),
       {"4 [para_from,3.1.1,3.1.1] x=x.", "5 [para_from,3.1.1,2.1.1] Q(a).",
        "6 [para_from,3.1.1,1.1.2] P(g(a),a).", "7 [para_from,3.1.1,1.1.1] P(a,g(a))."}},
  });
}

TEST(Paramodulation, IdenticalSidesUnitsOnesRuleAndParaAll) {
  run_cases({
      {"identical sides never used", job("set(para_from).\nset(para_into).\n", "P(a).\n",
                                         "a = a.\n"),
       {}},
      // The usable a = a is neither an into-clause nor a from-clause.
      {"identical sides never rewritten",
       job("set(para_from).\nset(para_into).\n", "a = a.\n", "a = b.\n"),
       {"3 [para_into,2.1.1,2.1.1] b=b.", "4 [para_into,2.1.2,2.1.2] a=a.",
        "5 [para_from,2.1.1,2.1.1] b=b.", "6 [para_from,2.1.2,2.1.2] a=a."}},
      {"para_into_units_only, non-unit given",
       job("set(para_into).\nset(para_into_units_only).\n", "a = b.\n", "P(a) | Q.\n"), {}},
      {"para_into_units_only, non-unit usable clause",
       job("set(para_from).\nset(para_into_units_only).\n", "P(a) | Q.\n", "a = b.\n"),
       {"3 [para_from,2.1.1,2.1.1] b=b.", "4 [para_from,2.1.2,2.1.2] a=a."}},
      {"para_from_units_only, non-unit given",
       job("set(para_from).\nset(para_from_units_only).\n", "P(a).\n", "a = b | Q.\n"), {}},
      {"para_from_units_only, non-unit usable clause",
       job("set(para_into).\nset(para_from_units_only).\n", "a = b | Q.\n", "P(a).\n"), {}},
      {"units_only flags, units",
       job("set(para_into).\nset(para_from_units_only).\nset(para_into_units_only).\n",
           "a = b.\n", "P(a).\n"),
       {"3 [para_into,2.1.1,1.1.1] P(b)."}},
      // Inside an argument only first arguments are into-positions.
      {"both arguments", job("set(para_into).\n", "a = c.\n", "P(g(a, a)).\n"),
       {"3 [para_into,2.1.1.1,1.1.1] P(g(c,a)).", "4 [para_into,2.1.1.2,1.1.1] P(g(a,c))."}},
      {"para_ones_rule", job("set(para_into).\nset(para_ones_rule).\n", "a = c.\n", "P(g(a, a)).\n"),
       {"3 [para_into,2.1.1.1,1.1.1] P(g(c,a))."}},
      // Every occurrence of the into-term is replaced, from each position;
      // the position record then names no single position, so no detailed
      // history is written even when the flag is set again.
      {"para_all", job("set(para_into).\nset(para_all).\n", "a = b.\n", "P(a, a) | Q(a).\n"),
       {"3 [para_into,2,1] P(b,b)|Q(b).", "4 [para_into,2,1] P(b,b)|Q(b).",
        "5 [para_into,2,1] P(b,b)|Q(b)."}},
      {"para_all with detailed_history",
       job("set(para_into).\nset(para_all).\nset(detailed_history).\n", "a = b.\n", "P(a, a).\n"),
       {"3 [para_into,2,1] P(b,b).", "4 [para_into,2,1] P(b,b)."}},
      // Two parents whose variables have the same name: the paramodulant's
      // distinct variables are written with distinct names.
      {"variables of both parents", job("set(para_from).\nclear(para_from_right).\n",
                                        "P(x, e).\n", "e = f(x).\n"),
       {"3 [para_from,2.1.1,2.1.1] f(x)=f(y).", "4 [para_from,2.1.1,1.1.2] P(x,f(y))."}},
  });
}

TEST(Paramodulation, SkolemArgumentsAreSkippedOnRequest) {
  const std::string text =
      "set(para_into).\nset(para_into_vars).\n" + std::string("assign(max_given, 1).\n") +
      "clear(for_sub).\nlist(usable).\na = b.\nend_of_list.\n"
      "formula_list(sos).\nall x exists y Q(x, y).\nend_of_list.\n";
  // Positions of Q(x, $f1(x)): x, then x inside $f1(x) (unless skipped),
  // then $f1(x); each variable position meets b, then a.
  const Case cases[] = {
      {"skolem arguments used", text,
       {"3 [para_into,2.1.1,1.1.2] Q(a,$f1(b)).", "4 [para_into,2.1.1,1.1.1] Q(b,$f1(a)).",
        "5 [para_into,2.1.2.1,1.1.2] Q(b,$f1(a)).", "6 [para_into,2.1.2.1,1.1.1] Q(a,$f1(b))."}},
      {"para_skip_skolem", "set(para_skip_skolem).\n" + text,
       {"3 [para_into,2.1.1,1.1.2] Q(a,$f1(b)).", "4 [para_into,2.1.1,1.1.1] Q(b,$f1(a))."}},
  };
  run_cases({cases[0], cases[1]});
}

std::string nested(const std::string& f, int depth, const std::string& inner) {
  std::string s;
  for (int i = 0; i < depth; i++) s += f + "(";
  s += inner;
  s += std::string(depth, ')');
  return s;
}

// A position record holds the literal number and at most 299 steps.
TEST(Paramodulation, PositionRecordLimit) {
  struct Depth {
    int fs;
    int code;
  };
  const Depth depths[] = {{298, EXIT_MAX_GIVEN}, {299, EXIT_ABNORMAL_END}};
  for (const Depth& d : depths) {
    SCOPED_TRACE(d.fs);
    JobRun run = run_job_text(job("set(para_into).\n", "a = b.\n", "P(" + nested("f", d.fs, "a") + ").\n"));
    EXPECT_EQ(run.code, d.code);
    const bool ended = run.report.find("apply_substitute: term too deep.") != std::string::npos;
    EXPECT_EQ(ended, d.code == EXIT_ABNORMAL_END);
    if (d.code == EXIT_MAX_GIVEN) {
      std::string history = "[para_into,2.1";
      for (int i = 0; i < 299; i++) history += ".1";
      history += ",1.1.1]";
      Lines kept = kept_clauses(run.report);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept[0], "3 " + history + " P(" + nested("f", d.fs, "b") + ").");
    }
  }
}

class ApplySubstitute : public JobTest {};

// Path marks that lead to a name other than the into-term are an internal
// inconsistency: the name is written and the job ends.
TEST_F(ApplySubstitute, MarksThatMissTheIntoTermEndTheJob) {
  term* into = make_name_term(symbol_number("a", 0));
  term* replacement = make_name_term(symbol_number("c", 0));
  term* u = make_complex_term(symbol_number("P", 1), 1);
  u->first_arg->arg = make_name_term(symbol_number("b", 0));
  u->first_arg->path = 1;
  context* ctx_into = alloc_context();
  context* ctx_from = alloc_context();
  ctx_into->multiplier = 0;
  ctx_from->multiplier = 1;
  int positions[MAX_PARA_POSITIONS] = {};
  int count = 1;
  EXPECT_EQ(testing::code_of_job_end([&] {
              apply_substitute(u, into, ctx_into, replacement, ctx_from, positions, &count);
            }),
            EXIT_ABNORMAL_END);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(positions[1], 1);
  const std::string rep = report();
  const size_t message = rep.find("apply_substitute, term not COMPLEX.");
  ASSERT_NE(message, std::string::npos);
  EXPECT_LT(rep.find("b\n"), message);
  // The job's records go back with its memory blocks.
}

// Followed marks lead to the into-term, which is replaced; everything off
// the path is copied, and each step is recorded.
TEST_F(ApplySubstitute, ReplacesOnlyAlongThePath) {
  term* a = make_name_term(symbol_number("a", 0));
  term* c = make_name_term(symbol_number("c", 0));
  // P(g(a, a), a), the path on g(a, a) and on its second argument, all
  // three a's the same term.
  term* g = make_complex_term(symbol_number("g", 2), 2);
  g->first_arg->arg = a;
  g->first_arg->next_arg->arg = a;
  g->first_arg->next_arg->path = 1;
  term* u = make_complex_term(symbol_number("P", 2), 2);
  u->first_arg->arg = g;
  u->first_arg->path = 1;
  u->first_arg->next_arg->arg = a;
  context* ctx_into = alloc_context();
  context* ctx_from = alloc_context();
  int positions[MAX_PARA_POSITIONS] = {};
  int count = 1;
  term* t = apply_substitute(u, a, ctx_into, c, ctx_from, positions, &count);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(count, 3);
  EXPECT_EQ(positions[1], 1);
  EXPECT_EQ(positions[2], 2);
  term* want_g = make_complex_term(symbol_number("g", 2), 2);
  want_g->first_arg->arg = make_name_term(symbol_number("a", 0));
  want_g->first_arg->next_arg->arg = make_name_term(symbol_number("c", 0));
  term* want = make_complex_term(symbol_number("P", 2), 2);
  want->first_arg->arg = want_g;
  want->first_arg->next_arg->arg = make_name_term(symbol_number("a", 0));
  EXPECT_TRUE(term_identical(t, want));
  zap_term(t);
  zap_term(want);
  release_context(ctx_into);
  release_context(ctx_from);
}

}  // namespace
}  // namespace tolvar::testing
