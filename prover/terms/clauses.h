// Literals, clauses, clause lists, the clause table and attributes.
#pragma once

#include "terms/types.h"

namespace tolvar {

literal* get_literal();
void free_literal(literal* l);
clause* get_clause();
void free_clause(clause* c);
list* get_list();
// The job's usable list, made empty on first use (a job without
// list(usable) has none until a clause is given).
list* usable_list();
void free_list(list* l);
clause_ptr* get_clause_ptr();
void free_clause_ptr(clause_ptr* p);
int_ptr* get_int_ptr();
void free_int_ptr(int_ptr* p);
cl_attribute* get_cl_attribute();
void free_cl_attribute(cl_attribute* a);

void classify_atom(literal* l);

// Attribute table.
void init_attributes();
int attribute_type(int number);
cl_attribute* term_to_attributes(const term* t);
cl_attribute* find_attribute(clause* cl, int number);
void set_attribute(clause* cl, int number, cl_attribute value);

// Numbering and the table.
void reset_clause_numbering();
int next_clause_number();
void assign_clause_id(clause* cl);
void cl_insert_tab(clause* cl);
void cl_delete_tab(clause* cl);
clause* clause_by_id(int id);

// Integration and deletion.
void cl_integrate(clause* cl);
void cl_insert_hot(clause* cl);
void cl_del_int(clause* cl);
void cl_del_unshared(clause* cl);
// Releases a clause entered with cl_insert_hot: its terms are unshared but
// linked to their parents, so cl_del_int (which expects shared arguments)
// does not apply.  Removes the table entry too.
void cl_del_hot(clause* cl);
void mark_for_deletion(clause* cl);
void delete_marked();
clause* copy_clause(const clause* cl);

// Conversions.
clause* term_to_clause(term* t);
term* clause_to_term(const clause* cl);

// Lists.
void append_clause(list* l, clause* cl);
void insert_clause_after(clause* cl, clause* n);
void remove_from_list(clause* cl);
void append_list(list* l1, list* l2);
void insert_clause_ptr(clause* cl, clause_ptr** cells);

// Queries.
// The kind of a literal is its atom's; these are asked in the inner loops
// of subsumption and unit deletion, for every literal of every candidate.
inline AtomKind literal_kind(const literal* l) { return l->atom ? atom_kind(l->atom) : AtomKind{}; }
inline bool is_answer_literal(const literal* l) { return literal_kind(l) == ANSWER; }
inline bool is_pos_eq_literal(const literal* l) { return literal_kind(l) == POS_EQ; }
inline bool is_neg_eq_literal(const literal* l) { return literal_kind(l) == NEG_EQ; }
inline bool is_eq_literal(const literal* l) {
  return literal_kind(l) == POS_EQ || literal_kind(l) == NEG_EQ;
}
int literal_count(const clause* cl);
int num_answers(const clause* cl);
int num_all_literals(const clause* cl);
int literal_position(const literal* l);
literal* nth_literal(const clause* cl, int i);
int unit_clause(const clause* cl);
int positive_clause(const clause* cl);
int negative_clause(const clause* cl);
int horn_clause(const clause* cl);
int equality_clause(const clause* cl);
int propositional_clause(const clause* cl);
int symmetry_clause(const clause* cl);
int clause_identical(const clause* c1, const clause* c2);
bool is_tautology(const clause* cl);
int max_var_number_clause(const clause* cl);
void remove_duplicate_literals(clause* cl);

// Roles in linked inference (set by the link tags of input clauses), kept
// in a clause's `type`.
inline constexpr int NOT_SPECIFIED = 0;
inline constexpr int NUCLEUS = 1;
inline constexpr int LINK = 2;
inline constexpr int BOTH = 3;
inline constexpr int SATELLITE = 4;

}  // namespace tolvar
