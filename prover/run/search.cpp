#include "run/search.h"

#include "io/input.h"
#include "io/reader.h"
#include "run/exit.h"
#include "run/hooks.h"
#include "run/job.h"
#include "run/run_job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

void initialize_subsystems() {
  init_default_operators();
  init_float_format();
}

void release_lists(bool indexed) {
  TermsState& ts = job().terms;
  // The hot clauses keep unshared terms whose links are set up, which no
  // clause release takes apart; like every record they go back with the
  // job's memory blocks.
  list* lists[] = {ts.usable, ts.sos, ts.passive, ts.demodulators, ts.hints};
  for (list* l : lists) {
    if (!l) continue;
    // usable clauses are in the usable and the kept-clause indexes, sos
    // and passive clauses in the kept-clause indexes only.
    const bool in_usable_index = indexed && l == ts.usable;
    const bool in_kept_index = indexed && (l == ts.usable || l == ts.sos || l == ts.passive);
    while (clause* c = l->last_cl) {
      remove_from_list(c);
      if (in_usable_index) unindex_usable_clause(c);
      if (in_kept_index) unindex_kept_clause(c);
      if (c->id == 0) {
        // After input errors a list may hold clauses that were never
        // numbered and integrated.
        cl_del_unshared(c);
      } else {
        cl_del_int(c);
      }
    }
    free_list(l);
  }
  ts.usable = ts.sos = ts.passive = ts.demodulators = ts.hot = ts.hints = nullptr;
}

int search(const char* job_path, const char* report_path) {
  for (long& c : job().stats.counters) c = 0;
  reset_clause_numbering();
  print_banner(job_path, report_path);
  initialize_run();
  read_and_process_input();
  if (job_over()) return 0;
  if (stat(INPUT_ERRORS) != 0) {
    std::fprintf(out(), "%ld input errors were found.\n", stat(INPUT_ERRORS));
    set_exit_code(EXIT_INPUT_ERRORS);
    return 0;
  }
  return given_clause_loop();
}

}  // namespace tolvar
