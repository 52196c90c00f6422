// Hints: clauses of the list `hints` that change the pick weight of the
// kept clauses they subsume, that subsume them, or that are equivalent to
// them.  Each hint carries a hint record with its weights in the `parents`
// field (a hint has no history).
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

// Marks "keep your own weight".
inline constexpr int HINT_WT_NONE = 2147483647;

struct hint_data {
  // Always null.  The record stands where a history would be; should it
  // ever be released as one, it reads as a single cell with nothing after
  // it, and no other record is touched.
  int_ptr* no_history;
  hint_data* next;  // the next attached record, or the next free one
  clause* hint;     // the hint clause whose `parents` field holds it
  int fsub_on;
  int bsub_on;
  int equiv_on;
  int fsub_wt;
  int bsub_wt;
  int equiv_wt;
  int fsub_add_wt;
  int bsub_add_wt;
  int equiv_add_wt;
};

// The record of a prepared hint, or null (not prepared, or not a hint).
hint_data* hint_record(const clause* hint);

// Attaches the record to one hint (from the hint parameters and the
// hint's own weight attributes) and warns when the hint has no weight.
void prepare_hint(clause* hint);
// The pick-weight change of a clause being kept by the first hint that
// applies to it, and that hint's label.
void adjust_pick_weight_by_hints(clause* cl);
// True when cl subsumes some hint.
bool subsumes_some_hint(clause* cl);

void print_hint(std::FILE* fp, const clause* hint);
void print_hint_list(std::FILE* fp, const list* hints);

// Detaches the hint records from the clauses of `hints` and frees them, so
// that the clauses can be released like other integrated clauses.  Must
// run before the hints list is released at the end of a job.
void release_hint_records(list* hints);

}  // namespace tolvar
