// The two memory ends of a job as the allocator reports them: the max_mem
// stop with the end-of-search block, and the system running out of memory
// with the level-3 report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "options/options.h"
#include "base/exit.h"
#include "control/report.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "base/pools.h"

namespace tolvar::testing {
namespace {

constexpr const char* kEndLevel0 =
    "\n============ end of search ============\n"
    "\nThe job finished        Mon Dec 21 03:06:50 2026\n";

void* no_memory(std::size_t) { return nullptr; }

class MemoryStopTest : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    // As in a job that has not taken a block yet.
    release_all_blocks(pool_state());
    TermsState& ts = job().terms;
    ts.usable = ts.sos = ts.demodulators = ts.hot = nullptr;
    parm(STATS_LEVEL) = 0;
  }
  void TearDown() override {
    set_system_alloc(nullptr);
    JobTest::TearDown();
  }
  // Runs one allocation; true when it ended the job.
  bool ends_job(int bytes) {
    try {
      tp_alloc(bytes);
    } catch (const JobEnded& e) {
      EXPECT_EQ(e.code, job().run.exit_code);
      return true;
    }
    return false;
  }
  FixedClock clock_;
};

TEST_F(MemoryStopTest, MaxMem31AllowsTheFirstBlockOnly) {
  parm(MAX_MEM) = 31;
  flag(PRINT_LISTS_AT_END) = 1;
  ASSERT_FALSE(ends_job(8));
  EXPECT_EQ(stat(KBYTES_MALLOCED), 31);
  EXPECT_EQ(report(), "");
  ASSERT_TRUE(ends_job(TP_BLOCK_SIZE));
  EXPECT_EQ(job().run.exit_code, EXIT_MAX_MEM);
  EXPECT_EQ(report(),
            std::string("\nSearch stopped in tp_alloc by max_mem option.\n"
                        "    (free_all_mem cleared).\n"
                        "    (print_lists_at_end cleared).\n") +
                kEndLevel0);
  EXPECT_EQ(flag(FREE_ALL_MEM), 0);
  EXPECT_EQ(flag(PRINT_LISTS_AT_END), 0);
}

TEST_F(MemoryStopTest, MaxMem30RefusesTheFirstBlock) {
  parm(MAX_MEM) = 30;
  flag(FREE_ALL_MEM) = 0;  // already clear: no note for it
  ASSERT_TRUE(ends_job(8));
  EXPECT_EQ(job().run.exit_code, EXIT_MAX_MEM);
  EXPECT_EQ(pool_state().mallocs, 0);
  EXPECT_EQ(report(), std::string("\nSearch stopped in tp_alloc by max_mem option.\n") + kEndLevel0);
}

TEST_F(MemoryStopTest, OutOfMemoryWritesTheLevelThreeReport) {
  ASSERT_FALSE(ends_job(8));  // one block taken
  set_system_alloc(no_memory);
  ASSERT_TRUE(ends_job(TP_BLOCK_SIZE));
  EXPECT_EQ(job().run.exit_code, EXIT_OUT_OF_MEMORY);
  const std::string level3 = captured([](std::FILE* fp) { print_report(fp, 3); });
  ASSERT_EQ(level3.find("\n------------- memory usage ------------\n1 mallocs of 32700 bytes each, 31.9 K.\n"),
            0u);
  EXPECT_EQ(report(), level3 + "\nABEND, malloc returns NULL (out of memory).\n");
}

}  // namespace
}  // namespace tolvar::testing
