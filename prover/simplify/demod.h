// Demodulation and built-in evaluation: rewriting the terms of a clause
// with the unit equalities of the demodulators list, evaluating the
// built-in $ operations on constants, making new demodulators during the
// search, checking the input demodulators and back demodulation.
#pragma once

#include "terms/types.h"

namespace tolvar {

struct context;

// History codes recorded here.

// Evaluation codes that the passes treat specially.
inline constexpr int EVAL_IF = 1015;
inline constexpr int EVAL_RENAME = 1051;

// The bit of a term's bits that marks it as being in normal form during
// one pass.
inline constexpr std::uint8_t NORMAL_FORM_MARK = 1;

// Demodulates every literal of a new clause in place; records the demod
// history entry, counts the rewrites, handles demod_limit.
void demod_cl(clause* cl);
// The normal form of t (consumed) with a fresh context and budget, inside
// out, without history.
term* demodulate_term(term* t);
// The evaluated form of t, or null when t is not evaluable as it stands.
// A result replaces t: t has been released then (unless the result is t
// itself, changed in place).
term* dollar_contract(term* t);
// The demodulator's rule applied to t, whose match with alpha is in c:
// checks the condition, builds the right side through c and applies the
// lex-dependent acceptance.  Returns the result or null; *new_var tells
// whether the right side introduced a variable.
term* demod_accept(term* demod_atom, term* t, context* c, bool* new_var);

// Same shape: both variables, the same constant, or the same function
// symbol with arguments of the same shape pairwise.
bool same_shape(const term* a, const term* b);

// 0 (not a demodulator), 1 (demodulator) or 2 (lex-dependent) for a kept
// unit positive equality.
int dynamic_demod_kind(clause* cl);
// The numbered demodulator copy of cl, filed and appended to demodulators.
clause* make_new_demodulator(clause* cl, int kind);
// Accepts (1) or refuses (0) an input demodulator; orients it under lrpo
// or makes it lex-dependent, writing what it did.
int check_input_demodulator(clause* cl);
// Rewrites the kept clauses that demodulator `demod` (made from `kept`)
// applies to; the rewritten copies go through process_new_clause into l.
void back_demodulate(clause* demod, clause* kept, int input, list* l);

// The demodulator index root of the job: created at the start of the job,
// released (with every node and cell) at its end.
void init_demod_index();
void release_demod_index();

// The input phase's demodulator steps: 1 when an input clause is accepted
// as a demodulator, 0 otherwise; and its indexing when demod_linear is
// clear.
int input_demodulator_ok(clause* cl);
void input_index_demodulator(clause* cl);

}  // namespace tolvar
