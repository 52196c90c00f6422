// The memory-usage block and the pool counts of the linked UR trace.
#include <cstdio>

#include "run/job.h"
#include "terms/pools.h"

namespace tolvar {

// Prints one row per pool, in PoolId order, from the running job's counters, so it needs an active
// job.
void print_memory_report(std::FILE* fp) {
  const PoolState& ps = pool_state();
  std::fprintf(fp, "\n------------- memory usage ------------\n");
  std::fprintf(fp, "%d mallocs of %d bytes each, %.1f K.\n", ps.mallocs, TP_BLOCK_SIZE,
               memory_kbytes());
  std::fprintf(fp, "  type (bytes each)        gets      frees     in use      avail      bytes\n");
  for (int i = 0; i < POOL_COUNT; i++) {
    const PoolId id = static_cast<PoolId>(i);
    const PoolCounters& pc = ps.pools[i];
    const int size = pool_record_size(id);
    const long in_use = pc.gets - pc.frees;
    // Records in use and available both count towards the size: 300 in use and 212 available at 16
    // bytes each give 512 * 16 / 1024 = 8.0 K.
    const double kbytes = static_cast<double>(in_use + pc.avail) * size / 1024.0;
    // The format comes from the pool, so each one must take these six values in this order, with
    // the size as int, in use as long and the last as double.
    std::fprintf(fp, pool_report_format(id), size, pc.gets, pc.frees, in_use, pc.avail, kbytes);
  }
}

void print_pool_counts() {
  struct Row {
    PoolId id;
    const char* format;
  };
  static constexpr Row kRows[] = {
      {POOL_CONTEXT, "context gets=%d frees=%d inuse=%d\n"},
      {POOL_TRAIL, "trail gets=%d frees=%d inuse=%d\n"},
      {POOL_FPA_TREE, "fpa_tree gets=%d frees=%d inuse=%d\n"},
      {POOL_TERM, "term gets=%d frees=%d inuse=%d\n"},
      {POOL_LINK_NODE, "link_node gets=%d frees=%d inuse=%d\n"},
  };
  const PoolState& ps = pool_state();
  for (const Row& r : kRows) {
    const PoolCounters& pc = ps.pools[r.id];
    // The row formats read int, and variadic arguments are not converted to fit, hence the casts.
    std::fprintf(out(), r.format, static_cast<int>(pc.gets), static_cast<int>(pc.frees),
                 static_cast<int>(pc.gets - pc.frees));
  }
}

}  // namespace tolvar
