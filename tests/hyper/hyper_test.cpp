// Hyperresolution, negative hyperresolution and UR-resolution inside whole
// jobs: which clauses each rule makes from which nucleus and satellites,
// in which order, with which histories, and what the options order_hyper,
// order_history, build_proof_object and hyper_symmetry_kludge change.
#include <cstdio>
#include <string>
#include <vector>

#include "infer/clash.h"
#include "infer/rules.h"
#include "infer/clause_text.h"
#include "base/exit.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

using Lines = std::vector<std::string>;

std::string job(const std::string& options, const std::string& usable, const std::string& sos) {
  return options + "list(usable).\n" + usable + "end_of_list.\n" + "list(sos).\n" + sos +
         "end_of_list.\n";
}

// The statistics line of a rule's counter, in the report's format.
std::string counter_line(const char* format, long n) {
  char buf[80];
  std::snprintf(buf, sizeof buf, format, n);
  std::string s = buf;
  s.pop_back();  // the line break
  return s;
}

struct Case {
  const char* name;
  std::string job;
  Lines kept;
  long generated;
};

void run_cases(const Case* begin, const Case* end, const char* counter_prefix,
               const char* counter_format) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    JobRun run = run_job_text(c->job);
    EXPECT_EQ(lines_with(run.report, "** KEPT"), c->kept);
    EXPECT_EQ(lines_with(run.report, counter_prefix),
              Lines{counter_line(counter_format, c->generated)});
  }
}

const char* const kHyperCounter = "  hyper_res generated";
const char* const kHyperFormat = "  hyper_res generated    %7ld\n";

TEST(Hyperresolution, NucleiSatellitesAndHistories) {
  const std::string hyper = "set(hyper_res).\n";
  const Case cases[] = {
      // Q(b) is no partner once x is bound to a by the P node.
      {"given nucleus", job(hyper, "P(a).\nQ(a).\nQ(b).\n", "-P(x) | -Q(x) | R(x).\n"),
       {"** KEPT (pick-wt=2): 5 [hyper,4,1,2] R(a)."}, 1},
      // The given clause clashes with each nucleus literal in turn and is
      // found in usable as the satellite of the other one: R(a,a) twice,
      // the second copy forward subsumed.
      {"given satellite used twice", job(hyper, "-P(x) | -P(y) | R(x,y).\n", "P(a).\n"),
       {"** KEPT (pick-wt=3): 3 [hyper,2,1,2] R(a,a)."}, 2},
      {"given satellite first in the history",
       job(hyper, "-P(x) | -Q(y) | R(x,y).\nQ(b).\n", "P(a).\n"),
       {"** KEPT (pick-wt=3): 4 [hyper,3,1,2] R(a,b)."}, 1},
      {"order_history: given at the place of its literal (first)",
       job(hyper + "set(order_history).\n", "-P(x) | -Q(y) | R(x,y).\nQ(b).\n", "P(a).\n"),
       {"** KEPT (pick-wt=3): 4 [hyper,1,3,2] R(a,b)."}, 1},
      {"order_history: given at the place of its literal (second)",
       job(hyper + "set(order_history).\n", "-P(x) | -Q(y) | R(x,y).\nP(a).\n", "Q(b).\n"),
       {"** KEPT (pick-wt=3): 4 [hyper,1,2,3] R(a,b)."}, 1},
      // Positions count every literal of the satellite, answers included;
      // the satellite's answer literal is carried into the result.
      {"build_proof_object: clashed literal positions",
       job(hyper + "set(build_proof_object).\n", "-P(x) | -Q(y) | R(x,y).\n$ANS(b) | Q(b).\n",
           "P(a).\n"),
       {"** KEPT (pick-wt=3): 4 [hyper,1,3.1,2.2] R(a,b)|$ANS(b)."}, 1},
      // Partners come newest first; the first result is a proof and ends
      // the rule at once, so P(a) is never used.
      {"exit code stops the rule", job(hyper, "P(a).\nP(b).\n", "-P(x) | $ANS(x).\n"),
       {"** KEPT (pick-wt=0): 4 [hyper,3,2] $ANS(b)."}, 1},
      // The mixed clause 3 is only a nucleus: it never serves as the
      // satellite of nucleus 2 (which would give T(x)|-Q(x)).
      {"a mixed clause is only a nucleus",
       job(hyper, "Q(a).\n-P(x) | T(x).\n", "P(x) | -Q(x).\n"),
       {"** KEPT (pick-wt=2): 4 [hyper,3,1] P(a).", "** KEPT (pick-wt=2): 5 [hyper,4,2] T(a)."}, 2},
      {"answer literals only", job(hyper, "-P(x) | R(x).\n", "$ANS(a).\n"), {}, 0},
      // Only the first literal of a usable clause is indexed: the nucleus
      // is not found through -P(x).
      {"hyper_symmetry_kludge clear", job(hyper, "-Q(x) | -P(x) | R(x).\nQ(a).\n", "P(a).\n"),
       {"** KEPT (pick-wt=2): 4 [hyper,3,1,2] R(a)."}, 1},
      {"hyper_symmetry_kludge set",
       job(hyper + "set(hyper_symmetry_kludge).\n", "-Q(x) | -P(x) | R(x).\nQ(a).\n", "P(a).\n"),
       {}, 0},
  };
  run_cases(std::begin(cases), std::end(cases), kHyperCounter, kHyperFormat);
}

