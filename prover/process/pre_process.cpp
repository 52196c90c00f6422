// New-clause processing.  The order of the steps is fixed: it decides which
// simplifications a deleted clause received, which counter records the
// deletion and what the very-verbose trace shows.
#include "process/pre_process.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "index/fsub_tree.h"
#include "index/index_state.h"
#include "terms/derivation.h"
#include "terms/writer.h"
#include "infer/rules.h"
#include "simplify/demod.h"
#include "orderings/lrpo.h"
#include "infer/factor.h"
#include "process/hints.h"
#include "orderings/lex.h"
#include "simplify/subsume.h"
#include "base/timed.h"
#include "orderings/weight.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

namespace {

void print_timed(const clause* cl) {
  Timed t(CLOCK_PRINT_CL);
  print_clause(out(), cl);
}

// The caller must have unlinked l from its list first, since l and its next_lit are gone
// afterwards.
void release_literal(literal* l) {
  l->atom->container = nullptr;
  zap_term(l->atom);
  free_literal(l);
}

// False means that the clause has more variables than the numbering allows; pre_process tests this
// as its first and its last step.
bool renumber_timed(clause* cl) {
  Timed t(CLOCK_RENUMBER);
  return renumber_clause_vars(cl) != 0;
}

bool is_named(const term* t, const char* name) {
  return t->type == NAME && std::strcmp(symbol_name(t->sym_num), name) == 0;
}

// Evaluated truth literals: $T / -$F make the clause true (returns false:
// delete it); -$T / $F are false and are dropped.
bool drop_false_literals(clause* cl) {
  // p is the link that leads to the current literal, so the first literal is unlinked like any
  // other. After a drop p stays put, as it already leads to the next one.
  literal** p = &cl->first_lit;
  while (*p) {
    literal* l = *p;
    if (atom_kind(l->atom) == EVALUABLE && (is_named(l->atom, "$T") || is_named(l->atom, "$F"))) {
      const bool is_true = is_named(l->atom, "$T");
      // $T with a sign or $F without one is true. For -$F, is_true is false and the sign is 0, the
      // two agree, and the clause is reported as true.
      if (is_true == (l->sign != 0)) return false;
      *p = l->next_lit;
      release_literal(l);
      continue;
    }
    p = &l->next_lit;
  }
  return true;
}

// Each argument of a Skolem term is searched at any depth for the same symbol, then the arguments
// are tried themselves. With f Skolem, f(g(f(x))) qualifies, but h(f(x), f(y)) does not.
bool nested_skolem_term(const term* t) {
  if (t->type != COMPLEX) return false;
  const sym_ent* e = symbol_entry(t->sym_num);
  if (e && e->skolem) {
    for (rel* r = t->first_arg; r; r = r->next_arg) {
      if (symbol_occurs(t->sym_num, r->arg)) return true;
    }
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    if (nested_skolem_term(r->arg)) return true;
  }
  return false;
}

// seen and n carry over from literal to literal, so a shared variable counts once: P(x,y) | Q(y,z)
// gives 3. The capacity test keeps writes inside the caller's array.
void collect_vars(const term* t, int* seen, int* n) {
  if (t->type == VARIABLE) {
    for (int i = 0; i < *n; i++) {
      if (seen[i] == t->varnum) return;
    }
    if (*n < VAR_CAPACITY) seen[(*n)++] = t->varnum;
    return;
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) collect_vars(r->arg, seen, n);
}

// Flip marks left by orientation become history entries flip.n, n being
// the literal's position among all literals.
void record_flips(clause* cl) {
  // Runs after the literals are sorted, so n is a position in the final order. Clearing the mark
  // keeps a flip from being recorded twice.
  int n = 0;
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    n++;
    if (l->atom->bits & FLIP_MARK) {
      l->atom->bits &= static_cast<std::uint8_t>(~FLIP_MARK);
      append_history(cl, rule_code(Rule::Flip));
      append_history(cl, position_marker(1));
      append_history(cl, n);
    }
  }
}

// Returns false so that a caller can end pre_process with it directly. The literal, answer,
// variable, weight and Skolem limits share this one counter.
bool delete_for_limit() {
  stat(CLAUSES_WT_LIT_SK_DELETED)++;
  return false;
}

}  // namespace

int distinct_variables(const clause* cl) {
  int seen[VAR_CAPACITY];
  int n = 0;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) collect_vars(l->atom, seen, &n);
  return n;
}

bool has_identical_nested_skolem(const clause* cl) {
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (nested_skolem_term(l->atom)) return true;
  }
  return false;
}

