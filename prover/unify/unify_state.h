// The unify subsystem's part of the job state.
#pragma once

#include <vector>

#include "base/frame.h"

namespace tolvar {

struct UnifyState {
  // The serial_multiplier of the next context record created in this job.
  int next_serial = 0;
  // The serial numbers of the context records on the pool's free list,
  // the next one to be reused last.
  std::vector<int> free_serials;
};

// The unify part of the job running on this thread.
inline UnifyState& unify_state() { return running_part<UnifyState>(); }

}  // namespace tolvar
