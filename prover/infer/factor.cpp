// Factoring.
#include "infer/factor.h"

#include "terms/derivation.h"
#include "base/option_index.h"
#include "simplify/sink.h"
#include "simplify/subsume.h"
#include "base/exit.h"
#include "base/frame.h"
#include "base/stats.h"
#include "base/timed.h"
#include "terms/clauses.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

namespace {

// The factor of c by the unifier in ctx: every literal except `dropped`,
// instantiated.  Unlike a resolvent, a factor keeps the oriented-equality
// marks of its atoms.
clause* build_factor(clause* c, literal* dropped, context* ctx) {
  clause* f = get_clause();
  literal** tail = &f->first_lit;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (l == dropped) continue;
    literal* nl = get_literal();
    nl->cont_cl = f;
    nl->sign = l->sign;
    nl->atom = apply(l->atom, ctx);
    nl->atom->varnum = l->atom->varnum;
    nl->atom->bits = l->atom->bits;
    nl->atom->container = nl;
    *tail = nl;
    tail = &nl->next_lit;
  }
  return f;
}

}  // namespace

// The pair is a cursor into c's own literal list, so c must keep its literals between calls. lit2
// moves on before each round of tests: a fresh start with both on literal 1 tests (1,2) first, and
// a call resumed after (1,3) of four literals goes on with (1,4), then (2,3).
clause* next_factor(clause* c, literal** lit1, literal** lit2) {
  context* ctx = alloc_context();
  ctx->multiplier = 0;  // the factor keeps the clause's variable numbers
  trail* tr = nullptr;
  bool found = false;
  if (!*lit1) *lit1 = *lit2 = c->first_lit;
  while (*lit1 && !found) {
    *lit2 = (*lit2)->next_lit;
    while (*lit2 && !found) {
      if ((*lit1)->sign == (*lit2)->sign &&
          unify((*lit1)->atom, ctx, (*lit2)->atom, ctx, &tr))
        found = true;
      else
        *lit2 = (*lit2)->next_lit;
    }
    if (!found) {
      *lit1 = (*lit1)->next_lit;
      *lit2 = *lit1;
    }
  }
  clause* f = nullptr;
  if (found) {
    // The unifier lives in ctx, so the factor is built before the trail is undone.
    f = build_factor(c, *lit2, ctx);
    undo_trail(tr);
  }
  release_context(ctx);
  return f;
}

void all_factors(clause* c, list* l) {
  literal* lit1 = nullptr;
  literal* lit2 = nullptr;
  while (clause* f = next_factor(c, &lit1, &lit2)) {
    append_history(f, rule_code(Rule::Factor));
    append_history(f, c->id);
    if (flag(DETAILED_HISTORY)) {
      append_history(f, literal_position(lit1));
      append_history(f, literal_position(lit2));
    }
    generation_point();
    stat(CLAUSES_GENERATED)++;
    stat(FACTORS_GENERATED)++;
    {
      // Both clocks stand still while the factor is processed, so that work is not charged to
      // factoring.
      Paused factor_clock(CLOCK_FACTOR);
      Paused post_process_clock(CLOCK_POST_PROCESS);
      hand_new_clause(f, 0, l);
    }
    if (job_over()) return;
  }
}

int factor_simplify(clause* c) {
  int count = 0;
  literal* lit1 = nullptr;
  literal* lit2 = nullptr;
  while (clause* f = next_factor(c, &lit1, &lit2)) {
    // A factor is an instance of c with one literal fewer, so when it also subsumes c the two are
    // equivalent and c may shrink. From p(x) | p(a) comes p(a), which subsumes it; from p(x,a) |
    // p(b,y) comes p(b,a), which does not. Each replacement drops a literal, so the loop ends.
    if (clause_subsumes(f, c)) {
      count++;
      // Swapping the lists keeps c the same object for its caller. The old literals, which lit1
      // and lit2 still point to, are deleted with f.
      literal* old = c->first_lit;
      c->first_lit = f->first_lit;
      f->first_lit = old;
      for (literal* l = c->first_lit; l; l = l->next_lit) l->cont_cl = c;
      for (literal* l = f->first_lit; l; l = l->next_lit) l->cont_cl = f;
      cl_del_unshared(f);
      if (flag(DETAILED_HISTORY)) append_history(c, rule_code(Rule::FactorSimp));
      // Start again from the first pair of the changed clause.
      lit1 = lit2 = nullptr;
    } else {
      cl_del_unshared(f);
    }
  }
  return count;
}

}  // namespace tolvar
