// Paramodulation into and from the given clause.
#include "infer/para.h"

#include <cstdio>
#include <unordered_map>

#include "index/fpa.h"
#include "terms/derivation.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "infer/rules.h"
#include "index/index_state.h"
#include "simplify/sink.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "base/timed.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

namespace {

// The argument link that holds a from-side.  Top-level sides of positive
// equalities stay unshared when their clause is integrated, and their
// container is their own link, whose parent is the equality atom.  Null
// when `s` is not such a side.
rel* from_side_link(const term* s) {
  if (!s || is_atom(s)) return nullptr;
  rel* link = static_cast<rel*>(s->container);
  if (!link || link->arg != s || !link->parent) return nullptr;
  const term* eq = link->parent;
  if (atom_kind(eq) != POS_EQ || !eq->first_arg || !eq->first_arg->next_arg) return nullptr;
  if (link != eq->first_arg && link != eq->first_arg->next_arg) return nullptr;
  return link;
}

// 1 when the from-side is the left argument of its equality, 2 when right.
int side_number(const rel* link) { return link == link->parent->first_arg ? 1 : 2; }

// With para_all the position record visits every argument and no longer
// names one position, so the detailed history is not written then.
bool detailed() { return flag(DETAILED_HISTORY) && !flag(PARA_ALL); }

void append_positions(clause* p, const int* positions, int count) {
  append_history(p, -(1000 + count));
  for (int i = 0; i < count; i++) append_history(p, positions[i]);
}

void append_from_part(clause* p, const rel* side) {
  literal* eq_lit = atom_literal(side->parent);
  append_history(p, eq_lit->cont_cl->id);
  if (!detailed()) return;
  append_history(p, position_marker(2));
  append_history(p, literal_position(eq_lit));
  append_history(p, side_number(side));
}

void append_into_part(clause* p, const literal* into, const int* positions, int count) {
  append_history(p, into->cont_cl->id);
  if (detailed()) append_positions(p, positions, count);
}

// One run of a rule over one given clause.
struct ParaRun {
  clause* given;
  int clock;
  int counter;
  bool hot;
  context* into_ctx = nullptr;
  context* from_ctx = nullptr;
  int positions[MAX_PARA_POSITIONS] = {};
  int count = 0;

  ParaRun(clause* g, int clk, int ctr) : given(g), clock(clk), counter(ctr), hot(hot_indexes_active()) {}

  void take_contexts() {
    into_ctx = alloc_context();
    from_ctx = alloc_context();
    into_ctx->multiplier = 0;  // the into-clause
    from_ctx->multiplier = 1;  // keeps a second occurrence of the given clause apart
  }
  void release_contexts() {
    release_context(into_ctx);
    release_context(from_ctx);
    into_ctx = from_ctx = nullptr;
  }

  // Counts a paramodulant and hands it over; false when the job has ended.
  bool hand_over(clause* p) {
    generation_point();
    stat(CLAUSES_GENERATED)++;
    stat(counter)++;
    if (hot && given->heat_level < 255) p->heat_level = static_cast<std::uint8_t>(given->heat_level + 1);
    {
      Paused paused(clock);
      hand_new_clause(p, 0, terms_state().sos);
    }
    return !job_over();
  }
};

// ---- para_into ----------------------------------------------------------

// Tries every from-side of the index against the into-term t of `lit`
// (the given clause), after the into-positions inside t; the caller has set
// the path marks down to t.
void into_term(ParaRun& run, literal* lit, term* t) {
  if (t->type == COMPLEX) {
    for (rel* r = t->first_arg; r; r = r->next_arg) {
      if (!r->clashable) continue;
      r->path = 1;
      into_term(run, lit, r->arg);
      r->path = 0;
      if (job_over()) return;
    }
  }
  fpa_index* from = fpa_idx(FPA_FROM_TERMS);
  FpaCursor tree(t->type == VARIABLE ? build_for_all(from) : build_tree(t, UNIFY, parm(FPA_TERMS), from));
  if (!tree) return;
  while (term* s = tree.next()) {
    trail* tr = nullptr;
    if (!unify(t, run.into_ctx, s, run.from_ctx, &tr)) continue;
    clause* p = build_paramodulant(s, run.from_ctx, t, lit, run.into_ctx, run.positions, &run.count);
    if (p) {
      append_history(p, rule_code(Rule::ParaInto));
      append_into_part(p, lit, run.positions, run.count);
      append_from_part(p, from_side_link(s));
    }
    undo_trail(tr);
    if (!p || !run.hand_over(p)) {
      return;
    }
  }
}

// ---- para_from ----------------------------------------------------------

// Walks up from u (the into-term t or a term containing it) through the
// marked links of its occurrences; at an atom the path is complete and one
// paramodulant is made.
void up_to_atom(ParaRun& run, term* s, term* t, term* u) {
  if (is_atom(u)) {
    literal* lit = atom_literal(u);
    if (!lit || !lit->cont_cl) return;
    if (flag(PARA_INTO_UNITS_ONLY) && literal_count(lit->cont_cl) != 1) return;
    clause* p = build_paramodulant(s, run.from_ctx, t, lit, run.into_ctx, run.positions, &run.count);
    if (!p) return;
    append_history(p, rule_code(Rule::ParaFrom));
    append_from_part(p, from_side_link(s));
    append_into_part(p, lit, run.positions, run.count);
    run.hand_over(p);
    return;
  }
  // Links of a shared term's occurrence chain, newest containing term
  // first; an unshared equality side's chain is its own link.
  for (rel* r = occurrences(u); r; r = r->next_occ) {
    if (!r->clashable || !r->parent) continue;
    r->path = 1;
    up_to_atom(run, s, t, r->parent);
    r->path = 0;
    if (job_over()) return;
  }
}

// Every paramodulant from the equality side s of the given clause.
void from_side(ParaRun& run, term* s) {
  if (s->type == VARIABLE && !flag(PARA_FROM_VARS)) return;
  fpa_index* into = fpa_idx(FPA_INTO_TERMS);
  FpaCursor tree(s->type == VARIABLE ? build_for_all(into) : build_tree(s, UNIFY, parm(FPA_TERMS), into));
  if (!tree) return;
  run.take_contexts();
  while (term* t = tree.next()) {
    trail* tr = nullptr;
    if (!unify(t, run.into_ctx, s, run.from_ctx, &tr)) continue;
    up_to_atom(run, s, t, t);
    undo_trail(tr);
    if (job_over()) {
      break;
    }
  }
  run.release_contexts();
}

}  // namespace

