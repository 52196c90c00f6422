#include "run/job.h"

#include <cassert>

namespace tolvar {

namespace {
// The running job of this thread; set and cleared by JobScope.  Jobs on
// different threads are independent.  The initial-exec model makes each
// read one load from the thread block instead of a call, which matters
// because every option and counter access goes through it.
thread_local Job* running_job __attribute__((tls_model("initial-exec"))) = nullptr;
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

JobBinding::JobBinding(Job& j) {
  assert(running_job == nullptr);
  running_job = &j;
}

JobBinding::~JobBinding() { running_job = nullptr; }

JobScope::~JobScope() {
  release_all_blocks(job_->pools);
  running_job = nullptr;
  delete job_;
}

}  // namespace tolvar
