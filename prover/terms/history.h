// Small helpers for building clause histories.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Appends one entry at the end of cl's history.
void append_history(clause* cl, int entry);

}  // namespace tolvar
