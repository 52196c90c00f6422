// Subsumption: D subsumes T when some substitution applied to D turns every
// non-answer literal of D into a literal of T with the same sign (answer
// literals take no part).  Forward subsumption looks for an existing
// clause that subsumes a new one; back subsumption for the existing clauses
// that a newly kept one subsumes; the unit-conflict search for units that
// contradict a newly kept unit.
#pragma once

#include "terms/types.h"

namespace tolvar {

struct context;
struct trail;

// Maps the literals of d from `from` on (skipping answer literals and the
// literal `skip`, which the caller has already mapped) into t, extending
// the bindings of d's variables in ctx (one-way).  On success the bindings
// stay on *tr; on failure *tr is as it was.
bool map_remaining_literals(const literal* from, const literal* skip, clause* t, context* ctx,
                            trail** tr);

// True when d subsumes t; leaves no bindings behind.
bool clause_subsumes(clause* d, clause* t);

// The first existing clause found that subsumes the new clause t, or null.
// Ends the job ("forward_subsume, MAX_LITS too small.") when a candidate
// has more than MAX_LITS non-answer literals: check job_over().
clause* forward_subsume(clause* t);

// The clauses other than t that t subsumes, each once, in descending clause
// number (a clause_ptr list the caller releases).  Ends the job ("back_subsume,
// MAX_LITS too small.") when t has more than MAX_LITS non-answer literals.
clause_ptr* back_subsume(clause* t);

// With ancestor_subsume set: whether d may be used to subsume t.
bool ancestor_subsume_allows(clause* d, clause* t);

// Both clauses with literals sorted by compare_literals: every literal of d
// occurs, in order, in t.  Ends the job ("ordered_sub_clause: not total.")
// on an outcome other than less, greater or same.
bool ordered_sub_clause(const clause* d, const clause* t);

// LESS_THAN, GREATER_THAN or SAME_AS: positive after negative, answer
// literals after the others, then the atoms (by symbol number with
// propositional set, else lex_compare_vars_first).
int compare_literals(const literal* a, const literal* b);

// The empty clauses made by resolving the kept unit t against existing
// units of the opposite sign, in the order found (a clause_ptr list; the
// clauses are new and unnumbered).  Counts each in empty_clauses and stops
// once empty_clauses reaches max_proofs (when that is not -1).
clause_ptr* find_unit_conflicts(clause* t);

}  // namespace tolvar
