// First-order formulas: the formula records and their pools, conversion
// between formula trees and terms, and reading and writing formula lists.
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

// Formula node types.
inline constexpr int ATOM = 1;
inline constexpr int NOT = 2;
inline constexpr int AND = 3;
inline constexpr int OR = 4;
inline constexpr int IMP = 5;
inline constexpr int IFF = 6;
inline constexpr int QUANT = 7;

// Quantifier types.
inline constexpr int ALL_QUANT = 1;
inline constexpr int EXISTS_QUANT = 2;

// A node of a formula tree.  `atom` is the atom of an ATOM node or the bound
// variable of a QUANT node (owned by the node); the children of NOT (one),
// AND/OR (any number; none means TRUE/FALSE), IMP/IFF (two, in order) and
// QUANT (one, the scope) start at `first_child` and are linked by `next`.
struct formula {
  formula* first_child;
  formula* next;
  term* atom;
  int type;
  int quant_type;
};

// A cell of a formula list.
struct formula_ptr {
  formula* f;
  formula_ptr* next;
};

formula* get_formula();
void free_formula(formula* f);
formula_ptr* get_formula_ptr();
void free_formula_ptr(formula_ptr* p);

// Releases a formula tree with its terms, and a whole formula list.
void zap_formula(formula* f);
void zap_formula_list(formula_ptr* fl);

// Conversions between terms and formula trees; the term is not consumed.
formula* term_to_formula(const term* t);
term* formula_to_term(const formula* f);
// Replaces each child of an AND (OR) node that is itself an AND (OR) by its
// own children, recursively, keeping their order.
void flatten_formula(formula* f);

struct FormulaListRead {
  formula_ptr* formulas;  // in input order
  int errors;
};

// Reads formulas up to the term end_of_list (or the end of the stream).
// Read errors and formulas containing a Skolem-form symbol are written to
// the report and counted; such formulas are dropped.
FormulaListRead read_formula_list(std::FILE* fp);

// Each formula as a term followed by ".\n", then "end_of_list.\n".
void print_formula_list(std::FILE* fp, const formula_ptr* fl);

// Operations on formula trees.  Those that take a formula* consume it and
// return the tree that replaces it (which may be the same node); the
// sibling link `next` of the argument is kept on the result.
formula* copy_formula(const formula* f);
// Removes a NOT, or wraps the formula in a new one.
formula* negate_formula(formula* f);
// Negation normal form: only AND, OR, QUANT, ATOM and NOT of an ATOM stay.
formula* nnf(formula* f);
// Replaces the existential quantifiers of an NNF tree by Skolem terms and
// renames universal variables that are bound again inside their scope.
formula* skolemize(formula* f);
// Renames quantified variables so that every quantifier binds another name.
void unique_all(formula* f);
// Drops the (universal) quantifiers: the bound names become variables.
formula* remove_quantifiers(formula* f);
// Conjunctive normal form, simplified when simplify_fol is set.
formula* cnf(formula* f);
// One clause from a literal or a disjunction of literals; its atoms move
// into the clause.  Null after an abnormal end (too many variables).
clause* disj_to_clause(formula* f);
// All the steps: the clauses of one formula (unnumbered, no history).
list* clausify(formula* f);

// Clausification of a formula list (consumes the list); the clauses are
// unnumbered, in formula order.  With formula_history each formula is first
// kept as a numbered hidden clause and its clauses record it as parent.
list* clausify_formula_list(formula_ptr* fl);

// Releases the hidden formula clauses (end of job).
void free_hidden_clauses();

}  // namespace tolvar
