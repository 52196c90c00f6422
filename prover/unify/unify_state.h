// The unify subsystem's part of the job state.
#pragma once

#include "base/frame.h"

namespace tolvar {

struct UnifyState {
  // The serial_multiplier of the next context record created in this job.
  int next_serial = 0;
};

// The unify part of the job running on this thread.
inline UnifyState& unify_state() { return running_part<UnifyState>(); }

}  // namespace tolvar
