// Whole reports of every example job and of a longer search, compared with
// the reports the previous release wrote for them (tests/jobs/examples/
// *.expected, written by that release's `tolvar JOB report.out` in the
// job's folder).  Dates and times differ from run to run and are replaced
// on both sides; every other line (given clauses, proofs, statistics,
// counters) must be the same.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "jobs/input_runner.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

std::vector<std::string> jobs_in(const std::string& dir) {
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 3 && n.substr(n.size() - 3) == ".in") files.push_back(dir + "/" + n);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The report with its dates, CPU and wall times replaced by placeholders.
std::string without_times(const std::string& report) {
  static const std::regex date(
      "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}");
  static const std::regex at_seconds("[0-9]+\\.[0-9]+ sec");
  static const std::regex number("[0-9]+(\\.[0-9]+)?");
  std::string out;
  bool in_times = false;
  for (const std::string& line : lines_of(report)) {
    std::string l = std::regex_replace(line, date, "DATE");
    l = std::regex_replace(l, at_seconds, "T sec");
    if (l.rfind("----------- times (seconds)", 0) == 0) in_times = true;
    else if (l.rfind("The job finished", 0) == 0) in_times = false;
    else if (in_times) l = std::regex_replace(l, number, "N");
    out += l + "\n";
  }
  return out;
}

std::string expected_for(const std::string& job) {
  std::string name = job.substr(job.rfind('/') + 1);
  name = name.substr(0, name.size() - 3);
  return std::string(TOLVAR_TEST_DATA) + "/jobs/examples/" + name + ".expected";
}

void expect_previous_reports(const std::vector<std::string>& jobs) {
  for (const std::string& job : jobs) {
    SCOPED_TRACE(job);
    InputRun r = run_input_job(job);
    expect_lines(without_times(r.report), without_times(read_file(expected_for(job))));
  }
}

TEST(ExampleReports, EveryExampleWritesThePreviousReport) {
  std::vector<std::string> jobs = jobs_in(std::string(TOLVAR_SOURCE_DIR) + "/examples");
  ASSERT_GE(jobs.size(), 15u);
  expect_previous_reports(jobs);
}

// A search of 100 given clauses that back-demodulates, back-subsumes and
// deletes units hundreds of times; its statistics and every kept clause's
// number depend on the order in which the indexes return candidates.  The
// second job is the same search with the memory report, whose pool counts
// show every record the indexes take.
TEST(ExampleReports, LongSearchWritesThePreviousReport) {
  for (const char* name : {"long_search", "long_search_memory"}) {
    SCOPED_TRACE(name);
    const std::string job = std::string(TOLVAR_TEST_DATA) + "/jobs/examples/" + name + ".in";
    InputRun r = run_input_job(job);
    for (const char* counter :
         {"clauses back demodulated", "clauses back subsumed", "unit deletions"}) {
      std::vector<std::string> line = lines_with(r.report, counter);
      ASSERT_EQ(line.size(), 1u) << counter;
      EXPECT_NE(line[0].substr(line[0].find_last_of(' ') + 1), "0") << counter;
    }
    expect_previous_reports({job});
  }
}

// A ground search: every ground atom is shared by many kept clauses and
// few are units, so unit deletion passes over most candidates and back
// subsumption takes clauses out of long index lists; the memory report
// shows the records the indexes and the clause table take.
TEST(ExampleReports, GroundSearchWritesThePreviousReport) {
  const std::string job = std::string(TOLVAR_TEST_DATA) + "/jobs/examples/ground_units.in";
  InputRun r = run_input_job(job);
  for (const char* counter : {"clauses back subsumed", "unit deletions"}) {
    std::vector<std::string> line = lines_with(r.report, counter);
    ASSERT_EQ(line.size(), 1u) << counter;
    EXPECT_NE(line[0].substr(line[0].find_last_of(' ') + 1), "0") << counter;
  }
  expect_previous_reports({job});
}

}  // namespace
}  // namespace tolvar::testing
