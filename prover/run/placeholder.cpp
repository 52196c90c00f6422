// Temporary stand-ins until the statistics and clocks land.  Delete each
// function here when its real implementation is added.
#include <cstdio>

#include "run/job.h"
#include "run/report.h"
#include "run/stats.h"

namespace tolvar {

void print_report(std::FILE* fp, int level) {}
void end_of_search_report() {}
void reset_clocks() {}
void CLOCK_START(int n) {}
void CLOCK_STOP(int n) {}

}  // namespace tolvar
