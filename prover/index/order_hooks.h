// The LRPO ordering used by the back-demodulation candidate test.  It is
// defined with the orderings of clause processing; until it lands, a
// stand-in in placeholder.cpp answers "not greater".
#pragma once

#include "terms/types.h"

namespace tolvar {

// True when s is greater than t in the LRPO ordering.
bool lrpo_greater(const term* s, const term* t);

}  // namespace tolvar
