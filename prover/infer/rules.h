// The inference rules, as the given-clause loop and the hot-list rule apply
// them: each takes the given clause, finds its partners in the usable
// indexes (or the hot list's, while that rule runs) and hands every clause
// it builds to new-clause processing through the sink of simplify/sink.h.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Binary resolution with usable (the given clause is in usable and its
// indexes, so it also resolves with itself).  The resolvent is built by
// build_resolvent (simplify/resolvent.h), which unit deletion shares.
void binary_resolution(clause* given);
// Hyperresolution and negative hyperresolution (infer/clash.h holds the
// clash machinery they share with UR-resolution).
void hyper_resolution(clause* given);
void neg_hyper_resolution(clause* given);
void ur_resolution(clause* given);
// Paramodulation into and from the given clause (infer/para.h).
void paramodulate_into(clause* given);
void paramodulate_from(clause* given);
// Runs under clock_linked_ur, which the loop starts; the rule may stop and
// restart it around each new clause.
void linked_ur_resolution(clause* given);
// Demodulation as an inference: a copy of the given clause goes to
// new-clause processing, which demodulates it.
void demod_inf(clause* given);
// The gL rule.
void geometric_rule(clause* given);

// gL rewriting of a new clause (geometric_rewrite_before / _after);
// returns 1 when at least one replacement was made.
int geo_rewrite(clause* cl);
// gL demodulation of a kept clause into `l` (flag gl_demod).
void gl_demod_copy(clause* cl, list* l);

}  // namespace tolvar
