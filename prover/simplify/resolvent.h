// Construction of a binary resolvent, shared by binary resolution and the
// unit-conflict search.
#pragma once

#include "terms/types.h"

namespace tolvar {

struct context;

// History code of a binary resolvent.

// The resolvent of the clauses of atom1 (the given clause's side) and
// atom2 on these two atoms, which are unified under ctx1 and ctx2: every
// other literal of atom1's clause instantiated through ctx1, then every
// other literal of atom2's clause through ctx2.  Its history is binary with
// the two clause numbers (with literal positions when detailed_history is
// set); with prog_synthesis the two answer literals are merged into one
// conditional answer.  The resolvent is new: unnumbered, unshared, its
// variables still multiplied.  Null only when the job has ended (check
// job_over()).
clause* build_resolvent(term* atom1, context* ctx1, term* atom2, context* ctx2);

// A new COMPLEX term of the 3-place symbol `sym` with the three arguments
// (taken over).  Another arity ends the job ("build_term, bad arity.") and
// gives null.
term* build_term(int sym, term* t1, term* t2, term* t3);

}  // namespace tolvar
