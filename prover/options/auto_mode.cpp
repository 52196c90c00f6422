// Automatic mode: refusals, the scan of the input clauses, the choice of a
// strategy with its report text and settings, and the move of the positive
// clauses to sos.
#include "options/auto_mode.h"

#include <cstdio>

#include "options/options.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/io_state.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// Both atoms binary, the first argument of each identical to the second of
// the other.
bool swapped_arguments(const term* a1, const term* a2) {
  // A constant atom has no argument links to follow, so the type test comes before arg_count and
  // arg. For eq(x,y) and eq(y,x) both cross comparisons hold; for eq(x,y) and eq(x,y) they fail
  // unless x and y are identical.
  if (a1->type != COMPLEX || a2->type != COMPLEX) return false;
  if (arg_count(a1) != 2 || arg_count(a2) != 2) return false;
  return term_identical(arg(a1, 0), arg(a2, 1)) && term_identical(arg(a1, 1), arg(a2, 0));
}

// A list that was never created counts as empty, so refusal can test each list without checking
// first that it exists.
bool list_empty(const list* l) { return l == nullptr || l->first_cl == nullptr; }

// The texts of the strategies, each written as one block.
const char* const kPropText =
    "\nThe clause set is propositional; the strategy will be\n"
    "ordered hyperresolution with the propositional\n"
    "optimizations, with satellites in sos and nuclei in usable.\n\n";
const char* const kUnitEqText =
    "\nAll clauses are units, and equality is present; the\n"
    "strategy will be Knuth-Bendix with positive clauses in sos.\n\n";
// Written directly after kUnitEqText, when the unit clauses with equality include no negative one.
const char* const kNoNegativeText =
    "\nThere is no negative clause, so all clause lists will\n"
    "be printed at the end of the search.\n\n";
const char* const kNonHornText =
    "\nThis is a non-Horn set without equality.  The strategy will\n"
    "be ordered hyper_res, unit deletion, and factoring, with\n"
    "satellites in sos with and nuclei in usable.\n\n";
const char* const kHornText =
    "\nThis is a Horn set without equality.  The strategy will\n"
    "be hyperresolution, with satellites in sos and nuclei\n"
    "in usable.\n\n";
const char* const kNonHornEqText =
    "\nThis ia a non-Horn set with equality.  The strategy will be\n"
    "Knuth-Bendix, ordered hyper_res, factoring, and unit\n"
    "deleteion, with positive clauses in sos and nonpositive\n"
    "clauses in usable.\n\n";
const char* const kHornEqText =
    "\nThis is a Horn set with equality.  The strategy will be\n"
    "Knuth-Bendix and hyper_res, with positive clauses in\n"
    "sos and nonpositive clauses in usable.\n\n";
const char* const kSymmetryText =
    "\nThere is a clause for symmetry of equality is, so it is\n"
    "assumed that equality is fully axiomatized; therefore,\n"
    "paramodulation is disabled.\n\n";

// The first refusal that applies, or null.
const char* refusal() {
  // The tests run in a fixed order and the first hit decides the message. With clauses in both
  // passive and sos, for example, only the passive message is reported.
  const TermsState& ts = terms_state();
  const InputState& in = io_state().input;
  if (!list_empty(ts.passive)) return "Passive list not accepted in automatic mode.";
  if (!list_empty(ts.demodulators)) return "Demodulators list not accepted in automatic mode.";
  if (!list_empty(ts.sos)) return "Sos list not accepted in automatic mode.";
  if (in.pick_weights || in.purge_weights || in.term_weights) {
    return "Weight lists not accepted in automatic mode.";
  }
  return nullptr;
}

// True for a null or empty list, since no clause contradicts it.
bool all_positive(const list* l) {
  for (const clause* c = l ? l->first_cl : nullptr; c; c = c->next_cl) {
    if (!positive_clause(c)) return false;
  }
  return true;
}

// Every positive clause of usable, in list order, goes to the end of sos.
void move_positive_clauses() {
  TermsState& ts = terms_state();
  if (!ts.usable || !ts.sos) return;
  clause* c = ts.usable->first_cl;
  while (c) {
    // The successor is saved first because moving the clause to sos changes its next_cl; following
    // the link afterwards would continue in sos instead of usable.
    clause* next = c->next_cl;
    if (positive_clause(c)) {
      remove_from_list(c);
      append_clause(ts.sos, c);
    }
    c = next;
  }
}

}  // namespace

