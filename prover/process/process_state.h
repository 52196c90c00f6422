// The process subsystem's part of the job state.
#pragma once

namespace tolvar {

struct ProcessState {
  int unused_ = 0;
};

}  // namespace tolvar
