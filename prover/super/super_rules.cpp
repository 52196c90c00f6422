// The generating inferences of the superposition strategy: superposition
// into and from the given clause, equality resolution, equality factoring,
// ordered resolution and ordered factoring, with literal selection.
//
// Side conditions (σ the most general unifier, > the term ordering, and
// literal maximality taken in the instantiated clause):
//   superposition  C | s = t,  D | L[u]  =>  (C | D | L[t])σ
//       u not a variable, uσ = sσ, tσ not >= sσ; s = t strictly maximal in
//       its clause, which has no selected literal; L eligible: selected,
//       or maximal when negative and strictly maximal when positive; when
//       L is an equation l = r or l != r with u in l, rσ not >= lσ.
//   equality resolution  C | s != t  =>  Cσ, sσ = tσ, the literal
//       selected or maximal.
//   equality factoring  C | s' = t' | s = t  =>  (C | t != t' | s' = t')σ,
//       sσ = s'σ, tσ not >= sσ, s = t maximal, no selection.
//   ordered resolution  C | P,  D | -Q  =>  (C | D)σ, Pσ = Qσ, P strictly
//       maximal (no selection in its clause), -Q selected or maximal.
//   ordered factoring  C | P | Q  =>  (C | P)σ, Pσ = Qσ, P maximal, no
//       selection.
#include <algorithm>

#include "options/options.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "terms/derivation.h"
#include "options/super_options.h"
#include "super/super_order.h"
#include "super/super_state.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

namespace {

using Lits = std::vector<ILit>;

literal* lit_at(clause* c, int n) {
  for (literal* l = c->first_lit; l; l = l->next_lit)
    if (--n == 0) return l;
  return nullptr;
}

Lits instantiate(clause* c, context* ctx) {
  Lits out;
  for (literal* l = c->first_lit; l; l = l->next_lit)
    out.push_back({l->sign != 0, apply(l->atom, ctx), is_answer_literal(l) != 0});
  return out;
}

void zap_lits(Lits& lits) {
  for (ILit& l : lits)
    if (l.atom) zap_term(l.atom);
  lits.clear();
}

term* side_of(term* atom, int side) {
  return side == 1 ? atom->first_arg->arg : atom->first_arg->next_arg->arg;
}

bool not_below(const term* s, const term* t) {
  // s is not smaller than or equal to t: the side condition "t not >= s".
  const int r = super_compare(t, s);
  return r != GREATER_THAN && r != SAME_AS;
}

// A copy of t instantiated by c with the subterm at `path` replaced by
// repl instantiated by rc.
term* apply_replacing(term* t, context* c, const int* path, int n, term* repl, context* rc) {
  if (n == 0) return apply(repl, rc);
  term* nt = get_term();
  nt->type = COMPLEX;
  nt->sym_num = t->sym_num;
  rel** link = &nt->first_arg;
  int a = 0;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    a++;
    rel* nr = get_rel();
    nr->arg = a == path[0] ? apply_replacing(r->arg, c, path + 1, n - 1, repl, rc) : apply(r->arg, c);
    *link = nr;
    link = &nr->next_arg;
  }
  return nt;
}

bool occurs_var(const term* v, const term* t) {
  if (t->type == VARIABLE) return t->varnum == v->varnum;
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (occurs_var(v, r->arg)) return true;
  return false;
}

// Every variable of t occurs in s.
bool vars_within(const term* t, const term* s) {
  if (t->type == VARIABLE) return occurs_var(t, s);
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (!vars_within(r->arg, s)) return false;
  return true;
}

// Hands the conclusion (literals taken over) to the new-clause queue.
clause* make_clause(Lits& lits) {
  clause* c = get_clause();
  literal** tail = &c->first_lit;
  for (ILit& l : lits) {
    if (!l.atom) continue;
    literal* n = get_literal();
    n->cont_cl = c;
    n->sign = l.pos ? 1 : 0;
    n->atom = l.atom;
    l.atom->container = n;
    classify_atom(n);
    *tail = n;
    tail = &n->next_lit;
    l.atom = nullptr;
  }
  lits.clear();
  return c;
}