// The two literals are the non-answer ones (nth_literal), so that an answer
// literal in front of them does not hide the axiom.
int auto_symmetry_clause(const clause* cl) {
  // The count test comes first, so the two nth_literal calls ask only for positions that should
  // exist. The clause -eq(x,y) | eq(y,x) passes every test. Only the first literal is tested for
  // equality; the second is covered by the comparison of the two symbols.
  if (literal_count(cl) != 2) return 0;
  const literal* l1 = nth_literal(cl, 1);
  const literal* l2 = nth_literal(cl, 2);
  if (!l1 || !l2 || l1->sign == l2->sign || !is_eq_literal(l1)) return 0;
  if (l1->atom->sym_num != l2->atom->sym_num) return 0;
  return swapped_arguments(l1->atom, l2->atom) ? 1 : 0;
}

// Starts from the AutoScan defaults, and each clause can only turn prop and horn off, turn
// equality and symmetry on, or raise max_lits, so clause order does not matter. An empty list
// keeps prop=1 and horn=1 and therefore leads automatic_settings to the propositional strategy.
AutoScan scan_input_clauses(const list* l) {
  AutoScan s;
  for (const clause* c = l ? l->first_cl : nullptr; c; c = c->next_cl) {
    if (!propositional_clause(c)) s.prop = 0;
    if (!horn_clause(c)) s.horn = 0;
    if (equality_clause(c)) s.equality = 1;
    if (auto_symmetry_clause(c)) s.symmetry = 1;
    int n = literal_count(c);
    if (n > s.max_lits) s.max_lits = n;
  }
  return s;
}

// The order is refusal, scan, strategy settings, then the move of clauses. Nothing is changed when
// the input is refused.
void automatic_settings() {
  if (const char* msg = refusal()) {
    // The return matters because abnormal_end may come back after recording the exit; the input
    // phase then stops at its job_over test.
    abnormal_end(msg);
    return;
  }
  std::FILE* fp = out();
  // The scan has to precede move_positive_clauses, which takes the positive clauses out of usable.
  const AutoScan s = scan_input_clauses(terms_state().usable);
  std::fprintf(fp, "\nSCAN INPUT: prop=%d, horn=%d, equality=%d, symmetry=%d, max_lits=%d.\n",
               s.prop, s.horn, s.equality, s.symmetry, s.max_lits);

  // The cases are tried in order and the first match wins. A propositional set is settled here
  // whatever its other values, and the final else is left with equality sets in which some clause
  // has more than one literal.
  if (s.prop) {
    std::fputs(kPropText, fp);
    set_dependent_flag(HYPER_RES, 1);
    set_dependent_flag(PROPOSITIONAL, 1);
  } else if (s.equality && s.max_lits == 1) {
    const bool no_negative = all_positive(terms_state().usable);
    std::fputs(kUnitEqText, fp);
    if (no_negative) std::fputs(kNoNegativeText, fp);
    // Through apply_flag_dependencies this also sets the paramodulation, demodulation and LRPO
    // flags, each reported as its own dependent line. If KNUTH_BENDIX is already set, the call
    // returns at once and none of that is repeated.
    set_dependent_flag(KNUTH_BENDIX, 1);
    if (no_negative) set_dependent_flag(PRINT_LISTS_AT_END, 1);
  } else if (!s.horn && !s.equality) {
    std::fputs(kNonHornText, fp);
    set_dependent_flag(HYPER_RES, 1);
    set_dependent_flag(FACTOR, 1);
    set_dependent_flag(UNIT_DELETION, 1);
  } else if (s.horn && !s.equality) {
    std::fputs(kHornText, fp);
    set_dependent_flag(HYPER_RES, 1);
    set_dependent_flag(ORDER_HYPER, 0);
  } else {
    if (!s.horn) {
      std::fputs(kNonHornEqText, fp);
      set_dependent_flag(KNUTH_BENDIX, 1);
      set_dependent_flag(HYPER_RES, 1);
      set_dependent_flag(UNIT_DELETION, 1);
      set_dependent_flag(FACTOR, 1);
    } else {
      std::fputs(kHornEqText, fp);
      set_dependent_flag(KNUTH_BENDIX, 1);
      set_dependent_flag(HYPER_RES, 1);
      set_dependent_flag(ORDER_HYPER, 0);
    }
    // This must follow the KNUTH_BENDIX setting, whose dependencies set PARA_FROM and PARA_INTO
    // and would undo an earlier clear. The earlier branches need no such test: a symmetry axiom
    // has two literals with binary atoms, so it fits neither a propositional nor a unit set.
    if (s.symmetry) {
      std::fputs(kSymmetryText, fp);
      set_dependent_flag(PARA_FROM, 0);
      set_dependent_flag(PARA_INTO, 0);
    }
  }
  move_positive_clauses();
}

// After-input step 3.
void input_auto_mode() { automatic_settings(); }

}  // namespace tolvar
