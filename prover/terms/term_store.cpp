// The store of shared terms: identical subterms of all kept clauses are one
// object whose `container` chains every argument link that holds it.
#include <cstdio>
#include <memory>

#include "terms/writer.h"
#include "base/option_index.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "terms/terms_internal.h"

namespace tolvar {

namespace {

// The bucket of a term whose arguments are already shared.  The identity of
// an argument is its store_id, so equal shared arguments hash equally and
// the bucket order is the same in every run of the same job.
int hash_term(const term* t) {
  int h;
  switch (t->type) {
    case NAME:
      h = t->sym_num;
      break;
    case VARIABLE:
      h = t->sym_num + t->varnum + 25;
      break;
    default:
      h = t->sym_num;
      for (rel* r = t->first_arg; r; r = r->next_arg) h = (h >> 1) ^ r->arg->store_id;
      break;
  }
  int b = h % TERM_STORE_SIZE;
  return b < 0 ? -b : b;
}

bool shallow_identical(const term* a, const term* b) {
  if (a->type != b->type) return false;
  switch (a->type) {
    case NAME:
      return a->sym_num == b->sym_num;
    case VARIABLE:
      return a->varnum == b->varnum && a->sym_num == b->sym_num;
    default: {
      if (a->sym_num != b->sym_num) return false;
      rel* r1 = a->first_arg;
      rel* r2 = b->first_arg;
      for (; r1 && r2; r1 = r1->next_arg, r2 = r2->next_arg) {
        if (r1->arg != r2->arg) return false;
      }
      return r1 == nullptr && r2 == nullptr;
    }
  }
}

void write_term_period(const term* t) {
  print_term(out(), t);
  std::fprintf(out(), ".\n");
}

bool back_demod_indexed() { return flag(BACK_DEMOD) && flag(INDEX_FOR_BACK_DEMOD); }

const TermStoreWatcher& watcher() { return terms_state().store_watcher; }

}  // namespace

term* integrate_term(term* t) {
  if (t->type == COMPLEX) {
    for (rel* r = t->first_arg; r; r = r->next_arg) {
      r->arg = integrate_term(r->arg);
    }
  }
  TermsState& ts = terms_state();
  term_ptr** bucket = &ts.term_store[hash_term(t)];
  term_ptr** tail = bucket;
  term* found = nullptr;
  for (term_ptr* p = *bucket; p; p = p->next) {
    tail = &p->next;
    if (shallow_identical(p->t, t)) {
      found = p->t;
      break;
    }
  }
  if (found == t) {
    write_term_period(t);
    abnormal_end("integrate_term, already integrated.");
    return t;
  }
  if (found) {
    rel* r = t->first_arg;
    while (r) {
      rel* next = r->next_arg;
      free_rel(r);
      r = next;
    }
    free_term(t);
    return found;
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    r->parent = t;
    link_occurrence(r, r->arg);
  }
  ts.store_serial = ts.store_serial == 0x7fffffff ? 1 : ts.store_serial + 1;
  t->store_id = ts.store_serial;
  while (*tail) tail = &(*tail)->next;
  term_ptr* cell = get_term_ptr();
  cell->t = t;
  *tail = cell;
  if (back_demod_indexed() && watcher().entered) watcher().entered(t);
  return t;
}

void disintegrate_term(term* t) {
  if (t->container) {
    std::fprintf(out(), "WARNING, disintegrate_term, contained term: ");
    write_term_period(t);
    return;
  }
  TermsState& ts = terms_state();
  term_ptr** p = &ts.term_store[hash_term(t)];
  while (*p && (*p)->t != t) p = &(*p)->next;
  if (!*p) {
    abnormal_end("disintegrate_term, cannot find term.");
    return;
  }
  // Every argument link must be on its argument's chain; checked before
  // anything is unlinked so that a failure leaves t whole for the message.
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    if (!on_occurrence_chain(r->arg, r)) {
      write_term_period(t);
      abnormal_end("disintegrate_term, bad containment.");
      return;
    }
  }
  term_ptr* cell = *p;
  *p = cell->next;
  free_term_ptr(cell);
  if (back_demod_indexed() && watcher().leaving) {
    watcher().leaving(t);
  }
  while (rel* r = t->first_arg) {
    term* a = r->arg;
    unlink_occurrence(a, r);
    t->first_arg = r->next_arg;
    free_rel(r);
    if (!a->container) {
      disintegrate_term(a);
    }
  }
  free_term(t);
}

void bd_kludge_insert(term* t) {
  if (flag(INDEX_FOR_BACK_DEMOD)) {
    if (watcher().entered) watcher().entered(t);
    return;
  }
  term_ptr* cell = get_term_ptr();
  cell->t = t;
  TermsState& ts = terms_state();
  cell->next = ts.bd_kludge_list;
  ts.bd_kludge_list = cell;
  if (ts.bd_places) ts.bd_places->pushed(cell);
}

namespace {

// A deletion that walks past this many cells gives the list its places.
constexpr int kLongCandidateList = 16;

}  // namespace

void bd_kludge_delete(term* t) {
  if (flag(INDEX_FOR_BACK_DEMOD)) {
    if (watcher().leaving) watcher().leaving(t);
    return;
  }
  TermsState& ts = terms_state();
  term_ptr* cell = nullptr;
  if (ts.bd_places && ts.bd_places->answers()) {
    cell = ts.bd_places->unlink(&ts.bd_kludge_list, t);
  } else {
    term_ptr** p = &ts.bd_kludge_list;
    int steps = 0;
    while (*p && (*p)->t != t) {
      p = &(*p)->next;
      steps++;
    }
    if (*p) {
      cell = *p;
      *p = cell->next;
    }
    if (steps >= kLongCandidateList && !ts.bd_places) {
      ts.bd_places = std::make_unique<FrontListPlaces>();
      ts.bd_places->build(ts.bd_kludge_list);
    }
  }
  if (!cell) {
    std::fprintf(out(), "WARNING, bd_kludge_delete, term not found: ");
    write_term_period(t);
    return;
  }
  free_term_ptr(cell);
}

}  // namespace tolvar
