// Binary resolution.  The resolvent itself is built by build_resolvent
// (process/resolvent.h), which the unit-conflict search shares.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Every binary resolvent of the given clause with usable (the given clause
// is in usable and its indexes, so it also resolves with itself), each
// handed to process_new_clause with sos as target.  Declared for the loop
// in run/hooks.h.
void binary_resolution(clause* given);

}  // namespace tolvar
