// Helpers shared by the files of this subsystem.
#pragma once

#include "run/exit.h"
#include "run/job.h"

namespace tolvar {

// Ends the job through the abnormal-end routine and remembers that this
// subsystem did so.
void terms_abend(const char* msg);

// Made before a step that may end the job; `ended()` tells whether the
// step did.  Unlike job_over() it also works while the job already carries
// an exit code, as when the clauses are released after a proof.
class EndWatch {
 public:
  EndWatch() : code_(job().run.exit_code), count_(job().terms.abends) {}
  bool ended() const {
    return job().run.exit_code != code_ || job().terms.abends != count_;
  }

 private:
  int code_;
  int count_;
};


}  // namespace tolvar
