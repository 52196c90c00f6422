// The process layer's part of the job state: the hint records and the
// index sets of the hot list.
#pragma once

#include "base/frame.h"

namespace tolvar {

struct fpa_index;
struct hint_data;

// Number of index slots the hot list stands in for: positive literals,
// negative literals, paramodulation into-terms, paramodulation from-terms.
inline constexpr int HOT_INDEX_COUNT = 4;

struct ProcessState {
  // Hints: the records attached to hint clauses, in the order the hints
  // were prepared (the order of `hints`), and the records given back, for
  // reuse.
  hint_data* first_hint_record = nullptr;
  hint_data* last_hint_record = nullptr;
  hint_data* free_hint_records = nullptr;

  // The hot list: its four indexes, the four usable indexes they replace
  // while active, and four empty indexes lent to a clause whose
  // paramodulation into-positions are marked for the hot-list rule.
  fpa_index* hot_index[HOT_INDEX_COUNT] = {};
  fpa_index* saved_usable[HOT_INDEX_COUNT] = {};
  fpa_index* mark_index[HOT_INDEX_COUNT] = {};
};

// The process part of the job running on this thread.
inline ProcessState& process_state() { return running_part<ProcessState>(); }

}  // namespace tolvar
