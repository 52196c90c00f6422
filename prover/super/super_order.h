// The term and literal ordering of the superposition strategy: KBO (by
// default) or the prover's LRPO, chosen by assign(ordering, ...), and the
// multiset extension that orders literals.
//
// A literal stands for a multiset of terms: s = t for {s, t}, s != t for
// {s, s, t, t}, an atom P for {P, T} and -P for {P, P, T, T}, where T is a
// constant below every term.  Literals are compared as these multisets.
#pragma once

#include <vector>

#include "orderings/kbo.h"
#include "terms/types.h"

namespace tolvar {

// Sets the ordering of the running job from the options and the symbols of
// the given lists.
void setup_super_order(const std::vector<const list*>& lists);
// Installs a given KBO (tests).
void set_super_kbo(const Kbo& k);
void use_super_lrpo();
Kbo& super_kbo();

// LESS_THAN, GREATER_THAN, SAME_AS or NOT_COMPARABLE.
int super_compare(const term* s, const term* t);
// Whether super_compare is the KBO of super_kbo() (not LRPO).
bool super_order_is_kbo();

// Whether an atom is an equality (by its symbol, for atoms not yet
// classified too).
bool is_eq_atom(const term* a);

// Compares the literals (sign a_pos, atom a) and (b_pos, b).
int compare_literals_super(bool a_pos, const term* a, bool b_pos, const term* b);

}  // namespace tolvar
