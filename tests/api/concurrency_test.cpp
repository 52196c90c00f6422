// Several jobs at once on different threads of one process: each report is
// the one the job writes alone.  Built also under ThreadSanitizer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "api/api_helpers.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

// The test names speak of eight threads, one for each entry, so the names and this list must
// change together.
const std::vector<std::string> kJobs = {
    "group.in",        "prove_puzzle.in", "hyper_ancestors.in", "formulas.in",
    "para_group.in",   "prove_answer.in", "hyper_ur.in",        "prove_synthesis.in",
};

// The sequential runs come first and serve as the reference. The second round starts new threads
// in a process where threaded jobs have already run, so state left behind by the first round would
// show as a difference.
TEST(ConcurrentJobs, EightThreadsGiveTheReportsOfJobsRunOneByOne) {
  std::vector<ExRun> alone;
  for (const std::string& j : kJobs) alone.push_back(run_ex_job(example_job(j)));
  for (int round = 0; round < 2; round++) {
    // Sized before the threads start: each thread assigns only its own element, and the vector
    // never reallocates under them.
    std::vector<ExRun> together(kJobs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < kJobs.size(); i++) {
      // i is captured by value because the loop changes it while the threads run.
      threads.emplace_back([&, i] { together[i] = run_ex_job(example_job(kJobs[i])); });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < kJobs.size(); i++) {
      SCOPED_TRACE(kJobs[i]);
      EXPECT_EQ(together[i].code, alone[i].code);
      EXPECT_EQ(together[i].result.generated, alone[i].result.generated);
      EXPECT_EQ(without_times(together[i].report), without_times(alone[i].report));
    }
  }
}

TEST(ConcurrentJobs, RunTolvarOnEightThreadsWritesEachReportAsAlone) {
  const std::string dir = temp_dir();
  auto report_of = [&](size_t i, const char* tag) {
    return dir + "/" + tag + std::to_string(i) + ".out";
  };
  std::vector<int> alone(kJobs.size()), together(kJobs.size());
  for (size_t i = 0; i < kJobs.size(); i++) {
    alone[i] = RunTOLVAR(example_job(kJobs[i]).c_str(), report_of(i, "a").c_str());
  }
  std::vector<std::thread> threads;
  for (size_t i = 0; i < kJobs.size(); i++) {
    threads.emplace_back([&, i] {
      together[i] = RunTOLVAR(example_job(kJobs[i]).c_str(), report_of(i, "t").c_str());
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < kJobs.size(); i++) {
    SCOPED_TRACE(kJobs[i]);
    EXPECT_EQ(together[i], alone[i]);
    // The two reports have different paths, such as a0.out and t0.out, and a report contains its
    // own path. Both are replaced by "R" before the comparison.
    const std::string a = replace_all(read_file(report_of(i, "a")), report_of(i, "a"), "R");
    const std::string t = replace_all(read_file(report_of(i, "t")), report_of(i, "t"), "R");
    EXPECT_EQ(without_times(t), without_times(a));
    unlink(report_of(i, "a").c_str());
    unlink(report_of(i, "t").c_str());
  }
  rmdir(dir.c_str());
}

TEST(ConcurrentJobs, AStopReachesOnlyItsOwnJob) {
  volatile sig_atomic_t stop_a = 0, stop_b = 0;
  // Without its own time limit the job ends only through what each setup adds: a limit of one
  // second for b, the stop flag for a.
  const std::string job = job_variant(api_job("overrun_hyper.in"), "assign(max_seconds, 2).", "");
  ExRun a, b;
  ExSetup sa, sb;
  sa.stop = &stop_a;
  sb.stop = &stop_b;
  sb.host_wall_seconds = 1;
  sa.watchdog_seconds = sb.watchdog_seconds = 30;
  std::thread ta([&] { a = run_ex_job(job, sa); });
  std::thread tb([&] { b = run_ex_job(job, sb); });
  // b must be joined before a is asked to stop; otherwise the test would not show that a outlives
  // the end of b.
  tb.join();
  // b has ended on its own limit; a runs on until asked to stop.
  request_stop(&stop_a);
  ta.join();
  // 106 is the code of a job ended by its time limit, 111 that of one stopped on request. Getting
  // both shows that neither ending spread to the other job.
  EXPECT_EQ(b.code, 106);
  EXPECT_EQ(a.code, 111);
  EXPECT_NE(a.report.find("\nSearch stopped on request.\n"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
