// The discrimination tree for forward subsumption and unit deletion.  It
// holds the atoms of kept clauses (one tree per sign) and returns, for a
// query atom, the stored atoms that match onto it, with the matching
// substitution built in a caller-supplied context, one at a time.
#pragma once

#include <cstdint>
#include <cstdio>

#include "terms/types.h"

namespace tolvar {

struct context;

struct is_tree {
  is_tree* next;  // next sibling
  union {
    is_tree* kids;    // inner node: first child
    term_ptr* terms;  // end node: atoms filed here, newest first
  };
  std::uint16_t label;  // sym_num, or varnum of a variable node
  TermKind type;        // NAME, VARIABLE, COMPLEX; TermKind{} for a root
  std::uint8_t end;     // 1 when the union holds `terms`
  // End node: how many of its atoms carry UNIT_ATOM_MARK (index_state.h),
  // so that unit deletion passes over a node of longer clauses' atoms
  // without reading them.  Fits in the record's padding.
  std::uint32_t units;
};
static_assert(sizeof(is_tree) == 24, "the unit count must not grow the record");

// A choice point: a place where the query subterm met a variable node.
struct is_pos {
  is_pos* next;   // the choice point below
  is_tree* node;  // the variable node that matched
  rel* stack[MAX_FS_TERM_DEPTH];  // pending argument lists (live part)
  int reset;      // 1 when this match bound the variable
  int depth;      // index of the top stack entry, -1 when empty
};

// State of a retrieval between calls.
struct fsub_pos {
  term_ptr* terms;  // cell of the current end node last returned
  is_pos* pos;      // choice points
};

is_tree* get_is_tree();
void free_is_tree(is_tree* t);
is_pos* get_is_pos();
void free_is_pos(is_pos* p);
fsub_pos* get_fsub_pos();
void free_fsub_pos(fsub_pos* p);

// The running job's roots (IndexState).
is_tree* is_pos_lits();
is_tree* is_neg_lits();

void is_insert(term* atom, is_tree* root);
// Ends the job abnormally (check job_over()) when the atom is not there.
void is_delete(term* atom, is_tree* root);
// The atom list of the next end node whose path matches `query` (a null
// query resumes from *ppos), or null.
term_ptr* is_retrieve(term* query, context* subst, is_tree* root, is_pos** ppos);
// The next stored atom matching `query` (null query: continue), or null, at
// which point *ppos has been freed.  While an atom is returned the context
// holds the bindings that make it match.
term* fsub_retrieve(term* query, context* subst, is_tree* root, fsub_pos** ppos);
// As fsub_retrieve, but yields only the atoms that carry UNIT_ATOM_MARK,
// in the same order; the end nodes visited, the bindings and the records
// taken and given back are those of fsub_retrieve.
term* fsub_retrieve_unit(term* query, context* subst, is_tree* root, fsub_pos** ppos);
// For a caller that stops early: unbinds and frees.
void cancel_fsub_pos(fsub_pos* pos, context* subst);

// Frees every node below the root (end of job; the atoms are not touched).
void zap_is_tree(is_tree* root);

void print_is_tree(std::FILE* fp, const is_tree* t, int level);

}  // namespace tolvar
