// Whole reports of jobs with a hot list: input hot clauses that resolve at
// once with every newly kept clause, the heat bound, and dynamic hot
// clauses announced by "HOT NEW CLAUSE!".
#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// The job of the heat tests: p(a) gives q(a) with usable 1; q(a) meets hot
// clause 4 at once, r(a) meets hot clause 5 if its heat allows, and s(b)
// conflicts with -s(b).
std::string heat_job(int heat) {
  return "set(binary_res).\n"
         "assign(stats_level,0).\n"
         "assign(heat," + std::to_string(heat) + ").\n"
         "list(usable).\n-p(x)|q(x).\nend_of_list.\n"
         "list(sos).\np(a).\n-s(b).\nend_of_list.\n"
         "list(hot).\n-q(x)|r(x).\n-r(x)|s(b).\nend_of_list.\n";
}

std::string heat_echo(int heat) {
  return std::string(kBanner) +
         "set(binary_res).\n"
         "   dependent: set(factor).\n"
         "   dependent: set(unit_deletion).\n"
         "assign(stats_level,0).\n" +
         // heat 1 is the default: assigning it again draws the warning.
         (heat == 1 ? "WARNING: assign(heat,1) already has that value.\n" : "") +
         "assign(heat," + std::to_string(heat) + ").\n"
         "\nlist(usable).\n1 [] -p(x)|q(x).\nend_of_list.\n"
         "\nlist(sos).\n2 [] p(a).\n3 [] -s(b).\nend_of_list.\n"
         "\nlist(hot).\n4 [] -q(x)|r(x).\n5 [] -r(x)|s(b).\nend_of_list.\n" +
         kInputEnd + "\ngiven clause #1: (wt=2) 2 [] p(a).\n" +
         "** KEPT (pick-wt=2): 6 [binary,2.1,1.1] q(a).\n";
}

// heat 0: the hot list is filled but the rule never runs.
TEST(HotReports, HeatZeroNeverAppliesTheRule) {
  expect_fixed_report(heat_job(0), 104,
                heat_echo(0) +
                    "\ngiven clause #2: (wt=2) 3 [] -s(b).\n"
                    "\ngiven clause #3: (wt=2) 6 [binary,2.1,1.1] q(a).\n" +
                    kSosEmpty + kSearchEnd);
}

// heat 1: q(a) resolves with hot clause 4 when kept; the result has heat
// 1 and is not used by the rule again.
TEST(HotReports, HeatOneStopsAfterOneHotStep) {
  expect_fixed_report(heat_job(1), 104,
                heat_echo(1) +
                    "** KEPT (pick-wt=2): 7 (heat=1) [binary,6.1,4.1] r(a).\n"
                    "\ngiven clause #2: (wt=2) 3 [] -s(b).\n"
                    "\ngiven clause #3: (wt=2) 6 [binary,2.1,1.1] q(a).\n"
                    "\ngiven clause #4: (wt=2) 7 (heat=1) [binary,6.1,4.1] r(a).\n" +
                    kSosEmpty + kSearchEnd);
}

// heat 2: the heat-1 clause takes a second hot step and the proof is found
// before the second clause is given.
TEST(HotReports, HeatTwoChainsTwoHotSteps) {
  expect_fixed_report(heat_job(2), 103,
                heat_echo(2) +
                    "** KEPT (pick-wt=2): 7 (heat=1) [binary,6.1,4.1] r(a).\n"
                    "** KEPT (pick-wt=2): 8 (heat=2) [binary,7.1,5.1] s(b).\n"
                    "\n----> UNIT CONFLICT at   0.00 sec ----> 9 [binary,8.1,3.1] $F.\n"
                    "\nLength of proof is 3.  Level of proof is 3.\n" +
                    kProofHead +
                    "1 [] -p(x)|q(x).\n"
                    "2 [] p(a).\n"
                    "3 [] -s(b).\n"
                    "4 [] -q(x)|r(x).\n"
                    "5 [] -r(x)|s(b).\n"
                    "6 [binary,2.1,1.1] q(a).\n"
                    "7 (heat=1) [binary,6.1,4.1] r(a).\n"
                    "8 (heat=2) [binary,7.1,5.1] s(b).\n"
                    "9 [binary,8.1,3.1] $F.\n" +
                    kProofTail + kMaxProofs + kSearchEnd);
}

