// The given-clause loop of the superposition strategy (set(superposition)).
//
// The loop is Otter style: every kept clause (active and passive alike)
// simplifies new clauses, and inferences are made between the given clause
// and the active clauses (those given before, which are in usable).  One
// iteration takes the passive clause (in sos) of least pick weight, or the
// oldest one every (pick_given_ratio + 1)-th time; with goal_ratio N > 0,
// N of every N + 1 picks by weight take the clause of least goal weight
// instead (symbols of the input goals weigh 1, other symbols 2, variables
// 1).  It moves the clause to usable,
// files its eligible literals in the inference indexes, makes every
// inference with itself and the active clauses, and then simplifies each
// conclusion: forward rewriting with the kept unit equations, deletion of
// s != s literals and duplicates, tautology deletion (s = s, complementary
// literals), the limits max_literals, max_distinct_vars and max_weight,
// unit subsumption resolution (unit_del), forward subsumption by a kept
// clause whose literals map onto distinct literals of the new one.  A kept
// conclusion goes to sos, is tested for a proof and, as a unit equation,
// rewrites the kept clauses backward; it subsumes kept clauses backward
// in the same way.
//
// Completeness: the rules (super_rules.cpp) are those of the superposition
// calculus with literal selection (every selection function selects
// negative literals only), and rewriting, subsumption of multisets (no two
// literals of the subsumer onto one literal, so no clause is deleted by a
// larger one) and tautology deletion are simplifications that keep it
// refutationally complete; the order of the given clauses is fair, as
// each queue holds only finitely many clauses below any weight and the
// age pick, when on, takes the oldest.  So
// when the search stops because sos is empty and no clause was deleted by
// a limit (max_weight, max_literals, max_distinct_vars, more than
// clause_var_limit() variables), the kept clauses are saturated and the
// input is satisfiable (in both loops: a discount loop that stops with sos
// empty has made every inference among the active clauses, each of them
// simplified by the others); the report then says so in the line
// "Saturated set: satisfiable.".
// With a deletion by a limit it says "Saturated set: clauses were deleted
// by limits, satisfiability not shown." instead.  destructive_er replaces
// a clause x != t | C by the equivalent C{x:=t}, which may be larger, so
// the redundancy argument does not cover it: after such a replacement a
// saturated search says "Saturated set: clauses were replaced by
// destructive equality resolution, satisfiability not shown.".  Proofs
// stay proofs (the resolvent follows from the clause).  Axioms left out by
// the axiom selection of a TPTP problem (assign(sine_depth, N)) leave the
// satisfiability open too: "Saturated set: axioms were left out by the
// axiom selection, satisfiability not shown.".  kbo_unfold only
// reweighs KBO, which stays a reduction ordering.
//
// With set(lazy_rewrite) the otter loop rewrites backward only the active
// clauses: the subterm index of backward rewriting holds their subterms
// (and those of the input, for the input steps), and a passive clause is
// rewritten by the rules of the moment when it is picked; a rewritten copy
// goes on as a new clause (history rw, the clause, the units) and the
// clause is gone, as in the discount loop.  It needs no subsumption test
// there: a kept clause that subsumes it came before it (forward
// subsumption) or after it (backward subsumption).  Passive clauses still
// give rewrite rules, subsume, delete units and are subsumed backward.
// Saturation is unchanged: when sos is empty every clause was picked, and
// so rewritten by the rules of its pick, and every later rule rewrote the
// active clauses.  In the discount loop the option changes nothing.
//
// With set(lazy_back_sub) the otter loop's kept clause subsumes backward
// when it is picked, not when it is kept, and a picked clause that another
// kept clause subsumes is dropped then.  Of two kept clauses of which one
// subsumes the other, the first picked meets the other at its pick, so
// every deletion comes, only later; saturation is unchanged.  In the
// discount loop the option changes nothing.
//
// With set(lazy_subsume) (which implies lazy_back_sub) a passive clause of
// two or more literals is left out of subsumption, both as the subsumer
// and as the subsumed, until it is picked: a new clause is tested against
// the units and the active clauses only, and so is a picked one.  A
// passive clause that another kept clause subsumes is then deleted at its
// pick when the other was picked first, or by the other's backward
// subsumption at its pick when it itself became active first (having had
// its inferences, which are redundant).  Every clause is active before
// sos can be empty, so saturation is unchanged.  In the discount loop the
// option changes nothing.
//
// With set(active_rules) a unit equation kept after the input becomes a
// rewrite rule only when it is picked, as in the discount loop: forward
// rewriting uses the rules of the active clauses and the input, and a
// rule picked rewrites the active clauses backward then (with
// lazy_rewrite a passive clause meets it at its own pick; without it,
// backward rewriting reaches the passive clauses too).  Rewriting is a
// simplification, and when sos is empty every rule has been picked and
// has rewritten what it reaches: saturation is unchanged.  In the
// discount loop the option changes nothing.
#pragma once

namespace tolvar {

// Runs the search on the input clauses kept in usable and sos; the result
// is that of given_clause_loop: 104 to 108, or 0 when an exit code was
// recorded.
int super_search();

// The line a saturated search writes when no clause was deleted by a
// limit (for the layers that read reports).
inline constexpr const char* SATURATED_SATISFIABLE_LINE = "Saturated set: satisfiable.";
// The line instead after a destructive equality resolution.
inline constexpr const char* SATURATED_AFTER_ER_LINE =
    "Saturated set: clauses were replaced by destructive equality resolution, satisfiability not shown.";
// The line instead when the axiom selection of a TPTP problem left axioms
// out.
inline constexpr const char* SATURATED_AFTER_SELECTION_LINE =
    "Saturated set: axioms were left out by the axiom selection, satisfiability not shown.";

}  // namespace tolvar