void emit(clause* c) {
  stat(CLAUSES_GENERATED)++;
  super_state()->fresh.push_back(c);
}

void history_positions(clause* c, std::initializer_list<int> positions) {
  append_history(c, -(1000 + static_cast<int>(positions.size())));
  for (int p : positions) append_history(c, p);
}

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The clause's eligible literals and whether they were selected.
struct Eligible {
  std::vector<int> lits;
  bool selected = false;
};

Eligible eligible_of(clause* c) {
  Eligible e;
  e.lits = eligible_literals(c, &e.selected);
  return e;
}

// Literal `k` (index into lits) is eligible in the instantiated clause.
bool eligible_after(const Lits& lits, int k, bool selected) {
  if (selected) return true;
  return literal_maximal(lits, k, lits[k].pos);
}

bool active_selected(const clause* c) {
  auto it = super_state()->active.find(c->id);
  return it != super_state()->active.end() && it->second.selected;
}

struct Contexts {
  context* a;
  context* b;
  Contexts() : a(alloc_context()), b(alloc_context()) {
    a->multiplier = 0;
    b->multiplier = 1;
  }
  ~Contexts() {
    release_context(a);
    release_context(b);
  }
  Contexts(const Contexts&) = delete;
  Contexts& operator=(const Contexts&) = delete;
};

// ---- superposition --------------------------------------------------------

// Every so many unifications the clock is read.
bool time_is_up() {
  SuperState* st = super_state();
  if (st->out_of_time) return true;
  if (++st->inference_tries % 512 != 0 || parm(MAX_SECONDS) == -1) return false;
  st->out_of_time = elapsed_ms() / 1000 >= parm(MAX_SECONDS);
  return st->out_of_time;
}

void try_superposition(const FromPlace& f, context* fc, const IntoPlace& p, bool into_selected,
                       context* pc) {
  // An equation s = t superposed into the top of s in a renamed copy of
  // itself gives t = t' with s and its copy unified, which is the
  // tautology t = t when every variable of t occurs in s; otherwise (as
  // x = c from c, giving x = y) it is a conclusion like any other.
  if (f.cl == p.cl && f.lit == p.lit && p.path.size() == 1 && p.path[0] == f.side) {
    term* atom = lit_at(f.cl, f.lit)->atom;
    if (vars_within(side_of(atom, 3 - f.side), side_of(atom, f.side))) return;
  }
  Lits cl = instantiate(f.cl, fc);
  Lits dl = instantiate(p.cl, pc);
  const int i = f.lit - 1;
  const int k = p.lit - 1;
  bool ok = true;
  term* s = side_of(cl[i].atom, f.side);
  term* t = side_of(cl[i].atom, 3 - f.side);
  if (!not_below(s, t)) ok = false;
  if (ok && !literal_maximal(cl, i, true)) ok = false;
  if (ok && !eligible_after(dl, k, into_selected)) ok = false;
  if (ok && is_eq_atom(dl[k].atom)) {
    term* l = side_of(dl[k].atom, p.path[0]);
    term* r = side_of(dl[k].atom, 3 - p.path[0]);
    if (!not_below(l, r)) ok = false;
  }
  if (!ok) {
    zap_lits(cl);
    zap_lits(dl);
    return;
  }
  literal* from_lit = lit_at(f.cl, f.lit);
  literal* into_lit = lit_at(p.cl, p.lit);
  term* replacement = side_of(from_lit->atom, 3 - f.side);
  zap_term(dl[k].atom);
  dl[k].atom = apply_replacing(into_lit->atom, pc, p.path.data(), static_cast<int>(p.path.size()),
                               replacement, fc);
  zap_term(cl[i].atom);
  cl[i].atom = nullptr;
  Lits all = dl;
  all.insert(all.end(), cl.begin(), cl.end());
  dl.clear();
  cl.clear();
  clause* c = make_clause(all);
  append_rule(c, Rule::Sup);
  append_history(c, f.cl->id);
  history_positions(c, {f.lit, f.side});
  append_history(c, p.cl->id);
  append_history(c, -(1000 + 1 + static_cast<int>(p.path.size())));
  append_history(c, p.lit);
  for (int x : p.path) append_history(c, x);
  emit(c);
}

