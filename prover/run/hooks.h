// The operations of other subsystems that the given-clause loop calls:
// those with a header of their own come from it, the others are declared
// here and defined by their rules.
#pragma once

#include "index/fpa.h"          // index_usable_clause, unindex_*_clause
#include "infer/binary_res.h"   // binary_resolution
#include "process/keep.h"       // process_new_clause, post_process_list
#include "terms/types.h"

namespace tolvar {

// The inference rules still to come, each applied to the given clause.
void hyper_resolution(clause* given);
void neg_hyper_resolution(clause* given);
void ur_resolution(clause* given);
void paramodulate_into(clause* given);
void paramodulate_from(clause* given);
// Runs under clock_linked_ur, which the dispatcher starts; the rule may stop
// and restart it around process_new_clause.
void linked_ur_resolution(clause* given);
// Demodulation as an inference: a copy of the given clause through
// process_new_clause.
void demod_inf(clause* given);
void geometric_rule(clause* given);

}  // namespace tolvar
