// Stops that come while a given clause, a subsumption test or a
// clausification runs: the host's stop request, the host's limits, and the
// job's own max_seconds, max_gen and max_kept noticed inside the inner
// loops.  Every job here would run for minutes without those checks; the
// watchdog of run_ex_job fails them (code 111) after a generous 30 s.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "api/api_helpers.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

constexpr double kWatchdog = 30;
constexpr const char* kTimeLimit = "assign(max_seconds, 2).";

std::string unlimited_hyper() { return job_variant(api_job("overrun_hyper.in"), kTimeLimit, ""); }

// The report from the stop line on: the stop line, then the end-of-search
// block whose statistics agree with the result, then the finish line.
void expect_stop_and_final_blocks(const ExRun& run, const std::string& stop_line) {
  const size_t at = run.report.find(stop_line);
  ASSERT_NE(at, std::string::npos) << run.report.substr(run.report.size() > 2000 ? run.report.size() - 2000 : 0);
  // Nothing but the end of search follows the stop line.
  const std::string tail = run.report.substr(at + stop_line.size());
  EXPECT_EQ(tail.rfind(kEndOfSearch, 0), 0u) << tail.substr(0, 200);
  EXPECT_NE(tail.find(kStatsHeader), std::string::npos);
  EXPECT_NE(tail.find("\n----------- times (seconds) -----------\n"), std::string::npos);
  EXPECT_NE(tail.find("\nThe job finished        "), std::string::npos);
  EXPECT_EQ(tail.back(), '\n');
  EXPECT_EQ(run.report.find(stop_line, at + 1), std::string::npos) << "two stop lines";
  EXPECT_EQ(stat_line(tail, "clauses given"), run.result.given);
  EXPECT_EQ(stat_line(tail, "clauses generated"), run.result.generated);
  EXPECT_EQ(stat_line(tail, "clauses kept"), run.result.kept);
}

TEST(StopRequest, FromAnotherThreadInsideTheFirstGivenClauseEndsWith111) {
  volatile sig_atomic_t stop = 0;
  std::atomic<bool> searching{false};
  std::thread stopper([&] {
    while (!searching.load()) std::this_thread::yield();
    request_stop(&stop);
  });
  ExSetup setup;
  setup.stop = &stop;
  setup.watchdog_seconds = kWatchdog;
  setup.progress_interval_ms = 0;
  static std::atomic<bool>* flag;
  flag = &searching;
  // Once the first given clause is under way and has produced some
  // clauses, the other thread asks for the stop.
  setup.on_progress = [](const TolvarProgress& p, ExRun&) {
    if (p.given >= 1 && p.generated >= 1000) flag->store(true);
  };
  ExRun run = run_ex_job(unlimited_hyper(), setup);
  stopper.join();
  EXPECT_FALSE(run.watchdog_fired);
  EXPECT_EQ(run.code, 111);
  EXPECT_EQ(run.result.code, 111);
  EXPECT_EQ(run.result.given, 1);
  EXPECT_GE(run.result.generated, 1000);
  EXPECT_NE(run.report.find(kStartOfSearch), std::string::npos);
  expect_stop_and_final_blocks(run, "\nSearch stopped on request.\n");
}

TEST(StopRequest, BetweenGivenClausesEndsWithTheSameLine) {
  volatile sig_atomic_t stop = 0;
  ExSetup setup;
  setup.stop = &stop;
  setup.progress_interval_ms = 0;
  static volatile sig_atomic_t* flag;
  flag = &stop;
  // Set on the job's own thread, as a signal handler would.
  setup.on_progress = [](const TolvarProgress& p, ExRun&) {
    if (p.given >= 3) *flag = 1;
  };
  ExRun run = run_ex_job(example_job("group.in"), setup);
  EXPECT_EQ(run.code, 111);
  EXPECT_GE(run.result.given, 3);
  expect_stop_and_final_blocks(run, "\nSearch stopped on request.\n");
}

TEST(StopRequest, SetBeforeTheJobStopsItWhileTheInputIsRead) {
  volatile sig_atomic_t stop = 1;
  ExSetup setup;
  setup.stop = &stop;
  ExRun run = run_ex_job(example_job("prove_puzzle.in"), setup);
  EXPECT_EQ(run.code, 111);
  EXPECT_EQ(run.report.find(kStartOfSearch), std::string::npos);
  expect_stop_and_final_blocks(run, "\nInput processing stopped on request.\n");
  EXPECT_EQ(run.result.given, 0);
}

