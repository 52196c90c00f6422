// Lexical order of symbols and terms; orientation of equalities.
#include "orderings/lex.h"

#include <algorithm>
#include <cstring>

#include "terms/io_state.h"
#include "orderings/weight.h"
#include "base/frame.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// Ties of lexical values: constants first, then higher arities before
// lower ones, then names byte by byte.  Two different symbols never come
// out the same (same name and arity would be one symbol); the symbol
// numbers settle even that, so the order stays total.
int compare_same_lex_val(const sym_ent* a, const sym_ent* b) {
  if (a->arity != b->arity) {
    if (a->arity == 0) return LESS_THAN;
    if (b->arity == 0) return GREATER_THAN;
    // With equal lexical values, the sequence by arity is 0, then 3, 2, 1: a ternary symbol comes
    // out LESS_THAN a binary one.
    return a->arity > b->arity ? LESS_THAN : GREATER_THAN;
  }
  const int c = std::strcmp(a->name, b->name);
  if (c != 0) return c < 0 ? LESS_THAN : GREATER_THAN;
  return a->sym_num < b->sym_num ? LESS_THAN : GREATER_THAN;
}

// The sibling test restricts this to exactly one argument, so callers may read first_arg->arg
// directly once it returns true.
bool special_unary_app(const term* t) {
  if (t->type != COMPLEX || !t->first_arg || t->first_arg->next_arg) return false;
  const sym_ent* e = symbol_entry(t->sym_num);
  return e && e->special_unary;
}

// Step shared by both term orders: applications of special unary symbols
// are compared through their arguments.  Returns 0 when the comparison
// must go on with the ordinary steps.
template <int (*Cmp)(const term*, const term*)>
int special_unary_step(const term* s, const term* t) {
  if (!input_state().special_unary_given) return 0;
  const bool su_s = special_unary_app(s);
  const bool su_t = special_unary_app(t);
  if (su_s && !su_t) {
    const term* a = s->first_arg->arg;
    // With u special, u(a) against a gives GREATER_THAN; against any other t the wrapper is
    // dropped and a itself is compared with t.
    return term_identical(a, t) ? GREATER_THAN : Cmp(a, t);
  }
  if (!su_s && su_t) {
    const term* a = t->first_arg->arg;
    return term_identical(s, a) ? LESS_THAN : Cmp(s, a);
  }
  if (su_s && su_t) {
    const int r = Cmp(s->first_arg->arg, t->first_arg->arg);
    // Equal arguments leave the decision to the caller's ordinary steps, which compare the two top
    // symbols. Callers read 0 as undecided, so it must differ from every outcome constant.
    if (r != SAME_AS) return r;
  }
  return 0;
}

// The first pair that is not SAME_AS decides, even when it is NOT_COMPARABLE: under
// lex_compare_plain, f(x,a) against f(y,b) stops at x and y and does not reach a and b.
template <int (*Cmp)(const term*, const term*)>
int compare_same_symbol_args(const term* s, const term* t) {
  rel* rs = s->first_arg;
  rel* rt = t->first_arg;
  for (; rs && rt; rs = rs->next_arg, rt = rt->next_arg) {
    const int r = Cmp(rs->arg, rt->arg);
    if (r != SAME_AS) return r;
  }
  return SAME_AS;
}

// Needs an atom with at least two arguments. The argument cells stay in place and only their term
// pointers are exchanged.
void swap_sides(term* atom) {
  rel* a = atom->first_arg;
  rel* b = a->next_arg;
  term* tmp = a->arg;
  a->arg = b->arg;
  b->arg = tmp;
}

// Variable occurrence counts for var_subset; variables numbered from
// `limit` on (a clause not yet renumbered) are compared by searching.
void count_vars(const term* t, int* counts, int limit) {
  if (t->type == VARIABLE) {
    if (t->varnum < limit) counts[t->varnum]++;
    return;
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) count_vars(r->arg, counts, limit);
}

// Passes variables below `limit` unseen, because var_subset has already checked those by its
// counts.
bool big_vars_in(const term* a, const term* b, int limit) {
  if (a->type == VARIABLE) return a->varnum < limit || subterm_occurs(a, b);
  for (rel* r = a->first_arg; r; r = r->next_arg) {
    if (!big_vars_in(r->arg, b, limit)) return false;
  }
  return true;
}

}  // namespace

int lex_compare_symbols(int a, int b) {
  if (a == b) return SAME_AS;
  const sym_ent* ea = symbol_entry(a);
  const sym_ent* eb = symbol_entry(b);
  // Without an entry for both symbols there is no lexical value to read, so the numbers decide.
  if (!ea || !eb) return a < b ? LESS_THAN : GREATER_THAN;
  if (ea->lex_val != eb->lex_val) return ea->lex_val < eb->lex_val ? LESS_THAN : GREATER_THAN;
  return compare_same_lex_val(ea, eb);
}

