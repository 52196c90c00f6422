// The clash search shared by hyperresolution, negative hyperresolution and
// UR-resolution, and the construction of its results.
#include "infer/clash.h"

#include <cstring>

#include "index/fpa.h"
#include "terms/derivation.h"
#include "base/option_index.h"
#include "simplify/demod.h"
#include "index/index_state.h"
#include "simplify/sink.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "base/timed.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

static_assert(CLASH_HYPER == CLOCK_HYPER_RES && CLASH_NEG_HYPER == CLOCK_NEG_HYPER_RES &&
                  CLASH_UR == CLOCK_UR_RES,
              "a clash rule code is its clock number");

clash_nd* get_clash_nd() { return pool_get<clash_nd>(POOL_CLASH_ND); }
void free_clash_nd(clash_nd* n) { pool_free(POOL_CLASH_ND, n); }

clash_nd* append_clash_nd(clash_nd** first, clash_nd** last, term* atom, fpa_index* index,
                          int multiplier) {
  clash_nd* n = get_clash_nd();
  n->nuc_atom = atom;
  n->index = index;
  n->subst = alloc_context();
  n->subst->multiplier = multiplier;
  n->evaluable = atom && atom_kind(atom) == EVALUABLE;
  n->prev = *last;
  if (*last)
    (*last)->next = n;
  else
    *first = n;
  *last = n;
  return n;
}

void free_clash_chain(clash_nd* first) {
  while (clash_nd* n = first) {
    first = n->next;
    if (n->tree) zap_fpa_tree(n->tree);
    if (n->tr) undo_trail(n->tr);
    release_context(n->subst);
    free_clash_nd(n);
  }
}

void append_term_ptr(term_ptr*** tail, term* t) {
  term_ptr* p = get_term_ptr();
  p->t = t;
  **tail = p;
  *tail = &p->next;
}

void free_term_ptr_list(term_ptr* p) {
  while (p) {
    term_ptr* next = p->next;
    free_term_ptr(p);
    p = next;
  }
}

int full_literal_position(const literal* l) {
  int n = 1;
  for (const literal* p = l->cont_cl ? l->cont_cl->first_lit : nullptr; p && p != l;
       p = p->next_lit)
    n++;
  return n;
}

namespace {

int lex_value(const literal* l) {
  const sym_ent* e = l->atom->type == VARIABLE ? nullptr : symbol_entry(l->atom->sym_num);
  return e ? e->lex_val : 0;
}

bool passes_satellite_test(const clause* c, int sat_test) {
  switch (sat_test) {
    case SATELLITE_POSITIVE: return positive_clause(c);
    case SATELLITE_NEGATIVE: return negative_clause(c);
    case SATELLITE_UNIT: return unit_clause(c);
    default: return false;
  }
}

// Appends to res (after *tail) an instantiated copy of the literal of atom.
void copy_literal(clause* res, literal*** tail, term* atom, context* ctx) {
  const literal* src = atom_literal(atom);
  literal* n = get_literal();
  n->cont_cl = res;
  n->sign = src->sign;
  n->atom = apply(atom, ctx);
  n->atom->varnum = atom->varnum;
  n->atom->container = n;
  **tail = n;
  *tail = &n->next_lit;
}

void append_given(clause* res, const literal* giv_lit, int positions) {
  append_history(res, giv_lit->cont_cl->id);
  if (positions) {
    append_history(res, position_marker(1));
    append_history(res, full_literal_position(giv_lit));
  }
}

// Entering a node: an ordinary node gets a fresh retrieval for its atom
// as instantiated so far; an evaluable node is evaluated once.
void enter_node(clash_nd* n, context* nuc_subst) {
  term* instance = apply(n->nuc_atom, nuc_subst);
  if (!n->evaluable) {
    n->tree = build_tree(instance, UNIFY, parm(FPA_LITERALS), n->index);
    zap_term(instance);
    return;
  }
  term* value = demodulate_term(instance);
  if (job_over()) {
    // Evaluation ended the job (a division by zero); whatever is left of
    // the term is released.
    if (value && !value->container) zap_term(value);
    n->eval_ok = 0;
    n->eval_used = 0;
    return;
  }
  // A negative nucleus literal is discharged when its instance is true, a
  // positive one when it is false.
  const char* wanted = atom_literal(n->nuc_atom)->sign ? "$F" : "$T";
  n->eval_ok = value && value->type != VARIABLE &&
               std::strcmp(symbol_name(value->sym_num), wanted) == 0;
  n->eval_used = 0;
  if (value) zap_term(value);
}

// The next partner of n; true when one was found (its bindings are on
// n->tr).
bool next_partner(clash_nd* n, context* nuc_subst, int sat_test, int rule) {
  if (n->evaluable) {
    if (!n->eval_ok || n->eval_used) return false;
    n->eval_used = 1;
    return true;
  }
  const bool ordered = rule != CLASH_UR && flag(ORDER_HYPER);
  while (n->tree) {
    term* s = next_term(n->tree, 0);
    if (!s) {
      n->tree = nullptr;  // an exhausted tree has freed itself
      break;
    }
    const literal* sl = atom_literal(s);
    if (!passes_satellite_test(sl->cont_cl, sat_test)) continue;
    if (ordered && !maximal_literal(sl)) continue;
    trail* tr = nullptr;
    if (!unify(n->nuc_atom, nuc_subst, s, n->subst, &tr)) continue;
    n->tr = tr;
    n->sat_atom = s;
    return true;
  }
  return false;
}

// Builds, counts and processes the clause of a completed clash.
void emit_clause(clash_nd* first, context* nuc_subst, term_ptr* carried, clause* nucleus,
                 context* giv_subst, term_ptr* giv_rest, literal* giv_lit, int rule, int giv_pos,
                 int box_pos) {
  const int positions = rule != CLASH_UR && flag(BUILD_PROOF_OBJECT);
  clause* res = build_hyper(first, nuc_subst, carried, nucleus, giv_subst, giv_rest, giv_lit,
                            giv_pos, positions);
  // The rule code goes in front of the clause numbers.
  int_ptr* numbers = res->parents;
  res->parents = nullptr;
  append_history(res, rule == CLASH_HYPER ? rule_code(Rule::Hyper)
                      : rule == CLASH_NEG_HYPER ? rule_code(Rule::NegHyper)
                                                : rule_code(Rule::Ur));
  if (rule == CLASH_UR && flag(BUILD_PROOF_OBJECT)) {
    append_history(res, position_marker(1));
    append_history(res, box_pos);
  }
  int_ptr* last = res->parents;
  while (last->next) last = last->next;
  last->next = numbers;

  generation_point();
  stat(CLAUSES_GENERATED)++;
  stat(rule == CLASH_HYPER       ? HYPER_RES_GENERATED
       : rule == CLASH_NEG_HYPER ? NEG_HYPER_RES_GENERATED
                                 : UR_RES_GENERATED)++;
  const clause* given = giv_lit ? giv_lit->cont_cl : nucleus;
  if (hot_indexes_active() && given->heat_level < 255) res->heat_level = given->heat_level + 1;
  Paused paused(rule);
  hand_new_clause(res, 0, terms_state().sos);
}

}  // namespace

