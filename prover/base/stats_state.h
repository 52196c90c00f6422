// Counters, clocks and the search loop's markers of the running job.
#pragma once

#include <cstdio>

#include "base/stat_index.h"

namespace tolvar {

struct ClockEntry {
  long long accum_us = 0;   // accumulated process CPU time
  long long start_us = -1;  // CPU time when started; -1 when stopped
};

// Per-job markers of the given-clause loop; all start at 0 in every job.
struct SearchLoopState {
  int level = 0;               // current level (sos_queue only)
  int level_boundary = 0;      // first clause number of the next level
  long long next_report_time = 0;  // seconds; 0 until the first report check
  int next_control_point = 0;  // clauses_given value of the next memory check
  std::FILE* count_log = nullptr;  // "Xlog_0" while log_for_x_show runs
};

struct StatsState {
  long counters[MAX_STATS] = {};
  ClockEntry clocks[MAX_CLOCKS];
  SearchLoopState loop;
};

}  // namespace tolvar
