// The limits a given-clause search tests between given clauses, shared by
// the prover's loop and the superposition strategy's loop.
#pragma once

namespace tolvar {

// The search goes on.
inline constexpr int STATUS_CONTINUE = 100;

// STATUS_CONTINUE, or the code of the first limit reached, tested in this
// order: max_given (105), max_seconds (106), max_gen (107), max_kept (108).
int search_status();

}  // namespace tolvar
