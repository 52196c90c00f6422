#include "run/job.h"

#include <cassert>

namespace tolvar {

namespace {
// The one pointer to the running job; set and cleared by JobScope.
Job* running_job = nullptr;
}  // namespace

Job& job() {
  assert(running_job != nullptr);
  return *running_job;
}

bool job_active() { return running_job != nullptr; }

JobScope::JobScope() : job_(new Job()) {
  assert(running_job == nullptr && "RunTOLVAR is not re-entrant");
  running_job = job_;
}

JobScope::~JobScope() {
  release_all_blocks(job_->pools);
  running_job = nullptr;
  delete job_;
}

}  // namespace tolvar
