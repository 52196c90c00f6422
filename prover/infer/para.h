// Paramodulation: rewriting a subterm (the into-term) of one clause with
// the other side of a positive equality (the from-side) of another clause,
// after unifying the into-term with the from-side.
//
// Two directions, each with the given clause on one side and a usable
// clause on the other: paramodulate_into (the given clause is rewritten,
// from-sides come from fpa_from_terms) and paramodulate_from (the given
// clause supplies the equality, into-terms come from fpa_into_terms).  Both
// are declared for the loop in run/hooks.h.  The into-positions are the
// argument links whose `clashable` mark was set when their clause entered
// usable; while one paramodulant is built, the `path` byte of every link
// from the into-literal's atom down to the into-term is 1.
#pragma once

#include "terms/types.h"

namespace tolvar {

struct context;

// History codes of the two directions.
// Marker before the equality's literal position and side in a detailed
// history (-1000 - 2 entries).
// Size of a position record: the into-literal's number, then the argument
// numbers of the steps down to the into-term.
inline constexpr int MAX_PARA_POSITIONS = 300;


// The paramodulant of the equality side `from_side` (a top-level side of a
// positive equality of a kept clause, read through from_ctx) into the
// into-term `into_term` of `into_literal` (read through into_ctx); the two
// terms are unified under these contexts and the `path` marks lead from the
// into-literal's atom down to into_term.  Every literal of the into-clause
// in order (the into-literal rewritten, every literal rewritten with
// para_all), then every literal of the from-clause except the equality.
// positions / *count receive the position record: positions[0] the
// into-literal's number counting every literal, then one argument number
// per step.  The clause has no history yet.  Null when the job has ended
// (check job_over()).
clause* build_paramodulant(term* from_side, context* from_ctx, term* into_term,
                           literal* into_literal, context* into_ctx, int* positions, int* count);

// A new term: u instantiated through into_ctx, with into_term (the same
// shared term) replaced by the instance of `replacement` through from_ctx
// where the `path` marks lead (everywhere with para_all).  Each argument
// followed is recorded at positions[*count].  Ends the job abnormally when
// the record overflows or the marks do not lead to into_term; the term
// returned is then still whole, for the caller to release.
term* apply_substitute(term* u, term* into_term, context* into_ctx, term* replacement,
                       context* from_ctx, int* positions, int* count);

}  // namespace tolvar
