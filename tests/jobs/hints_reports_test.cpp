// Whole reports of jobs with hints: the pick weights they give, the labels
// they pass on, the warning for a hint without weights, and clauses kept
// by keep_hint_subsumers in spite of their weight.
#include <unistd.h>

#include <cstdio>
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

struct JobOutcome {
  int code;
  std::string report;
};

// Runs the job with the clocks fixed; the two paths show as JOB and REPORT.
JobOutcome run_fixed(const std::string& text) {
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
const char* const kMaxProofs = "\nSearch stopped by max_proofs option.\n";
const char* const kSosEmpty = "\nSearch stopped because sos empty.\n";
const char* const kEnd =
    "\n============ end of search ============\n"
    "\nThe job finished        Mon Dec 21 03:06:50 2026\n";

void expect_report(const std::string& job, int code, const std::string& expected) {
  JobOutcome run = run_fixed(job);
  EXPECT_EQ(run.code, code);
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

// Two hints: r(f(a)) takes fsub_hint_wt 0 from the parameter and passes
// its label; p(x) adds 5 to that.  The echo comes before the hints are
// prepared, so it shows no weights.  The input sos clause p(a) gets 0 + 5;
// of the two resolvents the heavier r(f(a)) is given first.
TEST(HintsReports, HintWeightsOrderTheGivenClauses) {
  expect_report(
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
          kSosEmpty + kEnd);
}

// A hint without weights draws the warning after the input is read; with
// keep_hint_subsumers, q(f(a)) (weight 3 over max_weight 2) is kept because
// it subsumes the hint, r(f(a)) is deleted.
TEST(HintsReports, KeepHintSubsumersAndTheNoWeightWarning) {
  expect_report(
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
          kSosEmpty + kEnd);
}

// A hint with both equiv_hint_wt and fsub_hint_wt: the resolvent identical
// to it is equivalent and gets the equivalence weight; the longer one only
// is subsumed by it and gets the fsub weight.  Without back_sub both stay.
TEST(HintsReports, EquivalenceWinsOverForwardSubsumption) {
  expect_report(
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
          kSosEmpty + kEnd);
}

}  // namespace
}  // namespace tolvar::testing
