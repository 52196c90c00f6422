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

TEST(SystemCpuTime, StaysBetweenTheRealReadingsAroundIt) {
  set_time_source(nullptr);
  long long last = cpu_total_us();
  volatile unsigned long sink = 0;
  const long long end = real_cpu_us() + 30000;  // 30 ms of busy work
  int reads = 0;
  for (long long before = real_cpu_us(); before < end; before = real_cpu_us()) {
    for (int i = 0; i < 2000; i++) sink = sink + static_cast<unsigned long>(i) * 7u;
    const long long v = cpu_total_us();
    const long long after = real_cpu_us();
    ASSERT_GE(v, last) << "ran backwards";
    // Readings are taken on microsecond clocks: allow one tick each way.
    ASSERT_GE(v + 1000, before) << "behind the CPU time already used";
    ASSERT_LE(v, after + 2000 + 1000) << "more than the re-read interval ahead";
    last = v;
    reads++;
  }
  EXPECT_GT(reads, 10);
}

// Past the first 20 ms the value between real readings follows the
// processor's time-stamp counter, at the rate measured against the wall
// clock: the same bounds hold over a longer run.
TEST(SystemCpuTime, StaysBetweenTheRealReadingsOnTheCounter) {
  set_time_source(nullptr);
  long long last = cpu_total_us();
  volatile unsigned long sink = 0;
  const long long end = real_cpu_us() + 120000;
  int reads = 0;
  for (long long before = real_cpu_us(); before < end; before = real_cpu_us()) {
    for (int i = 0; i < 500; i++) sink = sink + static_cast<unsigned long>(i) * 7u;
    const long long v = cpu_total_us();
    const long long after = real_cpu_us();
    ASSERT_GE(v, last) << "ran backwards";
    ASSERT_GE(v + 1000, before) << "behind the CPU time already used";
    ASSERT_LE(v, after + 2000 + 1000) << "more than the re-read interval ahead";
    last = v;
    reads++;
  }
  EXPECT_GT(reads, 100);
}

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
