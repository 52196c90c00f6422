// Substitutions, unification, matching and instantiation.
//
// Every clause occurrence taking part in an inference gets its own context;
// the variables 0..clause_var_limit()-1 of that occurrence are bound in it.
// Variables 0..MAX_VARS-1 have their slots in the record; in a job with
// wider clauses the record is followed by the slots of the others
// (wide_slots), so a job file's contexts keep their size.  Bindings made by
// unify and match are recorded on a trail (most recent first) so that they
// can be undone exactly.  No term is copied until apply is called.
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

struct context {
  term* terms[MAX_VARS];        // binding of variable v, or null
  context* contexts[MAX_VARS];  // where terms[v] is read; null for match
  int status[MAX_VARS];         // 0; shown by the diagnostic print only
  int multiplier;               // separates this occurrence's variables
  int serial_multiplier;        // given once when the record is created
};

// The slots of variables MAX_VARS..VAR_CAPACITY-1, right after the context
// record in a job whose clauses are wide.
struct wide_slots {
  term* terms[VAR_CAPACITY - MAX_VARS];
  context* contexts[VAR_CAPACITY - MAX_VARS];
};

// The binding of variable v in c (v below the job's clause_var_limit()).
inline term*& bound_term(context* c, int v) {
  return v < MAX_VARS ? c->terms[v] : reinterpret_cast<wide_slots*>(c + 1)->terms[v - MAX_VARS];
}
inline context*& bound_context(context* c, int v) {
  return v < MAX_VARS ? c->contexts[v] : reinterpret_cast<wide_slots*>(c + 1)->contexts[v - MAX_VARS];
}
inline term* bound_term(const context* c, int v) {
  return v < MAX_VARS ? c->terms[v] : reinterpret_cast<const wide_slots*>(c + 1)->terms[v - MAX_VARS];
}
inline context* bound_context(const context* c, int v) {
  return v < MAX_VARS ? c->contexts[v] : reinterpret_cast<const wide_slots*>(c + 1)->contexts[v - MAX_VARS];
}
// Clears the bindings of variables 0..n-1.
void clear_bindings(context* c, int n);

// The bytes of a context record in the running job.
int context_record_bytes();
// The largest multiplier whose variable numbers still fit in 16 bits.
int max_context_multiplier();

struct trail {
  struct context* context;  // where the binding was made
  int varnum;
  trail* next;
};

// Pool wrappers.  get_context / free_context are the raw records (a
// context keeps its serial_multiplier through reuse); users take and give
// back contexts with alloc_context / release_context.
context* get_context();
void free_context(context* c);
trail* get_trail();
void free_trail(trail* t);

// A clean context with multiplier -1 (and its lifelong serial_multiplier).
context* alloc_context();
// Reports and clears every binding still set, then returns the context.
void release_context(context* c);

// 1 on success, 0 on failure.  A failure leaves contexts and trail as they
// were; a success pushes its bindings on *tr.
int unify(term* t1, context* c1, term* t2, context* c2, trail** tr);
// One-way: only variables of the pattern t1 (in c1) are bound; t2 is taken
// literally.
int match(term* t1, context* c1, term* t2, trail** tr);
// A new unshared term: t instantiated through c (c may be null).
term* apply(term* t, context* c);
// 1 if variable vnum of vc does NOT occur in t read in tc, 0 if it does.
bool occurs_in(int vnum, context* vc, term* t, context* tc);
// Structural identity is term_identical (terms/terms.h).

// Undo every record / the records above `pos` (which is returned).
void undo_trail(trail* tr);
trail* undo_trail_to(trail* tr, trail* pos);

// Numbers the variables of a not yet integrated clause 0, 1, ... in order
// of first occurrence; 0 if it has more than clause_var_limit() distinct
// variables.
int renumber_clause_vars(clause* c);

// Diagnostics; the p_ forms write to the report stream.
void print_context(std::FILE* fp, const context* c);
void p_context(const context* c);
void print_trail(std::FILE* fp, const trail* t);
void p_trail(const trail* t);

}  // namespace tolvar
