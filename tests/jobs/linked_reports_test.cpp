// Linked UR-resolution, link tags and the gL rule inside whole jobs: the
// clauses kept, their histories, the limit hits and the tag errors.
#include <string>
#include <vector>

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

struct Case {
  const char* name;
  std::string job;
  int code;
  Lines kept;
  Lines hits;  // the statistics lines of the two hit counters
};

const std::string kLinked = "set(linked_ur_res).\n";
const std::string kNucleus = "$NUCLEUS([2]) | -P(x) | Q(x) | R(x).\n";

Lines hit_lines(int depth, int deduct) {
  return {"linked UR depth hits     " + std::string(7 - std::to_string(depth).size(), ' ') +
              std::to_string(depth),
          "linked UR deduct hits    " + std::string(7 - std::to_string(deduct).size(), ' ') +
              std::to_string(deduct)};
}

TEST(LinkedUrJobs, TreesTargetsAndLimits) {
  const Case cases[] = {
      // Q(a) is the target; R(a) is closed by the unit 2.
      {"tagged nucleus", job(kLinked, kNucleus + "-R(a).\n", "P(a).\n"), EXIT_SOS_EMPTY,
       {"** KEPT (pick-wt=2): 4 [linked_ur,3,1,2] Q(a)."}, hit_lines(0, 0)},
      // With linked_target_all set the list names the literals that may not
      // be targets: R (literal 3) is excluded, -P is the resolved one, so Q
      // is the target again.
      {"target_all with exclusion list",
       job(kLinked + "set(linked_target_all).\n", "$NUCLEUS([3]) | -P(x) | Q(x) | R(x).\n-R(a).\n",
           "P(a).\n"),
       EXIT_SOS_EMPTY, {"** KEPT (pick-wt=2): 4 [linked_ur,3,1,2] Q(a)."}, hit_lines(0, 0)},
      // Untagged: a satellite without target literals, so only the empty
      // clause (written $F) can come out; Q(a) is closed by 3, then R(a) by 2.
      {"untagged clause resolves every literal",
       job(kLinked, "-P(x) | Q(x) | R(x).\n-R(a).\n-Q(a).\n", "P(a).\n"), EXIT_MAX_PROOFS,
       {"** KEPT (pick-wt=0): 5 [linked_ur,4,1,3,2] $F."}, {}},
      // The goal R(a), with one resolution made and itself open, exceeds
      // the size 1; the target Q is not counted as open.
      {"deduction size 1",
       job(kLinked + "assign(max_ur_deduction_size, 1).\n", kNucleus + "-R(a).\n", "P(a).\n"),
       EXIT_SOS_EMPTY, {}, hit_lines(0, 1)},
      // P(a) -> Q(a) -> P(a): the second P(a) is an ancestor's literal and
      // is never resolved, so no depth limit is reached.
      {"ancestry check", job(kLinked, "-P(x) | Q(x).\n-Q(x) | P(x).\n", "P(a).\n"), EXIT_SOS_EMPTY,
       {}, hit_lines(0, 0)},
      // Two non-answer literals: the rule does nothing.
      {"non-unit given", job(kLinked, "-P(x).\n-R(x).\n", "P(a) | R(b).\n"), EXIT_SOS_EMPTY, {},
       hit_lines(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun run = run_job_text(c.job);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(lines_with(run.report, "** KEPT"), c.kept);
    if (!c.hits.empty()) {
      EXPECT_EQ(lines_with(run.report, "linked UR d"), c.hits);
    }
  }
}

TEST(LinkedUrJobs, DeductionSizeHitIsReportedAfterTheRule) {
  JobRun run = run_job_text(
      job(kLinked + "assign(max_ur_deduction_size, 1).\n", kNucleus + "-R(a).\n", "P(a).\n"));
  EXPECT_EQ(lines_with(run.report, "** HIT"),
            Lines{"** HIT maximum linked UR deduction size 1 times"});
}

TEST(LinkTagJobs, BadTagsAreInputErrors) {
  JobRun run = run_job_text(
      "list(usable).\n$NUCLEUS(a) | -P(x) | Q(x).\n$LINK([1,5,b]) | -P(x) | Q(x).\nend_of_list.\n");
  EXPECT_EQ(run.code, EXIT_INPUT_ERRORS);
  EXPECT_EQ(lines_with(run.report, "ERROR"),
            (Lines{"ERROR, argument of link tag is not a list: $NUCLEUS(a)",
                   "ERROR, list member has bad literal number: 5",
                   "ERROR, list member has bad literal number: b"}));
  // The well-formed tag is removed from its clause.
  EXPECT_EQ(lines_with(run.report, "2 []"), Lines{"2 [] -P(x)|Q(x)."});
}

TEST(GeometricJobs, GlRuleResultsAndPositions) {
  const Case cases[] = {
      // Top (x=b, y=a): both sides one new variable; position 1 (x, b):
      // f(v,a)=f(v,y); position 2 (a, y): f(x,v)=f(b,v).
      {"f(x,a)=f(b,y)", job("set(geometric_rule).\nassign(max_given, 1).\n", "", "f(x,a) = f(b,y).\n"),
       EXIT_MAX_GIVEN,
       {"** KEPT (pick-wt=3): 2 [gL,1] x=x.", "** KEPT (pick-wt=7): 3 [gL,1] f(x,a)=f(x,y).",
        "** KEPT (pick-wt=7): 4 [gL,1] f(x,y)=f(b,y)."},
       {}},
      // Different symbols at the top: a and a are never compared.
      {"f(a)=g(a)", job("set(geometric_rule).\n", "", "f(a) = g(a).\n"), EXIT_SOS_EMPTY, {}, {}},
      {"non-unit and negative clauses",
       job("set(geometric_rule).\n", "", "f(x) = f(y) | P(x).\nf(x) != f(a).\n"), EXIT_SOS_EMPTY, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun run = run_job_text(c.job);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(lines_with(run.report, "** KEPT"), c.kept);
  }
}

}  // namespace
}  // namespace tolvar::testing
