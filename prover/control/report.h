// Statistics, times, the end-of-search block and the count log.
#pragma once

#include <cstdio>

#include "base/pools.h"

namespace tolvar {

inline constexpr int LONG_FORM = 1;
inline constexpr int SHORT_FORM = 0;

// The block for a statistics level: 4 and more adds the options block, 3
// and more the memory usage, 2 and more long statistics and times, 1 the
// short forms, 0 nothing.
void print_report(std::FILE* fp, int level);
void print_statistics(std::FILE* fp, int form);
void print_times(std::FILE* fp, int form);
// The end-of-search block on the report stream: banner, the lists when
// print_lists_at_end is set, the report for stats_level, the finish line.
void end_of_search();
// The memory-usage block, and the record size and row format of each pool
// in it.
void print_memory_report(std::FILE* fp);
int pool_record_size(PoolId id);
const char* pool_report_format(PoolId id);
// One record of the count log, then a flush.
void write_count_log(std::FILE* fp);

}  // namespace tolvar
