/*
 * Compares the job's counters and elapsed time with their limits in a fixed order; -1 switches a
 * limit off, and a value equal to its limit ends the search.
 */
#include "process/search_limits.h"

#include "base/exit.h"
#include "base/frame.h"
#include "base/stats.h"
#include "options/options.h"

namespace tolvar {

int search_status() {
  if (parm(MAX_GIVEN) != -1 && stat(CLAUSES_GIVEN) >= parm(MAX_GIVEN)) return EXIT_MAX_GIVEN;
  if (parm(MAX_SECONDS) != -1 && elapsed_ms() / 1000 >= parm(MAX_SECONDS)) return EXIT_MAX_SECONDS;
  if (parm(MAX_GEN) != -1 && stat(CLAUSES_GENERATED) >= parm(MAX_GEN)) return EXIT_MAX_GEN;
  if (parm(MAX_KEPT) != -1 && stat(CLAUSES_KEPT) >= parm(MAX_KEPT)) return EXIT_MAX_KEPT;
  return STATUS_CONTINUE;
}

}  // namespace tolvar
