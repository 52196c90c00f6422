// Proof detection and the proof report.
//
// A proof is an empty clause: a kept clause without non-answer literals, or
// the resolvent of a newly kept unit with a complementary existing unit (a
// unit conflict).  The report of a proof lists every clause of its
// derivation, gathered from the clause histories, in ascending number.
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

// History code of a clause copied from its parent to serve as a
// demodulator; such copies are not proof steps.
inline constexpr int NEW_DEMOD_RULE = -10;

// Called for every clause just kept (under clock_conflict): announces an
// empty clause, or the unit conflicts of a unit clause, and writes their
// proofs.  May end the job (proof objects): check job_over() afterwards.
void detect_proof(clause* cl);

// The proof block of the empty clause e.
void write_proof(std::FILE* fp, clause* e);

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
