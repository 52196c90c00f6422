// The hot list: clauses that take part in extra inferences with every newly
// kept clause.  While the hot-list rule runs, four hot indexes stand in for
// the usable indexes that the inference rules retrieve from.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Creates the hot indexes (once per job).
void init_hot_indexes();
// Exchange the index set the rules and index_usable_clause work on.
void use_hot_indexes();
void use_usable_indexes();
// Enters a hot clause in the hot indexes.
void index_hot_clause(clause* cl);

void add_to_hot_list(clause* cl);
void hot_list_rule(clause* cl);

// Puts the usable indexes back if the hot ones still stand in for them and
// gives back every entry of the hot indexes.  Must run at the end of a job
// before the indexes are released.
void release_hot_indexes();

// The input phase, when hot is not empty: hot-list initialisation and
// indexing.
void input_init_hot_list();

}  // namespace tolvar
