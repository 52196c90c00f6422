// Clocks: CPU time from the time layer, the start/stop warnings and
// elapsed wall time.
#include <gtest/gtest.h>

#include "base/stats.h"
#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

// Each test moves the time by hand through the static members of FixedClock, so expected values
// are exact sums and no real time enters. The base set-up runs first, then every clock is zeroed.
class ClockTest : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    reset_clocks();
  }
  FixedClock clock_;
};

TEST_F(ClockTest, AccumulatesUserPlusSystemCpuTimeAcrossRuns) {
  // The readings start away from zero, so a clock that summed absolute readings and not
  // differences would show 1500 ms too much.
  FixedClock::user_us = 1000000;
  FixedClock::system_us = 500000;
  CLOCK_START(CLOCK_BINARY_RES);
  FixedClock::user_us += 250000;  // 0.25 s user
  FixedClock::system_us += 50000;  // 0.05 s system
  CLOCK_STOP(CLOCK_BINARY_RES);
  EXPECT_EQ(clock_value_ms(CLOCK_BINARY_RES), 300);
  // Time spent while the clock is off does not count.
  FixedClock::user_us += 5000000;
  CLOCK_START(CLOCK_BINARY_RES);
  FixedClock::user_us += 700000;
  // Read while running, the value is the 300 ms already stored plus the open 700 ms. The stop that
  // follows must store those 700 ms once, so the value stays 1000.
  EXPECT_EQ(clock_value_ms(CLOCK_BINARY_RES), 1000) << "a running clock includes its open part";
  CLOCK_STOP(CLOCK_BINARY_RES);
  EXPECT_EQ(clock_value_ms(CLOCK_BINARY_RES), 1000);
  EXPECT_EQ(clock_value_ms(CLOCK_HYPER_RES), 0) << "other clocks are untouched";
}

TEST_F(ClockTest, WallTimeIsMonotonicMillisecondsSinceTheJobStarted) {
  job().run.start_ms = 10000;
  FixedClock::wall_ms = 10000;
  EXPECT_EQ(elapsed_ms(), 0);
  FixedClock::wall_ms = 11999;
  EXPECT_EQ(elapsed_ms(), 1999);
  // CPU time does not move the wall clock.
  FixedClock::user_us = 99000000;
  EXPECT_EQ(elapsed_ms(), 1999);
}

TEST_F(ClockTest, ResetStopsEveryClockAndClearsIt) {
  FixedClock::user_us = 0;
  CLOCK_START(CLOCK_INPUT);
  FixedClock::user_us = 400000;
  CLOCK_STOP(CLOCK_INPUT);
  // One clock holds a stored 400 ms and the other is still running, so the reset has to clear both
  // kinds of state.
  CLOCK_START(CLOCK_DEMOD);
  reset_clocks();
  EXPECT_EQ(clock_value_ms(CLOCK_INPUT), 0);
  EXPECT_FALSE(clock_running(CLOCK_DEMOD));
  for (int n = 0; n < MAX_CLOCKS; n++) EXPECT_EQ(clock_value_ms(n), 0) << n;
}

struct WarningCase {
  const char* name;
  bool start_twice;  // else stop twice / stop a stopped clock
  int clock;
  const char* line;
};

class ClockWarningTest : public ClockTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(ClockWarningTest, WarnsOnBothStreamsOnceAndLeavesTheClockAlone) {
  const WarningCase& c = GetParam();
  FixedClock::user_us = 1000;
  if (c.start_twice) {
    CLOCK_START(c.clock);
    FixedClock::user_us = 201000;
  }
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  if (c.start_twice) {
    CLOCK_START(c.clock);
  } else {
    // No start is needed before this: the fixture's reset leaves the clock off, so a single stop
    // already meets a stopped clock.
    CLOCK_STOP(c.clock);
  }
  std::string out_text = ::testing::internal::GetCapturedStdout();
  std::string err_text = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err_text, c.line);
  EXPECT_EQ(out_text, c.line);
  EXPECT_EQ(report(), "") << "clock warnings never go into the report";
  if (c.start_twice) {
    // Still running from the first start.
    FixedClock::user_us = 501000;
    // From the first start at 1000 us to this stop at 501000 us is 500 ms. Had the second start at
    // 201000 us restarted the clock, the result would be 300.
    CLOCK_STOP(c.clock);
    EXPECT_EQ(clock_value_ms(c.clock), 500);
  } else {
    EXPECT_FALSE(clock_running(c.clock));
    EXPECT_EQ(clock_value_ms(c.clock), 0);
  }
}

// The name becomes the suffix of the test's name, so it must be unique in this list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Warnings, ClockWarningTest,
    ::testing::Values(
        WarningCase{"StartTwice5", true, 5, "WARNING, CLOCK_START: clock 5 already on.\n"},
        WarningCase{"StartTwice31", true, 31, "WARNING, CLOCK_START: clock 31 already on.\n"},
        WarningCase{"StopStopped0", false, 0, "WARNING, CLOCK_STOP: clock 0 already off.\n"},
        WarningCase{"StopStopped22", false, 22,
                    "WARNING, CLOCK_STOP: clock 22 already off.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, ClockNumbersOutsideTheTableAreIgnored) {
  CLOCK_START(-1);
  // Valid numbers run from 0 to MAX_CLOCKS - 1, so MAX_CLOCKS itself is the first one past the
  // end. Reading such a clock yields 0 and "not running".
  CLOCK_START(MAX_CLOCKS);
  CLOCK_STOP(1000);
  EXPECT_EQ(clock_value_ms(-1), 0);
  EXPECT_EQ(clock_value_ms(MAX_CLOCKS), 0);
  EXPECT_FALSE(clock_running(MAX_CLOCKS));
}

}  // namespace
}  // namespace tolvar::testing