// Only maximal literals of satellites clash: the literal whose predicate
// has the greatest lex_val (set by the lex command, later symbols larger).
TEST(Hyperresolution, OrderHyperUsesOnlyMaximalSatelliteLiterals) {
  const std::string base = "set(hyper_res).\nassign(max_given, 1).\n";
  const std::string nuclei = "-P(x) | R(x).\n-Q(x) | S(x).\n";
  const Case cases[] = {
      {"given satellite, Q greatest", job("lex([P(x), Q(x)]).\n" + base, nuclei, "P(a) | Q(a).\n"),
       {"** KEPT (pick-wt=4): 4 [hyper,3,2] P(a)|S(a)."}, 1},
      {"given satellite, P greatest", job("lex([Q(x), P(x)]).\n" + base, nuclei, "P(a) | Q(a).\n"),
       {"** KEPT (pick-wt=4): 4 [hyper,3,1] Q(a)|R(a)."}, 1},
      {"given satellite, order_hyper clear",
       job("lex([P(x), Q(x)]).\n" + base + "clear(order_hyper).\n", nuclei, "P(a) | Q(a).\n"),
       {"** KEPT (pick-wt=4): 4 [hyper,3,1] Q(a)|R(a).",
        "** KEPT (pick-wt=4): 5 [hyper,3,2] P(a)|S(a)."},
       2},
      {"usable satellite, P not maximal",
       job("lex([P(x), Q(x)]).\n" + base, "P(a) | Q(a).\n", "-P(x) | R(x).\n"), {}, 0},
      {"usable satellite, P maximal",
       job("lex([Q(x), P(x)]).\n" + base, "P(a) | Q(a).\n", "-P(x) | R(x).\n"),
       {"** KEPT (pick-wt=4): 3 [hyper,2,1] R(a)|Q(a)."}, 1},
      {"usable satellite, order_hyper clear",
       job("lex([P(x), Q(x)]).\n" + base + "clear(order_hyper).\n", "P(a) | Q(a).\n",
           "-P(x) | R(x).\n"),
       {"** KEPT (pick-wt=4): 3 [hyper,2,1] R(a)|Q(a)."}, 1},
  };
  run_cases(std::begin(cases), std::end(cases), kHyperCounter, kHyperFormat);
}

TEST(NegativeHyperresolution, MirrorsHyperresolution) {
  const std::string neg = "set(neg_hyper_res).\n";
  const Case cases[] = {
      {"given nucleus", job(neg, "-P(a).\n-Q(a).\n-Q(b).\n", "P(x) | Q(x) | -R(x).\n"),
       {"** KEPT (pick-wt=2): 5 [neg_hyper,4,1,2] -R(a)."}, 1},
      {"given satellite", job(neg, "P(x) | -R(x).\n", "-P(a).\n"),
       {"** KEPT (pick-wt=2): 3 [neg_hyper,2,1] -R(a)."}, 1},
      {"order_history", job(neg + "set(order_history).\n", "P(x) | Q(y) | -R(x,y).\n-Q(b).\n",
                            "-P(a).\n"),
       {"** KEPT (pick-wt=3): 4 [neg_hyper,1,3,2] -R(a,b)."}, 1},
      // The mixed clause 3 is only a nucleus: it never serves as the
      // satellite of nucleus 2 (which would give -T(x)|P(x)).
      {"a mixed clause is only a nucleus",
       job(neg, "-P(a).\nS(x) | -T(x).\n", "P(x) | -S(x).\n"),
       {"** KEPT (pick-wt=2): 4 [neg_hyper,3,1] -S(a).",
        "** KEPT (pick-wt=2): 5 [neg_hyper,4,2] -T(a)."},
       2},
  };
  run_cases(std::begin(cases), std::end(cases), "  neg_hyper_res generated",
            "  neg_hyper_res generated%7ld\n");
}

