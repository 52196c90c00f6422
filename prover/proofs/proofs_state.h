// The proofs subsystem's part of the job state.
#pragma once

#include "base/frame.h"

namespace tolvar {

struct ProofsState {
  int unused_ = 0;
};

// The proofs part of the job running on this thread.
inline ProofsState& proofs_state() { return running_part<ProofsState>(); }

}  // namespace tolvar
