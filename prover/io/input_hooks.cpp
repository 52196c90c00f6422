// The after-input steps that hand the input clauses to the indexes, to
// new-clause processing and to the weighting.
#include "index/fpa.h"
#include "io/after_input_hooks.h"
#include "process/keep.h"
#include "process/weight.h"
#include "run/job.h"

namespace tolvar {

// Runs under clock_process_input, which the caller starts.
void input_process_clauses() { process_input_lists(); }

void input_index_usable(clause* cl) {
  index_usable_clause(cl);
  index_kept_clause(cl);
}

void input_index_sos(clause* cl) { index_kept_clause(cl); }

void input_index_passive(clause* cl) { index_kept_clause(cl); }

int input_sos_pick_weight(clause* cl) { return input_sos_weight(cl); }

int input_weight_templates(int role, term_ptr* templates) {
  return install_weight_list(role, templates);
}

}  // namespace tolvar