// The job's own limits noticed where the work is, not after the given
// clause or the input phase that overruns.
struct Overrun {
  const char* job;
  const char* stop_line;
};

class OverrunJob : public ::testing::TestWithParam<Overrun> {};

TEST_P(OverrunJob, MaxSecondsTwoEndsWith106) {
  ExSetup setup;
  setup.watchdog_seconds = kWatchdog;
  ExRun run = run_ex_job(api_job(GetParam().job), setup);
  EXPECT_FALSE(run.watchdog_fired);
  EXPECT_EQ(run.code, 106);
  expect_stop_and_final_blocks(run, GetParam().stop_line);
}

INSTANTIATE_TEST_SUITE_P(
    InnerLoops, OverrunJob,
    ::testing::Values(
        // One given clause with 10^7 hyperresolvents.
        Overrun{"overrun_hyper.in", "\nSearch stopped by max_seconds option.\n"},
        // Forward subsumption of an input clause.
        Overrun{"overrun_subsume.in", "\nInput processing stopped by max_seconds option.\n"},
        // Clausification of a wide disjunction of conjunctions.
        Overrun{"overrun_clausify.in", "\nInput processing stopped by max_seconds option.\n"}),
    [](const ::testing::TestParamInfo<Overrun>& info) {
      std::string n = info.param.job;
      return n.substr(0, n.find('.'));
    });

TEST(CountLimits, MaxGenAndMaxKeptStopInsideTheGivenClauseAtTheCount) {
  struct Case {
    const char* limit;
    int code;
    const char* line;
    const char* counter;
  };
  for (const Case& c : {Case{"assign(max_gen, 100).", 107, "max_gen", "clauses generated"},
                        Case{"assign(max_kept, 150).", 108, "max_kept", "clauses kept"}}) {
    SCOPED_TRACE(c.limit);
    ExSetup setup;
    setup.watchdog_seconds = kWatchdog;
    ExRun run = run_ex_job(job_variant(api_job("overrun_hyper.in"), kTimeLimit, c.limit), setup);
    EXPECT_EQ(run.code, c.code);
    expect_stop_and_final_blocks(run, std::string("\nSearch stopped by ") + c.line + " option.\n");
    // The input's 70 units are kept too; the limit counts them.
    const long limit = c.code == 107 ? 100 : 150;
    const long count = stat_line(run.report, c.counter);
    EXPECT_GE(count, limit);
    EXPECT_LE(count, limit + limit / 100);
    EXPECT_EQ(run.result.given, 1);
  }
}

TEST(HostLimits, EndTheSearchLikeTheJobsOwnLimits) {
  struct Case {
    const char* name;
    double cpu, wall;
    long mb;
    int code;
    const char* stop_line;
  };
  const Case cases[] = {
      {"wall", 0, 1, 0, 106, "\nSearch stopped by max_seconds option.\n"},
      {"cpu", 1, 0, 0, 106, "\nSearch stopped by max_seconds option.\n"},
      {"memory", 0, 0, 4, 109, "\nSearch stopped in tp_alloc by max_mem option.\n"},
  };
  const std::string job = unlimited_hyper();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExSetup setup;
    setup.watchdog_seconds = kWatchdog;
    setup.host_cpu_seconds = c.cpu;
    setup.host_wall_seconds = c.wall;
    setup.host_memory_mb = c.mb;
    ExRun run = run_ex_job(job, setup);
    EXPECT_FALSE(run.watchdog_fired);
    EXPECT_EQ(run.code, c.code);
    ASSERT_NE(run.report.find(c.stop_line), std::string::npos);
    EXPECT_NE(run.report.find(kEndOfSearch, run.report.find(c.stop_line)), std::string::npos);
    if (c.code == 109) {
      EXPECT_LE(stat_line(run.report, "Kbytes malloced"), 4 * 1024);
    }
  }
}

TEST(HostLimits, AJobWithinThemRunsAsWithout) {
  ExSetup limited;
  limited.host_cpu_seconds = 600;
  limited.host_wall_seconds = 600;
  limited.host_memory_mb = 1024;
  ExRun with = run_ex_job(example_job("prove_puzzle.in"), limited);
  ExRun without = run_ex_job(example_job("prove_puzzle.in"));
  EXPECT_EQ(with.code, 103);
  EXPECT_EQ(without_times(with.report), without_times(without.report));
}

}  // namespace
}  // namespace tolvar::testing
