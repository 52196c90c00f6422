// Automatic mode: with the flag auto set, the input clauses (all given in
// usable) are classified once the input has been read, and the strategy is
// chosen from the classification.
#pragma once

#include "terms/types.h"

namespace tolvar {

// What the scan of the input clauses found.
struct AutoScan {
  int prop = 1;      // every atom is a constant
  int horn = 1;      // no clause has two positive non-answer literals
  int equality = 0;  // some clause has an equality literal
  int symmetry = 0;  // some clause is a symmetry axiom of an equality
  int max_lits = 0;  // most non-answer literals in one clause
};

// 1 when cl is a symmetry axiom: exactly two non-answer literals of
// opposite signs, the first an equality literal, both atoms with the same
// symbol, each atom's first argument identical to the other's second.
int auto_symmetry_clause(const clause* cl);

// Classifies the clauses of l (null counts as empty).
AutoScan scan_input_clauses(const list* l);

// Refuses inputs that automatic mode does not accept (ending the job
// through abnormal_end); otherwise writes the scan and the strategy,
// makes the strategy's settings through set_dependent_flag and moves the
// positive clauses of usable to the end of sos.
void automatic_settings();

// The input phase, when auto is set: automatic mode.
void input_auto_mode();

}  // namespace tolvar
