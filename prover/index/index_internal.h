// Helpers shared by the files of the index subsystem.
#pragma once

#include "base/exit.h"
#include "base/frame.h"
#include "index/index_state.h"

namespace tolvar {

// Ends the job through the abnormal-end routine and remembers that this
// subsystem did so.
inline void index_abend(const char* msg) {
  index_state().abends++;
  abnormal_end(msg);
}

// Made before a step that may end the job; ended() tells whether it did.
// Unlike job_over() it also works while the job already carries an exit
// code, as when the clauses are unindexed after a proof.
class IndexWatch {
 public:
  IndexWatch() : code_(run_state().exit_code), count_(index_state().abends) {}
  bool ended() const { return run_state().exit_code != code_ || index_state().abends != count_; }

 private:
  int code_;
  int count_;
};

}  // namespace tolvar
