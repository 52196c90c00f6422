// The hot list: its indexes, dynamic hot clauses, and the hot-list rule,
// which applies the enabled inference rules to a newly kept clause with
// the hot clauses in the role of usable.
#include "process/hot.h"

#include "terms/derivation.h"

#include <cstdio>

#include "process/process_state.h"
#include "index/fpa.h"
#include "infer/rules.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "index/index_state.h"
#include "process/process_state.h"
#include "base/stat_index.h"
#include "base/stats.h"
#include "base/timed.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// The usable index slots the hot indexes stand in for, in order.
constexpr int kSlots[HOT_INDEX_COUNT] = {FPA_POS_LITS, FPA_NEG_LITS, FPA_INTO_TERMS,
                                         FPA_FROM_TERMS};

// Puts `set` into the four slots, remembering the usable indexes when they
// are the ones leaving.
void install(fpa_index* const* set) {
  IndexState& is = index_state();
  for (int i = 0; i < HOT_INDEX_COUNT; i++) is.fpa[kSlots[i]] = set[i];
}

void alloc_set(fpa_index** set, int first_id) {
  for (int i = 0; i < HOT_INDEX_COUNT; i++) {
    if (set[i]) continue;
    set[i] = alloc_fpa_index();
    set[i]->id = first_id + i;
  }
}

int_ptr* copy_history(const int_ptr* p) {
  int_ptr* first = nullptr;
  int_ptr** tail = &first;
  for (; p; p = p->next) {
    int_ptr* n = history_cell(p->i);
    *tail = n;
    tail = &n->next;
  }
  return first;
}

// Restores the usable indexes however the rule ends, also when the job
// ends inside it by JobEnded.
struct HotScope {
  HotScope() { use_hot_indexes(); }
  ~HotScope() { use_usable_indexes(); }
  HotScope(const HotScope&) = delete;
  HotScope& operator=(const HotScope&) = delete;
};

// Paramodulation into k: k's into-positions get their clashable marks by
// the rules for a usable clause.  k is entered in four empty indexes lent
// for the purpose (so the hot indexes stay as they are) and taken out
// again after the rule, which clears the marks.
void para_into_hot(clause* k) {
  ProcessState& es = process_state();
  alloc_set(es.mark_index, 100 + FPA_INDEX_COUNT + HOT_INDEX_COUNT);
  install(es.mark_index);
  index_usable_clause(k);
  install(es.hot_index);
  if (!job_over()) paramodulate_into(k);
  install(es.mark_index);
  unindex_usable_clause(k);
  install(es.hot_index);
}

}  // namespace

void init_hot_indexes() {
  ProcessState& es = process_state();
  IndexState& is = index_state();
  alloc_set(es.hot_index, 100 + FPA_INDEX_COUNT);
  if (!index_state().hot_active) {
    for (int i = 0; i < HOT_INDEX_COUNT; i++) es.saved_usable[i] = is.fpa[kSlots[i]];
  }
}

void use_hot_indexes() {
  ProcessState& es = process_state();
  if (index_state().hot_active) return;
  if (!es.hot_index[0]) init_hot_indexes();
  IndexState& is = index_state();
  for (int i = 0; i < HOT_INDEX_COUNT; i++) es.saved_usable[i] = is.fpa[kSlots[i]];
  install(es.hot_index);
  index_state().hot_active = true;
}

void use_usable_indexes() {
  ProcessState& es = process_state();
  if (!index_state().hot_active) return;
  install(es.saved_usable);
  index_state().hot_active = false;
}

void index_hot_clause(clause* cl) {
  if (hot_indexes_active()) {
    index_usable_clause(cl);
    return;
  }
  HotScope scope;
  index_usable_clause(cl);
}

void input_init_hot_list() {
  list* hot = terms_state().hot;
  if (!hot || !hot->first_cl) return;
  init_hot_indexes();
  for (clause* c = hot->first_cl; c; c = c->next_cl) {
    index_hot_clause(c);
    if (job_over()) return;
  }
}

void add_to_hot_list(clause* cl) {
  TermsState& ts = terms_state();
  if (!cl || !ts.hot) return;
  clause* h = copy_clause(cl);
  h->parents = copy_history(cl->parents);
  h->heat_level = cl->heat_level;
  cl_insert_hot(h);
  if (job_over()) {
    cl_del_unshared(h);
    return;
  }
  if (!ts.hot->first_cl) init_hot_indexes();
  // In the list before it is indexed, so that it is released with the
  // list whatever happens while it is indexed.
  append_clause(ts.hot, h);
  stat(HOT_SIZE)++;
  index_hot_clause(h);
  if (job_over()) return;
  std::fprintf(out(), "\nHOT NEW CLAUSE!: ");
  print_clause(out(), h);
}

void hot_list_rule(clause* cl) {
  if (!cl || cl->heat_level >= parm(HEAT)) return;
  const list* hot = terms_state().hot;
  if (!hot || !hot->first_cl) return;
  Timed hot_list_clock(CLOCK_HOT_LIST);
  {
    HotScope scope;
    auto still = [] { return !job_over(); };
    if (flag(BINARY_RES) && still()) binary_resolution(cl);
    if (flag(HYPER_RES) && still()) hyper_resolution(cl);
    if (flag(NEG_HYPER_RES) && still()) neg_hyper_resolution(cl);
    if (flag(UR_RES) && still()) ur_resolution(cl);
    if (flag(PARA_INTO) && still()) para_into_hot(cl);
    if (flag(PARA_FROM) && still()) paramodulate_from(cl);
  }
}

void release_hot_indexes() {
  ProcessState& es = process_state();
  use_usable_indexes();
  for (int i = 0; i < HOT_INDEX_COUNT; i++) {
    clear_fpa_index(es.hot_index[i]);
    clear_fpa_index(es.mark_index[i]);
    es.hot_index[i] = nullptr;
    es.mark_index[i] = nullptr;
    es.saved_usable[i] = nullptr;
  }
}

}  // namespace tolvar
