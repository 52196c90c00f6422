// The extras subsystem's part of the job state.
#pragma once

namespace tolvar {

struct ExtrasState {
  int unused_ = 0;
};

}  // namespace tolvar
