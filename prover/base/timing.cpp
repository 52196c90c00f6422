#include "base/timing.h"

#include <sys/resource.h>

#include <time.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

#include <algorithm>
#include <chrono>
#include <ctime>

#include "base/services.h"

namespace tolvar {

namespace {

std::string system_date_text() {
  std::time_t now = std::time(nullptr);
  std::tm tmv{};
  localtime_r(&now, &tmv);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y\n", &tmv);
  // The calendar form pads the day of the month with a space.
  if (buf[8] == '0') buf[8] = ' ';
  return buf;
}

long long system_calendar_seconds() { return static_cast<long long>(std::time(nullptr)); }

long long system_monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void system_cpu_us(long long* user, long long* sys) {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  *user = ru.ru_utime.tv_sec * 1000000LL + ru.ru_utime.tv_usec;
  *sys = ru.ru_stime.tv_sec * 1000000LL + ru.ru_stime.tv_usec;
}

// The process's CPU time is read through getrusage, a system call; the
// search starts and stops clocks hundreds of thousands of times a run, so
// the CPU time is read at most once per kRereadUs of wall time and
// advanced by the wall clock in between.  A busy single-threaded search
// uses CPU time at the rate of wall time, so the estimate is off by at
// most kRereadUs; it never runs backwards and never passes the next real
// reading by more than that.
//
// Between readings the wall clock is the processor's time-stamp counter
// where it runs at a constant rate (x86-64): a read costs a third of
// clock_gettime's.  Its rate is measured against clock_gettime at the
// real readings, over the span since the first one; until that span is
// long enough to give the rate, and on other machines, clock_gettime
// itself is read.
constexpr long long kRereadUs = 2000;
// The span of wall time that gives the counter's rate.
constexpr long long kCalibrateUs = 20000;

long long wall_us() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

#if defined(__x86_64__)
bool counter_usable() {
  // Constant and non-stop rate (CPUID leaf 0x80000007, EDX bit 8).
  unsigned a, b, c, d;
  if (!__get_cpuid(0x80000000u, &a, &b, &c, &d) || a < 0x80000007u) return false;
  __get_cpuid(0x80000007u, &a, &b, &c, &d);
  return (d >> 8) & 1u;
}
unsigned long long counter() { return __rdtsc(); }
#else
bool counter_usable() { return false; }
unsigned long long counter() { return 0; }
#endif

struct CpuEstimate {
  long long real_cpu = -1;  // the last real reading
  long long real_wall = 0;  // wall time of that reading
  long long given = 0;      // the largest value handed out
  // The time-stamp counter at the last real reading and at the first, the
  // wall time of the first, and microseconds per count (0: not known).
  unsigned long long real_count = 0;
  unsigned long long first_count = 0;
  long long first_wall = -1;
  double us_per_count = 0;
};

long long reread(CpuEstimate& e, long long wall) {
  long long u, s;
  system_cpu_us(&u, &s);
  e.real_cpu = u + s;
  e.real_wall = wall;
  static const bool use_counter = counter_usable();
  if (use_counter) {
    e.real_count = counter();
    if (e.first_wall < 0) {
      e.first_wall = wall;
      e.first_count = e.real_count;
    } else if (wall - e.first_wall >= kCalibrateUs && e.real_count > e.first_count) {
      e.us_per_count = static_cast<double>(wall - e.first_wall) /
                       static_cast<double>(e.real_count - e.first_count);
    }
  }
  e.given = std::max(e.given, e.real_cpu);
  return e.given;
}

long long estimated_cpu_total_us() {
  thread_local CpuEstimate e;
  if (e.us_per_count > 0) {
    const unsigned long long now = counter();
    // A counter behind the last reading (another processor's) re-reads.
    if (now >= e.real_count) {
      const auto since = static_cast<long long>(static_cast<double>(now - e.real_count) * e.us_per_count);
      if (since < kRereadUs) {
        e.given = std::max(e.given, e.real_cpu + since);
        return e.given;
      }
    }
    return reread(e, wall_us());
  }
  const long long wall = wall_us();
  if (e.real_cpu < 0 || wall - e.real_wall >= kRereadUs || wall < e.real_wall) return reread(e, wall);
  e.given = std::max(e.given, e.real_cpu + (wall - e.real_wall));
  return e.given;
}

const TimeSource kSystemTime = {system_date_text, system_calendar_seconds,
                                system_monotonic_ms, system_cpu_us};

const TimeSource& src() {
  const TimeSource* t = services().time;
  return t ? *t : kSystemTime;
}

}  // namespace

void set_time_source(const TimeSource* s) { services().time = s; }

std::string date_text() { return src().date_text(); }
long long calendar_seconds() { return src().calendar_seconds(); }
long long monotonic_ms() { return src().monotonic_ms(); }

long long cpu_user_us() {
  long long u, s;
  src().cpu_us(&u, &s);
  return u;
}

long long cpu_system_us() {
  long long u, s;
  src().cpu_us(&u, &s);
  return s;
}

long long cpu_total_us() {
  if (!services().time) return estimated_cpu_total_us();
  long long u, s;
  src().cpu_us(&u, &s);
  return u + s;
}

}  // namespace tolvar
