// The index subsystem's part of the job state.
#pragma once

namespace tolvar {

struct IndexState {
  int unused_ = 0;
};

}  // namespace tolvar
