// Weighting of terms and clauses by weight templates.
//
// A weight list is a list of templates weight(T, N), read by the job-file
// reader (which keeps the list).  Its index is a chain of term_ptr cells
// pointing at the list's templates, grouped in buckets: all templates whose
// pattern T has the same key (kind and symbol; every variable pattern
// shares one key) stand next to each other in input order, and a key seen
// for the first time starts a new bucket at the front of the chain.  A null
// index means "no list": every weight is the default.
//
// Inside a pattern, $(k) with k an integer constant multiplies the weight
// of the matching subterm by k, and $dots(Q) matches when Q matches the
// corresponding subterm or any of its subterms.
//
// The reader hands each weight list it reads to install_weight_list (role
// numbers WEIGHT_* of io/input.h), which checks the templates, builds the
// index and puts it in the slot(s) of the role; free_weight_indexes()
// releases the indexes at the end of the job.  The overbeek_terms list and
// the special_unary marker are read from the reader's settings.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Weight-list roles.
inline constexpr int WEIGHT_PICK_GIVEN = 1;
inline constexpr int WEIGHT_PURGE_GEN = 2;
inline constexpr int WEIGHT_PICK_AND_PURGE = 3;
inline constexpr int WEIGHT_TERMS = 4;


// Numbers the variables of one template; more than clause_var_limit()
// distinct variables writes "ERROR, too many variables, max is 64:
// <template>.\n" (the limit) and returns
// 0 (one input error), else 1.
int check_weight_template(term* t);

// Builds the index of a template list.  A template that is not
// weight(T, N) with N an integer constant is reported with
// "ERROR, weight template: <template>.\n", counted in *errors and left out.
// Marks the $(k) multipliers inside the patterns.
term_ptr* build_weight_index(term_ptr* templates, int* errors);

// Releases the cells of an index (the templates belong to the list).
void free_weight_index(term_ptr* index);

// For a weight list of `role` just read: checks every template
// (check_weight_template; a template that fails is left out of the index),
// builds the index and stores it in the slot(s) of the role, replacing and
// releasing the index held before.  Returns the number of input errors.
int install_weight_list(int role, term_ptr* templates);

// Releases the indexes of all slots (end of job, before the reader
// releases the lists).
void free_weight_indexes();

// The indexes used by the rest of the prover (null when no list).
term_ptr* pick_index();
term_ptr* purge_index();
term_ptr* terms_index();

int term_weight(const term* t, const term_ptr* index);
int clause_weight(const clause* cl, const term_ptr* index);



}  // namespace tolvar
