// The unify subsystem's part of the job state.
#pragma once

namespace tolvar {

struct UnifyState {
  // The serial_multiplier of the next context record created in this job.
  int next_serial = 0;
};

}  // namespace tolvar
