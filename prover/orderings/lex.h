// The lexical order of symbols and terms, and the orientation of
// equalities by weight and lexical order.  Outcomes are LESS_THAN,
// GREATER_THAN, SAME_AS and NOT_COMPARABLE (terms/types.h).
#pragma once

#include "terms/types.h"

namespace tolvar {

// Bits of an equality atom set by orientation: the sides were exchanged
// (turned into a flip history entry by new-clause processing), and the
// atom has been oriented.
inline constexpr std::uint8_t FLIP_MARK = 1;
inline constexpr std::uint8_t ORIENTED_MARK = 2;

int lex_compare_symbols(int a, int b);
int lex_compare_plain(const term* s, const term* t);
int lex_compare_vars_first(const term* s, const term* t);
// lex_compare_vars_first with lex_order_vars set, else lex_compare_plain.
int lex_compare(const term* s, const term* t);

// Orients every equality literal of cl (positive or negative) by
// symbol_elim, occurrence, the terms weight index and the lexical order.
void order_equalities(clause* cl);
bool symbol_elim_orientable(const term* alpha, const term* beta);
// True when every variable of a occurs in b.
bool var_subset(const term* a, const term* b);

}  // namespace tolvar
