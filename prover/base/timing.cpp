#include "base/timing.h"

#include <sys/resource.h>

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
  long long u, s;
  src().cpu_us(&u, &s);
  return u + s;
}

}  // namespace tolvar
