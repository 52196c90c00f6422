/*
 * Turns paired start and stop calls into CPU time per clock, summed in microseconds in the running
 * job's table, and gives wall time separately from the job's start.
 */
#include "base/stats.h"

#include <cstdio>

#include "base/frame.h"
#include "base/timing.h"

namespace tolvar {

namespace {

// Clock numbers outside the table are a caller's mistake; they are
// ignored rather than allowed to write outside the table.
ClockEntry* clock_entry(int n) {
  if (n < 0 || n >= MAX_CLOCKS) return nullptr;
  return &stats_state().clocks[n];
}

}  // namespace

void reset_clocks() {
  // start_us must return to -1, not 0, or each clock would count as running.
  for (ClockEntry& c : stats_state().clocks) c = ClockEntry{};
}

void CLOCK_START(int n) {
  ClockEntry* c = clock_entry(n);
  if (!c) return;
  // The earlier start is kept, so after a nested start the first stop ends the whole span.
  if (c->start_us != -1) {
    std::fprintf(stderr, "WARNING, CLOCK_START: clock %d already on.\n", n);
    std::fprintf(stdout, "WARNING, CLOCK_START: clock %d already on.\n", n);
    return;
  }
  c->start_us = cpu_total_us();
}

void CLOCK_STOP(int n) {
  ClockEntry* c = clock_entry(n);
  if (!c) return;
  if (c->start_us == -1) {
    std::fprintf(stderr, "WARNING, CLOCK_STOP: clock %d already off.\n", n);
    std::fprintf(stdout, "WARNING, CLOCK_STOP: clock %d already off.\n", n);
    return;
  }
  long long d = cpu_total_us() - c->start_us;
  if (d > 0) c->accum_us += d;
  c->start_us = -1;
}

bool clock_running(int n) {
  ClockEntry* c = clock_entry(n);
  return c && c->start_us != -1;
}

long long clock_value_ms(int n) {
  ClockEntry* c = clock_entry(n);
  if (!c) return 0;
  long long us = c->accum_us;
  if (c->start_us != -1) {
    long long d = cpu_total_us() - c->start_us;
    if (d > 0) us += d;
  }
  // Dividing after the sum keeps fractions: 600 us stored plus 700 us running gives 1 ms, not 0.
  return us / 1000;
}

long long elapsed_ms() {
  long long d = monotonic_ms() - run_state().start_ms;
  return d > 0 ? d : 0;
}

}  // namespace tolvar