void sort_literals(clause* cl) {
  // Literals move one at a time from rest into a sorted list. Of two that compare equal, the later
  // goes in front of the earlier.
  literal* rest = cl->first_lit;
  cl->first_lit = nullptr;
  while (rest) {
    literal* l = rest;
    rest = rest->next_lit;
    literal** p = &cl->first_lit;
    while (*p && compare_literals(l, *p) == GREATER_THAN) p = &(*p)->next_lit;
    l->next_lit = *p;
    *p = l;
  }
}

bool unit_del(clause* cl) {
  context* ctx = alloc_context();
  ctx->multiplier = 1;
  // The end of the old history is remembered because unit numbers are appended as units are found,
  // while the rule code is put in front of them only at the end.
  int_ptr* last = cl->parents;
  while (last && last->next) last = last->next;
  literal* new_answers = nullptr;
  bool removed = false;
  list* passive = terms_state().passive;

  literal** p = &cl->first_lit;
  while (*p) {
    literal* l = *p;
    if (is_answer_literal(l)) {
      p = &l->next_lit;
      continue;
    }
    // Only a unit of the opposite sign contradicts l, so a positive literal is looked up among the
    // negative ones.
    is_tree* root = l->sign ? is_neg_lits() : is_pos_lits();
    fsub_pos* pos = nullptr;
    clause* unit = nullptr;
    // Only the atoms of units are looked at (most candidates are literals
    // of longer clauses): their mark says so without a walk of the clause.
    for (term* a = fsub_retrieve_unit(l->atom, ctx, root, &pos); a;
         a = fsub_retrieve_unit(nullptr, ctx, root, &pos)) {
      clause* d = atom_literal(a)->cont_cl;
      if (passive == nullptr || d->container != passive) {
        unit = d;
        break;
      }
    }
    if (!unit) {
      p = &l->next_lit;
      continue;
    }
    *p = l->next_lit;
    append_history(cl, unit->id);
    for (literal* a = unit->first_lit; a; a = a->next_lit) {
      if (!is_answer_literal(a)) continue;
      literal* n = get_literal();
      n->cont_cl = cl;
      n->sign = a->sign;
      n->atom = apply(a->atom, ctx);
      set_atom_kind(n->atom, ANSWER);
      n->atom->container = n;
      // Copied answers wait on a list of their own, joined to the clause after the loop, so the
      // loop does not visit them.
      n->next_lit = new_answers;
      new_answers = n;
      ctx->multiplier++;
    }
    // The answers are instantiated from the bindings of this retrieval, so it is cancelled only
    // after they are copied, and l, whose atom was the query, is released after that.
    cancel_fsub_pos(pos, ctx);
    release_literal(l);
    stat(UNIT_DELETIONS)++;
    removed = true;
  }
  *p = new_answers;

  if (removed) {
    // The multiplier has moved from 1 only if answer literals were added; without them no new
    // variables came in and no renumbering is needed.
    if (ctx->multiplier != 1 && !renumber_clause_vars(cl)) {
      print_clause(out(), cl);
      abnormal_end("unit_del, too many variables introduced.");
    }
    // The code goes between the old history and the unit numbers: a history A with units 12 and 7
    // becomes A, unit_del, 12, 7.
    int_ptr* code = history_cell(rule_code(Rule::UnitDel));
    if (last) {
      code->next = last->next;
      last->next = code;
    } else {
      code->next = cl->parents;
      cl->parents = code;
    }
  }
  release_context(ctx);
  return removed;
}

