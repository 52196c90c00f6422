// The process subsystem's part of the job state: the weight indexes, the
// symbols the weight templates use, and the demodulation state.
#pragma once

#include "process/demod_state.h"
#include "terms/types.h"

namespace tolvar {

struct ProcessState {
  // Weight indexes (term_ptr chains over the reader's template lists).  A
  // pick_and_purge list has one index in both slots.
  term_ptr* pick_index = nullptr;
  term_ptr* purge_index = nullptr;
  term_ptr* terms_index = nullptr;

  // Symbol numbers of the multiplier functor $/1 and of $dots/1, looked
  // up when the first weight index is built (0 until then).
  int dollar_sym = 0;
  int dots_sym = 0;

  // Demodulation: the demodulator index and its per-job markers.
  DemodState demod;
};

}  // namespace tolvar
