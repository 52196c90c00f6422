/*
 * Keeps the job's new-clause function and forwards clauses to it; install before handing over.
 */
#include "simplify/sink.h"

#include "simplify/simplify_state.h"

namespace tolvar {

void install_new_clause_sink(NewClauseSink sink) { simplify_state().sink = sink; }

void hand_new_clause(clause* cl, int input, list* l) { simplify_state().sink(cl, input, l); }

}  // namespace tolvar
