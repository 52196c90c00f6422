// The infer subsystem's part of the job state.
#pragma once

#include "base/frame.h"

namespace tolvar {

struct InferState {
  int unused_ = 0;
};

// The infer part of the job running on this thread.
inline InferState& infer_state() { return running_part<InferState>(); }

}  // namespace tolvar
