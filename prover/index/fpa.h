// The FPA path index.  A term is filed under each of its paths (a position
// in the term and the symbol found there) down to a depth bound; a query is
// answered by intersecting and uniting the term lists of its paths, which
// gives a superset of the indexed terms that may unify with the query, may
// be instances of it or may be generalizations of it.  Callers always do
// the real unification or matching afterwards.
//
// Every retrieval yields its candidates newest first (decreasing fpa_id)
// and each candidate once; the inference rules rely on that order.
#pragma once

#include <cstdint>
#include <cstdio>

#include "terms/types.h"

namespace tolvar {

inline constexpr int FPA_SIZE = 500;
// Bytes of the buffer a path is built in.
inline constexpr int MAX_PATH = 440;

// Query types of build_tree.
inline constexpr int UNIFY = 1;     // candidates that may unify
inline constexpr int INSTANCE = 2;  // candidates that may be instances
inline constexpr int MORE_GEN = 3;  // candidates that may be generalizations

// Node types of a retrieval tree.
inline constexpr int FPA_AND = 1;
inline constexpr int FPA_OR = 2;
inline constexpr int FPA_LEAF = 3;

// One distinct path present in an index.
struct fpa_head {
  term_ptr* terms;  // strictly decreasing fpa_id
  fpa_head* next;   // next head of the bucket, ascending path order
  int* path;        // private copy of the stored path, ends with a 0 word
};

struct fpa_index {
  fpa_head* table[FPA_SIZE];
  int id;  // shown by print_fpa_index
};

// A node of a retrieval tree built for one query.  The tree reads the
// heads' term lists in place and owns only its nodes.
struct fpa_tree {
  term_ptr* terms;  // leaf: the part of the head's list not yet read
  fpa_tree* left;   // operands; null once found exhausted
  fpa_tree* right;
  union {
    term* left_term;  // union node: taken from that side, not yet returned
    fpa_head* head;   // leaf: the head whose list it reads
  };
  term* right_term;
  int type;         // FPA_AND, FPA_OR or FPA_LEAF
  const int* path;  // leaf: the head's path, for the diagnostic print
};

// The seven indexes, in the order they are created at the start of a job.
enum FpaIndexName : int {
  FPA_KEPT_POS_LITS = 0,
  FPA_KEPT_NEG_LITS,
  FPA_POS_LITS,
  FPA_NEG_LITS,
  FPA_INTO_TERMS,
  FPA_FROM_TERMS,
  FPA_BACK_DEMOD_TERMS,
  FPA_INDEX_COUNT
};

// The running job's index of that name (IndexState::fpa).
fpa_index* fpa_idx(int which);

fpa_head* get_fpa_head();
void free_fpa_head(fpa_head* h);
fpa_tree* get_fpa_tree();
void free_fpa_tree(fpa_tree* t);

// An index with FPA_SIZE empty buckets.
fpa_index* alloc_fpa_index();

// Files / removes `t` under its paths down to depth `bound` (deletion must
// use the bound of the insertion).  Duplicates and misses are counted in
// fpa_overloads / fpa_underloads.
void fpa_insert(term* t, int bound, fpa_index* index);
void fpa_delete(term* t, int bound, fpa_index* index);

// The retrieval tree for `query`, or null when there is no candidate.  A
// type UNIFY or INSTANCE query whose top is a variable ends the job
// abnormally (check job_over()) and returns null.
fpa_tree* build_tree(term* query, int type, int bound, fpa_index* index);
// Yields every term of the index once.
fpa_tree* build_for_all(fpa_index* index);
// Next candidate (newest first), or null; a tree that returned null has
// freed itself.  max_id 0 = no limit, else only fpa_id <= max_id.
term* next_term(fpa_tree* tree, int max_id);
// Frees a tree abandoned before exhaustion.
void zap_fpa_tree(fpa_tree* tree);

// A retrieval in progress: owns its tree until the tree runs out (it then
// frees itself) and otherwise gives it back when the cursor goes out of
// scope, whether the caller stopped early or the job ended by unwinding.
class FpaCursor {
 public:
  explicit FpaCursor(fpa_tree* tree) : tree_(tree) {}
  ~FpaCursor() {
    if (tree_) zap_fpa_tree(tree_);
  }
  FpaCursor(const FpaCursor&) = delete;
  FpaCursor& operator=(const FpaCursor&) = delete;
  // The next candidate (see next_term), or null when none is left.
  term* next(int max_id = 0) {
    if (!tree_) return nullptr;
    term* t = next_term(tree_, max_id);
    if (!t) tree_ = nullptr;
    return t;
  }
  // True while candidates may be left.
  explicit operator bool() const { return tree_ != nullptr; }

 private:
  fpa_tree* tree_;
};

// Kept-literal indexes plus the subsumption trees.  unindex_kept_clause
// undoes either filing (it reads the clause's index_marks).
void index_kept_clause(clause* c);
void unindex_kept_clause(clause* c);
// The filing of a search that reads the kept-literal indexes only for unit
// conflicts (find_unit_conflicts): a unit's atom goes into its FPA index,
// the other atoms only get the fpa_ids the full filing would give them, so
// that every later retrieval yields the same terms in the same order; the
// subsumption trees are left alone.  Marked KEPT_UNITS_ONLY.
void index_kept_clause_units_only(clause* c);

// Gives t the next fpa_id of its kind if it has none yet, as its first
// fpa_insert would.
void fpa_assign_id(term* t);
// Usable-literal indexes plus the paramodulation term indexes.
void index_usable_clause(clause* c);
void unindex_usable_clause(clause* c);

// The two subsumption-tree roots and the seven empty indexes, in the order
// of the job frame; and their release at the end of the job (after every
// clause has been unindexed).
void init_indexes();
void release_indexes();
// Gives back every head and term cell filed in an index; the index stays.
void clear_fpa_index(fpa_index* index);
// Empties an index without giving its heads and cells back one by one:
// they stay taken until the job's memory goes, in bulk.  For the end of a
// search whose report is written, when nothing is filed or counted any
// more but the job's release of its clauses, which then finds every list
// already empty.
void abandon_fpa_index(fpa_index* index);

// Diagnostics.
void print_fpa_index(std::FILE* fp, const fpa_index* index);
void print_fpa_tree(std::FILE* fp, const fpa_tree* tree);
void print_path(std::FILE* fp, const int* path);

// Insert / delete t in the index of back-demodulation candidates (with
// depth fpa_terms); the delete is timed by clock_unindex.  The shared-term
// store calls them for every term it takes in or lets go while the flags
// back_demod and index_for_back_demod are set.
void back_demod_index_insert(term* t);
void back_demod_index_delete(term* t);

}  // namespace tolvar
