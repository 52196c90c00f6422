// The options of the superposition strategy.  They live in a table of
// their own, apart from the prover's flag and parameter tables, and are
// written in the options block only when a job has set one of them, so
// that jobs without them report exactly as before.
//
//   set(superposition).       run the superposition strategy (super_loop.h)
//   set(kbo_zero_unary).      KBO: the most frequent unary function weighs 0
//   assign(selection, N).     literal selection, 0..5 (super_rules.cpp)
//   assign(ordering, kbo).    the term ordering: kbo (default) or lrpo
//   assign(goal_ratio, N).    of every N + 1 picks by weight, N take the
//                             passive clause of least goal weight (see
//                             super_loop.h); 0 (default) never
//   assign(super_loop, W).    otter (default): every kept clause simplifies
//                             and is simplified at once; discount: only the
//                             active clauses do, and a passive clause is
//                             simplified when it is picked (super_loop.h)
//   set(destructive_er).      a new clause with a literal x != t (x a
//                             variable not in t) is replaced by its
//                             equality resolvent on that literal
//   set(kbo_unfold).          KBO: a constant that an input unit c = t
//                             defines (t ground, without c) weighs more
//                             than t, so that rewriting unfolds it
//   assign(kbo_predicates, W). KBO: the predicate symbols above (default),
//                             below or among the function symbols in the
//                             precedence
//   set(subsumption_resolution).  a literal L of a new clause C is deleted
//                             when a kept clause subsumes C with L negated
//   set(goal_descendants).    the goal queue takes the clauses that descend
//                             from the goals first (by goal weight), then
//                             the others
//   assign(sine_depth, N).    TPTP problems: keep only the axioms that N
//                             rounds of axiom selection reach from the
//                             goals (tptp/sine.h); 0 (default) keeps all
//   assign(sine_tolerance, P). the selection's tolerance in percent (100..)
//   set(lazy_rewrite).        otter loop: only the active clauses (usable)
//                             are rewritten backward; a passive clause is
//                             rewritten by the current rules when it is
//                             picked (super_loop.h).  The discount loop
//                             does so already: there it changes nothing
//   set(lazy_back_sub).       otter loop: a kept clause subsumes backward
//                             when it is picked, not when it is kept, and
//                             a picked clause that another kept clause
//                             subsumes is dropped (super_loop.h); nothing
//                             in the discount loop
//   set(lazy_subsume).        otter loop: as lazy_back_sub, and a passive
//                             clause with two or more literals neither
//                             subsumes nor is subsumed until it is picked
//                             (super_loop.h); nothing in the discount loop
//   set(active_rules).        otter loop: a kept unit equation rewrites
//                             from its pick on, as in the discount loop
//                             (super_loop.h); nothing in the discount loop
//   assign(max_term_weight, P). the pick weight counts the greater side of
//                             each equation (both sides when the ordering
//                             does not tell them apart, the atom of any
//                             other literal) at P percent; 100 (default)
//                             as it is (super_loop.h)
//   assign(max_lit_weight, P). the pick weight counts the maximal literals
//                             of a clause at P percent; 100 (default) as
//                             they are
//   assign(max_pred_weight, P). and the maximal literals that are not
//                             equations at P percent of that again
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/frame.h"
#include "terms/types.h"

namespace tolvar {

inline constexpr int ORDERING_KBO = 0;
inline constexpr int ORDERING_LRPO = 1;

inline constexpr int KBO_PREDICATES_ABOVE = 0;
inline constexpr int KBO_PREDICATES_BELOW = 1;
inline constexpr int KBO_PREDICATES_AMONG = 2;

inline constexpr int LOOP_OTTER = 0;
inline constexpr int LOOP_DISCOUNT = 1;

// Literal selection functions.
inline constexpr int SELECT_NONE = 0;
// One negative literal: the heaviest (ties: the first).
inline constexpr int SELECT_HEAVIEST_NEGATIVE = 1;
// All negative literals of a clause with two or more positive literals.
inline constexpr int SELECT_ALL_NEGATIVE_NON_HORN = 2;
// One negative literal: the one with fewest distinct variables (ties: the
// heaviest), in every clause that has a negative literal.
inline constexpr int SELECT_FEWEST_VARS_NEGATIVE = 3;
// One negative literal in every clause that has one: a ground one first,
// then the one whose sides differ most in weight (an equation s != t:
// |w(s) - w(t)|; another atom: its weight), then the heaviest (ties: the
// first).
inline constexpr int SELECT_GROUND_MAX_DIFF = 4;
// As SELECT_GROUND_MAX_DIFF, except in a Horn clause whose positive
// literal is greater than every other literal: it selects nothing there,
// so that such a clause works forward from its positive literal.
inline constexpr int SELECT_EXCEPT_UNIQUE_MAX_HORN = 5;
inline constexpr int SELECT_MAX = 5;

struct SuperOptions {
  bool superposition = false;
  bool kbo_zero_unary = false;
  int selection = SELECT_HEAVIEST_NEGATIVE;
  int ordering = ORDERING_KBO;
  int goal_ratio = 0;
  int loop = LOOP_OTTER;
  bool destructive_er = false;
  bool kbo_unfold = false;
  int kbo_predicates = KBO_PREDICATES_ABOVE;
  bool subsumption_resolution = false;
  bool goal_descendants = false;
  int sine_depth = 0;
  int sine_tolerance = 100;
  bool lazy_rewrite = false;
  bool lazy_back_sub = false;
  bool lazy_subsume = false;
  bool active_rules = false;
  int max_term_weight = 100;
  int max_lit_weight = 100;
  int max_pred_weight = 100;
  bool any_set = false;  // a job command named one of these options
};

// The table of these options, which the job commands, the defaults and
// the option list of the library's interface (TolvarOptionInfo) all read.
// A parameter with `words` is written with a word, the i-th word for the
// value i (assign(ordering, lrpo) is the value 1).
struct SuperOptionInfo {
  const char* name;
  bool is_flag;
  int default_value;
  int minimum;
  int maximum;
  const char* const* words;  // null: an integer
  const char* meaning;       // one short line
};
extern const SuperOptionInfo kSuperOptionTable[];
extern const int kSuperOptionCount;

// The options of the running job: its part of the job state.
inline SuperOptions& super_options() { return running_part<SuperOptions>(); }
// Defaults, at the start of every job (with the other option tables).
void init_super_options();

// When `cmd` is set/clear/assign of one of these options: applies it,
// echoes it to `echo` (or writes the error into the report) and returns
// true.  Otherwise false and nothing happens.
bool super_option_command(const term* cmd, std::FILE* echo);

// The options lines of the options block (the goal ratio, the loop,
// destructive_er, kbo_unfold, kbo_predicates, subsumption_resolution,
// goal_descendants, the axiom selection, lazy_rewrite, lazy_back_sub,
// lazy_subsume and active_rules on lines of their own, and the weight
// percentages on one line when one is not 100); nothing when no job
// command set one of them.
void print_super_options(std::FILE* fp);

}  // namespace tolvar
