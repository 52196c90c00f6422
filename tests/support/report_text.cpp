/*
 * Cuts, compares and captures report text, and runs whole jobs under FixedClock. run_fixed_job
 * creates the job files itself because it needs their paths to mask them in the report, while
 * run_captured_job leaves the report as it is and collects the standard streams instead.
 */
#include "support/report_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "control/run_job.h"
#include "support/job_fixture.h"

namespace tolvar::testing {

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again: "a" to "aa" turns "aba" into "aabaa".
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

std::string between(const std::string& report, const std::string& from, const std::string& to) {
  size_t a = report.find(from);
  if (a == std::string::npos) return "";
  // Looking for `to` starts behind `from`, so the two marks may be equal: "*a*b" between "*" and
  // "*" gives "*a".
  size_t b = to.empty() ? std::string::npos : report.find(to, a + from.size());
  return b == std::string::npos ? report.substr(a) : report.substr(a, b - a);
}

std::string given_line(int n, int wt, const std::string& clause) {
  return "\ngiven clause #" + std::to_string(n) + ": (wt=" + std::to_string(wt) + ") " + clause +
         "\n";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  // A final newline adds no empty line, but inner blank lines are kept: "a\n\nb\n" gives "a", ""
  // and "b".
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

std::vector<std::string> lines_with(const std::string& report, const std::string& prefix) {
  std::vector<std::string> out;
  std::stringstream ss(report);
  std::string line;
  while (std::getline(ss, line))
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

void expect_lines(const std::string& actual, const std::string& expected) {
  std::vector<std::string> a = lines_of(actual), e = lines_of(expected);
  for (size_t i = 0; i < a.size() && i < e.size(); i++) {
    if (a[i] != e[i]) {
      ADD_FAILURE() << "line " << i + 1 << "\n  actual:   \"" << a[i] << "\"\n  expected: \""
                    << e[i] << "\"";
      break;
    }
  }
  // The loop stops at the end of the shorter text, so lines missing or left over at the end are
  // caught only here.
  EXPECT_EQ(actual, expected);
}

std::string captured(const std::function<void(std::FILE*)>& write) {
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* fp = open_memstream(&buf, &len);
  write(fp);
  // Only after the close are buf and len final, so the copy comes after it.
  std::fclose(fp);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

FixedRun run_fixed_job(const std::string& job_text) {
  // Has to live until run_job returns, since its destructor takes the fixed time source out again.
  FixedClock clock;
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  std::string rep = dir + "/job.out";
  write_file(job, job_text);
  int code = run_job(job.c_str(), rep.c_str());
  std::string report = read_file(rep);
  std::remove(job.c_str());
  std::remove(rep.c_str());
  rmdir(dir.c_str());
  report = replace_all(report, "\"" + job + "\"", "\"JOB\"");
  report = replace_all(report, "\"" + rep + "\"", "\"REPORT\"");
  return {code, report, "", ""};
}

void expect_fixed_report(const std::string& job_text, int code, const std::string& expected) {
  FixedRun run = run_fixed_job(job_text);
  EXPECT_EQ(run.code, code);
  expect_lines(run.report, expected);
}

FixedRun run_captured_job(const std::string& job_text) {
  FixedClock clock;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  JobRun r = run_job_text(job_text);
  std::string err = ::testing::internal::GetCapturedStderr();
  std::string out = ::testing::internal::GetCapturedStdout();
  return {r.code, r.report, out, err};
}

}  // namespace tolvar::testing
