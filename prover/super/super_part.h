// The superposition strategy's part of the job state: the term ordering
// chosen for the job's input, and the state of the search while it runs.
#pragma once

#include <vector>

#include "base/frame.h"
#include "orderings/kbo.h"

namespace tolvar {

struct SuperState;

struct SuperPart {
  // The ordering: KBO with the job's weights and precedence, or LRPO; and
  // per symbol whether it is an equality symbol (-1: not known yet).
  Kbo kbo;
  bool lrpo = false;
  std::vector<signed char> eq_symbol;
  // The running search's state (SuperSession), or null between searches.
  SuperState* search = nullptr;
};

// The superposition part of the job running on this thread.
inline SuperPart& super_part() { return running_part<SuperPart>(); }

}  // namespace tolvar
