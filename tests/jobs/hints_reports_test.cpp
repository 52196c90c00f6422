// Whole reports of jobs with hints: the pick weights they give, the labels
// they pass on, the warning for a hint without weights, and clauses kept
// by keep_hint_subsumers in spite of their weight.
#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// Two hints: r(f(a)) takes fsub_hint_wt 0 from the parameter and passes
// its label; p(x) adds 5 to that.  The echo comes before the hints are
// prepared, so it shows no weights.  The input sos clause p(a) gets 0 + 5;
// of the two resolvents the heavier r(f(a)) is given first.
TEST(HintsReports, HintWeightsOrderTheGivenClauses) {
  expect_fixed_report(
      "set(binary_res).\n"
      "assign(stats_level,0).\n"
      "assign(fsub_hint_wt,0).\n"
      "list(usable).\n-p(x)|r(f(x)).\n-p(x)|q(x).\nend_of_list.\n"
      "list(sos).\np(a).\nend_of_list.\n"
      "list(hints).\nr(f(a)) # label(near).\np(x) # fsub_hint_add_wt(5).\nend_of_list.\n",
      104,
      std::string(kBanner) +
          "set(binary_res).\n"
          "   dependent: set(factor).\n"
          "   dependent: set(unit_deletion).\n"
          "assign(stats_level,0).\n"
          "assign(fsub_hint_wt,0).\n"
          "\nlist(usable).\n1 [] -p(x)|r(f(x)).\n2 [] -p(x)|q(x).\nend_of_list.\n"
          "\nlist(sos).\n3 [] p(a).\nend_of_list.\n"
          "\nlist(hints).\n"
          "4 [] r(f(a))   # label(near).\n"
          "5 [] p(x)   # fsub_hint_add_wt(5).\n"
          "end_of_list.\n" +
          kInputEnd +
          "\ngiven clause #1: (wt=5) 3 [] p(a).\n"
          "** KEPT (pick-wt=2): 6 [binary,3.1,2.1] q(a).\n"
          "** KEPT (pick-wt=0): 7 [binary,3.1,1.1] r(f(a))   # label(near).\n"
          "\ngiven clause #2: (wt=0) 7 [binary,3.1,1.1] r(f(a))   # label(near).\n"
          "\ngiven clause #3: (wt=2) 6 [binary,3.1,2.1] q(a).\n" +
          kSosEmpty + kSearchEnd);
}

// A hint without weights draws the warning after the input is read; with
// keep_hint_subsumers, q(f(a)) (weight 3 over max_weight 2) is kept because
// it subsumes the hint, r(f(a)) is deleted.
TEST(HintsReports, KeepHintSubsumersAndTheNoWeightWarning) {
  expect_fixed_report(
      "set(binary_res).\n"
      "set(keep_hint_subsumers).\n"
      "assign(max_weight,2).\n"
      "assign(stats_level,0).\n"
      "list(usable).\n-p(x)|q(f(x)).\n-p(x)|r(f(x)).\nend_of_list.\n"
      "list(sos).\np(a).\nend_of_list.\n"
      "list(hints).\nq(f(a))|s(b).\nend_of_list.\n",
      104,
      std::string(kBanner) +
          "set(binary_res).\n"
          "   dependent: set(factor).\n"
          "   dependent: set(unit_deletion).\n"
          "set(keep_hint_subsumers).\n"
          "assign(max_weight,2).\n"
          "assign(stats_level,0).\n"
          "\nlist(usable).\n1 [] -p(x)|q(f(x)).\n2 [] -p(x)|r(f(x)).\nend_of_list.\n"
          "\nlist(sos).\n3 [] p(a).\nend_of_list.\n"
          "\nlist(hints).\n4 [] q(f(a))|s(b).\nend_of_list.\n"
          "\n\aWARNING, hint will not be used, because no weights have been\n"
          "set for it: 4 [] q(f(a))|s(b).\n" +
          kInputEnd +
          "\ngiven clause #1: (wt=2) 3 [] p(a).\n"
          "** KEPT (pick-wt=3): 5 [binary,3.1,1.1] q(f(a)).\n"
          "\ngiven clause #2: (wt=3) 5 [binary,3.1,1.1] q(f(a)).\n" +
          kSosEmpty + kSearchEnd);
}

// A hint with both equiv_hint_wt and fsub_hint_wt: the resolvent identical
// to it is equivalent and gets the equivalence weight; the longer one only
// is subsumed by it and gets the fsub weight.  Without back_sub both stay.
TEST(HintsReports, EquivalenceWinsOverForwardSubsumption) {
  expect_fixed_report(
      "set(binary_res).\n"
      "clear(back_sub).\n"
      "assign(stats_level,0).\n"
      "list(usable).\n-p(x)|q(x)|r(b).\n-p(x)|q(x)|r(b)|s(c).\nend_of_list.\n"
      "list(sos).\np(a).\nend_of_list.\n"
      "list(hints).\nq(a)|r(b) # equiv_hint_wt(1) # fsub_hint_wt(9).\nend_of_list.\n",
      104,
      std::string(kBanner) +
          "set(binary_res).\n"
          "   dependent: set(factor).\n"
          "   dependent: set(unit_deletion).\n"
          "clear(back_sub).\n"
          "assign(stats_level,0).\n"
          "\nlist(usable).\n1 [] -p(x)|q(x)|r(b).\n2 [] -p(x)|q(x)|r(b)|s(c).\nend_of_list.\n"
          "\nlist(sos).\n3 [] p(a).\nend_of_list.\n"
          "\nlist(hints).\n4 [] q(a)|r(b)   # equiv_hint_wt(1)   # fsub_hint_wt(9).\n"
          "end_of_list.\n" +
          kInputEnd +
          "\ngiven clause #1: (wt=2) 3 [] p(a).\n"
          "** KEPT (pick-wt=9): 5 [binary,3.1,2.1] q(a)|r(b)|s(c).\n"
          "** KEPT (pick-wt=1): 6 [binary,3.1,1.1] q(a)|r(b).\n"
          "\ngiven clause #2: (wt=1) 6 [binary,3.1,1.1] q(a)|r(b).\n"
          "\ngiven clause #3: (wt=9) 5 [binary,3.1,2.1] q(a)|r(b)|s(c).\n" +
          kSosEmpty + kSearchEnd);
}

}  // namespace
}  // namespace tolvar::testing
