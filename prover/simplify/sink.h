// Where new clauses go.  The inference rules, demodulation as an inference
// and back demodulation build clauses in layers below new-clause
// processing; each hands its clauses to this sink, which the job points at
// process_new_clause when it starts (control/job.cpp).
#pragma once

#include "terms/types.h"

namespace tolvar {

// Processes a new clause; `input` marks input processing, `l` is the list
// a kept clause goes to.
using NewClauseSink = void (*)(clause* cl, int input, list* l);

void install_new_clause_sink(NewClauseSink sink);
void hand_new_clause(clause* cl, int input, list* l);

}  // namespace tolvar