// The into-places of one eligible literal of c (non-variable subterms of
// its eligible sides or arguments).
void collect_into(term* t, std::vector<int>& path, clause* c, int lit, std::vector<IntoPlace>& out,
                  std::vector<term*>& terms) {
  if (t->type == VARIABLE) return;
  out.push_back({c, lit, path});
  terms.push_back(t);
  if (t->type != COMPLEX) return;
  int a = 0;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    path.push_back(++a);
    collect_into(r->arg, path, c, lit, out, terms);
    path.pop_back();
  }
}

// ---- the indexes ----------------------------------------------------------

int term_bound() { return parm(FPA_TERMS); }
int atom_bound() { return parm(FPA_LITERALS); }

bool answer_lit(const literal* l) { return is_answer_literal(l) != 0; }

// Superposition from every eligible side of the given clause's eligible
// positive equalities into the active into-places.
void from_given(clause* g, const Eligible& ge) {
  SuperState* st = super_state();
  if (ge.selected) return;
  Contexts cx;
  for (int n : ge.lits) {
    literal* l = lit_at(g, n);
    if (!l->sign || !is_eq_atom(l->atom)) continue;
    for (int side = 1; side <= 2 && !job_over(); side++) {
      term* s = side_of(l->atom, side);
      term* t = side_of(l->atom, 3 - side);
      if (!not_below(s, t)) continue;
      const FromPlace f{g, n, side};
      auto try_term = [&](term* u) {
        auto it = st->into.places.find(u);
        if (it == st->into.places.end()) return;
        // The places may grow while conclusions are made?  No: conclusions
        // wait in `fresh`; the indexes do not change during generation.
        for (const IntoPlace& p : it->second) {
          if (time_is_up()) return;
          trail* tr = nullptr;
          if (!unify(s, cx.a, u, cx.b, &tr)) continue;
          try_superposition(f, cx.a, p, active_selected(p.cl), cx.b);
          undo_trail(tr);
        }
      };
      if (s->type == VARIABLE) {
        // In the order of a path index's retrieval (descending fpa_id), not
        // the hash table's, which follows the terms' addresses: the order
        // of the conclusions must not depend on where the terms were put.
        std::vector<term*> all;
        for (auto& e : st->into.places) all.push_back(e.first);
        std::sort(all.begin(), all.end(), [](const term* x, const term* y) { return x->fpa_id > y->fpa_id; });
        for (term* u : all) try_term(u);
        continue;
      }
      fpa_tree* tree = build_tree(s, UNIFY, term_bound(), st->into.fpa);
      if (!tree) continue;
      while (term* u = next_term(tree, 0)) try_term(u);
    }
  }
}

// Superposition from the active from-sides into the given clause.
void into_given(clause* g, const Eligible& ge) {
  SuperState* st = super_state();
  std::vector<IntoPlace> places;
  std::vector<term*> terms;
  for (int n : ge.lits) {
    literal* l = lit_at(g, n);
    const bool eq = is_eq_atom(l->atom);
    int a = 0;
    for (rel* r = l->atom->first_arg; r; r = r->next_arg) {
      a++;
      if (eq && !not_below(r->arg, side_of(l->atom, 3 - a))) continue;
      std::vector<int> path{a};
      collect_into(r->arg, path, g, n, places, terms);
    }
  }
  Contexts cx;
  for (size_t i = 0; i < places.size() && !job_over(); i++) {
    term* u = terms[i];
    auto try_side = [&](term* s, const FromPlace& f) {
      if (f.cl == g || time_is_up()) return;  // f.cl == g: done by from_given
      trail* tr = nullptr;
      if (!unify(s, cx.a, u, cx.b, &tr)) return;
      try_superposition(f, cx.a, places[i], ge.selected, cx.b);
      undo_trail(tr);
    };
    for (auto& v : st->from.variables) try_side(v.first, v.second);
    fpa_tree* tree = build_tree(u, UNIFY, term_bound(), st->from.fpa);
    if (!tree) continue;
    while (term* s = next_term(tree, 0)) {
      auto it = st->from.places.find(s);
      if (it == st->from.places.end()) continue;
      for (const FromPlace& f : it->second) try_side(s, f);
    }
  }
}

