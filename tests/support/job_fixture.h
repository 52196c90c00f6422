// Test fixtures: a fresh job whose report stream is captured in memory,
// and fixed clocks for reports that show dates and times.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "control/job.h"
#include "base/pools.h"

namespace tolvar::testing {

// A fresh, initialised job (options, attributes, built-in symbols and
// operators) for the lifetime of the object.  The report stream writes to
// memory; report() returns what was written so far.
class TestJob {
 public:
  TestJob();
  ~TestJob();
  std::string report();
  Job& get() { return scope_.get(); }

 private:
  JobScope scope_;
  char* buf_ = nullptr;
  size_t len_ = 0;
};

// GoogleTest fixture holding a TestJob.
class JobTest : public ::testing::Test {
 protected:
  void SetUp() override { job_ = std::make_unique<TestJob>(); }
  void TearDown() override { job_.reset(); }
  std::string report() { return job_->report(); }
  std::unique_ptr<TestJob> job_;
};

// Runs `f`, which is expected to end the job (an abnormal end or a memory
// ending throws JobEnded after writing its report); returns the code it
// ended with, or 0 with a test failure when `f` returned normally.
template <class F>
int code_of_job_end(F&& f) {
  try {
    f();
  } catch (const JobEnded& e) {
    return e.code;
  }
  ADD_FAILURE() << "the job did not end";
  return 0;
}

// Fixed clocks while in scope: the date text is "Mon Dec 21 03:06:50 2026\n",
// the calendar and wall clocks stand still unless advanced, CPU times are
// whatever the test sets.
struct FixedClock {
  FixedClock();
  ~FixedClock();
  static long long calendar;  // seconds
  static long long wall_ms;
  static long long user_us;
  static long long system_us;
};

// Runs a job file through the library entry point and returns the report.
struct JobRun {
  int code;
  std::string report;
};
JobRun run_job_text(const std::string& job_text);
JobRun run_job_file(const std::string& job_path);

// A complex term of the symbol `name` whose arguments are `args` (taken
// over, not copied).
term* complex_term(const std::string& name, const std::vector<term*>& args);

// Records of a pool currently handed out (got and not yet freed).
long in_use(PoolId id);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
// A fresh temporary directory for one test.
std::string temp_dir();

}  // namespace tolvar::testing
