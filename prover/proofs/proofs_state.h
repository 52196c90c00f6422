// The proofs subsystem's part of the job state.
#pragma once

namespace tolvar {

struct ProofsState {
  int unused_ = 0;
};

}  // namespace tolvar