// The equality resolvent of g on its literal n, from g instantiated
// (lits, taken over), to the new clauses.
void emit_er_resolvent(clause* g, Lits& lits, int n) {
  zap_term(lits[n - 1].atom);
  lits[n - 1].atom = nullptr;
  clause* r = make_clause(lits);
  append_rule(r, Rule::Er);
  append_history(r, g->id);
  history_positions(r, {n});
  emit(r);
}

}  // namespace

int destructive_er_literal(clause* c) {
  int n = 0;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    n++;
    if (l->sign || is_answer_literal(l) || !is_eq_atom(l->atom)) continue;
    for (int side = 1; side <= 2; side++) {
      const term* x = side_of(l->atom, side);
      if (x->type == VARIABLE && !occurs_var(x, side_of(l->atom, 3 - side))) return n;
    }
  }
  return 0;
}

void destructive_er(clause* c, int n) {
  literal* l = lit_at(c, n);
  context* ctx = alloc_context();
  ctx->multiplier = 0;
  trail* tr = nullptr;
  // x does not occur in t, so the sides unify, binding x to t.
  unify(side_of(l->atom, 1), ctx, side_of(l->atom, 2), ctx, &tr);
  Lits lits = instantiate(c, ctx);
  undo_trail(tr);
  release_context(ctx);
  emit_er_resolvent(c, lits, n);
}

