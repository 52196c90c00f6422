// The index subsystem's part of the job state: the seven FPA indexes, the
// two subsumption-tree roots, the fpa_id counters and the recycled path
// copies of the FPA heads.
#pragma once

#include "base/frame.h"

namespace tolvar {

struct fpa_index;
struct is_tree;

// Words of the longest stored path (440-byte buffer plus the end word).
inline constexpr int FPA_PATH_WORDS = 440 / 4 + 2;

struct IndexState {
  IndexState() = default;
  // Frees the unit trees, which live on the heap, not in the job's pools.
  ~IndexState();
  IndexState(const IndexState&) = delete;
  IndexState& operator=(const IndexState&) = delete;

  fpa_index* fpa[7] = {};  // by FpaIndexName (index/fpa.h)
  is_tree* is_pos_lits = nullptr;
  is_tree* is_neg_lits = nullptr;
  // The unit atoms of the two trees above (index/unit_tree.h).
  is_tree* unit_pos_lits = nullptr;
  is_tree* unit_neg_lits = nullptr;
  // Last fpa_id given to an atom / to any other term.
  int atom_fpa_id = 0;
  int term_fpa_id = 0;
  // Free path copies by length in words, chained through their first word.
  int* free_paths[FPA_PATH_WORDS + 1] = {};
  // True while the hot-list rule runs: the usable slots then hold the hot
  // list's indexes, so the rules find their partners there.
  bool hot_active = false;
};

// The index part of the job running on this thread.
inline IndexState& index_state() { return running_part<IndexState>(); }

// Whether the usable slots hold the hot list's indexes right now.
inline bool hot_indexes_active() { return index_state().hot_active; }

}  // namespace tolvar
