// The given-clause search and the per-job set-up of the subsystems.
#pragma once

namespace tolvar {

// Initialises, in order, the operator table, the user-defined evaluable
// functions, the float format and the empty indexes.
void initialize_subsystems();

// Releases the clause lists (with their index entries when `indexed`) and
// the weight lists, in the order of the job frame.
void release_lists(bool indexed);

// The given-clause loop; returns 104 to 108, or 0 after a recorded code.
int given_clause_loop();

}  // namespace tolvar
