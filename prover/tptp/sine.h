// Axiom selection by symbol relevance for problems with many axioms (the
// SInE method: symbols that are rare in an axiom trigger it).
//
// Every axiom has its symbols (predicates and functions with their arity;
// equality, variables, numbers and distinct objects aside).  occ(s) is the
// number of axioms with the symbol s.  A symbol s of axiom A triggers A when
// occ(s) <= tolerance * the least occ of A's symbols: the rarest symbols of
// an axiom, and with a tolerance above 1 a few more common ones.  Starting
// from the symbols of the goals (conjectures, negated conjectures and
// hypotheses, which are always kept), each round keeps the axioms that the
// symbols found so far trigger and adds their symbols, for `depth` rounds
// (0: until nothing new comes).  An axiom without symbols is always kept.
// A problem without goals keeps everything.
#pragma once

#include <vector>

#include "tptp/tptp.h"

namespace tolvar::tptp {

struct SineOptions {
  int depth = 0;           // rounds; 0 without a bound
  double tolerance = 1.0;  // at least 1
};

// Per formula of the problem, in order: whether it is kept.
std::vector<bool> sine_select(const Problem& problem, const SineOptions& options);

}  // namespace tolvar::tptp
