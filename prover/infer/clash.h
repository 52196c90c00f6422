// The clash search shared by hyperresolution, negative hyperresolution and
// UR-resolution.
//
// A nucleus's clash literals form a chain of clash nodes.  The search walks
// the chain depth first: each node looks for a satellite literal that
// unifies with its nucleus literal under the bindings made by the nodes
// before it, and every complete choice of partners gives one new clause.
// Each node has its own context, so one satellite clause may serve several
// nodes with independent variables.
#pragma once

#include "terms/types.h"

namespace tolvar {

struct context;
struct trail;
struct fpa_tree;
struct fpa_index;

// History codes written by these rules.
// Stands for a nucleus literal discharged by evaluation.
// A history marker: the next entry is a literal position.

// Rule codes of clash; each is also the number of the rule's clock.
inline constexpr int CLASH_HYPER = 4;
inline constexpr int CLASH_NEG_HYPER = 5;
inline constexpr int CLASH_UR = 6;

// Satellite tests of clash.
inline constexpr int SATELLITE_POSITIVE = 1;
inline constexpr int SATELLITE_NEGATIVE = 2;
inline constexpr int SATELLITE_UNIT = 3;


struct clash_nd {
  term* nuc_atom;     // the nucleus literal's atom
  fpa_index* index;   // where its satellites are looked for
  fpa_tree* tree;     // the open retrieval for the current attempt, or null
  context* subst;     // the satellite's variables
  trail* tr;          // the field `trail`; renamed because `trail` is the type
  term* sat_atom;     // the satellite atom currently clashed
  int evaluable;      // 1: discharged by evaluation, not by a satellite
  int eval_ok;        // evaluable: the instance evaluated to the needed value
  int eval_used;      // evaluable: already used in the current branch
  clash_nd* prev;
  clash_nd* next;
};

clash_nd* get_clash_nd();
void free_clash_nd(clash_nd* n);

// A node for `atom` searching `index`, with a fresh context of multiplier
// `multiplier`, appended to the chain first..*last.
clash_nd* append_clash_nd(clash_nd** first, clash_nd** last, term* atom, fpa_index* index,
                          int multiplier);
// Releases every node of the chain and its context.
void free_clash_chain(clash_nd* first);

// The backtracking search.  `carried` holds the atoms of the nucleus
// literals that go into the result (instantiated through nuc_subst);
// `giv_lit` is the given clause's clashed literal when the given clause is
// a satellite (null otherwise), its other literals' atoms are `giv_rest`
// (instantiated through giv_subst), and giv_pos is the place of its clash
// among the nucleus's clash literals (from 1).  box_pos is the position of
// a UR box literal (0 for the other rules).  Every result goes through
// process_new_clause into sos; the search stops as soon as the job ends.
void clash(clash_nd* first, context* nuc_subst, term_ptr* carried, clause* nucleus,
           context* giv_subst, term_ptr* giv_rest, literal* giv_lit, int sat_test, int rule,
           int giv_pos, int box_pos);

// The clause of a completed clash: the given satellite's other literals,
// the carried literals, then each ordinary node's satellite literals other
// than the clashed one.  Its history holds the clause numbers (with the
// satellites' clashed literal positions when `positions` is set) but not
// the rule code, which the caller puts in front.
clause* build_hyper(clash_nd* first, context* nuc_subst, term_ptr* carried, clause* nucleus,
                    context* giv_subst, term_ptr* giv_rest, literal* giv_lit, int giv_pos,
                    int positions);

// 1 unless another non-answer literal of the clause is positive while this
// one is negative, or has the same sign and a predicate symbol of greater
// lex_val.
int maximal_literal(const literal* l);

// Position of l in its clause counting every literal from 1, answer
// literals included.
int full_literal_position(const literal* l);

// Appends a term_ptr holding t after *tail.
void append_term_ptr(term_ptr*** tail, term* t);
void free_term_ptr_list(term_ptr* p);

}  // namespace tolvar
