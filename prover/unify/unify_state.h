// The unify subsystem's part of the job state.
#pragma once

namespace tolvar {

struct UnifyState {
  int unused_ = 0;
};

}  // namespace tolvar
