/*
 * Copies a job and the files it includes into a fresh directory, runs it there and hands back its
 * exit code, report and standard error. The sources are read before the working directory changes,
 * so a relative job path still resolves. The copies and the directory are removed after the step
 * back to the old directory.
 */
#include "jobs/input_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "control/run_job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {

std::string input_file(const std::string& name) {
  return read_file(std::string(TOLVAR_TEST_DATA) + "/jobs/input/" + name);
}

InputRun run_input_job(const std::string& job, const std::vector<std::string>& extra) {
  std::string dir = temp_dir();
  std::vector<std::string> files = extra;
  for (const std::string& f : files) write_file(dir + "/" + f, input_file(f));
  // A job given by its path is copied under its own file name.
  std::string name = job;
  if (job.find('/') != std::string::npos) {
    name = job.substr(job.rfind('/') + 1);
    write_file(dir + "/" + name, read_file(job));
  } else {
    write_file(dir + "/" + name, input_file(name));
  }
  files.push_back(name);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  InputRun r{0, "", ""};
  if (chdir(dir.c_str()) == 0) {
    FixedClock clock;
    ::testing::internal::CaptureStderr();
    // The bare file name keeps the scratch directory's path, which differs between runs, out of
    // the banner.
    r.code = run_job(name.c_str(), "report.out");
    r.err = ::testing::internal::GetCapturedStderr();
    r.report = read_file("report.out");
    std::remove("report.out");
    if (cwd[0] && chdir(cwd) != 0) ADD_FAILURE() << "cannot return to " << cwd;
  } else {
    ADD_FAILURE() << "cannot enter " << dir;
  }
  // rmdir removes only an empty directory, so the copies go first; report.out was removed above.
  for (const std::string& f : files) std::remove((dir + "/" + f).c_str());
  rmdir(dir.c_str());
  return r;
}

std::string report_through_input(const std::string& report) {
  const std::string mark = kEndOfInput;
  std::size_t at = report.find(mark);
  return at == std::string::npos ? report : report.substr(0, at + mark.size());
}

}  // namespace tolvar::testing
