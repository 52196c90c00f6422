// Symbols, the shared-term store, clauses and lists of the running job.
#pragma once

#include "base/frame.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "terms/list_places.h"
#include "terms/types.h"

namespace tolvar {

inline constexpr int MAX_ATTRIBUTES = 50;
inline constexpr int INT_ATTR = 1;
inline constexpr int STRING_ATTR = 2;  // a symbol print name
inline constexpr int TERM_ATTR = 3;

struct AttributeSlot {
  const char* name = "";
  int type = 0;
};

// Told about every term that enters or leaves the shared-term store while
// back demodulation finds its candidates through an index; the index layer
// installs itself when the job's indexes are created.
struct TermStoreWatcher {
  void (*entered)(term* t) = nullptr;
  void (*leaving)(term* t) = nullptr;
};

// The buckets of the shared-term store (term_store.cpp), each a chain of
// cells in the order its terms came, with the last cell of each; the
// number of buckets is TERM_STORE_SIZE times a power of 2.
struct TermStore {
  std::vector<term_ptr*> heads;
  std::vector<term_ptr*> tails;
  long count = 0;
};

struct TermsState {
  // The most distinct variables a clause of this job may hold: MAX_VARS,
  // or VAR_CAPACITY once widen_clause_vars was called.
  int var_limit = MAX_VARS;
  TermStoreWatcher store_watcher;
  // Symbol table.
  sym_ent* sym_tab[SYM_TAB_SIZE] = {};
  // Indexes over the table that give the same answers as its scans: the
  // entry a name-and-arity scan finds first, the entry of each number, and
  // how many entries have each name.
  std::unordered_map<std::string, sym_ent*> sym_by_key;
  std::vector<sym_ent*> sym_by_num;
  std::unordered_map<std::string, int> sym_name_count;
  int sym_counter = 0;
  bool dollar_present = false;
  int cons_sym = 0, nil_sym = 0, ignore_sym = 0, chr_sym = 0, dots_sym = 0;

  // Shared-term store and the back-demodulation candidates kept outside
  // the index.
  TermStore term_store;
  term_ptr* bd_kludge_list = nullptr;
  // The places of the candidates' cells, once the list has grown long
  // (term_store.cpp).
  std::unique_ptr<FrontListPlaces> bd_places;
  int store_serial = 0;  // last store_id handed out

  // Clause numbering, the clause table and pending deletions.
  int clause_counter = 0;
  clause_ptr* clause_tab[CLAUSE_TAB_SIZE] = {};
  // Beside the table's sorted buckets (clauses.cpp): the cell of every id
  // and the cell before it in its bucket, and the last cell of every
  // bucket, so that finding, adding and deleting a clause by number need
  // no walk.  Once an id outside [0, CLAUSE_SLOT_LIMIT) has been filed
  // they are dropped and the buckets are walked.
  std::vector<clause_ptr*> tab_cell;
  std::vector<clause_ptr*> tab_prev;
  clause_ptr* tab_last[CLAUSE_TAB_SIZE] = {};
  bool tab_walk_only = false;
  clause* pending_deletion = nullptr;

  // The six clause lists.
  list* usable = nullptr;
  list* sos = nullptr;
  list* demodulators = nullptr;
  list* passive = nullptr;
  list* hot = nullptr;
  list* hints = nullptr;

  AttributeSlot attributes[MAX_ATTRIBUTES];
};

// The terms part of the job running on this thread.
inline TermsState& terms_state() { return running_part<TermsState>(); }

}  // namespace tolvar
