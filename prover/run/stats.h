// Counters and clocks.
#pragma once

#include "run/stat_index.h"

namespace tolvar {

void reset_clocks();
void CLOCK_START(int n);
void CLOCK_STOP(int n);
long long clock_value_ms(int n);
// Wall time since the job started, in milliseconds.
long long elapsed_ms();

}  // namespace tolvar
