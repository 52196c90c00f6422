// The allocator and the record pools: rounding, the block boundary, reuse,
// the memory limit and running out of system memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/exit.h"
#include "support/job_fixture.h"
#include "base/pools.h"
#include "control/report.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class PoolsTest : public JobTest {};

TEST_F(PoolsTest, RequestsRoundUpToFourBytes) {
  EXPECT_EQ(tp_round(3), 4);
  EXPECT_EQ(tp_round(4), 4);
  EXPECT_EQ(tp_round(5), 8);
  EXPECT_EQ(tp_round(32700), 32700);
}

TEST_F(PoolsTest, FullBlockRequestTakesAFreshBlock) {
  int before = pool_state().mallocs;
  void* p = tp_alloc(32700);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(pool_state().mallocs, before + 1);
  // The block is full: the next request needs another one.
  tp_alloc(4);
  EXPECT_EQ(pool_state().mallocs, before + 2);
}

TEST_F(PoolsTest, OversizedRequestEndsTheJobAbnormally) {
  EXPECT_THROW(tp_alloc(32701), JobEnded);
  EXPECT_EQ(job().run.exit_code, EXIT_ABNORMAL_END);
  EXPECT_NE(report().find("********** tp_alloc, request too big: 32701\n"), std::string::npos)
      << report();
}

TEST_F(PoolsTest, FreedRecordIsReusedWithoutNewMemory) {
  term* t = get_term();
  PoolCounters& pc = pool_state().pools[POOL_TERM];
  long avail = pc.avail;
  free_term(t);
  EXPECT_EQ(pc.avail, avail + 1);
  char* next = pool_state().next;
  term* u = get_term();
  EXPECT_EQ(u, t);
  EXPECT_EQ(pc.avail, avail);
  EXPECT_EQ(pool_state().next, next);
  EXPECT_EQ(pc.gets - pc.frees, 1);
  // A reused record is as clean as a new one.
  EXPECT_EQ(u->first_arg, nullptr);
  EXPECT_EQ(u->sym_num, 0);
}

struct MaxMemCase {
  int max_mem;
  int blocks_allowed;
};

class MaxMemTest : public JobTest, public ::testing::WithParamInterface<MaxMemCase> {};

TEST_P(MaxMemTest, LimitCountsWholeBlocks) {
  parm(MAX_MEM) = GetParam().max_mem;
  // Fresh job state but no block yet: start from an empty allocator.
  release_all_blocks(pool_state());
  int served = 0;
  try {
    for (int i = 0; i < 4; i++) {
      tp_alloc(32700);
      served++;
    }
  } catch (const JobEnded& e) {
    EXPECT_EQ(e.code, EXIT_MAX_MEM);
  }
  EXPECT_EQ(served, GetParam().blocks_allowed);
  EXPECT_EQ(job().run.exit_code, EXIT_MAX_MEM);
  std::string r = report();
  EXPECT_NE(r.find("\nSearch stopped in tp_alloc by max_mem option.\n"
                   "    (free_all_mem cleared).\n"),
            std::string::npos)
      << r;
  EXPECT_EQ(flag(FREE_ALL_MEM), 0);
}

// 31 K holds one block of 32700 bytes (31.9 K, 31 as an integer); 30 K none.
INSTANTIATE_TEST_SUITE_P(Limits, MaxMemTest,
                         ::testing::Values(MaxMemCase{31, 1}, MaxMemCase{30, 0},
                                           MaxMemCase{62, 1}, MaxMemCase{63, 2}));

TEST_F(PoolsTest, SystemOutOfMemoryEndsWith110) {
  release_all_blocks(pool_state());
  set_system_alloc([](std::size_t) -> void* { return nullptr; });
  EXPECT_THROW(tp_alloc(16), JobEnded);
  set_system_alloc(nullptr);
  EXPECT_EQ(job().run.exit_code, EXIT_OUT_OF_MEMORY);
  std::string r = report();
  const std::string tail = "\nABEND, malloc returns NULL (out of memory).\n";
  ASSERT_GE(r.size(), tail.size());
  EXPECT_EQ(r.substr(r.size() - tail.size()), tail);
}

