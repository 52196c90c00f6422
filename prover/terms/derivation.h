// Clause derivations: the proof measures over clause histories.
#pragma once

#include "terms/types.h"

namespace tolvar {

// History code of a clause copied from its parent to serve as a
// demodulator; such copies are not proof steps.
inline constexpr int NEW_DEMOD_RULE = -10;

// A derived clause that is not a demodulator copy: one proof step.
bool is_proof_step(const clause* cl);
// A clause copied from its parent to serve as a demodulator.
bool is_demod_copy(const clause* cl);

// Adds cl and all its ancestors to the two parallel lists (ascending clause
// number; the level list holds each clause's level) and returns cl's level.
// A parent that no longer exists is reported with a warning on the report
// stream and left out.
int collect_proof_clauses(clause* cl, clause_ptr** clauses, int_ptr** levels);

// Releases the cells of two lists built by collect_proof_clauses.
void free_proof_lists(clause_ptr* clauses, int_ptr* levels);

// The number of derived clauses (other than demodulator copies) in cl's
// derivation, cl included.
int proof_step_count(clause* cl);

// The number of input-clause leaves of cl's derivation tree (a parent used
// twice counts twice); 1 for an input clause.  Saturates at INT_MAX.
int proof_weight_of(clause* cl);

}  // namespace tolvar
