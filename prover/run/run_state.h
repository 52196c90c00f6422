// The job frame's part of the job state: streams and the exit code.
#pragma once

#include <cstdio>

namespace tolvar {

struct RunState {
  std::FILE* in = nullptr;    // the job file
  std::FILE* out = nullptr;   // the report
  std::FILE* sink = nullptr;  // discards what is written to it
  int exit_code = 0;
  long long start_ms = 0;     // monotonic time at which the job started
  // Search-loop markers, fresh for every job.
  long long next_report_ms = 0;
  int next_control_point = 0;
};

}  // namespace tolvar
