// Runs a job file of tests/jobs/input through the library entry point in a
// scratch directory, with the clocks fixed and standard error captured, so
// that the banner and the report are the same on every machine.
#pragma once

#include <string>
#include <vector>

namespace tolvar::testing {

struct InputRun {
  int code;
  std::string report;
  std::string err;  // what the job wrote to standard error
};

// Copies `job` and `extra` (file names in tests/jobs/input; `job` may also
// be a path elsewhere) into a fresh directory and runs the job there under
// its file name, with the report file "report.out".
InputRun run_input_job(const std::string& job, const std::vector<std::string>& extra = {});

// The text of a file in tests/jobs/input.
std::string input_file(const std::string& name);

// The report up to and including the end-of-input line (the whole report
// when that line is missing).
std::string report_through_input(const std::string& report);

}  // namespace tolvar::testing
