// The one place that reads the calendar, the wall clock and the process's
// CPU time.  Tests install a fixed source through set_time_source.
#pragma once

#include <string>

namespace tolvar {

struct TimeSource {
  // The local date and time in the 24-character calendar form followed by
  // a newline ("Mon Dec 21 03:06:50 2026\n").
  std::string (*date_text)();
  // Calendar time in whole seconds.
  long long (*calendar_seconds)();
  // A monotonic clock in milliseconds.
  long long (*monotonic_ms)();
  // The process's user and system CPU time in microseconds.
  void (*cpu_us)(long long* user, long long* system);
};

// Test seam: null restores the system's clocks.
void set_time_source(const TimeSource* src);

std::string date_text();
long long calendar_seconds();
long long monotonic_ms();
long long cpu_user_us();
long long cpu_system_us();
long long cpu_total_us();

}  // namespace tolvar
