// The command-line program: exit statuses and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

CliResult run_cli(const std::string& args) {
  std::string dir = temp_dir();
  std::string o = dir + "/out", e = dir + "/err";
  std::string cmd = std::string(TOLVAR_CLI) + " " + args + " >" + o + " 2>" + e;
  int rc = std::system(cmd.c_str());
  CliResult r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(o), read_file(e)};
  std::remove(o.c_str());
  std::remove(e.c_str());
  std::remove(dir.c_str());
  return r;
}

TEST(Cli, MissingJobFileExitsOneNamingTheFile) {
  CliResult r = run_cli("/nonexistent/job.in");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/nonexistent/job.in"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("exit code -1"), std::string::npos) << r.err;
}

TEST(Cli, UnwritableReportExitsOne) {
  std::string dir = temp_dir();
  write_file(dir + "/job.in", "");
  CliResult r = run_cli(dir + "/job.in /nonexistent/dir/report.out");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exit code -2"), std::string::npos) << r.err;
  std::remove((dir + "/job.in").c_str());
  std::remove(dir.c_str());
}

// tolvar J J: the job file is left as it was, and the message says why
// the report was not written.
TEST(Cli, ReportNamingTheJobLeavesTheJobAndExitsOne) {
  std::string dir = temp_dir();
  const std::string job = dir + "/job.in";
  const std::string text = "set(binary_res).\nlist(sos).\np(a).\n-p(x).\nend_of_list.\n";
  write_file(job, text);
  CliResult r = run_cli(job + " " + job);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(job), text);
  EXPECT_NE(r.err.find("tolvar: cannot write report file \"" + job + "\"\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("exit code -2: the report file cannot be opened or written"),
            std::string::npos)
      << r.err;
  std::remove(job.c_str());
  std::remove(dir.c_str());
}

TEST(Cli, AFullReportDeviceExitsOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::string dir = temp_dir();
  write_file(dir + "/job.in", "set(binary_res).\nlist(sos).\np(a).\n-p(x).\nend_of_list.\n");
  CliResult r = run_cli(dir + "/job.in /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exit code -2"), std::string::npos) << r.err;
  std::remove((dir + "/job.in").c_str());
  std::remove(dir.c_str());
}

TEST(Cli, ReportGoesToStandardOutputByDefault) {
  std::string dir = temp_dir();
  write_file(dir + "/job.in", "list(sos).\nend_of_list.\n");
  CliResult r = run_cli(dir + "/job.in");
  EXPECT_EQ(r.out.rfind("----- Tolvar 3.0.4, August 1995 -----\n", 0), 0u) << r.out;
  EXPECT_NE(r.err.find("exit code"), std::string::npos);
  std::remove((dir + "/job.in").c_str());
  std::remove(dir.c_str());
}

TEST(Cli, HelpAndVersion) {
  CliResult h = run_cli("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("usage: tolvar JOB [REPORT]"), std::string::npos);
  CliResult v = run_cli("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "Tolvar 3.0.4, August 1995\n");
  EXPECT_EQ(run_cli("").status, 2);
}

}  // namespace
}  // namespace tolvar::testing
