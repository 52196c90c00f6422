// Whole jobs that run into the memory limits.
#include <gtest/gtest.h>

#include <string>

#include "base/exit.h"
#include "support/job_fixture.h"
#include "base/pools.h"

namespace tolvar::testing {
namespace {

// An sos list big enough to need more than one 32700-byte block.
std::string big_sos() {
  std::string s = "list(sos).\n";
  for (int i = 0; i < 600; i++) s += "p(c" + std::to_string(i) + ", f(x, g(y))).\n";
  return s + "end_of_list.\n";
}

int blocks_left = 0;
void* limited_memory(std::size_t bytes) {
  // The test sets the counter before installing this function. With 1, the first call gets memory
  // and lowers it to 0; every later call fails, since the counter only goes further down.
  if (blocks_left-- <= 0) return nullptr;
  return std::malloc(bytes);
}

class SearchMemoryJobTest : public ::testing::Test {
 protected:
  // Runs even when an assertion leaves the test early, so a replaced allocator cannot reach the
  // next test.
  void TearDown() override { set_system_alloc(nullptr); }
  FixedClock clock_;
};

TEST_F(SearchMemoryJobTest, MaxMemStopsTheJobWithTheEndOfSearchBlock) {
  JobRun r = run_job_text("assign(max_mem, 31).\nassign(stats_level, 0).\nset(print_lists_at_end).\n" +
                          big_sos());
  EXPECT_EQ(r.code, EXIT_MAX_MEM);
  // The job asked for print_lists_at_end, yet the option is reported as cleared and no lists stand
  // between the end header and the finish line.
  const std::string tail =
      "\nSearch stopped in tp_alloc by max_mem option.\n"
      "    (free_all_mem cleared).\n"
      "    (print_lists_at_end cleared).\n"
      "\n============ end of search ============\n"
      "\nThe job finished        Mon Dec 21 03:06:50 2026\n";
  ASSERT_GE(r.report.size(), tail.size());
  EXPECT_EQ(r.report.substr(r.report.size() - tail.size()), tail);
  EXPECT_EQ(r.report.find("start of search"), std::string::npos) << "stopped while reading";
}

TEST_F(SearchMemoryJobTest, MaxMemHighEnoughLetsTheJobFinish) {
  // The same list under a higher limit runs until sos is empty, which ties the stop in the
  // previous test to the limit and not to the input.
  JobRun r = run_job_text("assign(max_mem, 2000).\nassign(stats_level, 0).\nclear(print_given).\n" +
                          big_sos());
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
}

TEST_F(SearchMemoryJobTest, SystemOutOfMemoryEndsWithTheAbendLine) {
  blocks_left = 1;
  set_system_alloc(limited_memory);
  JobRun r = run_job_text(big_sos());
  // The normal allocator is back before the checks. The abend line must close the report, so no
  // finish line follows it.
  set_system_alloc(nullptr);
  EXPECT_EQ(r.code, EXIT_OUT_OF_MEMORY);
  const std::string abend = "\nABEND, malloc returns NULL (out of memory).\n";
  ASSERT_GE(r.report.size(), abend.size());
  EXPECT_EQ(r.report.substr(r.report.size() - abend.size()), abend);
  // The level-3 report comes first: memory, long statistics, long times.
  const size_t memory = r.report.find("\n------------- memory usage ------------\n"
                                      "1 mallocs of 32700 bytes each, 31.9 K.\n");
  const size_t statistics = r.report.find("\n-------------- statistics -------------\n");
  const size_t times = r.report.find("\n----------- times (seconds) -----------\n");
  ASSERT_NE(memory, std::string::npos) << r.report;
  EXPECT_LT(memory, statistics);
  EXPECT_LT(statistics, times);
  // Searching from the statistics header onwards ties the long-form line to that block.
  EXPECT_NE(r.report.find("demod & eval rewrites", statistics), std::string::npos);
  EXPECT_EQ(r.report.find("end of search"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
