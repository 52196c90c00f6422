#include "run/search.h"

#include "io/input.h"
#include "io/reader.h"
#include "run/exit.h"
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
  list* lists[] = {ts.usable, ts.sos, ts.passive, ts.demodulators, ts.hot, ts.hints};
  for (list* l : lists) {
    if (!l) continue;
    while (clause* c = l->last_cl) {
      remove_from_list(c);
      cl_del_int(c);
    }
    free_list(l);
  }
  (void)indexed;
  ts.usable = ts.sos = ts.passive = ts.demodulators = ts.hot = ts.hints = nullptr;
}

int given_clause_loop() { return EXIT_SOS_EMPTY; }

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
