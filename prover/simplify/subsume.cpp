// Subsumption tests and the retrieval-driven searches built on them.
#include "simplify/subsume.h"

#include <cstdio>

#include "index/fpa.h"
#include "index/fsub_tree.h"
#include "index/index_state.h"
#include "terms/derivation.h"
#include "orderings/lex.h"
#include "simplify/resolvent.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

namespace {

literal* first_non_answer(const clause* c) {
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (!is_answer_literal(l)) return l;
  }
  return nullptr;
}

// More than n non-answer literals (stops counting early).
bool more_literals_than(const clause* c, int n) {
  int k = 0;
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    if (!is_answer_literal(l) && ++k > n) return true;
  }
  return false;
}

clause* clause_of(const term* atom) { return atom_literal(atom)->cont_cl; }

// Whether a candidate found in the kept-literal indexes is too long for
// the searches; only walked while some indexed clause is.
bool too_long(const clause* d) {
  return index_state().over_max_lits > 0 && more_literals_than(d, MAX_LITS);
}

clause* propositional_forward_subsume(clause* t) {
  list* lists[] = {terms_state().usable, terms_state().sos};
  for (list* l : lists) {
    if (!l) continue;
    for (clause* d = l->first_cl; d; d = d->next_cl) {
      // Only kept clauses subsume.  While input processing runs, sos still
      // holds the input clauses not processed yet: unnumbered, unsorted,
      // possibly about to be deleted.
      stop_point();
      if (d->id == 0) continue;
      if (ordered_sub_clause(d, t)) return d;
    }
  }
  return nullptr;
}

// D (holding the candidate atom, already matched onto L's atom with the
// bindings in ctx) is considered only through its first non-answer
// literal, and, with factor set, only when it is not longer than t.
// Returns true when D subsumes t and may be used.
// A candidate atom that is not its clause's first non-answer literal is
// never accepted; while no indexed clause is too long (which would end the
// job when met), such a candidate is passed over without a look at its
// clause.
bool skip_candidate(const term* a) {
  return !(a->bits & LEAD_ATOM_MARK) && index_state().over_max_lits == 0;
}

bool accept_candidate(clause* d, const literal* cand, clause* t, int t_count, context* ctx) {
  // The mark, set when d was indexed, says whether cand is d's first
  // literal that is not an answer.
  if (!(cand->atom->bits & LEAD_ATOM_MARK)) return false;
  if (flag(FACTOR) && more_literals_than(d, t_count)) return false;
  trail* tr = nullptr;
  bool ok = map_remaining_literals(d->first_lit, cand, t, ctx, &tr);
  if (ok && flag(ANCESTOR_SUBSUME)) {
    // The proof measures of t are computed on its final variable names.
    renumber_clause_vars(t);
    if (!ancestor_subsume_allows(d, t)) {
      stat(NOT_ANCESTOR_SUBSUMED)++;
      ok = false;
    }
  }
  undo_trail(tr);
  return ok;
}

clause* forward_by_tree(const literal* l, clause* t, int t_count, context* ctx) {
  is_tree* root = l->sign ? is_pos_lits() : is_neg_lits();
  fsub_pos* pos = nullptr;
  for (term* a = fsub_retrieve(l->atom, ctx, root, &pos); a;
       a = fsub_retrieve(nullptr, ctx, root, &pos)) {
    if (skip_candidate(a)) continue;
    clause* d = clause_of(a);
    if (too_long(d)) {
      cancel_fsub_pos(pos, ctx);
      abnormal_end("forward_subsume, MAX_LITS too small.");
      return nullptr;
    }
    if (accept_candidate(d, atom_literal(a), t, t_count, ctx)) {
      cancel_fsub_pos(pos, ctx);
      return d;
    }
  }
  return nullptr;
}

clause* forward_by_fpa(const literal* l, clause* t, int t_count, context* ctx) {
  fpa_index* idx = fpa_idx(l->sign ? FPA_KEPT_POS_LITS : FPA_KEPT_NEG_LITS);
  FpaCursor tree(build_tree(l->atom, MORE_GEN, parm(FPA_LITERALS), idx));
  if (!tree) return nullptr;
  for (term* a = tree.next(); a; a = tree.next()) {
    if (skip_candidate(a)) continue;
    clause* d = clause_of(a);
    if (too_long(d)) {
      abnormal_end("forward_subsume, MAX_LITS too small.");
      return nullptr;
    }
    trail* tr = nullptr;
    bool ok = false;
    if (match(a, ctx, l->atom, &tr)) ok = accept_candidate(d, atom_literal(a), t, t_count, ctx);
    undo_trail(tr);
    if (ok) {
      return d;
    }
  }
  return nullptr;
}

}  // namespace

bool map_remaining_literals(const literal* from, const literal* skip, clause* t, context* ctx,
                            trail** tr) {
  const literal* dl = from;
  while (dl && (dl == skip || is_answer_literal(dl))) dl = dl->next_lit;
  if (!dl) return true;
  for (literal* tl = t->first_lit; tl; tl = tl->next_lit) {
    stop_point();
    if (tl->sign != dl->sign) continue;
    trail* pos = *tr;
    if (!match(dl->atom, ctx, tl->atom, tr)) continue;
    if (map_remaining_literals(dl->next_lit, skip, t, ctx, tr)) return true;
    *tr = undo_trail_to(*tr, pos);
  }
  return false;
}

