// The simplification layer's part of the job state: demodulation's state
// and the sink that takes new clauses.
#pragma once

#include "base/frame.h"
#include "simplify/demod_state.h"
#include "simplify/sink.h"

namespace tolvar {

struct SimplifyState {
  DemodState demod;
  NewClauseSink sink = nullptr;
};

// The simplify part of the job running on this thread.
inline SimplifyState& simplify_state() { return running_part<SimplifyState>(); }

}  // namespace tolvar
