// Whole jobs whose record counts show that every record is given back to
// its pool exactly once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

struct PoolLine {
  long gets = 0, frees = 0, in_use = 0, avail = 0;
};

// The counters of one type in the memory-usage block of a report.
bool pool_line(const std::string& report, const std::string& type, PoolLine& out) {
  const std::size_t at = report.find("\n" + type + " (");
  if (at == std::string::npos) return false;
  const std::size_t counts = report.find(')', at);
  return std::sscanf(report.c_str() + counts + 1, "%ld%ld%ld%ld", &out.gets, &out.frees, &out.in_use,
                     &out.avail) == 4;
}

// A formula list used to give each formula's clause list back to the pool
// twice, so the list pool counted more frees than gets and later handed
// the same record out to two lists at once.
TEST(PoolRecordsJob, FormulaListGivesEachClauseListBackOnce) {
  std::string job = "assign(stats_level, 4).\nformula_list(usable).\n";
  for (int i = 0; i < 8; i++) job += "p" + std::to_string(i) + " | (q" + std::to_string(i) + " & r).\n";
  job += "end_of_list.\nformula_list(sos).\n-p0.\n-q0.\nend_of_list.\n";
  const JobRun r = run_job_text(job);
  PoolLine l;
  ASSERT_TRUE(pool_line(r.report, "list", l)) << r.report;
  EXPECT_GE(l.in_use, 0) << r.report;
  EXPECT_LE(l.frees, l.gets) << r.report;
  EXPECT_EQ(l.in_use, l.gets - l.frees);
  // Every record on the free list is a different one: no more free
  // records than were ever handed out.
  EXPECT_LE(l.avail, l.gets);
}

}  // namespace
}  // namespace tolvar::testing
