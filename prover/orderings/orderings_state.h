// The orderings' part of the job state: the weight indexes and the symbols
// the weight templates use.
#pragma once

#include "base/frame.h"
#include "terms/types.h"

namespace tolvar {

struct OrderingsState {
  // Weight indexes (term_ptr chains over the reader's template lists).  A
  // pick_and_purge list has one index in both slots.
  term_ptr* pick_index = nullptr;
  term_ptr* purge_index = nullptr;
  term_ptr* terms_index = nullptr;

  // Symbol numbers of the multiplier functor $/1 and of $dots/1, looked
  // up when the first weight index is built (0 until then).
  int dollar_sym = 0;
  int dots_sym = 0;
};

// The orderings part of the job running on this thread.
inline OrderingsState& orderings_state() { return running_part<OrderingsState>(); }

}  // namespace tolvar
