// The io subsystem's part of the job state.
#pragma once

namespace tolvar {

struct IoState {
  int unused_ = 0;
};

}  // namespace tolvar
