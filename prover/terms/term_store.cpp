// The store of shared terms: identical subterms of all kept clauses are one
// object whose `container` chains every argument link that holds it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "terms/writer.h"
#include "base/option_index.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "terms/terms_internal.h"

namespace tolvar {

namespace {

// The hash of a term whose arguments are already shared.  The identity of
// an argument is its store_id, so equal shared arguments hash equally and
// the bucket order is the same in every run of the same job.  Its first
// buckets (this hash modulo TERM_STORE_SIZE) give the order in which back
// demodulation meets the stored terms, so it stays as it is.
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
  return h;
}

// A finer hash of the same fields, to spread a first bucket over its parts.
std::uint64_t fine_hash(const term* t) {
  std::uint64_t h = (static_cast<std::uint64_t>(t->sym_num) + 1) * 0x9E3779B97F4A7C15ULL;
  if (t->type == VARIABLE) h ^= (static_cast<std::uint64_t>(t->varnum) + 1) * 0xC2B2AE3D27D4EB4FULL;
  if (t->type == COMPLEX) {
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      h = (h ^ static_cast<std::uint32_t>(r->arg->store_id)) * 0xFF51AFD7ED558CCDULL;
      h ^= h >> 29;
    }
  }
  return h ^ (h >> 32);
}

// The bucket of t among n, which is TERM_STORE_SIZE times a power of 2:
// its first bucket b (by hash_term, as in a store of TERM_STORE_SIZE
// buckets) split into the parts b, b + TERM_STORE_SIZE, ..., one chosen
// by the finer hash.  When the store doubles, a part splits in two.
std::size_t bucket_of(const term* t, std::size_t n) {
  const int h = hash_term(t) % TERM_STORE_SIZE;
  const std::size_t first = static_cast<std::size_t>(h < 0 ? -h : h);
  const std::size_t parts = n / TERM_STORE_SIZE;
  if (parts <= 1) return first;
  return first + TERM_STORE_SIZE * static_cast<std::size_t>(fine_hash(t) & (parts - 1));
}

// The store doubles its buckets when it holds twice as many terms as
// buckets, so that a look-up walks a short chain however many terms the
// search keeps.
constexpr long kTermsPerBucket = 2;

void append_cell(TermStore& st, std::size_t b, term_ptr* cell) {
  cell->next = nullptr;
  if (st.tails[b]) {
    st.tails[b]->next = cell;
  } else {
    st.heads[b] = cell;
  }
  st.tails[b] = cell;
}

// Gives the store its first buckets, or twice as many: each chain goes, in
// its order, to the two buckets it splits into.
void grow(TermStore& st) {
  const std::size_t n = st.heads.empty() ? TERM_STORE_SIZE : 2 * st.heads.size();
  std::vector<term_ptr*> old = std::move(st.heads);
  st.heads.assign(n, nullptr);
  st.tails.assign(n, nullptr);
  for (term_ptr* p : old) {
    while (p) {
      term_ptr* next = p->next;
      append_cell(st, bucket_of(p->t, n), p);
      p = next;
    }
  }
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
  TermStore& st = terms_state().term_store;
  if (st.heads.empty()) grow(st);
  const std::size_t b = bucket_of(t, st.heads.size());
  term* found = nullptr;
  for (term_ptr* p = st.heads[b]; p; p = p->next) {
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
  TermsState& ts = terms_state();
  ts.store_serial = ts.store_serial == 0x7fffffff ? 1 : ts.store_serial + 1;
  t->store_id = ts.store_serial;
  term_ptr* cell = get_term_ptr();
  cell->t = t;
  append_cell(st, b, cell);
  if (++st.count > kTermsPerBucket * static_cast<long>(st.heads.size())) grow(st);
  if (back_demod_indexed() && watcher().entered) watcher().entered(t);
  return t;
}

void disintegrate_term(term* t) {
  if (t->container) {
    std::fprintf(out(), "WARNING, disintegrate_term, contained term: ");
    write_term_period(t);
    return;
  }
  TermStore& st = terms_state().term_store;
  const std::size_t b = st.heads.empty() ? 0 : bucket_of(t, st.heads.size());
  term_ptr** p = st.heads.empty() ? nullptr : &st.heads[b];
  term_ptr* before = nullptr;
  while (p && *p && (*p)->t != t) {
    before = *p;
    p = &(*p)->next;
  }
  if (!p || !*p) {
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
  if (st.tails[b] == cell) st.tails[b] = before;
  st.count--;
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

void for_each_stored_term(void (*visit)(term*, void*), void* env) {
  const TermStore& st = terms_state().term_store;
  const std::size_t n = st.heads.size();
  if (n <= static_cast<std::size_t>(TERM_STORE_SIZE)) {
    for (const term_ptr* bucket : st.heads)
      for (const term_ptr* p = bucket; p; p = p->next) visit(p->t, env);
    return;
  }
  // The first bucket b has split into b, b + TERM_STORE_SIZE, ...; its
  // terms came in the order of their store numbers.
  std::vector<term*> terms;
  for (std::size_t b = 0; b < static_cast<std::size_t>(TERM_STORE_SIZE); b++) {
    terms.clear();
    for (std::size_t k = b; k < n; k += TERM_STORE_SIZE)
      for (const term_ptr* p = st.heads[k]; p; p = p->next) terms.push_back(p->t);
    std::sort(terms.begin(), terms.end(), [](const term* x, const term* y) { return x->store_id < y->store_id; });
    for (term* t : terms) visit(t, env);
  }
}

int first_store_bucket(const term* t) { return static_cast<int>(bucket_of(t, TERM_STORE_SIZE)); }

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
