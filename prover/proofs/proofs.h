// Proof detection and the proof report.
//
// A proof is an empty clause: a kept clause without non-answer literals, or
// the resolvent of a newly kept unit with a complementary existing unit (a
// unit conflict).  The report of a proof lists every clause of its
// derivation, gathered from the clause histories, in ascending number.
#pragma once

#include <cstdio>

#include "terms/derivation.h"
#include "terms/types.h"

namespace tolvar {

// Called for every clause just kept (under clock_conflict): announces an
// empty clause, or the unit conflicts of a unit clause, and writes their
// proofs.  May end the job (proof objects): check job_over() afterwards.
void detect_proof(clause* cl);

// The proof block of the empty clause e.
void write_proof(std::FILE* fp, clause* e);

}  // namespace tolvar
