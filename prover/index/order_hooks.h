// The LRPO ordering used by the back-demodulation candidate test; it is
// defined with the orderings of clause processing (process/lrpo.cpp).
#pragma once

#include "terms/types.h"

namespace tolvar {

// True when s is greater than t in the LRPO ordering.
bool lrpo_greater(const term* s, const term* t);

}  // namespace tolvar