term* apply_substitute(term* u, term* into_term, context* into_ctx, term* replacement,
                       context* from_ctx, int* positions, int* count) {
  if (u == into_term) return apply(replacement, from_ctx);
  if (u->type == COMPLEX) {
    term* n = get_term();
    n->type = COMPLEX;
    n->sym_num = u->sym_num;
    rel** link = &n->first_arg;
    int a = 0;
    for (rel* r = u->first_arg; r; r = r->next_arg) {
      a++;
      rel* nr = get_rel();
      *link = nr;
      link = &nr->next_arg;
      bool follow = (r->path || flag(PARA_ALL)) && !job_over();
      if (follow) {
        if (*count < MAX_PARA_POSITIONS) {
          positions[(*count)++] = a;
        } else if (!flag(PARA_ALL)) {
          // With para_all the record is not used, so it simply stops
          // growing; otherwise the position cannot be recorded.
          abnormal_end("apply_substitute: term too deep.");
          follow = false;
        }
      }
      nr->arg = follow ? apply_substitute(r->arg, into_term, into_ctx, replacement, from_ctx,
                                          positions, count)
                       : apply(r->arg, into_ctx);
    }
    return n;
  }
  if (!flag(PARA_ALL)) {
    // The path marks led to a name or variable that is not the into-term.
    print_term_nl(out(), u);
    abnormal_end("apply_substitute, term not COMPLEX.");
  }
  return apply(u, into_ctx);
}

clause* build_paramodulant(term* from_side, context* from_ctx, term* into_term,
                           literal* into_literal, context* into_ctx, int* positions, int* count) {
  rel* side = from_side_link(from_side);
  if (!side || !into_literal || !into_literal->cont_cl) {
    abnormal_end("build_paramodulant, from-side not a side of a positive equality.");
    return nullptr;
  }
  term* eq = side->parent;
  literal* eq_lit = atom_literal(eq);
  term* replacement = side == eq->first_arg ? eq->first_arg->next_arg->arg : eq->first_arg->arg;

  clause* p = get_clause();
  literal** tail = &p->first_lit;
  auto add = [&](const literal* m, term* atom) {
    literal* n = get_literal();
    n->cont_cl = p;
    n->sign = m->sign;
    n->atom = atom;
    atom->varnum = m->atom->varnum;  // the atom kind
    atom->container = n;
    *tail = n;
    tail = &n->next_lit;
  };

  *count = 1;
  int number = 0;
  for (literal* m = into_literal->cont_cl->first_lit; m; m = m->next_lit) {
    number++;
    if (m == into_literal || flag(PARA_ALL)) {
      positions[0] = number;
      add(m, apply_substitute(m->atom, into_term, into_ctx, replacement, from_ctx, positions, count));
    } else {
      add(m, apply(m->atom, into_ctx));
    }
  }
  if (job_over()) {
    cl_del_unshared(p);
    return nullptr;
  }
  for (literal* m = eq_lit->cont_cl->first_lit; m; m = m->next_lit)
    if (m != eq_lit) add(m, apply(m->atom, from_ctx));
  return p;
}

void paramodulate_into(clause* given) {
  Timed para_into_clock(CLOCK_PARA_INTO);
  if (!(flag(PARA_INTO_UNITS_ONLY) && literal_count(given) != 1)) {
    ParaRun run(given, CLOCK_PARA_INTO, PARA_INTO_GENERATED);
    run.take_contexts();
    for (literal* l = given->first_lit; l && !job_over(); l = l->next_lit) {
      if (is_answer_literal(l) || l->atom->type != COMPLEX) continue;
      for (rel* r = l->atom->first_arg; r; r = r->next_arg) {
        if (!r->clashable) continue;
        r->path = 1;
        into_term(run, l, r->arg);
        r->path = 0;
        if (job_over()) break;
      }
    }
    run.release_contexts();
  }
}

void paramodulate_from(clause* given) {
  Timed para_from_clock(CLOCK_PARA_FROM);
  if (!(flag(PARA_FROM_UNITS_ONLY) && literal_count(given) != 1)) {
    ParaRun run(given, CLOCK_PARA_FROM, PARA_FROM_GENERATED);
    for (literal* l = given->first_lit; l && !job_over(); l = l->next_lit) {
      term* eq = l->atom;
      if (atom_kind(eq) != POS_EQ || !eq->first_arg || !eq->first_arg->next_arg) continue;
      term* left = eq->first_arg->arg;
      term* right = eq->first_arg->next_arg->arg;
      if (term_identical(left, right)) continue;
      if (flag(PARA_FROM_LEFT)) from_side(run, left);
      if (job_over()) break;
      if (flag(PARA_FROM_RIGHT)) from_side(run, right);
    }
  }
}

}  // namespace tolvar
