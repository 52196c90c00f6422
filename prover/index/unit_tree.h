// The unit trees: a second pair of subsumption trees (one per sign) that
// hold only the atoms of unit clauses, so that unit deletion walks no
// path of a longer clause.  They have the shape and order of the full
// trees (children sorted, atoms newest first), so a retrieval returns the
// unit atoms in the order the full tree would return them.  Their records
// come from the heap, not the job's pools, which keeps the pool counts of
// the report as they were without them.
#pragma once

#include "index/fsub_tree.h"

namespace tolvar {

// Files the atom in a full tree; false when the atom was not filed (a
// symbol used with two arities).
bool is_insert_filed(term* atom, is_tree* root);

is_tree* new_unit_tree();
void free_unit_tree(is_tree* root);
void unit_tree_insert(term* atom, is_tree* root);
void unit_tree_delete(term* atom, is_tree* root);
// As fsub_retrieve, on a unit tree.
term* unit_tree_retrieve(term* query, context* subst, is_tree* root, fsub_pos** ppos);
void cancel_unit_tree_pos(fsub_pos* pos, context* subst);

// The running job's unit trees (IndexState).
is_tree* unit_pos_lits();
is_tree* unit_neg_lits();

}  // namespace tolvar
