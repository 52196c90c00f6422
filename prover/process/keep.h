// Keeping and back-processing: the one door through which every new clause
// enters the search state, and the pass that then applies each newly kept
// clause to the existing ones.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Runs pre_process on the new clause cl (unnumbered, in no list); keeps it
// in `l` (numbered, shared, indexed, weighed, reported, possibly made a
// demodulator, checked for proofs) or releases it.  Callers check
// job_over() afterwards (max_proofs reached, or an abnormal end).
void process_new_clause(clause* cl, int input, list* l);

// The pick weight of a kept clause: its weight by the pick list, adjusted
// by the hints, age_factor and distinct_vars_factor.
void compute_pick_weight(clause* cl);

// The operations a kept clause applies to the existing clauses: its
// flipped copy (eq_units_both_ways), back demodulation, back subsumption,
// factoring, gL demodulation and the hot-list rule.
void post_process(clause* cl, int input, list* l);

// post_process for every clause of `l` after `mark` (all when mark is
// null), including those appended meanwhile.
void post_process_list(clause* mark, int input, list* l);

// With process_input set: sends the input usable clauses, then the input
// sos clauses, through process_new_clause into fresh lists and
// post-processes them.  The caller runs it under clock_process_input.
void process_input_lists();

}  // namespace tolvar