int maximal_literal(const literal* l) {
  const int lex = lex_value(l);
  for (const literal* o = l->cont_cl->first_lit; o; o = o->next_lit) {
    if (o == l || is_answer_literal(o)) continue;
    if (o->sign && !l->sign) return 0;
    if (o->sign == l->sign && lex_value(o) > lex) return 0;
  }
  return 1;
}

clause* build_hyper(clash_nd* first, context* nuc_subst, term_ptr* carried, clause* nucleus,
                    context* giv_subst, term_ptr* giv_rest, literal* giv_lit, int giv_pos,
                    int positions) {
  clause* res = get_clause();
  literal** tail = &res->first_lit;
  for (term_ptr* p = giv_rest; p; p = p->next) copy_literal(res, &tail, p->t, giv_subst);
  for (term_ptr* p = carried; p; p = p->next) copy_literal(res, &tail, p->t, nuc_subst);
  for (clash_nd* n = first; n; n = n->next) {
    if (n->evaluable) continue;
    const literal* clashed = atom_literal(n->sat_atom);
    for (const literal* l = clashed->cont_cl->first_lit; l; l = l->next_lit)
      if (l != clashed) copy_literal(res, &tail, l->atom, n->subst);
  }

  // History: the given satellite first (or, with order_history, at the
  // place of the nucleus literal it clashed with), the nucleus, then the
  // satellites in the order of the nucleus literals.
  const bool in_place = giv_lit && flag(ORDER_HISTORY);
  if (giv_lit && !in_place) append_history(res, giv_lit->cont_cl->id);
  append_history(res, nucleus->id);
  int place = 1;
  for (clash_nd* n = first; n; n = n->next, place++) {
    if (in_place && place == giv_pos) {
      append_given(res, giv_lit, positions);
      place++;
    }
    if (n->evaluable) {
      append_history(res, rule_code(Rule::Eval));
      continue;
    }
    const literal* clashed = atom_literal(n->sat_atom);
    append_history(res, clashed->cont_cl->id);
    if (positions) {
      append_history(res, position_marker(1));
      append_history(res, full_literal_position(clashed));
    }
  }
  if (in_place && place == giv_pos) append_given(res, giv_lit, positions);
  return res;
}

void clash(clash_nd* first, context* nuc_subst, term_ptr* carried, clause* nucleus,
           context* giv_subst, term_ptr* giv_rest, literal* giv_lit, int sat_test, int rule,
           int giv_pos, int box_pos) {
  if (!first) {
    // Every clash literal is already resolved: one result.
    emit_clause(first, nuc_subst, carried, nucleus, giv_subst, giv_rest, giv_lit, rule, giv_pos,
                box_pos);
    return;
  }
  clash_nd* n = first;
  bool entering = true;
  for (;;) {
    stop_point();
    if (entering) {
      enter_node(n, nuc_subst);
      if (job_over()) break;
    }
    if (!next_partner(n, nuc_subst, sat_test, rule)) {
      // Back up to the previous node and try its next partner.
      if (n == first) break;
      n = n->prev;
      if (n->tr) {
        undo_trail(n->tr);
        n->tr = nullptr;
      }
      entering = false;
      continue;
    }
    if (n->next) {
      n = n->next;
      entering = true;
      continue;
    }
    emit_clause(first, nuc_subst, carried, nucleus, giv_subst, giv_rest, giv_lit, rule, giv_pos,
                box_pos);
    if (job_over()) break;
    if (n->tr) {
      undo_trail(n->tr);
      n->tr = nullptr;
    }
    entering = false;
  }
  // An ended job leaves nodes open: abandon their retrievals and bindings.
  for (clash_nd* m = first; m; m = m->next) {
    if (m->tree) {
      zap_fpa_tree(m->tree);
      m->tree = nullptr;
    }
    if (m->tr) {
      undo_trail(m->tr);
      m->tr = nullptr;
    }
  }
}

}  // namespace tolvar
