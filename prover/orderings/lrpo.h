// The lexicographic recursive path ordering on terms and the orientation
// of equality literals by it.
#pragma once

#include "terms/types.h"

namespace tolvar {

// SAME_AS, GREATER_THAN, LESS_THAN or NOT_COMPARABLE by lex_val.
int lrpo_precedence(int f, int g);
// True when s is greater than t.
bool lrpo_greater(const term* s, const term* t);
// Orients every equality literal of cl in place (ORIENTED_MARK, and
// FLIP_MARK when the sides were exchanged).
void order_eq_lrpo(clause* cl);

}  // namespace tolvar
