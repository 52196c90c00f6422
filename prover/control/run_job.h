// The job frame: one call runs one job from a fresh state.
#pragma once

#include <cstdio>

namespace tolvar {

int run_job(const char* job_path, const char* report_path);

struct HostControls;
class JobFiles;
// The job on two open streams (neither is closed here); `files` holds them
// when they were opened by JobFiles (null for a report that goes to a
// host's callback); `host` holds the extras of a TolvarRunEx request or is
// null.  Must not be called while a job runs on this thread.
// A TPTP job's problem and strategy commands (both null for a job file).
struct TptpJob {
  const char* path = nullptr;
  const char* strategy_commands = nullptr;
};
int run_job_on(std::FILE* in, std::FILE* out, JobFiles* files, const char* job_path,
               const char* report_path, HostControls* host, TptpJob tptp = {});

// Parts of the frame, used by run_job and by the tests.
void print_banner(const char* job_path, const char* report_path);
void initialize_run();
void free_all_mem();

// The search after the frame has initialised: reads the input and runs
// the given-clause loop.  Returns the search's own result (104 to 108) or 0.
int search(const char* job_path, const char* report_path);

}  // namespace tolvar
