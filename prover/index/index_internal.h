// Helpers shared by the files of the index subsystem.
#pragma once

#include "run/exit.h"
#include "run/job.h"

namespace tolvar {

// Ends the job through the abnormal-end routine and remembers that this
// subsystem did so.
inline void index_abend(const char* msg) {
  job().index.abends++;
  abnormal_end(msg);
}

// Made before a step that may end the job; ended() tells whether it did.
// Unlike job_over() it also works while the job already carries an exit
// code, as when the clauses are unindexed after a proof.
class IndexWatch {
 public:
  IndexWatch() : code_(job().run.exit_code), count_(job().index.abends) {}
  bool ended() const { return job().run.exit_code != code_ || job().index.abends != count_; }

 private:
  int code_;
  int count_;
};

}  // namespace tolvar
