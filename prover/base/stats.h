// Counters and clocks.  The clocks measure the process's CPU time (user +
// system) through the time layer; elapsed_ms is wall time since the job
// started, from a monotonic clock.
#pragma once

#include "base/stat_index.h"

namespace tolvar {

// Every clock stopped with nothing accumulated.
void reset_clocks();
// Starting a running clock or stopping a stopped one only writes a
// warning to standard error and standard output and changes nothing.
void CLOCK_START(int n);
void CLOCK_STOP(int n);
// Accumulated milliseconds of clock n, plus the running part when it is on.
long long clock_value_ms(int n);
bool clock_running(int n);
// Wall time since the job started, in milliseconds.
long long elapsed_ms();

}  // namespace tolvar
