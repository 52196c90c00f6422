// Whole reports of Horn problems proved by hyperresolution, negative
// hyperresolution and UR-resolution: the given clauses, the kept results
// with their histories, the unit conflict and the proof.
#include <unistd.h>

#include <string>

#include "run/run_job.h"
#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

struct Run {
  int code;
  std::string report;
};

// Runs the job with the clocks fixed; the two paths show as JOB and REPORT.
Run run_fixed(const std::string& text) {
  FixedClock clock;
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  std::string rep = dir + "/job.out";
  write_file(job, text);
  int code = run_job(job.c_str(), rep.c_str());
  std::string report = read_file(rep);
  std::remove(job.c_str());
  std::remove(rep.c_str());
  rmdir(dir.c_str());
  report = replace_all(report, "\"" + job + "\"", "\"JOB\"");
  report = replace_all(report, "\"" + rep + "\"", "\"REPORT\"");
  return {code, report};
}

const char* const kBanner =
    "----- Tolvar 3.0.4, August 1995 -----\n"
    "The job was started by WinUser on Windows32, Mon Dec 21 03:06:50 2026\n"
    "Input file was \"JOB\", Output file was \"REPORT\".\n"
    "\n";
const char* const kInputEnd =
    "\n======= end of input processing =======\n"
    "\n=========== start of search ===========\n";
const char* const kProofHead = "\n---------------- PROOF ----------------\n\n";
const char* const kProofTail = "\n------------ end of proof -------------\n\n";
const char* const kEnd =
    "\nSearch stopped by max_proofs option.\n"
    "\n============ end of search ============\n"
    "\nThe job finished        Mon Dec 21 03:06:50 2026\n";

void expect_report(const char* name, const std::string& job, const std::string& expected) {
  SCOPED_TRACE(name);
  Run run = run_fixed(job);
  EXPECT_EQ(run.code, 103);
  // Line by line first, so that a difference names its line.
  size_t a = 0, b = 0;
  int line = 1;
  while (a < run.report.size() && b < expected.size()) {
    size_t ea = run.report.find('\n', a), eb = expected.find('\n', b);
    std::string la = run.report.substr(a, ea - a), lb = expected.substr(b, eb - b);
    if (la != lb) {
      ADD_FAILURE() << "line " << line << "\n  got:      " << la << "\n  expected: " << lb;
      break;
    }
    if (ea == std::string::npos || eb == std::string::npos) break;
    a = ea + 1;
    b = eb + 1;
    line++;
  }
  EXPECT_EQ(run.report, expected);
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
