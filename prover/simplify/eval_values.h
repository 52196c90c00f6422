// Reading the constant arguments of evaluable terms, shared by the
// built-in and the user-defined evaluable functions.
#pragma once

#include "terms/types.h"

namespace tolvar {

// The name of a NAME term, or null for any other term.
const char* const_name(const term* t);
// A float constant: a double quote, a number, a double quote, nothing else.
bool float_value(const term* t, double* v);
// 1 for $T, 0 for $F, -1 for anything else.
int truth_value(const term* t);

}  // namespace tolvar
