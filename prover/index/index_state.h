// The index subsystem's part of the job state: the seven FPA indexes, the
// two subsumption-tree roots, the fpa_id counters and the recycled path
// copies of the FPA heads.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/frame.h"
#include "terms/list_places.h"

namespace tolvar {

struct fpa_head;
struct fpa_index;
struct is_tree;
struct term_ptr;

// The cells of one FPA term list by the fpa_id of their terms, so that a
// term's place in a long list is found without walking it.  The entries
// are in ascending id order, the reverse of the list's: a new term, which
// goes to the front of the list, is added at the end.  It lives outside
// the pools: the pool counts and the memory report stay those of the
// lists alone.
struct FpaIdMap {
  struct Entry {
    int id;
    term_ptr* cell;
  };
  // Ascending by id.  An entry whose term left the list keeps its place
  // with a null cell until the next compaction, so that a removal does not
  // move the entries above it (lists of thousands of terms lose their old
  // terms one by one).
  std::vector<Entry> entries;
  std::size_t dead = 0;
  // The nearest entry at or below `at` that has a cell, or -1.
  std::ptrdiff_t live_below(std::ptrdiff_t at) const {
    while (at >= 0 && entries[static_cast<std::size_t>(at)].cell == nullptr) at--;
    return at;
  }
  // Drops the cell-less entries once they are a quarter of the map.
  void note_dead() {
    dead++;
    if (dead > 32 && dead * 4 > entries.size()) {
      std::erase_if(entries, [](const Entry& e) { return e.cell == nullptr; });
      dead = 0;
    }
  }
  // The last entry, with or without a cell, whose id is not larger than
  // `id`, or -1 when every id is larger; its live_below is the entry of
  // the first cell in list order where a walk for `id` stops.
  std::ptrdiff_t at_or_below(int id) const {
    std::size_t lo = 0, hi = entries.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (entries[mid].id <= id)
        lo = mid + 1;
      else
        hi = mid;
    }
    return static_cast<std::ptrdiff_t>(lo) - 1;
  }
};

// The heads of one FPA index by a hash of their whole path (open
// addressing with linear probing; a null slot is empty), so that filing
// and retrieval find a path's head without walking its bucket's chain.
// The chains stay as they are: their order is what print_fpa_index shows,
// and a new head still takes its place in its chain.
struct FpaHeadTable {
  std::vector<fpa_head*> slots;  // a power of two in size
  std::size_t used = 0;
};

// Marks in the bits of an atom filed in the kept-literal indexes, set when
// its clause is indexed: the atom is its clause's first literal that is
// not an answer, and the clause is a unit (one literal besides answers).
// The subsumption and unit-deletion searches read them instead of walking
// every candidate's clause.
inline constexpr std::uint8_t LEAD_ATOM_MARK = 0x40;
inline constexpr std::uint8_t UNIT_ATOM_MARK = 0x80;

// A mark in clause::index_marks: the clause is filed for a search that
// reads the kept-literal indexes only for unit conflicts (the
// superposition loop).  Its atoms were given their fpa_ids as a full
// filing gives them, but only a unit's atom is in the kept-literal FPA
// indexes and nothing is in the subsumption trees.
inline constexpr std::uint8_t KEPT_UNITS_ONLY = 0x01;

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
  // The id maps of the FPA heads whose term lists have grown long (index/
  // fpa.cpp).  A head mapped to null has two terms with the same fpa_id in
  // its list and is always walked.
  std::unordered_map<const fpa_head*, std::unique_ptr<FpaIdMap>> fpa_id_maps;
  // The head tables of the indexes whose bucket chains have grown long
  // (a walk passed fpa_table_from heads).
  std::unordered_map<const fpa_index*, std::unique_ptr<FpaHeadTable>> fpa_head_tables;
  int fpa_table_from = 8;
  // A term list gets its id map when a walk passes this many cells; a
  // shorter list is cheaper to walk.
  int fpa_map_from = 16;
  // The places of the atoms of the subsumption trees' end nodes whose
  // lists have grown long (fsub_tree.cpp), made when a deletion walks
  // past end_places_from cells.
  std::unordered_map<const is_tree*, std::unique_ptr<FrontListPlaces>> end_places;
  int end_places_from = 16;
  // True while the hot-list rule runs: the usable slots then hold the hot
  // list's indexes, so the rules find their partners there.
  bool hot_active = false;
};

// The index part of the job running on this thread.
inline IndexState& index_state() { return running_part<IndexState>(); }

// Whether the usable slots hold the hot list's indexes right now.
inline bool hot_indexes_active() { return index_state().hot_active; }

}  // namespace tolvar