// A variable is comparable only with itself or a term containing it: x is below f(x), but x and
// f(y) are NOT_COMPARABLE.
int lex_compare_plain(const term* s, const term* t) {
  if (const int r = special_unary_step<lex_compare_plain>(s, t)) return r;
  if (s->type == VARIABLE) {
    if (t->type == VARIABLE) return s->varnum == t->varnum ? SAME_AS : NOT_COMPARABLE;
    return subterm_occurs(s, t) ? LESS_THAN : NOT_COMPARABLE;
  }
  if (t->type == VARIABLE) return subterm_occurs(t, s) ? GREATER_THAN : NOT_COMPARABLE;
  if (s->sym_num != t->sym_num) return lex_compare_symbols(s->sym_num, t->sym_num);
  return compare_same_symbol_args<lex_compare_plain>(s, t);
}

// Here variables compare with everything: any variable is below any non-variable, and two
// variables go by number.
int lex_compare_vars_first(const term* s, const term* t) {
  if (const int r = special_unary_step<lex_compare_vars_first>(s, t)) return r;
  if (s->type == VARIABLE) {
    if (t->type != VARIABLE) return LESS_THAN;
    if (s->varnum == t->varnum) return SAME_AS;
    return s->varnum < t->varnum ? LESS_THAN : GREATER_THAN;
  }
  if (t->type == VARIABLE) return GREATER_THAN;
  if (s->sym_num != t->sym_num) return lex_compare_symbols(s->sym_num, t->sym_num);
  return compare_same_symbol_args<lex_compare_vars_first>(s, t);
}

int lex_compare(const term* s, const term* t) {
  return flag(LEX_ORDER_VARS) ? lex_compare_vars_first(s, t) : lex_compare_plain(s, t);
}

// Only presence counts, not frequency: f(x,x) against g(x) is true. The limit must not exceed
// VAR_CAPACITY, the size of both arrays.
bool var_subset(const term* a, const term* b) {
  const int limit = clause_var_limit();
  int ca[VAR_CAPACITY];
  int cb[VAR_CAPACITY];
  std::fill_n(ca, limit, 0);
  std::fill_n(cb, limit, 0);
  count_vars(a, ca, limit);
  count_vars(b, cb, limit);
  for (int i = 0; i < limit; i++) {
    if (ca[i] > 0 && cb[i] == 0) return false;
  }
  return big_vars_in(a, b, limit);
}

// Accepts f(x,y) = g(x), but not f(x,x) or f(x,a) on the left, nor f(x) = g(x,y), where y would be
// unbound after rewriting. Earlier arguments are known to be variables when their numbers are
// compared.
bool symbol_elim_orientable(const term* alpha, const term* beta) {
  if (alpha->type != COMPLEX) return false;
  for (rel* r = alpha->first_arg; r; r = r->next_arg) {
    if (r->arg->type != VARIABLE) return false;
    for (rel* q = alpha->first_arg; q != r; q = q->next_arg) {
      if (q->arg->varnum == r->arg->varnum) return false;
    }
  }
  return !symbol_occurs(alpha->sym_num, beta) && var_subset(beta, alpha);
}

void order_equalities(clause* cl) {
  enum { LEAVE, KEEP, SWAP };
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!is_eq_literal(l)) continue;
    term* atom = l->atom;
    if (!atom->first_arg || !atom->first_arg->next_arg) continue;
    const term* alpha = atom->first_arg->arg;
    const term* beta = atom->first_arg->next_arg->arg;
    if (term_identical(alpha, beta)) continue;
    // The first test that applies decides, so symbol elimination can keep a lighter left side. An
    // undecided equality stays LEAVE and gets no mark.
    int how = LEAVE;
    if (flag(SYMBOL_ELIM) && symbol_elim_orientable(alpha, beta)) {
      how = KEEP;
    } else if (flag(SYMBOL_ELIM) && symbol_elim_orientable(beta, alpha)) {
      how = SWAP;
    } else if (subterm_occurs(beta, alpha)) {
      // A side that contains the other is the greater: f(a) = a is kept, a = f(a) is swapped.
      how = KEEP;
    } else if (subterm_occurs(alpha, beta)) {
      how = SWAP;
    } else {
      // With no matching template and term_wt_max_args off, g(a,b) weighs 3 and f(a) weighs 2, so
      // f(a) = g(a,b) is swapped.
      const int wa = term_weight(alpha, terms_index());
      const int wb = term_weight(beta, terms_index());
      if (wa > wb) {
        how = KEEP;
      } else if (wa < wb) {
        how = SWAP;
      } else {
        // Equal weights fall to the plain order whatever lex_order_vars says, so f(x) = f(y) is
        // left unoriented.
        const int r = lex_compare_plain(alpha, beta);
        how = r == GREATER_THAN ? KEEP : r == LESS_THAN ? SWAP : LEAVE;
      }
    }
    if (how == SWAP) {
      swap_sides(atom);
      atom->bits |= FLIP_MARK;
    }
    if (how != LEAVE) atom->bits |= ORIENTED_MARK;
  }
}

}  // namespace tolvar
