// Statistics, times and the end-of-search reports.
#pragma once

#include <cstdio>

namespace tolvar {

// The block for a statistics level (0 to 4).
void print_report(std::FILE* fp, int level);
// The end-of-search block on the report stream, as written when a search
// stops.
void end_of_search_report();

}  // namespace tolvar