TEST(UrResolution, BoxesSatellitesAndHistories) {
  const std::string ur = "set(ur_res).\n";
  const Case cases[] = {
      // Three boxes: only the box R(x) finds units for both other literals.
      {"given nucleus, box R", job(ur, "P(a).\nQ(a).\n", "-P(x) | -Q(x) | R(x).\n"),
       {"** KEPT (pick-wt=2): 4 [ur,3,1,2] R(a)."}, 1},
      {"given nucleus, box -Q", job(ur, "P(a).\n-R(a).\n", "-P(x) | -Q(x) | R(x).\n"),
       {"** KEPT (pick-wt=2): 4 [ur,3,1,2] -Q(a)."}, 1},
      {"build_proof_object: box position after ur",
       job(ur + "set(build_proof_object).\n", "P(a).\n-R(a).\n", "-P(x) | -Q(x) | R(x).\n"),
       {"** KEPT (pick-wt=2): 4 [ur.2,3,1,2] -Q(a)."}, 1},
      // Two-literal nucleus: no clash node, the unit result at once.
      {"given unit, no clash node", job(ur, "-P(x) | R(x).\n", "P(a).\n"),
       {"** KEPT (pick-wt=2): 3 [ur,2,1] R(a)."}, 1},
      {"given unit, one clash node", job(ur, "-P(x) | -Q(x) | R(x).\nQ(a).\n", "P(a).\n"),
       {"** KEPT (pick-wt=2): 4 [ur,3,1,2] R(a)."}, 1},
      {"given unit, order_history",
       job(ur + "set(order_history).\n", "-Q(x) | -P(x) | R(x).\nQ(a).\n", "P(a).\n"),
       {"** KEPT (pick-wt=2): 4 [ur,1,2,3] R(a)."}, 1},
      // Answer literals: the given's first, then the box, then the
      // nucleus's; the box position counts the answer literal before it.
      {"answer literals and box position",
       job(ur + "set(build_proof_object).\n", "-P(x) | $ANS(x) | R(x).\n", "$ANS(g) | P(a).\n"),
       {"** KEPT (pick-wt=2): 3 [ur.3,1,2] $ANS(g)|R(a)|$ANS(a)."}, 1},
      // A unit is never a nucleus, neither given nor in usable.
      {"units only", job(ur, "-P(x).\n", "P(a).\n"), {}, 0},
  };
  run_cases(std::begin(cases), std::end(cases), "  ur_res generated",
            "  ur_res generated       %7ld\n");
}

// A nucleus literal whose atom is already the truth value it needs ($T
// for a negative literal, $F for a positive one) is discharged without a
// satellite; it shows as "eval" in the history and succeeds once in each
// branch of the search.
TEST(Hyperresolution, EvaluableNodesInTheSearch) {
  const std::string hyper = "set(hyper_res).\n";
  const Case hyper_cases[] = {
      {"evaluable node last", job(hyper, "P(a).\nP(b).\n", "-P(x) | -$T | R(x).\n"),
       {"** KEPT (pick-wt=2): 4 [hyper,3,2,eval] R(b).",
        "** KEPT (pick-wt=2): 5 [hyper,3,1,eval] R(a)."},
       2},
      {"evaluable node first", job(hyper, "P(a).\nP(b).\n", "-$T | -P(x) | R(x).\n"),
       {"** KEPT (pick-wt=2): 4 [hyper,3,eval,2] R(b).",
        "** KEPT (pick-wt=2): 5 [hyper,3,eval,1] R(a)."},
       2},
      {"wrong truth value", job(hyper, "P(a).\n", "-$F | -P(x) | R(x).\n"), {}, 0},
      {"no position for an evaluated literal",
       job(hyper + "set(build_proof_object).\n", "P(a).\n", "-P(x) | -$T | R(x).\n"),
       {"** KEPT (pick-wt=2): 3 [hyper,2,1.1,eval] R(a)."}, 1},
  };
  run_cases(std::begin(hyper_cases), std::end(hyper_cases), kHyperCounter, kHyperFormat);
  const Case neg_cases[] = {
      {"positive literal needs $F", job("set(neg_hyper_res).\n", "-P(a).\n", "$F | P(x) | -R(x).\n"),
       {"** KEPT (pick-wt=2): 3 [neg_hyper,2,eval,1] -R(a)."}, 1},
      {"positive $T stays", job("set(neg_hyper_res).\n", "-P(a).\n", "$T | P(x) | -R(x).\n"), {},
       0},
  };
  run_cases(std::begin(neg_cases), std::end(neg_cases), "  neg_hyper_res generated",
            "  neg_hyper_res generated%7ld\n");
}

