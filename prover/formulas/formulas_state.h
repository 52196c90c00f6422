// The formulas subsystem's part of the job state.
#pragma once

#include "base/frame.h"

#include "terms/types.h"

namespace tolvar {

struct FormulasState {
  // Counters of the Skolem constants ($c1, $c2, ...), the Skolem functions
  // ($f1, $f2, ...) and the fresh variable names (x1, x2, ... or X1, ...).
  int skolem_constants = 0;
  int skolem_functions = 0;
  int fresh_variables = 0;
  // With formula_history, the numbered clause that stands for each input
  // formula.  They are in the clause table (proofs find them by number) but
  // in no clause list; their terms are not shared.
  clause_ptr* hidden = nullptr;
};

// The formulas part of the job running on this thread.
inline FormulasState& formulas_state() { return running_part<FormulasState>(); }

}  // namespace tolvar
