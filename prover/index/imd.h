// The demodulator index: a discrimination tree over the left sides of the
// demodulators, answering "which demodulator rewrites this term, and to
// what" in one descent with backtracking.
#pragma once

#include "terms/types.h"

namespace tolvar {

struct context;

struct imd_tree {
  imd_tree* next;
  imd_tree* first_child;
  term_ptr* demods;  // at an end node: the atoms filed there, newest first
  std::uint16_t label;
  TermKind type;  // NAME, VARIABLE, COMPLEX; TermKind{} for the root
  int highest_var;
};

// One choice point of a retrieval: a query subterm matched at a variable
// node, with the pending argument lists at that moment.
struct imd_pos {
  imd_pos* next;
  imd_tree* node;
  int reset;  // 1: this match bound the variable
  rel* stack[MAX_AL_TERM_DEPTH];
  int depth;
};

imd_tree* get_imd_tree();
void free_imd_tree(imd_tree* p);
imd_pos* get_imd_pos();
void free_imd_pos(imd_pos* p);
// Gives back a whole chain of choice points.
void free_imd_pos_list(imd_pos* p);

void index_demodulator(clause* cl, imd_tree* root);
void imd_delete(clause* cl, imd_tree* root);
// Decides whether a demodulator atom whose left side matched t (the match
// is in c) rewrites t, and to what: the result, or null.  *new_var tells
// whether the right side introduced a variable.  Demodulation supplies it
// (conditions and lex-dependent demodulators need the whole rewriter).
using DemodAccept = term* (*)(term* demod_atom, term* t, context* c, bool* new_var);
// The rewritten term (t released) or null; *num the demodulator's number.
term* contract_imd(term* t, imd_tree* root, context* c, int* num, DemodAccept accept);
// Releases every node below the root and the root itself.
void free_imd_index(imd_tree* root);

}  // namespace tolvar
