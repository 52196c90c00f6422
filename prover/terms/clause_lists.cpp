// The clause lists with their size counters, clause_ptr lists, and the
// small queries on literals and clauses.
#include <initializer_list>

#include "base/stat_index.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "terms/terms_internal.h"

namespace tolvar {

namespace {

// The size counter of l when l is usable, sos or demodulators (and, with
// `all`, passive or hot too); -1 otherwise.
int size_counter(const list* l, bool all) {
  if (!l) return -1;
  const TermsState& ts = terms_state();
  if (l == ts.usable) return USABLE_SIZE;
  if (l == ts.sos) return SOS_SIZE;
  if (l == ts.demodulators) return DEMODULATORS_SIZE;
  if (all && l == ts.passive) return PASSIVE_SIZE;
  if (all && l == ts.hot) return HOT_SIZE;
  return -1;
}

// A list without a counter yields -1 and is passed over. The single-clause operations below pass
// false for `all`, so they leave the passive and hot counters alone; append_list passes true.
void count(const list* l, long delta, bool all) {
  int c = size_counter(l, all);
  if (c >= 0) stat(c) += delta;
}

}  // namespace

// The clause must not be in a list already: its links are overwritten without mending those of its
// old neighbours.
void append_clause(list* l, clause* cl) {
  cl->container = l;
  cl->next_cl = nullptr;
  cl->prev_cl = l->last_cl;
  if (l->last_cl) {
    l->last_cl->next_cl = cl;
  } else {
    l->first_cl = cl;
  }
  l->last_cl = cl;
  count(l, 1, false);
}

void insert_clause_after(clause* cl, clause* n) {
  list* l = cl->container;
  n->container = l;
  n->prev_cl = cl;
  n->next_cl = cl->next_cl;
  // When cl was the last clause, the list's end must move to n. If cl is in no list, n is still
  // linked behind it, with a null container and nothing counted.
  if (cl->next_cl) {
    cl->next_cl->prev_cl = n;
  } else if (l) {
    l->last_cl = n;
  }
  cl->next_cl = n;
  count(l, 1, false);
}

void remove_from_list(clause* cl) {
  list* l = cl->container;
  // A clause in no list has nothing to unlink.
  if (!l) return;
  if (cl->prev_cl) {
    cl->prev_cl->next_cl = cl->next_cl;
  } else {
    l->first_cl = cl->next_cl;
  }
  if (cl->next_cl) {
    cl->next_cl->prev_cl = cl->prev_cl;
  } else {
    l->last_cl = cl->prev_cl;
  }
  // Clearing the container makes a second call on the same clause return at once, so the counter
  // is not lowered twice.
  cl->container = nullptr;
  cl->prev_cl = nullptr;
  cl->next_cl = nullptr;
  count(l, -1, false);
}

// Moves the clauses of l2, in order, to the end of l1 and frees the header of l2, which the caller
// must not use afterwards. The chain is spliced in one step; the walk is there to update each
// container and to count.
void append_list(list* l1, list* l2) {
  if (l1 == l2) return;  // moving a list onto itself changes nothing
  long moved = 0;
  for (clause* c = l2->first_cl; c; c = c->next_cl) {
    c->container = l1;
    moved++;
  }
  // With l2 empty there is nothing to link, and l1 keeps its ends.
  if (l2->first_cl) {
    l2->first_cl->prev_cl = l1->last_cl;
    if (l1->last_cl) {
      l1->last_cl->next_cl = l2->first_cl;
    } else {
      l1->first_cl = l2->first_cl;
    }
    l1->last_cl = l2->last_cl;
  }
  // The counters are found by comparing l1 and l2 with the job's list pointers, so this has to
  // come before those pointers are cleared below. Moving three clauses from sos to usable adds 3
  // to USABLE_SIZE and takes 3 from SOS_SIZE.
  count(l1, moved, true);
  count(l2, -moved, true);
  // The header is gone: a job list that was l2 is no longer there.
  TermsState& ts = terms_state();
  for (list** p : {&ts.usable, &ts.sos, &ts.demodulators, &ts.passive, &ts.hot, &ts.hints}) {
    if (*p == l2) *p = nullptr;
  }
  free_list(l2);
}

// Keeps the cells in descending order of clause id, without duplicates: putting 7 into 9, 5, 2
// stops at 5 and gives 9, 7, 5, 2.
void insert_clause_ptr(clause* cl, clause_ptr** cells) {
  // p points at the link to change, either the caller's head or a cell's next, so inserting at the
  // front needs no case of its own.
  clause_ptr** p = cells;
  while (*p && (*p)->cl->id > cl->id) p = &(*p)->next;
  if (*p && (*p)->cl->id == cl->id) return;
  clause_ptr* cell = get_clause_ptr();
  cell->cl = cl;
  cell->next = *p;
  *p = cell;
}

// ---------------------------------------------------------------------------
// Queries.

int literal_count(const clause* cl) {
  int n = 0;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) n += !is_answer_literal(l);
  return n;
}

