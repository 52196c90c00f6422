// Whole jobs proved by paramodulation: the search block from the first
// given clause to the end of the proof.
#include <string>

#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

std::string example(const char* name) {
  return read_file(std::string(TOLVAR_SOURCE_DIR) + "/examples/" + name);
}

// From the first given clause to the end of the first proof.
std::string search_block(const std::string& report) {
  size_t from = report.find("given clause #1:");
  size_t to = report.find("------------ end of proof -------------\n");
  if (from == std::string::npos || to == std::string::npos) return report;
  return report.substr(from, to - from);
}

TEST(ParaReports, OneStepEquationalProof) {
  FixedClock clock;
  JobRun run = run_job_text(example("para_equal.in"));
  EXPECT_EQ(run.code, 103);
  EXPECT_EQ(search_block(run.report),
            "given clause #1: (wt=5) 3 [] f(a)!=f(b).\n"
            "** KEPT (pick-wt=5): 4 [para_into,3.1.1.1,1.1.1] f(b)!=f(b).\n"
            "\n"
            "----> UNIT CONFLICT at   0.00 sec ----> 5 [binary,4.1,2.1] $F.\n"
            "\n"
            "Length of proof is 1.  Level of proof is 1.\n"
            "\n"
            "---------------- PROOF ----------------\n"
            "\n"
            "1 [] a=b.\n"
            "2 [] x=x.\n"
            "3 [] f(a)!=f(b).\n"
            "4 [para_into,3.1.1.1,1.1.1] f(b)!=f(b).\n"
            "5 [binary,4.1,2.1] $F.\n"
            "\n");
}

// Each step checked by hand: the positions name the rewritten subterm, the
// from-side's instance is replaced by the other side's.
TEST(ParaReports, GroupWithSquaresEqualToTheIdentityIsCommutative) {
  FixedClock clock;
  JobRun run = run_job_text(example("para_group.in"));
  EXPECT_EQ(run.code, 103);
  const std::string report = run.report;
  size_t from = report.find("----> UNIT CONFLICT");
  size_t to = report.find("------------ end of proof -------------\n");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(report.substr(from, to - from),
            "----> UNIT CONFLICT at   0.00 sec ----> 78 [binary,77.1,5.1] $F.\n"
            "\n"
            "Length of proof is 9.  Level of proof is 6.\n"
            "\n"
            "---------------- PROOF ----------------\n"
            "\n"
            "2 [] e*x=x.\n"
            "3 [] (x*y)*z=x*y*z.\n"
            "4 [] x*x=e.\n"
            "5 [] a*b!=b*a.\n"
            "6 [para_into,4.1.2,4.1.2] x*x=y*y.\n"
            "7 [para_from,4.1.2,2.1.1.1] (x*x)*y=y.\n"
            "16 [para_into,3.1.1,7.1.1] x=y*y*x.\n"
            "30 [para_from,3.1.1,7.1.1] y*y*z=z.\n"
            "40 [para_into,16.1.2.2,6.1.2] x=x*y*y.\n"
            "59 [para_into,40.1.2,3.1.2] x= (x*z)*z.\n"
            "61 [para_from,40.1.2,3.1.2] (x*y)*y=x.\n"
            "66 [para_into,59.1.2.1,30.1.1] y=z*y*z.\n"
            "77 [para_into,66.1.2.2,61.1.1] x*y=y*x.\n"
            "78 [binary,77.1,5.1] $F.\n"
            "\n");
}

}  // namespace
}  // namespace tolvar::testing
