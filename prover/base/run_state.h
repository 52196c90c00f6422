// The job frame's part of the job state: streams and the exit code.
#pragma once

#include <cstdio>

#include "base/exit.h"

namespace tolvar {

class JobFiles;

struct RunState {
  std::FILE* in = nullptr;    // the job file
  std::FILE* out = nullptr;   // the report
  std::FILE* sink = nullptr;  // discards what is written to it
  JobFiles* files = nullptr;  // the job's files when run by run_job
  int exit_code = 0;
  long long start_ms = 0;     // monotonic time at which the job started
  EndReports end_reports;     // installed by control when the job starts
};

}  // namespace tolvar
