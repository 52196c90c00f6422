// The extended job request behind TolvarRunEx, and the code meanings.
#pragma once

#include "tolvar/tolvar.h"

namespace tolvar {

const char* code_meaning(int code);

// Runs the request; fills `result` when given.
int run_ex(const TolvarRunOptions* options, TolvarResult* result);

}  // namespace tolvar