// The memory report written by a memory stop counts the record whose
// request stopped the job: a get is counted before memory is asked for.
struct StopCase {
  const char* name;
  bool system_out_of_memory;  // otherwise max_mem refuses the first block
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class MemoryStopReport : public JobTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(MemoryStopReport, CountsTheRequestThatStopped) {
  release_all_blocks(pool_state());
  parm(STATS_LEVEL) = 3;
  if (GetParam().system_out_of_memory) {
    set_system_alloc([](std::size_t) -> void* { return nullptr; });
  } else {
    parm(MAX_MEM) = 30;
  }
  EXPECT_THROW(get_term(), JobEnded);
  set_system_alloc(nullptr);
  char row[200];
  const int size = pool_record_size(POOL_TERM);
  std::snprintf(row, sizeof row, "\nterm (%4d)         %11ld%11ld%11ld%11ld%9.1f K\n", size, 1L,
                0L, 1L, 0L, size / 1024.0);
  const std::string r = report();
  EXPECT_NE(r.find("\n0 mallocs of 32700 bytes each, 0.0 K.\n"), std::string::npos) << r;
  EXPECT_NE(r.find(row), std::string::npos) << r;
}

INSTANTIATE_TEST_SUITE_P(Stops, MemoryStopReport,
                         ::testing::Values(StopCase{"max_mem", false},
                                           StopCase{"out_of_memory", true}),
                         [](const auto& info) { return std::string(info.param.name); });


// The blocks are counted by the records handed out, in the checking pools
// as in the normal ones: freed records are reused before a block is taken.
TEST_F(PoolsTest, BlocksAreTakenOnlyWhenNoFreedRecordIsLeft) {
  release_all_blocks(pool_state());
  const int per_record = (tp_round(static_cast<int>(sizeof(term))) + 7) / 8 * 8;
  ASSERT_EQ(tp_round(static_cast<int>(sizeof(term))) % 8, 0);
  const int per_block = TP_BLOCK_SIZE / per_record;
  std::vector<term*> ts;
  for (int i = 0; i < per_block; i++) ts.push_back(get_term());
  EXPECT_EQ(pool_state().mallocs, 1);
  ts.push_back(get_term());
  EXPECT_EQ(pool_state().mallocs, 2);
  for (term* t : ts) free_term(t);
  const PoolCounters& pc = pool_state().pools[POOL_TERM];
  EXPECT_EQ(pc.avail, per_block + 1);
  // Handed back last freed first, and no block more.
  for (int i = per_block; i >= 0; i--) EXPECT_EQ(get_term(), ts[static_cast<std::size_t>(i)]);
  EXPECT_EQ(pool_state().mallocs, 2);
  EXPECT_EQ(pc.gets, 2L * (per_block + 1));
  EXPECT_EQ(pc.frees, per_block + 1);
  EXPECT_EQ(pc.avail, 0);
  EXPECT_EQ(stat(KBYTES_MALLOCED), 2 * TP_BLOCK_SIZE / 1024);
  for (term* t : ts) free_term(t);
}

#if TOLVAR_POOL_CHECK
// The checking pools stop the program at a second free of a record or a
// free into the wrong pool; in the normal pools both would put the record
// on a free list twice and hand it out to two owners.
using PoolsCheckDeathTest = PoolsTest;

TEST_F(PoolsCheckDeathTest, MisusedFreesStopTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        term* t = get_term();
        free_term(t);
        free_term(t);
      },
      "pool check: double free of a record \\(pool 1,");
  EXPECT_DEATH(
      {
        term* t = get_term();
        pool_free(POOL_REL, t);
      },
      "pool check: record freed into another pool than its own");
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(PoolsCheckDeathTest, ReadingAFreeRecordIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        term* t = get_term();
        free_term(t);
        std::printf("%d\n", static_cast<volatile term*>(t)->sym_num);
      },
      "use-after-poison");
}
#endif
#endif

}  // namespace
}  // namespace tolvar::testing
