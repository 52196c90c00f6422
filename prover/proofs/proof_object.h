// The proof-object hook: with the flag build_proof_object set, every proof
// found is also written as a proof object of primitive steps.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Writes the proof object of the empty clause e to the report stream.  May
// end the job abnormally (check job_over()).
void build_proof_object(clause* e);

}  // namespace tolvar
