// The gL rule and its relatives on unit positive equalities l = r.  The two
// sides are walked position by position, top down and left to right,
// descending only while both sides have the same symbol at the position:
// - the gL rule (geometric_rule): where the subterms at a position unify,
//   the instantiated equation with both subterms replaced by one new
//   variable is a new clause;
// - gL-id rewriting (geo_rewrite): identical subterms at the same position
//   are replaced in place by one new variable;
// - the demodulated copy (gl_demod_copy) of a kept clause.
#include <cstdio>

#include "terms/derivation.h"
#include "base/option_index.h"
#include "infer/rules.h"
#include "simplify/demod.h"
#include "simplify/sink.h"
#include "base/timed.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

namespace {

constexpr int MAX_DEPTH = 50;
// The new variable of a gL result, above every variable of the clause;
// renumbering gives it its final number.
int gl_new_var() { return clause_var_limit() + 1; }

struct GeoWalk {
  clause* given;
  term* atom;
  int path[MAX_DEPTH];
};

term* new_variable(int varnum) {
  term* v = get_term();
  v->type = VARIABLE;
  v->varnum = static_cast<std::uint16_t>(varnum);
  return v;
}

// The argument link of t at the path, or null for the empty path.
rel* link_at(term* t, const int* path, int depth) {
  rel* r = nullptr;
  for (int i = 0; i < depth; i++) {
    r = t->first_arg;
    for (int a = 1; a < path[i]; a++) r = r->next_arg;
    t = r->arg;
  }
  return r;
}

// Replaces the subterm at the path of side `side` by a new variable.
void replace_at(rel* side, const int* path, int depth, int varnum) {
  rel* r = depth == 0 ? side : link_at(side->arg, path, depth);
  term* old = r->arg;
  term* v = new_variable(varnum);
  v->container = old->container;
  old->container = nullptr;
  r->arg = v;
  zap_term(old);
}

void build_gl_result(GeoWalk& w, context* ctx, int depth) {
  const literal* gl = w.given->first_lit;
  clause* r = get_clause();
  r->type = w.given->type;
  literal* l = get_literal();
  l->cont_cl = r;
  l->sign = gl->sign;
  l->atom = apply(gl->atom, ctx);
  l->atom->varnum = gl->atom->varnum;
  l->atom->container = l;
  r->first_lit = l;
  rel* left = l->atom->first_arg;
  replace_at(left, w.path, depth, gl_new_var());
  replace_at(left->next_arg, w.path, depth, gl_new_var());
  append_history(r, rule_code(Rule::Gl));
  append_history(r, w.given->id);
  generation_point();
  stat(CLAUSES_GENERATED)++;
  stat(GL_RULE_GENERATED)++;
  hand_new_clause(r, 0, terms_state().sos);
}

// Both sides of a unit positive equality, or false.
bool equality_sides(clause* cl, term** l, term** r) {
  literal* lit = cl->first_lit;
  if (!lit || lit->next_lit || !lit->sign || atom_kind(lit->atom) != POS_EQ) return false;
  rel* a = lit->atom->first_arg;
  if (!a || !a->next_arg) return false;
  *l = a->arg;
  *r = a->next_arg->arg;
  return true;
}

// The walk of the gL rule: the position (s, t) and then, when both sides
// have the same symbol there, its argument pairs in order.
void geo_recurse(GeoWalk& w, term* s, term* t, int depth) {
  context* ctx = alloc_context();
  ctx->multiplier = 0;
  trail* tr = nullptr;
  if (unify(s, ctx, t, ctx, &tr)) {
    build_gl_result(w, ctx, depth);
    undo_trail(tr);
  }
  release_context(ctx);
  if (job_over()) return;
  if (s->type == VARIABLE || t->type == VARIABLE || s->sym_num != t->sym_num) return;
  if (depth == MAX_DEPTH) {
    abnormal_end("geo_recurse, MAX_DEPTH.");
    return;
  }
  int a = 1;
  for (rel *rs = s->first_arg, *rt = t->first_arg; rs && rt; rs = rs->next_arg, rt = rt->next_arg, a++) {
    w.path[depth] = a;
    geo_recurse(w, rs->arg, rt->arg, depth + 1);
    if (job_over()) return;
  }
  w.path[depth] = 0;
}

}  // namespace

void geometric_rule(clause* given) {
  term* l = nullptr;
  term* r = nullptr;
  if (!equality_sides(given, &l, &r)) return;
  GeoWalk w{given, given->first_lit->atom, {}};
  geo_recurse(w, l, r, 0);
}

namespace {

// One position of gL-id rewriting.  A replacement that would need a
// variable number from clause_var_limit() on is skipped: contexts hold
// only that many variables.
void rewrite_pair(clause* cl, term* atom, rel* rs, rel* rt, int* next, int* count) {
  term* s = rs->arg;
  term* t = rt->arg;
  if (term_identical(s, t)) {
    if (s->type == VARIABLE && subterm_count(s, atom) == 2) return;
    if (*next >= clause_var_limit()) return;
    append_history(cl, rule_code(Rule::GlId));
    for (rel* r : {rs, rt}) {
      term* old = r->arg;
      term* v = new_variable(*next);
      v->container = old->container;
      old->container = nullptr;
      r->arg = v;
      zap_term(old);
    }
    (*next)++;
    (*count)++;
    return;
  }
  if (s->type == VARIABLE || t->type == VARIABLE || s->sym_num != t->sym_num) return;
  for (rel *a = s->first_arg, *b = t->first_arg; a && b; a = a->next_arg, b = b->next_arg)
    rewrite_pair(cl, atom, a, b, next, count);
}

}  // namespace

int geo_rewrite(clause* cl) {
  term* l = nullptr;
  term* r = nullptr;
  if (!equality_sides(cl, &l, &r)) return 0;
  term* atom = cl->first_lit->atom;
  int next = max_var_number(atom) + 1;
  int count = 0;
  rewrite_pair(cl, atom, atom->first_arg, atom->first_arg->next_arg, &next, &count);
  return count > 0 ? 1 : 0;
}

void gl_demod_copy(clause* cl, list* l) {
  clause* c = copy_clause(cl);
  append_history(c, rule_code(Rule::Copy));
  append_history(c, cl->id);
  {
    Timed t(CLOCK_DEMOD);
    demod_cl(c);
  }
  if (job_over()) {
    cl_del_unshared(c);
    return;
  }
  hand_new_clause(c, 0, l);
}

}  // namespace tolvar
