// The infer subsystem's part of the job state.
#pragma once

namespace tolvar {

struct InferState {
  int unused_ = 0;
};

}  // namespace tolvar
