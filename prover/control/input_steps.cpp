// The after-input steps that hand the input clauses to the indexes, to
// new-clause processing and to the weighting.
#include "index/fpa.h"
#include "process/keep.h"
#include "orderings/weight.h"
#include "process/hints.h"
#include "control/job.h"

namespace tolvar {

// Runs under clock_process_input, which the caller starts.
void input_process_clauses() { process_input_lists(); }

void input_index_usable(clause* cl) {
  index_usable_clause(cl);
  index_kept_clause(cl);
}

void input_index_sos(clause* cl) { index_kept_clause(cl); }

void input_index_passive(clause* cl) { index_kept_clause(cl); }

int input_sos_pick_weight(clause* cl) {
  cl->pick_weight = clause_weight(cl, pick_index());
  adjust_pick_weight_by_hints(cl);
  return cl->pick_weight;
}

}  // namespace tolvar