bool clause_subsumes(clause* d, clause* t) {
  context* ctx = alloc_context();
  trail* tr = nullptr;
  const bool ok = map_remaining_literals(d->first_lit, nullptr, t, ctx, &tr);
  undo_trail(tr);
  release_context(ctx);
  return ok;
}

clause* forward_subsume(clause* t) {
  if (flag(PROPOSITIONAL)) return propositional_forward_subsume(t);
  const int t_count = flag(FACTOR) ? literal_count(t) : 0;
  context* ctx = alloc_context();
  clause* found = nullptr;
  for (literal* l = t->first_lit; l && !found; l = l->next_lit) {
    // Answer atoms are never indexed, so they have no candidates.
    if (is_answer_literal(l)) continue;
    found = flag(FOR_SUB_FPA) ? forward_by_fpa(l, t, t_count, ctx)
                              : forward_by_tree(l, t, t_count, ctx);
  }
  release_context(ctx);
  return found;
}

clause_ptr* back_subsume(clause* t) {
  if (more_literals_than(t, MAX_LITS)) {
    abnormal_end("back_subsume, MAX_LITS too small.");
    return nullptr;
  }
  literal* l = first_non_answer(t);
  if (!l) {
    std::fprintf(out(), "\nNOTE: back_subsume called with empty clause.\n");
    return nullptr;
  }
  const int t_count = literal_count(t);
  clause_ptr* result = nullptr;
  fpa_index* idx = fpa_idx(l->sign ? FPA_KEPT_POS_LITS : FPA_KEPT_NEG_LITS);
  FpaCursor tree(build_tree(l->atom, INSTANCE, parm(FPA_LITERALS), idx));
  if (!tree) return nullptr;
  context* ctx = alloc_context();
  for (term* a = tree.next(); a; a = tree.next()) {
    clause* d = clause_of(a);
    if (d == t) continue;
    if (flag(FACTOR) && literal_count(d) < t_count) continue;
    trail* tr = nullptr;
    if (!match(l->atom, ctx, a, &tr)) continue;
    bool ok = map_remaining_literals(t->first_lit, l, d, ctx, &tr);
    undo_trail(tr);
    if (ok && flag(ANCESTOR_SUBSUME)) ok = ancestor_subsume_allows(t, d);
    if (ok) insert_clause_ptr(d, &result);
  }
  release_context(ctx);
  return result;
}

bool ancestor_subsume_allows(clause* d, clause* t) {
  if (!clause_subsumes(t, d)) return true;
  if (flag(PROOF_WEIGHT)) return proof_weight_of(d) <= proof_weight_of(t);
  return proof_step_count(d) <= proof_step_count(t);
}

bool ordered_sub_clause(const clause* d, const clause* t) {
  const literal* dl = d->first_lit;
  const literal* tl = t->first_lit;
  while (dl && tl) {
    const int r = compare_literals(dl, tl);
    if (r == SAME_AS) {
      dl = dl->next_lit;
      tl = tl->next_lit;
    } else if (r == GREATER_THAN) {
      tl = tl->next_lit;
    } else if (r == LESS_THAN) {
      return false;
    } else {
      abnormal_end("ordered_sub_clause: not total.");
      return false;
    }
  }
  return dl == nullptr;
}

int compare_literals(const literal* a, const literal* b) {
  if (a->sign && !b->sign) return GREATER_THAN;
  if (!a->sign && b->sign) return LESS_THAN;
  const bool aa = is_answer_literal(a);
  const bool ba = is_answer_literal(b);
  if (aa && !ba) return GREATER_THAN;
  if (!aa && ba) return LESS_THAN;
  if (flag(PROPOSITIONAL)) {
    if (a->atom->sym_num == b->atom->sym_num) return SAME_AS;
    return a->atom->sym_num > b->atom->sym_num ? GREATER_THAN : LESS_THAN;
  }
  return lex_compare_vars_first(a->atom, b->atom);
}

clause_ptr* find_unit_conflicts(clause* t) {
  literal* l = first_non_answer(t);
  if (!l) return nullptr;
  fpa_index* idx = fpa_idx(l->sign ? FPA_KEPT_NEG_LITS : FPA_KEPT_POS_LITS);
  FpaCursor tree(build_tree(l->atom, UNIFY, parm(FPA_LITERALS), idx));
  if (!tree) return nullptr;
  context* c1 = alloc_context();
  context* c2 = alloc_context();
  c1->multiplier = 0;
  c2->multiplier = 1;
  clause_ptr* result = nullptr;
  clause_ptr** tail = &result;
  for (term* a = tree.next(); a; a = tree.next()) {
    clause* d = clause_of(a);
    if (more_literals_than(d, 1) || !first_non_answer(d)) continue;
    trail* tr = nullptr;
    if (!unify(l->atom, c1, a, c2, &tr)) continue;
    clause* e = build_resolvent(l->atom, c1, a, c2);
    undo_trail(tr);
    if (!e) {
      break;
    }
    remove_duplicate_literals(e);
    clause_ptr* cell = get_clause_ptr();
    cell->cl = e;
    *tail = cell;
    tail = &cell->next;
    stat(EMPTY_CLAUSES)++;
    if (parm(MAX_PROOFS) != -1 && stat(EMPTY_CLAUSES) >= parm(MAX_PROOFS)) {
      break;
    }
  }
  release_context(c2);
  release_context(c1);
  return result;
}

}  // namespace tolvar