namespace {

void equality_resolution(clause* g, const Eligible& ge) {
  context* c = alloc_context();
  c->multiplier = 0;
  for (int n : ge.lits) {
    literal* l = lit_at(g, n);
    if (l->sign || !is_eq_atom(l->atom)) continue;
    trail* tr = nullptr;
    if (!unify(side_of(l->atom, 1), c, side_of(l->atom, 2), c, &tr)) continue;
    Lits lits = instantiate(g, c);
    undo_trail(tr);
    if (!eligible_after(lits, n - 1, ge.selected)) {
      zap_lits(lits);
      continue;
    }
    emit_er_resolvent(g, lits, n);
  }
  release_context(c);
}

void equality_factoring(clause* g, const Eligible& ge) {
  if (ge.selected) return;
  context* c = alloc_context();
  c->multiplier = 0;
  int count = 0;
  for (literal* l = g->first_lit; l; l = l->next_lit) count++;
  for (int n : ge.lits) {
    literal* l = lit_at(g, n);
    if (!l->sign || !is_eq_atom(l->atom)) continue;
    for (int m = 1; m <= count; m++) {
      literal* o = lit_at(g, m);
      if (m == n || !o->sign || answer_lit(o) || !is_eq_atom(o->atom)) continue;
      for (int a = 1; a <= 2; a++) {
        for (int b = 1; b <= 2; b++) {
          trail* tr = nullptr;
          if (!unify(side_of(l->atom, a), c, side_of(o->atom, b), c, &tr)) continue;
          Lits lits = instantiate(g, c);
          term* t2 = apply(side_of(o->atom, 3 - b), c);
          undo_trail(tr);
          term* s = side_of(lits[n - 1].atom, a);
          term* t = side_of(lits[n - 1].atom, 3 - a);
          if (!not_below(s, t) || !literal_maximal(lits, n - 1, false)) {
            zap_lits(lits);
            zap_term(t2);
            continue;
          }
          // t != t' takes the place of s = t.
          term* neq = make_complex_term(l->atom->sym_num, 2);
          neq->first_arg->arg = copy_term(t);
          neq->first_arg->next_arg->arg = t2;
          zap_term(lits[n - 1].atom);
          lits[n - 1] = {false, neq, false};
          clause* r = make_clause(lits);
          append_rule(r, Rule::Ef);
          append_history(r, g->id);
          history_positions(r, {n, a, m, b});
          emit(r);
        }
      }
    }
  }
  release_context(c);
}

void ordered_resolution(clause* g, const Eligible& ge) {
  SuperState* st = super_state();
  Contexts cx;
  for (int n : ge.lits) {
    literal* l = lit_at(g, n);
    if (is_eq_atom(l->atom)) continue;
    if (l->sign && ge.selected) continue;
    PlaceIndex<AtomPlace>& other = l->sign ? st->neg_atoms : st->pos_atoms;
    fpa_tree* tree = build_tree(l->atom, UNIFY, atom_bound(), other.fpa);
    if (!tree) continue;
    while (term* a = next_term(tree, 0)) {
      auto it = other.places.find(a);
      if (it == other.places.end()) continue;
      for (const AtomPlace& p : it->second) {
        if (time_is_up()) break;
        if (p.cl == g && !l->sign) continue;  // found from the positive literal
        trail* tr = nullptr;
        if (!unify(l->atom, cx.a, a, cx.b, &tr)) continue;
        const bool p_selected = active_selected(p.cl);
        Lits gl = instantiate(g, cx.a);
        Lits pl = instantiate(p.cl, cx.b);
        undo_trail(tr);
        const bool ok = eligible_after(gl, n - 1, ge.selected) && eligible_after(pl, p.lit - 1, p_selected);
        if (!ok) {
          zap_lits(gl);
          zap_lits(pl);
          continue;
        }
        zap_term(gl[n - 1].atom);
        gl[n - 1].atom = nullptr;
        zap_term(pl[p.lit - 1].atom);
        pl[p.lit - 1].atom = nullptr;
        // The positive parent comes first.
        Lits all = l->sign ? gl : pl;
        const Lits& second = l->sign ? pl : gl;
        all.insert(all.end(), second.begin(), second.end());
        gl.clear();
        pl.clear();
        clause* r = make_clause(all);
        append_rule(r, Rule::Ores);
        append_history(r, l->sign ? g->id : p.cl->id);
        history_positions(r, {l->sign ? n : p.lit});
        append_history(r, l->sign ? p.cl->id : g->id);
        history_positions(r, {l->sign ? p.lit : n});
        emit(r);
      }
    }
  }
}

void ordered_factoring(clause* g, const Eligible& ge) {
  if (ge.selected) return;
  context* c = alloc_context();
  c->multiplier = 0;
  int count = 0;
  for (literal* l = g->first_lit; l; l = l->next_lit) count++;
  for (int n : ge.lits) {
    literal* l = lit_at(g, n);
    if (!l->sign || is_eq_atom(l->atom)) continue;
    for (int m = 1; m <= count; m++) {
      literal* o = lit_at(g, m);
      if (m == n || !o->sign || answer_lit(o) || is_eq_atom(o->atom)) continue;
      if (contains(ge.lits, m) && m < n) continue;  // found from literal m
      trail* tr = nullptr;
      if (!unify(l->atom, c, o->atom, c, &tr)) continue;
      Lits lits = instantiate(g, c);
      undo_trail(tr);
      if (!literal_maximal(lits, n - 1, false)) {
        zap_lits(lits);
        continue;
      }
      zap_term(lits[m - 1].atom);
      lits[m - 1].atom = nullptr;
      clause* r = make_clause(lits);
      append_rule(r, Rule::Ofactor);
      append_history(r, g->id);
      history_positions(r, {n, m});
      emit(r);
    }
  }
  release_context(c);
}

template <class Place>
void file_place(PlaceIndex<Place>& idx, term* t, const Place& p, int bound, std::vector<term*>& rec) {
  idx.add(t, p, bound);
  rec.push_back(t);
}

}  // namespace

template <class Place>
void PlaceIndex<Place>::add(term* t, const Place& p, int bound) {
  if (t->type == VARIABLE) {
    variables.push_back({t, p});
    return;
  }
  std::vector<Place>& v = places[t];
  if (v.empty()) fpa_insert(t, bound, fpa);
  v.push_back(p);
}