// Evaluable nucleus literals are discharged by evaluating their instance
// with the built-in evaluation.
TEST(Hyperresolution, EvaluableNucleusLiterals) {
  const std::string hyper = "set(hyper_res).\n";
  const Case cases[] = {
      {"true instance", job(hyper, "P(2).\n", "-P(x) | -$LT(x,3) | R(x).\n"),
       {"** KEPT (pick-wt=2): 3 [hyper,2,1,eval] R(2)."}, 1},
      {"false instance", job(hyper, "P(5).\n", "-P(x) | -$LT(x,3) | R(x).\n"), {}, 0},
      // Evaluated before x is bound: $LT(x,3) does not evaluate.
      {"evaluated too early", job(hyper, "P(2).\n", "-$LT(x,3) | -P(x) | R(x).\n"), {}, 0},
  };
  run_cases(std::begin(cases), std::end(cases), kHyperCounter, kHyperFormat);
  // A positive nucleus literal of negative hyperresolution needs $F.
  const Case neg_cases[] = {
      {"false instance discharges", job("set(neg_hyper_res).\n", "-P(5).\n", "P(x) | $LT(x,3) | -R(x).\n"),
       {"** KEPT (pick-wt=2): 3 [neg_hyper,2,1,eval] -R(5)."}, 1},
      {"true instance stays", job("set(neg_hyper_res).\n", "-P(2).\n", "P(x) | $LT(x,3) | -R(x).\n"),
       {}, 0},
  };
  run_cases(std::begin(neg_cases), std::end(neg_cases), "  neg_hyper_res generated",
            "  neg_hyper_res generated%7ld\n");
}

// An evaluation that ends the job (a division by zero) ends the rule.
TEST(Hyperresolution, EvaluationEndingTheJob) {
  JobRun run = run_job_text(
      job("set(hyper_res).\n", "P(0).\n", "-P(x) | -$LT($DIV(3,x),1) | R(x).\n"));
  EXPECT_EQ(run.code, 102);
  EXPECT_EQ(lines_with(run.report, "** KEPT"), Lines{});
  EXPECT_EQ(lines_with(run.report, "********** integer divide by 0."),
            Lines{"********** integer divide by 0."});
}

// Each clash node's context needs its own range of variable numbers; a
// nucleus with more clash literals than the 16-bit variable numbers can
// keep apart ends the job with a message instead of mixing variables.
// (The reader does not take clauses that long, so they are built here.)
class ClashLimits : public JobTest {};

TEST_F(ClashLimits, TooManyClashLiteralsEndTheJob) {
  struct Limit {
    const char* name;
    void (*rule)(clause*);
    int literals;  // negative literals besides q(x)
    bool ends;
  };
  // Contexts of a job file's clause hold 64 variables, so multiplier m
  // numbers them from 64 m up to 64 m + 63, which fits 16 bits up to
  // m = 1023.
  const int last = 1023;
  const Limit limits[] = {
      {"hyper_res at the limit", hyper_resolution, last, false},
      {"hyper_res over the limit", hyper_resolution, last + 1, true},
      // UR: one node for every non-answer literal but the box.
      {"ur_res at the limit", ur_resolution, last, false},
      {"ur_res over the limit", ur_resolution, last + 1, true},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.name);
    job_.reset();  // one job at a time
    job_ = std::make_unique<TestJob>();
    std::string text;
    for (int i = 0; i < l.literals; i++) text += "-p(x)|";
    text += "q(x)";
    clause* nucleus = make_clause(text);
    bool ended = false;
    try {
      l.rule(nucleus);
    } catch (const JobEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, l.ends);
    EXPECT_EQ(job_over(), l.ends);
    EXPECT_EQ(report().find("clash, too many clash literals.") != std::string::npos, l.ends);
  }
}

}  // namespace
}  // namespace tolvar::testing
