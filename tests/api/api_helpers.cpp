/*
 * Runs a job through TolvarRunEx and gathers what its callbacks deliver in one ExRun, then helps
 * tests compare the report text. run_ex_job passes the address of its local ExRun to the
 * callbacks, so the record fills while the call is under way. A second thread waits beside the
 * job, shares its stop flag, and is joined before the record is returned. The text helpers work
 * apart from that: job_variant prepares an input beforehand, while without_times and stat_line
 * read a finished report.
 */
#include "api/api_helpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "support/job_fixture.h"

namespace tolvar::testing {

std::string api_job(const std::string& name) {
  return std::string(TOLVAR_TEST_DATA) + "/api/jobs/" + name;
}

std::string example_job(const std::string& name) {
  return std::string(TOLVAR_SOURCE_DIR) + "/examples/" + name;
}

void request_stop(volatile sig_atomic_t* flag) {
  __atomic_store_n(flag, 1, __ATOMIC_RELAXED);
}

namespace {

// Returning the full length tells the job that the piece was taken; a smaller count makes the
// report fail.
size_t collect(const char* data, size_t len, void* user) {
  static_cast<ExRun*>(user)->report.append(data, len);
  return len;
}

struct ProgressUser {
  ExRun* run;
  const ExSetup* setup;
};

void on_progress(const TolvarProgress* p, void* user) {
  auto* u = static_cast<ProgressUser*>(user);
  // Recorded before the hook runs, so the hook finds the current call at run.progress.back().
  u->run->progress.push_back(*p);
  if (u->setup->on_progress) u->setup->on_progress(*p, *u->run);
}

void on_diagnostic(const TolvarDiagnostic* d, void* user) {
  auto* run = static_cast<ExRun*>(user);
  // A null file or message becomes "", since a std::string must not be built from a null pointer.
  run->diagnostics.push_back(
      {d->severity, d->file ? d->file : "", d->line, d->column, d->message ? d->message : ""});
}

}  // namespace

ExRun run_ex_job(const std::string& job_path, const ExSetup& setup) {
  ExRun run;
  volatile sig_atomic_t own_stop = 0;
  // The job and the watchdog must use the same flag, so a flag given by the caller serves both.
  volatile sig_atomic_t* stop = setup.stop ? setup.stop : &own_stop;
  ProgressUser pu{&run, &setup};

  TolvarRunOptions o{};
  o.size = sizeof o;
  o.job_format = TOLVAR_FORMAT_JOB;
  o.job_path = job_path.c_str();
  o.report_path = "REPORT";
  o.report_write = collect;
  o.report_user = &run;
  o.stop = stop;
  if (setup.progress_interval_ms >= 0) {
    o.progress = on_progress;
    o.progress_user = &pu;
    o.progress_interval_ms = setup.progress_interval_ms;
  }
  if (setup.diagnostics) {
    o.diagnostic = on_diagnostic;
    o.diagnostic_user = &run;
  }
  o.host_cpu_seconds = setup.host_cpu_seconds;
  o.host_wall_seconds = setup.host_wall_seconds;
  o.host_memory_mb = setup.host_memory_mb;
  run.result.size = sizeof run.result;

  // The watchdog: a stop far beyond any limit the test sets, so that a
  // limit that does not hold fails the test (code 111) instead of hanging.
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  bool fired = false;
  std::thread watchdog([&] {
    if (setup.watchdog_seconds <= 0) return;
    std::unique_lock<std::mutex> lock(m);
    auto limit = std::chrono::duration<double>(setup.watchdog_seconds);
    // The predicate covers a job that ends before this wait begins: done is already true and the
    // wait returns at once.
    if (!cv.wait_for(lock, limit, [&] { return done; })) {
      fired = true;
      request_stop(stop);
    }
  });
  run.code = TolvarRunEx(&o, &run.result);
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  // fired needs no lock here, because the join orders the watchdog's write before this read.
  run.watchdog_fired = fired;
  return run;
}

std::string job_variant(const std::string& job_path, const std::string& from,
                        const std::string& to) {
  std::string text = read_file(job_path);
  std::istringstream in(text);
  std::string line, out;
  bool found = false;
  while (std::getline(in, line)) {
    if (line == from) {
      line = to;
      found = true;
    }
    // Every line gets a newline, even a last one that had none. Replacing a line with "" leaves a
    // blank line, so later line numbers stay the same.
    out += line + "\n";
  }
  EXPECT_TRUE(found) << "no line \"" << from << "\" in " << job_path;
  std::string path = temp_dir() + "/variant.in";
  write_file(path, out);
  return path;
}

std::string without_times(const std::string& report) {
  static const std::regex date(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4})");
  static const std::regex time_line(
      R"(((user|system) CPU time|wall-clock time|report at) *[0-9.]+ *(\(.*\))?)");
  static const std::regex seconds(R"([0-9]+\.[0-9]+ sec)");
  // The clock lines of the times block.
  static const std::regex clock(R"( +[0-9]+\.[0-9]{2}\n)");
  // Dates go first, while their clock and year digits are intact. Then a line such as "user CPU
  // time 1.23" becomes "user CPU time TIME".
  std::string s = std::regex_replace(report, date, "DATE");
  s = std::regex_replace(s, time_line, "$1 TIME");
  s = std::regex_replace(s, clock, " TIME\n");
  return std::regex_replace(s, seconds, "TIME sec");
}

long stat_line(const std::string& report, const std::string& label) {
  // Finds the last line that begins with the label, so a report with several statistics blocks
  // gives the final figure.
  const size_t at = report.rfind("\n" + label);
  if (at == std::string::npos) return -1;
  const size_t eol = report.find('\n', at + 1);
  const std::string line = report.substr(at + 1, eol - at - 1);
  // Takes the digits that end the line: "clauses given 42" gives 42, and a line that ends in
  // anything else gives -1.
  const size_t digits = line.find_last_not_of("0123456789");
  if (digits == std::string::npos || digits + 1 >= line.size()) return -1;
  return std::stol(line.substr(digits + 1));
}

}  // namespace tolvar::testing