// dynamic_heat_weight 2: each kept clause of pick weight 2 or less is
// copied into the hot list (next number, same history); the copy of q(a)
// does not resolve with r(a), so the search runs as without it.
TEST(HotReports, DynamicHotClausesAreAnnounced) {
  expect_fixed_report(
      "set(binary_res).\n"
      "assign(stats_level,0).\n"
      "assign(dynamic_heat_weight,2).\n"
      "list(usable).\n-p(x)|q(x).\n-q(x)|r(x).\nend_of_list.\n"
      "list(sos).\np(a).\nend_of_list.\n",
      104,
      std::string(kBanner) +
          "set(binary_res).\n"
          "   dependent: set(factor).\n"
          "   dependent: set(unit_deletion).\n"
          "assign(stats_level,0).\n"
          "assign(dynamic_heat_weight,2).\n"
          "\nlist(usable).\n1 [] -p(x)|q(x).\n2 [] -q(x)|r(x).\nend_of_list.\n"
          "\nlist(sos).\n3 [] p(a).\nend_of_list.\n" +
          kInputEnd +
          "\ngiven clause #1: (wt=2) 3 [] p(a).\n"
          "** KEPT (pick-wt=2): 4 [binary,3.1,1.1] q(a).\n"
          "\nHOT NEW CLAUSE!: 5 [binary,3.1,1.1] q(a).\n"
          "\ngiven clause #2: (wt=2) 4 [binary,3.1,1.1] q(a).\n"
          "** KEPT (pick-wt=2): 6 [binary,4.1,2.1] r(a).\n"
          "\nHOT NEW CLAUSE!: 7 [binary,4.1,2.1] r(a).\n"
          "\ngiven clause #3: (wt=2) 6 [binary,4.1,2.1] r(a).\n" +
          kSosEmpty + kSearchEnd);
}

// Paramodulation with the hot list: the kept equality c=d rewrites the hot
// clause q(c) (para_from), and the kept unit p(a) is rewritten by the hot
// equality a=b (para_into; its into-positions are marked for the rule).
// Checked here: the first given clause's block.
TEST(HotReports, ParamodulationFromAndIntoTheKeptClause) {
  FixedRun run = run_fixed_job(
      "set(binary_res).\n"
      "set(para_into).\n"
      "set(para_from).\n"
      "assign(stats_level,0).\n"
      "list(usable).\n-r(x)|p(a).\n-r(x)|c=d.\nend_of_list.\n"
      "list(sos).\nr(e).\nend_of_list.\n"
      "list(hot).\na=b.\nq(c).\nend_of_list.\n");
  EXPECT_EQ(run.code, 104);
  const size_t from = run.report.find("\ngiven clause #1:");
  const size_t to = run.report.find("\ngiven clause #2:");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(run.report.substr(from, to - from),
            "\ngiven clause #1: (wt=2) 3 [] r(e).\n"
            "** KEPT (pick-wt=3): 6 [binary,3.1,2.1] c=d.\n"
            "** KEPT (pick-wt=2): 7 [binary,3.1,1.1] p(a).\n"
            "6 back subsumes 2.\n"
            "** KEPT (pick-wt=2): 8 (heat=1) [para_from,6.1.1,5.1.1] q(d).\n"
            "7 back subsumes 1.\n"
            "** KEPT (pick-wt=2): 9 (heat=1) [para_into,7.1.1,4.1.1] p(b).\n");
}

}  // namespace
}  // namespace tolvar::testing
