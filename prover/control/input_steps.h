// The input phase's steps that hand the input clauses to the indexes, to
// new-clause processing and to the weighting.
#pragma once

#include "terms/types.h"

namespace tolvar {

// When process_input is set: the input processing of the usable and sos
// clauses (may record an exit code).  Runs under clock_process_input,
// which the caller starts.
void input_process_clauses();
// When process_input is clear: index one usable / sos / passive clause.
void input_index_usable(clause* cl);
void input_index_sos(clause* cl);
void input_index_passive(clause* cl);
// When input_sos_first is clear: the pick weight of an sos clause (clause
// weight with the pick index, then the hint adjustment).
int input_sos_pick_weight(clause* cl);

}  // namespace tolvar
