/*
 * Carries one job from its banner through set-up and input to one of two search loops. The search
 * entry calls initialize_run, which calls back into initialize_subsystems here, and only then
 * reads the input. A job that ends during input or has input errors reaches neither loop.
 */
#include "control/search.h"

#include "input/input.h"
#include "terms/writer.h"
#include "terms/reader.h"
#include "simplify/user_functions.h"
#include "index/fpa.h"
#include "simplify/demod.h"
#include "base/exit.h"
#include "control/job.h"
#include "control/run_job.h"
#include "base/stop_points.h"
#include "terms/diagnostics.h"
#include "super/super_loop.h"
#include "options/super_options.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

void initialize_subsystems() {
  init_default_operators();
  install_user_functions();
  init_float_format();
  init_demod_index();
  init_indexes();
}

int search(const char* job_path, const char* report_path) {
  for (long& c : stats_state().counters) c = 0;
  reset_clause_numbering();
  print_banner(job_path, report_path);
  initialize_run();
  set_stop_phase(PHASE_INPUT);
  enter_source(job().run.in, job_path);
  read_and_process_input();
  if (job_over()) return 0;
  if (stat(INPUT_ERRORS) != 0) {
    std::fprintf(out(), "%ld input errors were found.\n", stat(INPUT_ERRORS));
    // The recorded code is what the caller sees: run_job_on prefers a nonzero exit code to the 0
    // returned here.
    set_exit_code(EXIT_INPUT_ERRORS);
    return 0;
  }
  // set(superposition): the ordered strategy's loop takes over.
  if (super_options().superposition) return super_search();
  return given_clause_loop();
}

}  // namespace tolvar
