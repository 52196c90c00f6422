// Demodulation as an inference rule: a copy of the given clause, with the
// given clause as its only parent, goes to new-clause processing, which
// demodulates it like every new clause.
#include "base/frame.h"
#include "base/stats.h"
#include "base/stop_points.h"
#include "infer/rules.h"
#include "simplify/sink.h"
#include "terms/clauses.h"
#include "terms/derivation.h"
#include "terms/terms_state.h"

namespace tolvar {

void demod_inf(clause* given) {
  clause* c = copy_clause(given);
  append_history(c, given->id);
  generation_point();
  stat(CLAUSES_GENERATED)++;
  stat(DEMOD_INF_GENERATED)++;
  hand_new_clause(c, 0, terms_state().sos);
}

}  // namespace tolvar
