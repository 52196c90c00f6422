// Jobs run through TolvarRunEx for the tests of the embedding interface:
// the report collected from the write callback, the progress calls and
// diagnostics recorded, and a watchdog that stops a job which overruns
// by far, so that a fault fails the test instead of hanging it.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

#include "tolvar/tolvar.h"

namespace tolvar::testing {

// A job file of this folder (tests/api/jobs/NAME).
std::string api_job(const std::string& name);
// An example job (examples/NAME).
std::string example_job(const std::string& name);

struct ExRun {
  int code = 0;
  TolvarResult result{};
  std::string report;
  std::vector<TolvarProgress> progress;
  struct Diagnostic {
    int severity;
    std::string file;
    int line, column;
    std::string message;
  };
  std::vector<Diagnostic> diagnostics;
  bool watchdog_fired = false;
};

// What a run may add to the plain request.
struct ExSetup {
  volatile sig_atomic_t* stop = nullptr;
  int progress_interval_ms = -1;  // -1: no progress callback
  bool diagnostics = false;
  double host_cpu_seconds = 0, host_wall_seconds = 0;
  long host_memory_mb = 0;
  // Called from the progress callback, on the job's thread.
  void (*on_progress)(const TolvarProgress&, ExRun&) = nullptr;
  // After this many seconds the watchdog sets the stop flag (0: none).
  double watchdog_seconds = 60;
};

// Runs the job file through TolvarRunEx with the report streamed into
// ExRun::report; the banner shows the report as "REPORT".
ExRun run_ex_job(const std::string& job_path, const ExSetup& setup = {});

// The job file text with one line replaced (the whole line equal to
// `from`), written to a fresh temporary file whose path is returned.
std::string job_variant(const std::string& job_path, const std::string& from,
                        const std::string& to);

// The report without what changes from run to run: dates and every time
// figure.
std::string without_times(const std::string& report);

// The value of a statistics line ("clauses given", ...) of a report; -1
// when it is missing.
long stat_line(const std::string& report, const std::string& label);

// Sets the flag as another thread must: atomically.
void request_stop(volatile sig_atomic_t* flag);

}  // namespace tolvar::testing
