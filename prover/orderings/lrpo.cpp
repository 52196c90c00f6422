// The lexicographic recursive path ordering (LRPO) over the symbol
// precedence given by the lexical values, with a left-to-right or multiset
// status per symbol, and the orientation of equalities by it.
#include "orderings/lrpo.h"

#include <climits>

#include "orderings/lex.h"
#include "base/frame.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

bool var_occurs(const term* v, const term* t) {
  if (t->type == VARIABLE) return t->varnum == v->varnum;
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    if (var_occurs(v, r->arg)) return true;
  }
  return false;
}

// s is greater than every argument from `from` on (true when there is none).
bool greater_than_all_args(const term* s, const rel* from) {
  for (const rel* r = from; r; r = r->next_arg) {
    if (!lrpo_greater(s, r->arg)) return false;
  }
  return true;
}

// Some argument of s, from `from` on, is t or greater than t.
bool some_arg_ge(const rel* from, const term* t) {
  for (const rel* r = from; r; r = r->next_arg) {
    if (term_identical(r->arg, t) || lrpo_greater(r->arg, t)) return true;
  }
  return false;
}

bool lex_lr(const term* s, const term* t) {
  const rel* a = s->first_arg;
  const rel* b = t->first_arg;
  while (a && b && term_identical(a->arg, b->arg)) {
    a = a->next_arg;
    b = b->next_arg;
  }
  if (!a || !b) return false;
  if (lrpo_greater(a->arg, b->arg)) return greater_than_all_args(s, b->next_arg);
  return some_arg_ge(a->next_arg, t);
}

// Occurrences of x among the arguments starting at `from`, by identity.
int count_in(const rel* from, const term* x) {
  int n = 0;
  for (const rel* r = from; r; r = r->next_arg) {
    if (term_identical(r->arg, x)) n++;
  }
  return n;
}

bool first_of_its_kind(const rel* from, const rel* at) {
  for (const rel* r = from; r != at; r = r->next_arg) {
    if (term_identical(r->arg, at->arg)) return false;
  }
  return true;
}

// The multiset comparison: every argument that t has more often than s
// must be smaller than some argument that s has more often than t.
bool multiset_greater(const term* s, const term* t) {
  bool m2_empty = true;
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    if (!first_of_its_kind(t->first_arg, r)) continue;
    if (count_in(t->first_arg, r->arg) <= count_in(s->first_arg, r->arg)) continue;
    m2_empty = false;
    bool dominated = false;
    for (const rel* a = s->first_arg; a && !dominated; a = a->next_arg) {
      if (!first_of_its_kind(s->first_arg, a)) continue;
      if (count_in(s->first_arg, a->arg) <= count_in(t->first_arg, a->arg)) continue;
      dominated = lrpo_greater(a->arg, r->arg);
    }
    if (!dominated) return false;
  }
  return !m2_empty;
}

}  // namespace

int lrpo_precedence(int f, int g) {
  if (f == g) return SAME_AS;
  const sym_ent* a = symbol_entry(f);
  const sym_ent* b = symbol_entry(g);
  if (!a || !b) return NOT_COMPARABLE;
  if (a->lex_val == INT_MAX || b->lex_val == INT_MAX) return NOT_COMPARABLE;
  if (a->lex_val > b->lex_val) return GREATER_THAN;
  if (a->lex_val < b->lex_val) return LESS_THAN;
  return SAME_AS;
}

bool lrpo_greater(const term* s, const term* t) {
  if (s->type == VARIABLE) return false;
  if (t->type == VARIABLE) return var_occurs(t, s);
  if (s->sym_num == t->sym_num) {
    const sym_ent* e = symbol_entry(s->sym_num);
    if (!e || e->lrpo_status != 0) return lex_lr(s, t);
  }
  switch (lrpo_precedence(s->sym_num, t->sym_num)) {
    case SAME_AS:
      return multiset_greater(s, t);
    case GREATER_THAN:
      return greater_than_all_args(s, t->first_arg);
    default:
      return some_arg_ge(s->first_arg, t);
  }
}

void order_eq_lrpo(clause* cl) {
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!is_eq_literal(l)) continue;
    term* atom = l->atom;
    rel* a = atom->first_arg;
    rel* b = a ? a->next_arg : nullptr;
    if (!b) continue;
    if (lrpo_greater(a->arg, b->arg)) {
      atom->bits |= ORIENTED_MARK;
    } else if (lrpo_greater(b->arg, a->arg)) {
      term* tmp = a->arg;
      a->arg = b->arg;
      b->arg = tmp;
      atom->bits |= ORIENTED_MARK | FLIP_MARK;
    }
  }
}

}  // namespace tolvar
