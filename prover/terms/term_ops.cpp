// Term records, copying and releasing unshared terms, variable numbering
// and the structural queries on terms.
#include <cstdio>
#include <cstring>

#include "terms/writer.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "terms/terms_internal.h"
#include "terms/terms_state.h"

namespace tolvar {

// Builds, numbers, compares and releases terms, which are trees: a term's first_arg starts a chain
// of rel cells joined by next_arg, each holding one argument in arg. Records are drawn from pools
// and must be handed back through the matching free functions. Variables begin as names;
// assign_variable_numbers turns them into VARIABLE terms, and the comparisons then go by varnum.
// set_up_links adds the upward pointers, and a term with a container is refused by both release
// functions.
term* get_term() { return pool_get<term>(POOL_TERM); }
void free_term(term* t) { pool_free(POOL_TERM, t); }
rel* get_rel() { return pool_get<rel>(POOL_REL); }
void free_rel(rel* r) { pool_free(POOL_REL, r); }
term_ptr* get_term_ptr() { return pool_get<term_ptr>(POOL_TERM_PTR); }
void free_term_ptr(term_ptr* p) { pool_free(POOL_TERM_PTR, p); }

int arg_count(const term* t) {
  int n = 0;
  if (t && t->type == COMPLEX) {
    for (rel* r = t->first_arg; r; r = r->next_arg) n++;
  }
  return n;
}

// Counts from 0, so for f(a,b) index 1 gives b; an index past the last argument gives null.
term* arg(const term* t, int i) {
  if (!t || t->type != COMPLEX || i < 0) return nullptr;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    if (i-- == 0) return r->arg;
  }
  return nullptr;
}

term* make_name_term(int sym_num) {
  term* t = get_term();
  t->type = NAME;
  t->sym_num = static_cast<std::uint16_t>(sym_num);
  return t;
}

// Chains n cells but sets no arg in them, so the caller has to fill in each one.
term* make_complex_term(int sym_num, int n) {
  term* t = get_term();
  t->type = COMPLEX;
  t->sym_num = static_cast<std::uint16_t>(sym_num);
  rel** link = &t->first_arg;
  for (int i = 0; i < n; i++) {
    *link = get_rel();
    link = &(*link)->next_arg;
  }
  return t;
}

int clause_var_limit() { return terms_state().var_limit; }

// A numbering pass reads the limit when its VarTable is made, so widening affects only later
// passes.
bool widen_clause_vars() {
  // Contexts are sized for the limit when they are made, and apply spaces
  // the variables of two contexts by it, so it cannot change under them.
  if (pool_state().pools[POOL_CONTEXT].gets != 0) return false;
  terms_state().var_limit = VAR_CAPACITY;
  return true;
}

namespace {

// The index of an entry in names is the variable's number; the entry is the symbol number of its
// name.
struct VarTable {
  int names[VAR_CAPACITY];
  int limit = clause_var_limit();
  int count = 0;
};

// Returns false when a distinct variable name beyond the limit is met.
bool number_vars(term* t, VarTable& vt) {
  if (t->type == COMPLEX) {
    for (rel* r = t->first_arg; r; r = r->next_arg) {
      if (!number_vars(r->arg, vt)) return false;
    }
    return true;
  }
  if (t->type == VARIABLE && t->sym_num == 0) return true;  // anonymous
  // What counts as a variable name depends on PROLOG_STYLE_VARIABLES, so that flag must be settled
  // before numbering.
  if (!is_variable_name(symbol_name(t->sym_num))) return true;
  int i = 0;
  while (i < vt.count && vt.names[i] != t->sym_num) i++;
  // A name's first occurrence takes the next free number: in f(x,y,x), x gets 0, y gets 1, and the
  // last x finds 0 again.
  if (i == vt.count) {
    // On failure the variables already visited stay converted, so the term is left partly
    // numbered.
    if (vt.count == vt.limit) return false;
    vt.names[vt.count++] = t->sym_num;
  }
  // sym_num is kept, so the variable's name stays available until clear_var_names.
  t->type = VARIABLE;
  t->varnum = static_cast<std::uint16_t>(i);
  return true;
}

}  // namespace

int assign_variable_numbers(term* t) {
  if (!t) return 1;
  VarTable vt;
  return number_vars(t, vt) ? 1 : 0;
}

// The upward links and fpa_id are not carried over; a copy that needs links must go through
// set_up_links itself.
term* copy_term(const term* t) {
  if (!t) return nullptr;
  term* c = get_term();
  c->type = t->type;
  c->sym_num = t->sym_num;
  c->varnum = t->varnum;
  rel** link = &c->first_arg;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    rel* n = get_rel();
    n->arg = copy_term(r->arg);
    *link = n;
    link = &n->next_arg;
  }
  return c;
}

// The container test is repeated for every argument, so this suits only terms without links at any
// level.
void zap_term(term* t) {
  if (!t) return;
  if (t->container) {
    std::FILE* fp = out();
    std::fprintf(fp, "WARNING, zap_term, contained term: ");
    print_term(fp, t);
    std::fprintf(fp, ".\n\n");
    return;
  }
  rel* r = t->first_arg;
  while (r) {
    // Read before free_rel, since the cell belongs to the pool afterwards.
    rel* next = r->next_arg;
    zap_term(r->arg);
    free_rel(r);
    r = next;
  }
  free_term(t);
}

