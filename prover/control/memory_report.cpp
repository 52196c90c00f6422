// The memory-usage block and the pool counts of the linked UR trace.
#include <cstdio>

#include "control/report.h"
#include "base/pools.h"

namespace tolvar {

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
    // Records handed out and not yet returned.
    const long in_use = pc.gets - pc.frees;
    // Free records still occupy memory, so avail is added to in_use. With 100 gets, 40 frees, 40
    // available and 16-byte records this is (60 + 40) * 16 / 1024, printed as 1.6 K.
    const double kbytes = static_cast<double>(in_use + pc.avail) * size / 1024.0;
    std::fprintf(fp, pool_report_format(id), size, pc.gets, pc.frees, in_use, pc.avail, kbytes);
  }
}


}  // namespace tolvar