template <class Place>
void PlaceIndex<Place>::remove_clause(term* t, const clause* cl, int bound) {
  if (t->type == VARIABLE) {
    variables.erase(std::remove_if(variables.begin(), variables.end(),
                                   [&](const std::pair<term*, Place>& e) { return e.second.cl == cl; }),
                    variables.end());
    return;
  }
  auto it = places.find(t);
  if (it == places.end()) return;
  std::vector<Place>& v = it->second;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Place& p) { return p.cl == cl; }), v.end());
  if (v.empty()) {
    fpa_delete(t, bound, fpa);
    places.erase(it);
  }
}

template struct PlaceIndex<IntoPlace>;
template struct PlaceIndex<FromPlace>;
template struct PlaceIndex<AtomPlace>;

bool literal_maximal(const std::vector<ILit>& lits, int k, bool strict) {
  for (size_t j = 0; j < lits.size(); j++) {
    if (static_cast<int>(j) == k || lits[j].answer || !lits[j].atom) continue;
    const int r = compare_literals_super(lits[j].pos, lits[j].atom, lits[k].pos, lits[k].atom);
    if (r == GREATER_THAN) return false;
    if (strict && r == SAME_AS) return false;
  }
  return true;
}

namespace {

bool ground_term(const term* t) {
  if (t->type == VARIABLE) return false;
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (!ground_term(r->arg)) return false;
  return true;
}

// The preference of SELECT_GROUND_MAX_DIFF for a negative literal: greater
// is better, compared in order.
struct SelectionKey {
  int ground = 0;
  long difference = 0;
  long weight = 0;
  bool operator>(const SelectionKey& o) const {
    if (ground != o.ground) return ground > o.ground;
    if (difference != o.difference) return difference > o.difference;
    return weight > o.weight;
  }
};

// A Horn clause whose one positive literal is greater than each of its
// other (non-answer) literals.
bool unique_max_horn(clause* c) {
  literal* pos = nullptr;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (!l->sign || answer_lit(l)) continue;
    if (pos) return false;
    pos = l;
  }
  if (!pos) return false;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (l == pos || answer_lit(l)) continue;
    if (compare_literals_super(true, pos->atom, l->sign != 0, l->atom) != GREATER_THAN) return false;
  }
  return true;
}

std::vector<int> select_by_key(clause* c) {
  int n = 0;
  int best = 0;
  SelectionKey best_key;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    n++;
    if (l->sign || answer_lit(l)) continue;
    SelectionKey k;
    Kbo& kbo = super_kbo();
    k.weight = kbo.term_weight(l->atom);
    if (is_eq_atom(l->atom)) {
      const long d = kbo.term_weight(side_of(l->atom, 1)) - kbo.term_weight(side_of(l->atom, 2));
      k.difference = d < 0 ? -d : d;
    } else {
      k.difference = k.weight;
    }
    k.ground = ground_term(l->atom) ? 1 : 0;
    if (best == 0 || k > best_key) {
      best = n;
      best_key = k;
    }
  }
  if (best == 0) return {};
  return {best};
}

}  // namespace

