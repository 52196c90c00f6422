// New-clause processing: the simplifications and deletion tests every new
// clause goes through before it can be kept.
#pragma once

#include "terms/types.h"

namespace tolvar {

// History codes recorded here.
// Position marker: the next entry is one literal position.

// Simplifies cl in place and applies the deletion tests; true when cl
// survives, false when the caller must delete it (also after a step ended
// the job: check job_over()).  `input` is set while input clauses are
// processed.
bool pre_process(clause* cl, int input);

// Removes every literal of cl contradicted by a unit clause (not in
// passive); the answer literals of the units used are added, instantiated.
// True when a literal was removed.  Too many variables afterwards ends the
// job ("unit_del, too many variables introduced.").
bool unit_del(clause* cl);

// Some atom of cl holds a Skolem term whose symbol occurs again inside one
// of its arguments.
bool has_identical_nested_skolem(const clause* cl);

// Sorts the literals of cl ascending by compare_literals (insertion of
// each, in order, before the first literal it is not greater than).
void sort_literals(clause* cl);

// Number of distinct variables of cl (at most VAR_CAPACITY are counted).
int distinct_variables(const clause* cl);

}  // namespace tolvar