void clear_var_names(term* t) {
  if (!t) return;
  if (t->type == VARIABLE) {
    t->sym_num = 0;
    return;
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) clear_var_names(r->arg);
}

// Gives -1 for a term without variables; numbers 0 and 2 give 2.
int max_var_number(const term* t) {
  if (!t) return -1;
  if (t->type == VARIABLE) return t->varnum;
  int m = -1;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    int v = max_var_number(r->arg);
    if (v > m) m = v;
  }
  return m;
}

namespace {

// Structural identity; with `any_var`, every variable equals every variable.
bool same_term(const term* a, const term* b, bool any_var) {
  if (a == b) return true;
  if (!a || !b || a->type != b->type) return false;
  // With any_var no pairing is remembered, so f(x,x) equals f(x,y).
  if (a->type == VARIABLE) return any_var || a->varnum == b->varnum;
  if (a->sym_num != b->sym_num) return false;
  rel* r1 = a->first_arg;
  rel* r2 = b->first_arg;
  for (; r1 && r2; r1 = r1->next_arg, r2 = r2->next_arg) {
    if (!same_term(r1->arg, r2->arg, any_var)) return false;
  }
  // Both chains must end together, or the argument counts differ.
  return r1 == nullptr && r2 == nullptr;
}

}  // namespace

bool term_identical(const term* t1, const term* t2) { return same_term(t1, t2, false) ? 1 : 0; }

int identical_up_to_vars(const term* t1, const term* t2) {
  return same_term(t1, t2, true) ? 1 : 0;
}

// t2 itself counts as a subterm. Variables match by number, so both terms must share one
// numbering.
int subterm_occurs(const term* t1, const term* t2) {
  if (!t2) return 0;
  if (term_identical(t1, t2)) return 1;
  for (rel* r = t2->first_arg; r; r = r->next_arg) {
    if (subterm_occurs(t1, r->arg)) return 1;
  }
  return 0;
}

int subterm_count(const term* t1, const term* t2) {
  if (!t2) return 0;
  int n = term_identical(t1, t2);
  for (rel* r = t2->first_arg; r; r = r->next_arg) n += subterm_count(t1, r->arg);
  return n;
}

int symbol_occurs(int sym_num, const term* t) {
  // A variable's sym_num is only its name, so it must not count as an occurrence.
  if (!t || t->type == VARIABLE) return 0;
  if (t->sym_num == sym_num) return 1;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    if (symbol_occurs(sym_num, r->arg)) return 1;
  }
  return 0;
}

bool is_proper_list(const term* t) {
  const TermsState& ts = terms_state();
  // Walked iteratively: lists read from input can be long.
  while (t) {
    if (t->type == NAME) return t->sym_num == ts.nil_sym ? 1 : 0;
    if (t->type != COMPLEX || t->sym_num != ts.cons_sym || arg_count(t) != 2) return 0;
    // The count of 2 checked above guarantees this second cell. For $cons(a,$nil) the walk moves
    // to $nil and succeeds; a variable tail fails.
    t = t->first_arg->next_arg->arg;
  }
  return 0;
}

// Each argument holds one container, so an argument shared by several cells would keep only the
// last; t's own container is left alone.
void set_up_links(term* t) {
  if (!t) return;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    r->parent = t;
    if (r->arg) {
      r->arg->container = r;
      set_up_links(r->arg);
    }
  }
}

// The sides returned point into the atom and are not copies; both outputs are left untouched on
// false.
bool demod_atom_sides(const term* atom, term** alpha, term** beta) {
  if (!atom || atom->type != COMPLEX) return false;
  const term* eq = atom;
  if (atom_kind(atom) == CONDITIONAL_DEMOD) {
    if (!atom->first_arg || !atom->first_arg->next_arg) return false;
    // In a conditional demodulator the equation is the second argument.
    eq = atom->first_arg->next_arg->arg;
  }
  if (!eq || eq->type != COMPLEX || !eq->first_arg || !eq->first_arg->next_arg) return false;
  *alpha = eq->first_arg->arg;
  *beta = eq->first_arg->next_arg->arg;
  return true;
}

void zap_term_special(term* t) {
  if (t->container) {
    std::fprintf(out(), "WARNING, zap_term_special called with contained term: ");
    print_term(out(), t);
    std::fprintf(out(), "\n");
    return;
  }
  // fpa_id acts here as a count of further uses: at 2, two calls only lower it and the third
  // releases the term. Shared arguments are handled the same way in the recursion.
  if (t->fpa_id > 0) {
    t->fpa_id--;
    return;
  }
  rel* r = t->first_arg;
  while (r) {
    rel* next = r->next_arg;
    zap_term_special(r->arg);
    free_rel(r);
    r = next;
  }
  free_term(t);
}

// The list cells are always freed, but a term with a container survives with zap_term's warning.
void zap_term_list(term_ptr* tl) {
  while (tl) {
    term_ptr* n = tl->next;
    if (tl->t) zap_term(tl->t);
    free_term_ptr(tl);
    tl = n;
  }
}

}  // namespace tolvar
