// Whole reports of Horn problems proved by hyperresolution, negative
// hyperresolution and UR-resolution: the given clauses, the kept results
// with their histories, the unit conflict and the proof.
#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

const std::string kEnd = std::string(kMaxProofs) + kSearchEnd;

void expect_report(const char* name, const std::string& job, const std::string& expected) {
  SCOPED_TRACE(name);
  expect_fixed_report(job, 103, expected);
}

// P(a) is a satellite of both nuclei; the newest nucleus (2) is tried
// first but has no Q satellite yet.  Nucleus 1 gives Q(a); given next,
// Q(a) clashes with the first literal of nucleus 2 and finds P(a) for the
// second; R(a) then conflicts with -R(a).
TEST(HyperReports, HornProblemByHyperresolution) {
  expect_report("hyper_res",
                "set(hyper_res).\n"
                "assign(stats_level, 0).\n"
                "list(usable).\n-P(x) | Q(x).\n-Q(x) | -P(x) | R(x).\n-R(a).\nend_of_list.\n"
                "list(sos).\nP(a).\nend_of_list.\n",
                std::string(kBanner) +
                    "set(hyper_res).\n"
                    "assign(stats_level,0).\n"
                    "\nlist(usable).\n"
                    "1 [] -P(x)|Q(x).\n"
                    "2 [] -Q(x)| -P(x)|R(x).\n"
                    "3 [] -R(a).\n"
                    "end_of_list.\n"
                    "\nlist(sos).\n4 [] P(a).\nend_of_list.\n" +
                    kInputEnd +
                    "\ngiven clause #1: (wt=2) 4 [] P(a).\n"
                    "** KEPT (pick-wt=2): 5 [hyper,4,1] Q(a).\n"
                    "\ngiven clause #2: (wt=2) 5 [hyper,4,1] Q(a).\n"
                    "** KEPT (pick-wt=2): 6 [hyper,5,2,4] R(a).\n"
                    "\n----> UNIT CONFLICT at   0.00 sec ----> 7 [binary,6.1,3.1] $F.\n"
                    "\nLength of proof is 2.  Level of proof is 2.\n" +
                    kProofHead +
                    "1 [] -P(x)|Q(x).\n"
                    "2 [] -Q(x)| -P(x)|R(x).\n"
                    "3 [] -R(a).\n"
                    "4 [] P(a).\n"
                    "5 [hyper,4,1] Q(a).\n"
                    "6 [hyper,5,2,4] R(a).\n"
                    "7 [binary,6.1,3.1] $F.\n" +
                    kProofTail + kEnd);
}

// The mirror image: negative satellites, nuclei clashed on their positive
// literals.
TEST(HyperReports, HornProblemByNegativeHyperresolution) {
  expect_report("neg_hyper_res",
                "set(neg_hyper_res).\n"
                "assign(stats_level, 0).\n"
                "list(usable).\nP(x) | -Q(x).\nQ(x) | P(x) | -R(x).\nR(a).\nend_of_list.\n"
                "list(sos).\n-P(a).\nend_of_list.\n",
                std::string(kBanner) +
                    "set(neg_hyper_res).\n"
                    "assign(stats_level,0).\n"
                    "\nlist(usable).\n"
                    "1 [] P(x)| -Q(x).\n"
                    "2 [] Q(x)|P(x)| -R(x).\n"
                    "3 [] R(a).\n"
                    "end_of_list.\n"
                    "\nlist(sos).\n4 [] -P(a).\nend_of_list.\n" +
                    kInputEnd +
                    "\ngiven clause #1: (wt=2) 4 [] -P(a).\n"
                    "** KEPT (pick-wt=2): 5 [neg_hyper,4,1] -Q(a).\n"
                    "\ngiven clause #2: (wt=2) 5 [neg_hyper,4,1] -Q(a).\n"
                    "** KEPT (pick-wt=2): 6 [neg_hyper,5,2,4] -R(a).\n"
                    "\n----> UNIT CONFLICT at   0.00 sec ----> 7 [binary,6.1,3.1] $F.\n"
                    "\nLength of proof is 2.  Level of proof is 2.\n" +
                    kProofHead +
                    "1 [] P(x)| -Q(x).\n"
                    "2 [] Q(x)|P(x)| -R(x).\n"
                    "3 [] R(a).\n"
                    "4 [] -P(a).\n"
                    "5 [neg_hyper,4,1] -Q(a).\n"
                    "6 [neg_hyper,5,2,4] -R(a).\n"
                    "7 [binary,6.1,3.1] $F.\n" +
                    kProofTail + kEnd);
}

// The given unit P(a) clashes with the first literal of the nucleus; with
// the box -Q(x) the remaining literal R(a) finds the unit -R(a), which
// gives -Q(a), in conflict with Q(a).  The proof ends the job before the
// box R(x) is tried.
TEST(HyperReports, HornProblemByUrResolution) {
  expect_report("ur_res",
                "set(ur_res).\n"
                "assign(stats_level, 0).\n"
                "list(usable).\n-P(x) | -Q(x) | R(x).\nQ(a).\n-R(a).\nend_of_list.\n"
                "list(sos).\nP(a).\nend_of_list.\n",
                std::string(kBanner) +
                    "set(ur_res).\n"
                    "assign(stats_level,0).\n"
                    "\nlist(usable).\n"
                    "1 [] -P(x)| -Q(x)|R(x).\n"
                    "2 [] Q(a).\n"
                    "3 [] -R(a).\n"
                    "end_of_list.\n"
                    "\nlist(sos).\n4 [] P(a).\nend_of_list.\n" +
                    kInputEnd +
                    "\ngiven clause #1: (wt=2) 4 [] P(a).\n"
                    "** KEPT (pick-wt=2): 5 [ur,4,1,3] -Q(a).\n"
                    "\n----> UNIT CONFLICT at   0.00 sec ----> 6 [binary,5.1,2.1] $F.\n"
                    "\nLength of proof is 1.  Level of proof is 1.\n" +
                    kProofHead +
                    "1 [] -P(x)| -Q(x)|R(x).\n"
                    "2 [] Q(a).\n"
                    "3 [] -R(a).\n"
                    "4 [] P(a).\n"
                    "5 [ur,4,1,3] -Q(a).\n"
                    "6 [binary,5.1,2.1] $F.\n" +
                    kProofTail + kEnd);
}

}  // namespace
}  // namespace tolvar::testing