std::vector<int> select_literals(clause* c) {
  const int mode = super_options().selection;
  if (mode == SELECT_GROUND_MAX_DIFF) return select_by_key(c);
  if (mode == SELECT_EXCEPT_UNIQUE_MAX_HORN) {
    if (unique_max_horn(c)) return {};
    return select_by_key(c);
  }
  std::vector<int> out;
  if (mode == SELECT_NONE) return out;
  int positives = 0;
  int n = 0;
  int best = 0;
  long best_weight = -1;
  int best_vars = 1 << 30;
  std::vector<int> negatives;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    n++;
    if (answer_lit(l)) continue;
    if (l->sign) {
      positives++;
      continue;
    }
    negatives.push_back(n);
    const long w = super_kbo().term_weight(l->atom);
    int vars = 0;
    if (mode == SELECT_FEWEST_VARS_NEGATIVE) {
      bool seen[VAR_CAPACITY] = {};
      std::vector<const term*> stack{l->atom};
      while (!stack.empty()) {
        const term* t = stack.back();
        stack.pop_back();
        if (t->type == VARIABLE) {
          if (t->varnum < VAR_CAPACITY && !seen[t->varnum]) {
            seen[t->varnum] = true;
            vars++;
          }
        } else if (t->type == COMPLEX) {
          for (const rel* r = t->first_arg; r; r = r->next_arg) stack.push_back(r->arg);
        }
      }
    }
    const bool better = mode == SELECT_FEWEST_VARS_NEGATIVE
                            ? (vars < best_vars || (vars == best_vars && w > best_weight))
                            : w > best_weight;
    if (better) {
      best = n;
      best_weight = w;
      best_vars = vars;
    }
  }
  if (negatives.empty()) return out;
  if (mode == SELECT_ALL_NEGATIVE_NON_HORN) {
    if (positives >= 2) out = negatives;
    return out;
  }
  out.push_back(best);
  return out;
}

std::vector<int> eligible_literals(clause* c, bool* selected) {
  std::vector<int> sel = select_literals(c);
  if (!sel.empty()) {
    *selected = true;
    return sel;
  }
  *selected = false;
  Lits lits;
  for (literal* l = c->first_lit; l; l = l->next_lit)
    lits.push_back({l->sign != 0, l->atom, answer_lit(l)});
  std::vector<int> out;
  for (size_t k = 0; k < lits.size(); k++) {
    if (lits[k].answer) continue;
    if (literal_maximal(lits, static_cast<int>(k), false)) out.push_back(static_cast<int>(k) + 1);
  }
  return out;
}

void activate_clause(clause* c) {
  SuperState* st = super_state();
  ActiveRecord& rec = st->active[c->id];
  bool selected = false;
  const std::vector<int> lits = eligible_literals(c, &selected);
  rec.selected = selected;
  for (int n : lits) {
    literal* l = lit_at(c, n);
    const bool eq = is_eq_atom(l->atom);
    int a = 0;
    for (rel* r = l->atom->first_arg; r; r = r->next_arg) {
      a++;
      if (eq && !not_below(r->arg, side_of(l->atom, 3 - a))) continue;
      std::vector<IntoPlace> places;
      std::vector<term*> terms;
      std::vector<int> path{a};
      collect_into(r->arg, path, c, n, places, terms);
      for (size_t i = 0; i < places.size(); i++) file_place(st->into, terms[i], places[i], term_bound(), rec.into_terms);
      if (eq && l->sign && !selected) file_place(st->from, r->arg, FromPlace{c, n, a}, term_bound(), rec.from_terms);
    }
    if (!eq) {
      if (l->sign && !selected) file_place(st->pos_atoms, l->atom, AtomPlace{c, n}, atom_bound(), rec.pos_atoms);
      if (!l->sign) file_place(st->neg_atoms, l->atom, AtomPlace{c, n}, atom_bound(), rec.neg_atoms);
    }
  }
}

void deactivate_clause(clause* c) {
  SuperState* st = super_state();
  auto it = st->active.find(c->id);
  if (it == st->active.end()) return;
  ActiveRecord& rec = it->second;
  for (term* t : rec.into_terms) st->into.remove_clause(t, c, term_bound());
  for (term* t : rec.from_terms) st->from.remove_clause(t, c, term_bound());
  for (term* t : rec.pos_atoms) st->pos_atoms.remove_clause(t, c, atom_bound());
  for (term* t : rec.neg_atoms) st->neg_atoms.remove_clause(t, c, atom_bound());
  st->active.erase(it);
}

void super_inferences(clause* given) {
  const Eligible ge = eligible_of(given);
  ordered_resolution(given, ge);
  ordered_factoring(given, ge);
  equality_resolution(given, ge);
  equality_factoring(given, ge);
  from_given(given, ge);
  into_given(given, ge);
}

}  // namespace tolvar
