// Linked UR-resolution: from a given unit, a depth-first search with
// backtracking builds an inference tree whose goals are resolved against
// usable clauses until every goal but at most one target literal is closed.
#pragma once

#include "terms/clauses.h"
#include "terms/types.h"

namespace tolvar {

struct context;
struct trail;
struct fpa_tree;

// History code of a linked UR result; unit deletion inside the tree.

// A node of the inference tree.
struct link_node {
  link_node* parent;
  link_node* next_sibling;
  link_node* prev_sibling;
  link_node* first_child;
  int first;         // 1 until the first search for partners has started
  int unit_deleted;  // closed by a unit deletion
  term* goal;        // `literal` instantiated through the parent's context
  clause* current_clause;  // the clause that resolved this node, or null
  context* subst;          // this node's context (for current_clause)
  trail* tr;               // bindings of the current unification
  fpa_tree* unif_position;  // open retrieval of partner candidates
  int near_poss_nuc;
  int farthest_sat;
  int target_dist;
  int back_up;
  // The atom of the goal literal (a literal of the parent's resolving
  // clause; for the given node, the given clause's literal).  Last, since
  // the name hides the type inside the struct.
  term* literal;
};

link_node* get_link_node();
void free_link_node(link_node* n);

}  // namespace tolvar
