// Counters and clocks of the running job.
#pragma once

#include "run/stat_index.h"

namespace tolvar {

struct ClockEntry {
  long long accum_us = 0;  // accumulated CPU time
  long long start_us = -1; // CPU time when started; -1 when stopped
};

struct StatsState {
  long counters[MAX_STATS] = {};
  ClockEntry clocks[MAX_CLOCKS];
};

}  // namespace tolvar
