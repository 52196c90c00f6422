// The job frame: one call runs one job from a fresh state.
#pragma once

namespace tolvar {

int run_job(const char* job_path, const char* report_path);

// Parts of the frame, used by run_job and by the tests.
void print_banner(const char* job_path, const char* report_path);
void initialize_run();
void free_all_mem();

// The search after the frame has initialised: reads the input and runs
// the given-clause loop.  Returns the search's own result (104 to 108) or 0.
int search(const char* job_path, const char* report_path);

}  // namespace tolvar
