// The system's CPU clock (no time source installed): the value the clocks
// read between real readings of the process's CPU time never runs
// backwards, never falls behind the real CPU time read before it, and
// never runs more than the re-read interval (2 ms) ahead of the real CPU
// time read after it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/timing.h"

namespace tolvar {
namespace {

long long real_cpu_us() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000000LL + ru.ru_utime.tv_usec +
         ru.ru_stime.tv_usec;
}

// Busy work for `span_us` of CPU time, reading the clock after every
// `inner` steps: the bounds hold at every reading.
void check_busy_readings(long long span_us, int inner, int min_reads) {
  set_time_source(nullptr);
  long long last = cpu_total_us();
  volatile unsigned long sink = 0;
  const long long end = real_cpu_us() + span_us;
  int reads = 0;
  for (long long before = real_cpu_us(); before < end; before = real_cpu_us()) {
    for (int i = 0; i < inner; i++) sink = sink + static_cast<unsigned long>(i) * 7u;
    const long long v = cpu_total_us();
    const long long after = real_cpu_us();
    ASSERT_GE(v, last) << "ran backwards";
    // Readings are taken on microsecond clocks: allow one tick each way.
    ASSERT_GE(v + 1000, before) << "behind the CPU time already used";
    ASSERT_LE(v, after + 2000 + 1000) << "more than the re-read interval ahead";
    last = v;
    reads++;
  }
  EXPECT_GT(reads, min_reads);
}

// 30 ms: the value between real readings follows the wall clock.
TEST(SystemCpuTime, StaysBetweenTheRealReadingsAroundIt) { check_busy_readings(30000, 2000, 10); }

// Past the first 20 ms the value between real readings follows the
// processor's time-stamp counter, at the rate measured against the wall
// clock: the same bounds hold over a longer run.
TEST(SystemCpuTime, StaysBetweenTheRealReadingsOnTheCounter) { check_busy_readings(120000, 500, 100); }

// Asleep, the process uses no CPU while the wall clock runs on: the value
// must not follow the wall clock past the interval.
TEST(SystemCpuTime, DoesNotCountTimeAsleep) {
  set_time_source(nullptr);
  long long last = cpu_total_us();
  for (int i = 0; i < 6; i++) {
    usleep(5000);
    const long long v = cpu_total_us();
    const long long after = real_cpu_us();
    ASSERT_GE(v, last);
    ASSERT_LE(v, after + 2000 + 1000) << "counted time asleep, round " << i;
    last = v;
  }
}

TEST(SystemCpuTime, UserAndSystemTimesAreRealReadings) {
  set_time_source(nullptr);
  const long long before = real_cpu_us();
  const long long total = cpu_user_us() + cpu_system_us();
  const long long after = real_cpu_us();
  EXPECT_GE(total, before);
  EXPECT_LE(total, after);
}

}  // namespace
}  // namespace tolvar
