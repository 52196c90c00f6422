// The job frame's part of the job state: streams and the exit code.
#pragma once

#include <cstdio>

#include "base/exit.h"

namespace tolvar {

struct HostControls;
class JobFiles;

struct RunState {
  std::FILE* in = nullptr;    // the job file
  std::FILE* out = nullptr;   // the report
  std::FILE* sink = nullptr;  // discards what is written to it
  JobFiles* files = nullptr;  // the job's files when run by run_job
  int exit_code = 0;
  long long start_ms = 0;     // monotonic time at which the job started
  // The stop points (base/stop_points.h): calls left before the next look
  // at the clock, the stop request and the limits; whether the job is in
  // its input phase (1) or its search (2), 0 before and after; the host's
  // extras of a TolvarRunEx request, null for RunTOLVAR.
  int stop_countdown = 0;
  int stop_phase = 0;
  HostControls* host = nullptr;
  EndReports end_reports;     // installed by control when the job starts
  // A TPTP job: the problem file and the built-in strategy's commands,
  // which the input phase applies before the job file's own commands
  // (the options); null for a job file.
  const char* tptp_path = nullptr;
  const char* strategy_commands = nullptr;
};

}  // namespace tolvar