bool pre_process(clause* cl, int input) {
  const TermsState& ts = terms_state();

  // 1. Variables renumbered; too many of them deletes silently.
  if (!renumber_timed(cl)) {
    stat(CLAUSES_VAR_DELETED)++;
    return false;
  }
  // 2.
  if (flag(VERY_VERBOSE)) {
    std::fprintf(out(), "\n  ");
    print_timed(cl);
  }
  // 3.
  if (flag(GEOMETRIC_REWRITE_BEFORE)) {
    geo_rewrite(cl);
    if (job_over()) return false;
  }
  // 4. Demodulation and evaluation.
  const bool have_demods = ts.demodulators && ts.demodulators->first_cl;
  // Dollar symbols alone are reason enough to call demod_cl, even with no demodulators, because
  // evaluation happens in the same pass.
  if ((have_demods || ts.dollar_present) && !flag(GL_DEMOD)) {
    {
      Timed t(CLOCK_DEMOD);
      demod_cl(cl);
    }
    if (job_over()) return false;
    if (flag(VERY_VERBOSE)) {
      std::fprintf(out(), "  after demodulation: ");
      print_timed(cl);
    }
  }
  // 5.
  if (flag(GEOMETRIC_REWRITE_AFTER)) {
    geo_rewrite(cl);
    if (job_over()) return false;
  }
  // 6. Evaluated truth values.
  if (ts.dollar_present && !drop_false_literals(cl)) {
    stat(TAUTOLOGIES_DELETED)++;
    return false;
  }
  // 7. Orientation of equalities.
  if (flag(ORDER_EQ)) {
    // Orientation leaves flip marks on the atoms; they become history entries only after sorting,
    // when literal positions are final.
    Timed t(CLOCK_ORDER_EQ);
    if (flag(LRPO)) {
      order_eq_lrpo(cl);
    } else {
      order_equalities(cl);
    }
  }
  if (job_over()) return false;
  // 8.
  if (flag(UNIT_DELETION) && literal_count(cl) > 1) {
    {
      Timed t(CLOCK_UNIT_DELETION);
      unit_del(cl);
    }
    if (job_over()) return false;
  }
  // 9.
  if (flag(FACTOR)) {
    {
      Timed t(CLOCK_FACTOR_SIMPLIFY);
      stat(FACTOR_SIMPLIFICATIONS) += factor_simplify(cl);
    }
    if (job_over()) return false;
  }
  // 10.
  remove_duplicate_literals(cl);
  // 11 - 13. Limits, not applied to input clauses.
  if (!input) {
    // For these three limits -1 means none, and a clause exactly at the limit stays.
    if (parm(MAX_LITERALS) != -1 && literal_count(cl) > parm(MAX_LITERALS)) {
      return delete_for_limit();
    }
    if (parm(MAX_ANSWERS) != -1 && num_answers(cl) > parm(MAX_ANSWERS)) return delete_for_limit();
    if (parm(MAX_DISTINCT_VARS) != -1 && distinct_variables(cl) > parm(MAX_DISTINCT_VARS)) {
      return delete_for_limit();
    }
  }
  // 14. Tautologies, input clauses included.
  if (is_tautology(cl)) {
    stat(TAUTOLOGIES_DELETED)++;
    return false;
  }
  // 15. Weight.
  if (!input && parm(MAX_WEIGHT) != INT_MAX) {
    int w;
    {
      Timed t(CLOCK_WEIGH_CL);
      w = clause_weight(cl, purge_index());
    }
    // A weight equal to the limit passes. A heavier clause can still be kept if it subsumes a
    // hint, which is tested only for clauses that would otherwise go.
    if (w > parm(MAX_WEIGHT)) {
      bool keep = false;
      if (flag(KEEP_HINT_SUBSUMERS)) {
        Timed t(CLOCK_HINTS_KEEP);
        keep = subsumes_some_hint(cl);
      }
      if (!keep) {
        if (flag(VERY_VERBOSE)) std::fprintf(out(), "  deleted because weight=%d.\n", w);
        return delete_for_limit();
      }
    }
  }
  // 16.
  if (!input && flag(DELETE_IDENTICAL_NESTED_SKOLEM) && has_identical_nested_skolem(cl)) {
    return delete_for_limit();
  }
  // 17.
  if (flag(SORT_LITERALS)) {
    Timed t(CLOCK_SORT_LITS);
    sort_literals(cl);
  }
  // 18.
  if (flag(ORDER_EQ)) record_flips(cl);
  // 19. Forward subsumption.
  if (flag(FOR_SUB)) {
    // Comes after the simplifications and limits, so the clause is tested in its simplified form
    // and those already deleted cost no search.
    clause* d;
    {
      Timed t(CLOCK_FORWARD_SUBSUME);
      d = forward_subsume(cl);
    }
    if (job_over()) return false;
    if (d) {
      if (flag(VERY_VERBOSE)) {
        std::fprintf(out(), "  Subsumed by %d.\n", d->id);
      } else if (input) {
        std::fprintf(out(), "  Following clause subsumed by %d during input processing: ", d->id);
        print_timed(cl);
      }
      stat(CLAUSES_FORWARD_SUBSUMED)++;
      // Counted in addition to the general subsumption counter, not instead of it.
      if (ts.sos && d->container == ts.sos) stat(SUBSUMED_BY_SOS)++;
      return false;
    }
  }
  // 20.
  if (!renumber_timed(cl)) {
    // The steps since the first renumbering can change which variables occur, so the limit is
    // tested again on the final clause.
    stat(CLAUSES_VAR_DELETED)++;
    return false;
  }
  return true;
}

}  // namespace tolvar
