// The weights a hint carries.  A hint clause keeps its record in the
// `parents` field, where other clauses keep their history; records are
// attached after the job is read (process/hints.h).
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

// One hint as the hints list shows it: its number, its weights when it has
// a record (`hd`, may be null), the clause and its attributes.
void print_hint_with(std::FILE* fp, const clause* hint, const hint_data* hd);

}  // namespace tolvar
