// Hints: preparing the hint records, the pick-weight adjustment of kept
// clauses, the test used by keep_hint_subsumers, and the hint writer.
#include "process/hints.h"

#include <climits>
#include <cstddef>
#include <cstdio>

#include "process/process_state.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "simplify/subsume.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "process/process_state.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar {

static_assert(offsetof(hint_data, no_history) == 0 && offsetof(int_ptr, next) == 0,
              "a hint record must read as a history that ends at once");

namespace {

// Attribute numbers of the attribute table (terms/attributes.cpp).
constexpr int BSUB_HINT_WT_ATTR = 1;
constexpr int FSUB_HINT_WT_ATTR = 2;
constexpr int EQUIV_HINT_WT_ATTR = 3;
constexpr int BSUB_HINT_ADD_WT_ATTR = 4;
constexpr int FSUB_HINT_ADD_WT_ATTR = 5;
constexpr int EQUIV_HINT_ADD_WT_ATTR = 6;
constexpr int LABEL_ATTR = 7;

// Hint records are few (one per hint, made once per job) and have no pool
// of their own: they are carved from the job's memory blocks and reused
// through the state's free chain.
hint_data* get_hint_data() {
  ProcessState& es = process_state();
  hint_data* h;
  if (es.free_hint_records) {
    h = es.free_hint_records;
    es.free_hint_records = h->next;
  } else {
    h = static_cast<hint_data*>(tp_alloc(static_cast<int>(sizeof(hint_data))));
  }
  *h = hint_data{};
  return h;
}

void free_hint_data(hint_data* h) {
  ProcessState& es = process_state();
  h->next = es.free_hint_records;
  es.free_hint_records = h;
}

void free_history(clause* cl) {
  while (int_ptr* p = cl->parents) {
    cl->parents = p->next;
    free_int_ptr(p);
  }
}

// The weight w set to `set` unless that is "none", then `add` added; kept
// within the range of int so that extreme weights do not wrap around.
int adjusted(int w, int set, int add) {
  long long v = set != HINT_WT_NONE ? set : w;
  v += add;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

// Gives cl the label of the hint, replacing its own.
void copy_label(clause* cl, clause* hint) {
  cl_attribute* lab = find_attribute(hint, LABEL_ATTR);
  if (!lab) return;
  if (cl_attribute* own = find_attribute(cl, LABEL_ATTR)) {
    own->value = lab->value;
    return;
  }
  set_attribute(cl, LABEL_ATTR, *lab);
}

// Applies the first case of one hint to cl; true when one applied.
bool apply_hint(clause* cl, clause* hint, const hint_data* hd) {
  const bool s1 = (hd->fsub_on || hd->equiv_on) && clause_subsumes(hint, cl);
  const bool s2 = (hd->bsub_on || hd->equiv_on) && clause_subsumes(cl, hint);
  if (hd->equiv_on && s1 && s2) {
    cl->pick_weight = adjusted(cl->pick_weight, hd->equiv_wt, hd->equiv_add_wt);
  } else if (hd->fsub_on && s1) {
    cl->pick_weight = adjusted(cl->pick_weight, hd->fsub_wt, hd->fsub_add_wt);
  } else if (hd->bsub_on && s2) {
    cl->pick_weight = adjusted(cl->pick_weight, hd->bsub_wt, hd->bsub_add_wt);
  } else {
    return false;
  }
  copy_label(cl, hint);
  return true;
}

}  // namespace

hint_data* hint_record(const clause* hint) {
  for (hint_data* hd = process_state().first_hint_record; hd; hd = hd->next) {
    if (hd->hint == hint) return hd;
  }
  return nullptr;
}

void prepare_hint(clause* hint) {
  hint_data* hd = get_hint_data();
  hd->fsub_wt = parm(FSUB_HINT_WT);
  hd->bsub_wt = parm(BSUB_HINT_WT);
  hd->equiv_wt = parm(EQUIV_HINT_WT);
  hd->fsub_add_wt = parm(FSUB_HINT_ADD_WT);
  hd->bsub_add_wt = parm(BSUB_HINT_ADD_WT);
  hd->equiv_add_wt = parm(EQUIV_HINT_ADD_WT);
  for (const cl_attribute* a = hint->attributes; a; a = a->next) {
    switch (a->name) {
      case BSUB_HINT_WT_ATTR: hd->bsub_wt = a->value.i; break;
      case FSUB_HINT_WT_ATTR: hd->fsub_wt = a->value.i; break;
      case EQUIV_HINT_WT_ATTR: hd->equiv_wt = a->value.i; break;
      case BSUB_HINT_ADD_WT_ATTR: hd->bsub_add_wt = a->value.i; break;
      case FSUB_HINT_ADD_WT_ATTR: hd->fsub_add_wt = a->value.i; break;
      case EQUIV_HINT_ADD_WT_ATTR: hd->equiv_add_wt = a->value.i; break;
      default: break;
    }
  }
  hd->fsub_on = hd->fsub_wt != HINT_WT_NONE || hd->fsub_add_wt != 0;
  hd->bsub_on = hd->bsub_wt != HINT_WT_NONE || hd->bsub_add_wt != 0;
  hd->equiv_on = hd->equiv_wt != HINT_WT_NONE || hd->equiv_add_wt != 0;
  // A hint has no history; whatever the clausifier recorded goes.
  free_history(hint);
  hint->parents = reinterpret_cast<int_ptr*>(hd);
  hd->hint = hint;
  ProcessState& es = process_state();
  if (es.last_hint_record) {
    es.last_hint_record->next = hd;
  } else {
    es.first_hint_record = hd;
  }
  es.last_hint_record = hd;
  if (!hd->fsub_on && !hd->bsub_on && !hd->equiv_on) {
    std::fprintf(out(),
                 "\n\aWARNING, hint will not be used, because no weights have been\nset for it: ");
    print_hint(out(), hint);
  }
}

void input_prepare_hints() {
  list* hints = terms_state().hints;
  if (!hints) return;
  for (clause* c = hints->first_cl; c; c = c->next_cl) {
    if (!hint_record(c)) prepare_hint(c);
  }
}

void adjust_pick_weight_by_hints(clause* cl) {
  if (!cl) return;
  // The records are in the order of the hints list.
  for (const hint_data* hd = process_state().first_hint_record; hd; hd = hd->next) {
    if (apply_hint(cl, hd->hint, hd)) return;
  }
}

bool subsumes_some_hint(clause* cl) {
  const list* hints = terms_state().hints;
  if (!hints || !cl) return false;
  for (clause* h = hints->first_cl; h; h = h->next_cl) {
    if (clause_subsumes(cl, h)) return true;
  }
  return false;
}

void print_hint(std::FILE* fp, const clause* hint) { print_hint_with(fp, hint, hint_record(hint)); }

void print_hint_list(std::FILE* fp, const list* hints) {
  if (!hints) {
    std::fprintf(fp, "(hints list nil)\n");
    return;
  }
  for (const clause* c = hints->first_cl; c; c = c->next_cl) print_hint(fp, c);
  std::fprintf(fp, "end_of_list.\n");
}


void release_hint_records([[maybe_unused]] list* hints) {
  // Every record belongs to a clause of the hints list, which is still
  // whole here.
  ProcessState& es = process_state();
  while (hint_data* hd = es.first_hint_record) {
    es.first_hint_record = hd->next;
    if (hd->hint) hd->hint->parents = nullptr;
    free_hint_data(hd);
  }
  es.last_hint_record = nullptr;
}

}  // namespace tolvar
