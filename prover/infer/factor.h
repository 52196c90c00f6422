// Factoring: unifying two literals of the same sign within one clause.
//
// Factors are generated for every kept clause (all_factors, during
// post-processing) and used to simplify every new clause in place
// (factor_simplify, inside pre_process).  Both are declared with the
// callers' interface in process/later_hooks.h.
#pragma once

#include "terms/types.h"

namespace tolvar {

// History codes written by factoring.

// The next factor of c, or null when none is left.  *lit1 null means
// start; on success *lit1 and *lit2 are the pair that produced the factor,
// so the next call continues with the pair after it.  Pairs come in the
// order (1,2), (1,3), ..., (1,n), (2,3), ..., (n-1,n), answer literals
// taking part like any other.  The factor has no history yet.
clause* next_factor(clause* c, literal** lit1, literal** lit2);

// Every factor of c, each through process_new_clause with `l` as target
// (runs with clock_factor on and clock_post_process on).
void all_factors(clause* c, list* l);

// Replaces c's literals by a factor that subsumes c, as long as there is
// one; returns the number of replacements.
int factor_simplify(clause* c);

}  // namespace tolvar
