// Operations that new-clause processing, keeping and back-processing call
// but that belong to other rules: demodulation, LRPO orientation, the gL
// rule, factoring, hints, the hot list and proof detection.  Each is
// declared here with the interface the callers in this folder use and
// defined by the owning rule.
#pragma once

#include "terms/types.h"

namespace tolvar {

// gL rewriting of a new clause (geometric_rewrite_before / _after).
// Returns 1 when at least one replacement was made.
int geo_rewrite(clause* cl);
// gL demodulation of a kept clause into `l` (flag gl_demod).
void gl_demod_copy(clause* cl, list* l);

// Demodulation and evaluation of a new clause, in place.
void demod_cl(clause* cl);
// 0: cl cannot be a demodulator; 1: it can; 2: it can, lex-dependent.
int dynamic_demod_kind(clause* cl);
// Makes, numbers and files the demodulator copy of cl; sets the
// back-demodulation mark (bit 0 of cl's atom) when back_demod is set.
clause* make_new_demodulator(clause* cl, int kind);
// Rewrites the existing clauses with `demod` (made from `kept`); the
// rewritten copies go through process_new_clause with `l`.
void back_demodulate(clause* demod, clause* kept, int input, list* l);

// LRPO orientation of the equality literals of a new clause, in place.
void order_eq_lrpo(clause* cl);

// Factor simplification of a new clause; returns the number made.
int factor_simplify(clause* cl);
// Every factor of a kept clause, each through process_new_clause with `l`.
void all_factors(clause* cl, list* l);

// Hints: true when cl subsumes some hint (keep_hint_subsumers); the pick
// weight adjustment of a clause being kept.
bool subsumes_some_hint(clause* cl);
void adjust_pick_weight_by_hints(clause* cl);

// The hot list: true while the hot-list rule runs; add a copy of a kept
// clause to the hot list; apply the hot-list rule to a kept clause.
bool hot_indexes_active();
void add_to_hot_list(clause* cl);
void hot_list_rule(clause* cl);

// Proofs: an empty clause or the unit conflicts of a clause just kept;
// the two proof measures compared by ancestor_subsume.
void detect_proof(clause* cl);
int proof_step_count(clause* cl);
int proof_weight_of(clause* cl);

}  // namespace tolvar