int num_answers(const clause* cl) {
  int n = 0;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) n += is_answer_literal(l);
  return n;
}

int num_all_literals(const clause* cl) {
  int n = 0;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) n++;
  return n;
}

// Counts from 1 and passes over answer literals, the numbering nth_literal reads back. A literal
// with no containing clause gets 1.
int literal_position(const literal* l) {
  int n = 1;
  for (const literal* p = l->cont_cl ? l->cont_cl->first_lit : nullptr; p && p != l;
       p = p->next_lit) {
    n += !is_answer_literal(p);
  }
  return n;
}

literal* nth_literal(const clause* cl, int i) {
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    // The test for an answer literal comes first, so such a literal does not use up a number.
    // Running out of literals gives null.
    if (!is_answer_literal(l) && --i == 0) return l;
  }
  return nullptr;
}

// Stops at the second non-answer literal: unit deletion asks this of every
// candidate the subsumption tree returns, and those can be long clauses.
int unit_clause(const clause* cl) {
  int n = 0;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!is_answer_literal(l) && ++n > 1) return 0;
  }
  // A clause with no literals, or with answer literals only, is not a unit.
  return n == 1;
}

// Looks for a negative literal that is not an answer, so a clause without other literals counts as
// positive, and by the same reasoning as negative in negative_clause.
int positive_clause(const clause* cl) {
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!l->sign && !is_answer_literal(l)) return 0;
  }
  return 1;
}

int negative_clause(const clause* cl) {
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (l->sign && !is_answer_literal(l)) return 0;
  }
  return 1;
}

int horn_clause(const clause* cl) {
  int pos = 0;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (l->sign && !is_answer_literal(l)) pos++;
  }
  // At most one positive literal; a clause with none is Horn too.
  return pos < 2;
}

int equality_clause(const clause* cl) {
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (is_eq_literal(l)) return 1;
  }
  return 0;
}

// Answer literals are not skipped here: one whose atom has arguments makes the result 0.
int propositional_clause(const clause* cl) {
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (l->atom->type != NAME) return 0;
  }
  return 1;
}

int symmetry_clause(const clause* cl) {
  if (literal_count(cl) != 2) return 0;
  const literal* l1 = cl->first_lit;
  const literal* l2 = l1 ? l1->next_lit : nullptr;
  if (!l2 || l1->sign == l2->sign || !is_eq_literal(l1)) return 0;
  const term* a1 = l1->atom;
  const term* a2 = l2->atom;
  if (a1->type != COMPLEX || a2->type != COMPLEX || a1->sym_num != a2->sym_num) return 0;
  if (arg_count(a1) != 2 || arg_count(a2) != 2) return 0;
  // The arguments are compared crosswise, as in x != y | y = x: the first of one atom with the
  // second of the other, and the reverse.
  return term_identical(arg(a1, 0), arg(a2, 1)) && term_identical(arg(a1, 1), arg(a2, 0));
}

// Compares literal by literal in order, so the same literals in another order give 0, as does one
// clause being a prefix of the other.
int clause_identical(const clause* c1, const clause* c2) {
  const literal* l1 = c1->first_lit;
  const literal* l2 = c2->first_lit;
  for (; l1 && l2; l1 = l1->next_lit, l2 = l2->next_lit) {
    if (l1->sign != l2->sign || !term_identical(l1->atom, l2->atom)) return 0;
  }
  return l1 == nullptr && l2 == nullptr;
}

// Needs two literals of opposite sign with identical atoms; nothing is unified, so p(x) | -p(x)
// qualifies and p(x) | -p(y) does not.
bool is_tautology(const clause* cl) {
  for (const literal* l1 = cl->first_lit; l1; l1 = l1->next_lit) {
    for (const literal* l2 = l1->next_lit; l2; l2 = l2->next_lit) {
      if (l1->sign != l2->sign && term_identical(l1->atom, l2->atom)) return 1;
    }
  }
  return 0;
}

int max_var_number_clause(const clause* cl) {
  int m = -1;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    int v = max_var_number(l->atom);
    if (v > m) m = v;
  }
  return m;
}

// The first of several equal literals stays and the later ones go, so the order of the rest is
// kept. From p, q, p, p the result is p, q.
void remove_duplicate_literals(clause* cl) {
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    literal* prev = l;
    while (literal* d = prev->next_lit) {
      if (d->sign == l->sign && term_identical(d->atom, l->atom)) {
        prev->next_lit = d->next_lit;
        d->atom->container = nullptr;
        zap_term(d->atom);
        free_literal(d);
      } else {
        // prev moves on only past a literal that is kept; after a removal its new successor has
        // still to be tested, which is how neighbouring duplicates are both caught.
        prev = d;
      }
    }
  }
}

// Makes the list on first use, and again after append_list has consumed it and cleared the
// pointer.
list* usable_list() {
  TermsState& ts = terms_state();
  if (!ts.usable) ts.usable = get_list();
  return ts.usable;
}

}  // namespace tolvar
