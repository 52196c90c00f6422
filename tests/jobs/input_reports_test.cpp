// Whole-job reports of the input phase: each job of tests/jobs/input runs
// through the library entry point and its report (after the banner) is
// compared with NAME.expected.  Jobs with input errors end right after the
// input and are compared whole; the others up to the end-of-input line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "jobs/input_runner.h"

namespace tolvar::testing {
namespace {

std::string banner(const std::string& job) {
  return "----- Tolvar 3.0.4, August 1995 -----\n"
         "The job was started by WinUser on Windows32, Mon Dec 21 03:06:50 2026\n"
         "Input file was \"" + job + "\", Output file was \"report.out\".\n\n";
}

struct ReportCase {
  const char* job;
  std::vector<std::string> extra;  // included files
  bool input_errors;               // the job ends with 101 after the input
  const char* err;                 // standard error (its start for other jobs)
};

const ReportCase kCases[] = {
    {"empty.in", {}, false, "\nWARNING: no inference rules are set.\n"},
    {"options.in", {}, true,
     "\nERROR, flag `lex_rpo' has been changed to `lrpo'.\n"
     "\nERROR, parameter `reduce_weight_limit' has been changed to\n"
     "the pair `change_limit_after' and `new_max_weight'.\n"},
    {"auto.in", {}, true, ""},
    {"lists.in", {}, true, "NOTICE: Please change 'axioms' to 'usable'.\n"},
    {"sequent.in", {}, true, ""},
    {"clause_errors.in", {}, true, ""},
    {"include.in", {"include_sub.in", "include_quiet.in"}, true, ""},
    {"symbols.in", {}, true, ""},
    {"malformed.in", {}, true, ""},
    {"weights.in", {}, true, ""},
    {"formulas.in", {}, true, ""},
    {"hot_hints.in", {}, true, ""},
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.job; }

class InputReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(InputReport, MatchesExpectedReport) {
  const ReportCase& c = GetParam();
  std::string base = std::string(c.job).substr(0, std::string(c.job).size() - 3);
  std::string expected = banner(c.job) + input_file(base + ".expected");
  InputRun r = run_input_job(c.job, c.extra);
  if (c.input_errors) {
    EXPECT_EQ(r.code, 101);
    EXPECT_EQ(r.report, expected);
    EXPECT_EQ(r.err, c.err);
  } else {
    EXPECT_NE(r.code, 101);
    EXPECT_EQ(report_through_input(r.report), expected);
    EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, InputReport, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReportCase>& i) {
                           std::string n = i.param.job;
                           n = n.substr(0, n.size() - 3);
                           for (char& ch : n) {
                             if (ch == '_') ch = 'X';
                           }
                           return n;
                         });

// The last line of a job with two malformed commands is the error count.
TEST(InputReportEnd, TwoMalformedCommandsEndTheReport) {
  InputRun r = run_input_job("malformed.in");
  EXPECT_EQ(r.code, 101);
  std::string last = "2 input errors were found.\n";
  ASSERT_GE(r.report.size(), last.size());
  EXPECT_EQ(r.report.substr(r.report.size() - last.size()), last);
  EXPECT_EQ(r.report.find("start of search"), std::string::npos);
}

// The example puzzle: comments are not echoed, the clauses are numbered in
// input order and written in operator form.
TEST(InputReportExamples, KnightsPuzzleUpToTheEndOfInput) {
  InputRun r = run_input_job(TOLVAR_SOURCE_DIR "/examples/knights.in");
  EXPECT_EQ(report_through_input(r.report),
            banner("knights.in") +
                "set(binary_res).\n"
                "   dependent: set(factor).\n"
                "   dependent: set(unit_deletion).\n"
                "\n"
                "list(usable).\n"
                "1 [] knight(x)|knave(x).\n"
                "2 [] -knight(x)| -knave(x).\n"
                "3 [] -knight(a)|knave(a).\n"
                "4 [] -knight(a)|knave(b).\n"
                "5 [] knight(a)| -knave(a)| -knave(b).\n"
                "end_of_list.\n"
                "\n"
                "list(sos).\n"
                "6 [] -knight(b).\n"
                "end_of_list.\n"
                "\n"
                "======= end of input processing =======\n");
  EXPECT_NE(r.code, 101);
}

}  // namespace
}  // namespace tolvar::testing
