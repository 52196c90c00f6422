// Symbols, terms and the shared-term store.
#pragma once

#include "terms/types.h"

namespace tolvar {

// Record pools of this subsystem.
sym_ent* get_sym_ent();
void free_sym_ent(sym_ent* s);
term* get_term();
void free_term(term* t);
rel* get_rel();
void free_rel(rel* r);
term_ptr* get_term_ptr();
void free_term_ptr(term_ptr* p);

// Symbols.
int new_sym_num();
sym_ent* insert_symbol(const char* name, int arity);
int symbol_number(const char* name, int arity);
// The number of the symbol (name, arity), or 0 when there is none; never
// creates one.
int find_symbol(const char* name, int arity);
sym_ent* symbol_entry(int sym_num);
const char* symbol_name(int sym_num);
int symbol_arity(int sym_num);
int symbol_eval_code(int sym_num);
int name_in_use(const char* name);
bool is_symbol(const term* t, const char* name, int arity);
void mark_as_skolem(int sym_num);
bool is_skolem(int sym_num);
bool is_skolem_name(int sym_num);
int contains_skolem_name(const term* t);
void auto_lex_order();
void free_symbol_table();
void init_builtin_symbols();
bool is_variable_name(const char* name);
bool is_equality_symbol(int sym_num);

// The most distinct variables a clause of the running job may hold, and
// the distance between the variable numbers of two contexts in apply.
// MAX_VARS unless the job widened it.  Widening works only before the
// job's first substitution record is made; false (and nothing changes)
// after that.
int clause_var_limit();
bool widen_clause_vars();

// Terms.
// Numbers the variable names of t 0, 1, ... in order of first occurrence;
// 0 when t has more than clause_var_limit() of them.
int assign_variable_numbers(term* t);
term* copy_term(const term* t);
void zap_term(term* t);
void clear_var_names(term* t);
int max_var_number(const term* t);
int identical_up_to_vars(const term* t1, const term* t2);
int subterm_occurs(const term* t1, const term* t2);
int subterm_count(const term* t1, const term* t2);
int symbol_occurs(int sym_num, const term* t);
bool is_proper_list(const term* t);
void set_up_links(term* t);
bool term_identical(const term* t1, const term* t2);
// Number of arguments of a COMPLEX term.
int arg_count(const term* t);
// The i-th argument (from 0), or null.
term* arg(const term* t, int i);

// Builders used by the reader and the rules: a fresh unshared NAME, or a
// COMPLEX with `n` argument links whose args are filled in by the caller.
term* make_name_term(int sym_num);
term* make_complex_term(int sym_num, int n);

// Shared store.
term* integrate_term(term* t);
void disintegrate_term(term* t);
// Visits every term of the store in the order of its first TERM_STORE_SIZE
// buckets and, within one, in the order the terms came: the order of a
// store that never grew, which back demodulation's candidates follow.
// (Store numbers restart after 2^31 terms; past that the order within a
// bucket of a grown store is by number.)
void for_each_stored_term(void (*visit)(term*, void*), void* env);
// The bucket of t among the first TERM_STORE_SIZE (tests).
int first_store_bucket(const term* t);
void bd_kludge_insert(term* t);
void bd_kludge_delete(term* t);
term_ptr* instances_in_store(term* demod_atom);
term_ptr* instances_in_index(term* demod_atom);

// Releases a term built during a demodulation pass: contained terms are
// left alone with a warning, terms with extra references (counted in
// fpa_id during the pass) lose one reference.
void zap_term_special(term* t);

// The sides of a demodulator atom (for "->"(cond, a = b) the sides of the
// equality); false when the atom has no two sides.
bool demod_atom_sides(const term* atom, term** alpha, term** beta);

// Releases a list of terms and its cells.
void zap_term_list(term_ptr* tl);

}  // namespace tolvar
