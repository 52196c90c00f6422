// The index subsystem's part of the job state: the seven FPA indexes, the
// two subsumption-tree roots, the fpa_id counters and the recycled path
// copies of the FPA heads.
#pragma once

#include <cstdint>

#include "base/frame.h"

namespace tolvar {

struct fpa_index;
struct is_tree;

// Marks in the bits of an atom filed in the kept-literal indexes, set when
// its clause is indexed: the atom is its clause's first literal that is
// not an answer, and the clause is a unit (one literal besides answers).
// The subsumption and unit-deletion searches read them instead of walking
// every candidate's clause.
inline constexpr std::uint8_t LEAD_ATOM_MARK = 0x40;
inline constexpr std::uint8_t UNIT_ATOM_MARK = 0x80;

// Words of the longest stored path (440-byte buffer plus the end word).
inline constexpr int FPA_PATH_WORDS = 440 / 4 + 2;

struct IndexState {
  fpa_index* fpa[7] = {};  // by FpaIndexName (index/fpa.h)
  is_tree* is_pos_lits = nullptr;
  is_tree* is_neg_lits = nullptr;
  // How many indexed kept clauses have more than MAX_LITS literals (not
  // counting answers): while none has, the subsumption searches need not
  // walk a candidate's literals to find out.
  int over_max_lits = 0;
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
