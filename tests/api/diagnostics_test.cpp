// Input errors and warnings given to the host's diagnostics callback: the
// file, the 1-based line and column of the offending term or token, and the
// message; the report itself does not change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "api/api_helpers.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// One diagnostic as the callback should deliver it. The path is not stored, because the files are
// created in a new folder for each case; in_include selects which of the two paths to expect.
struct Expected {
  int severity;
  bool in_include;  // the diagnostic names the included file
  int line, column;
  const char* message;
};

// The expected entries are in order of delivery, and their number must match exactly, so an extra
// diagnostic fails the case too.
struct Case {
  const char* name;
  std::string job;      // INCLUDE stands for the included file's path
  std::string include;  // the included file's text, if any
  std::vector<Expected> expected;
};

std::string long_list_with_error() {
  std::string s = "list(usable).\n";
  for (int i = 1; i <= 1000; i++) s += "p(a" + std::to_string(i) + ").\n";
  s += "  p(a,,b).\n";  // line 1002; the second comma is column 7
  for (int i = 1; i <= 1000; i++) s += "q(a" + std::to_string(i) + ").\n";
  return s + "end_of_list.\n";
}

std::vector<Case> cases() {
  return {
      {"first line", "set(no_such_flag).\nset(binary_res).\n", "",
       {{TOLVAR_ERROR, false, 1, 1, "flag name not found: set(no_such_flag)"}}},
      {"second command on a line", "set(binary_res). clear(nonesuch).\n", "",
       {{TOLVAR_ERROR, false, 1, 18, "flag name not found: clear(nonesuch)"}}},
      {"middle of a long file", long_list_with_error(), "",
       {{TOLVAR_ERROR, false, 1002, 7, "name expected"}}},
      {"after comment lines",
       "% one\n%% two, with a period.\n   % three\nset(binary_res). % trailing.\n\n   foo(x).\n", "",
       {{TOLVAR_ERROR, false, 6, 4, "command not found: foo(x)"}}},
      {"inside an included file and after it",
       "set(binary_res).\ninclude('INCLUDE').\n\nclear(nope).\n",
       "% included\nset(hyper_res).\n\n  assign(max_nonsense, 3).\n",
       {{TOLVAR_ERROR, true, 4, 3, "parameter name not found: assign(max_nonsense,3)"},
        {TOLVAR_ERROR, false, 4, 1, "flag name not found: clear(nope)"}}},
      {"a term spread over lines",
       "list(usable).\np(x) |\n  x |\n  q(y).\nend_of_list.\n", "",
       {{TOLVAR_ERROR, false, 2, 1, "clause contains variable literal: p(x)|x|q(y)"}}},
      // The sequence starts at p(a), not at the line break after list(sos).
      {"a sequence that cannot be combined", "list(sos).\n  p(a) q.\nend_of_list.\n", "",
       {{TOLVAR_ERROR, false, 2, 3,
         "the terms/operators of this sequence could not be combined into a single term with "
         "special operators"}}},
      {"a warning", "set(binary_res).\n  set(binary_res).\n", "",
       {{TOLVAR_WARNING, false, 2, 3, "flag already set: set(binary_res)"}}},
  };
}

TEST(Diagnostics, GiveFileLineColumnAndMessage) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const std::string dir = temp_dir();
    const std::string inc = dir + "/included.in";
    const std::string job = dir + "/job.in";
    if (!c.include.empty()) write_file(inc, c.include);
    // The real path is known only now, so INCLUDE is replaced as the job file is written. Cases
    // without the word pass through unchanged.
    write_file(job, replace_all(c.job, "INCLUDE", inc));
    ExSetup setup;
    setup.diagnostics = true;
    ExRun run = run_ex_job(job, setup);
    // Fatal on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(run.diagnostics.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); i++) {
      const Expected& e = c.expected[i];
      const ExRun::Diagnostic& d = run.diagnostics[i];
      EXPECT_EQ(d.severity, e.severity) << i;
      EXPECT_EQ(d.file, e.in_include ? inc : job) << i;
      EXPECT_EQ(d.line, e.line) << i;
      EXPECT_EQ(d.column, e.column) << i;
      EXPECT_EQ(d.message, e.message) << i;
    }
    // The callback changes nothing in the report.
    ExRun plain = run_ex_job(job);
    // The second run uses the same job path without the callback, so any difference beyond the
    // times would come from the callback. The files must still exist at this point.
    EXPECT_EQ(plain.code, run.code);
    EXPECT_EQ(without_times(plain.report), without_times(run.report));
    unlink(job.c_str());
    unlink(inc.c_str());
    rmdir(dir.c_str());
  }
}

TEST(Diagnostics, AnErrorsCodeAndReportBlockStayAsTheyAre) {
  const std::string dir = temp_dir();
  const std::string job = dir + "/job.in";
  write_file(job, "set(binary_res).\nset(no_such_flag).\n");
  ExSetup setup;
  setup.diagnostics = true;
  ExRun run = run_ex_job(job, setup);
  EXPECT_EQ(run.code, 101);
  // The report puts the command before the explanation, while the callback's message for the same
  // error puts it after a colon. Both forms are checked, here and in the cases above.
  EXPECT_NE(run.report.find("ERROR: set(no_such_flag) flag name not found.\n"), std::string::npos);
  EXPECT_NE(run.report.find("1 input errors were found.\n"), std::string::npos);
  unlink(job.c_str());
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace tolvar::testing
