// Term and literal ordering of the superposition strategy.
#include "super/super_order.h"

#include "orderings/lrpo.h"
#include "options/super_options.h"
#include "super/super_part.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// A comparison not made yet.
constexpr int kUnknown = -100;

// An element of a literal's multiset; null stands for the constant T.
int compare_elements(const term* a, const term* b) {
  if (!a && !b) return SAME_AS;
  if (!a) return LESS_THAN;
  if (!b) return GREATER_THAN;
  return super_compare(a, b);
}

int literal_multiset(bool pos, const term* atom, const term** out) {
  const term* s;
  const term* t;
  if (is_eq_atom(atom)) {
    s = atom->first_arg->arg;
    t = atom->first_arg->next_arg->arg;
  } else {
    s = atom;
    t = nullptr;
  }
  if (pos) {
    out[0] = s;
    out[1] = t;
    return 2;
  }
  out[0] = out[1] = s;
  out[2] = out[3] = t;
  return 4;
}

bool is_ground(const term* t) {
  if (t->type == VARIABLE) return false;
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (!is_ground(r->arg)) return false;
  return true;
}

// The definitions c = t among the unit clauses of the lists: a positive
// equation (answer literals aside) with a constant c on one side and a
// ground compound term without c on the other; the first one of each c.
std::vector<std::pair<int, const term*>> constant_definitions(const std::vector<const list*>& lists) {
  std::vector<std::pair<int, const term*>> defs;
  for (const list* l : lists) {
    for (const clause* c = l ? l->first_cl : nullptr; c; c = c->next_cl) {
      const literal* only = nullptr;
      int n = 0;
      for (const literal* lit = c->first_lit; lit; lit = lit->next_lit) {
        if (is_answer_literal(lit)) continue;
        only = lit;
        n++;
      }
      if (n != 1 || !only->sign || !is_eq_atom(only->atom)) continue;
      const term* sides[2] = {only->atom->first_arg->arg, only->atom->first_arg->next_arg->arg};
      for (int s = 0; s < 2; s++) {
        const term* k = sides[s];
        const term* t = sides[1 - s];
        if (k->type != NAME || t->type != COMPLEX || !is_ground(t) || symbol_occurs(k->sym_num, t)) continue;
        bool known = false;
        for (const auto& d : defs) known = known || d.first == k->sym_num;
        if (!known) defs.push_back({k->sym_num, t});
        break;
      }
    }
  }
  return defs;
}

}  // namespace

void setup_super_order(const std::vector<const list*>& lists) {
  SuperPart& sp = super_part();
  sp.lrpo = super_options().ordering == ORDERING_LRPO;
  sp.eq_symbol.clear();
  static constexpr Kbo::PredicateRanks kRanks[] = {Kbo::PredicateRanks::AboveFunctions,
                                                    Kbo::PredicateRanks::BelowFunctions,
                                                    Kbo::PredicateRanks::AmongFunctions};
  sp.kbo = Kbo::from_symbols(count_symbols(lists), super_options().kbo_zero_unary,
                             kRanks[super_options().kbo_predicates]);
  if (super_options().kbo_unfold) sp.kbo.outweigh_definitions(constant_definitions(lists));
}

void set_super_kbo(const Kbo& k) {
  SuperPart& sp = super_part();
  sp.eq_symbol.clear();
  sp.kbo = k;
  sp.lrpo = false;
}

void use_super_lrpo() { super_part().lrpo = true; }

Kbo& super_kbo() { return super_part().kbo; }

bool super_order_is_kbo() { return !super_part().lrpo; }

int super_compare(const term* s, const term* t) {
  SuperPart& sp = super_part();
  if (!sp.lrpo) return sp.kbo.compare(s, t);
  if (s == t || term_identical(s, t)) return SAME_AS;
  if (lrpo_greater(s, t)) return GREATER_THAN;
  if (lrpo_greater(t, s)) return LESS_THAN;
  return NOT_COMPARABLE;
}

bool is_eq_atom(const term* a) {
  if (!a || a->type != COMPLEX || !a->first_arg || !a->first_arg->next_arg ||
      a->first_arg->next_arg->next_arg)
    return false;
  // Asked for every literal of every inference: the answer per symbol is
  // remembered (0 unknown, 1 no, 2 yes).
  const size_t s = a->sym_num;
  std::vector<signed char>& known = super_part().eq_symbol;
  if (s >= known.size()) known.resize(s + 1, 0);
  if (known[s] == 0) known[s] = is_equality_symbol(a->sym_num) ? 2 : 1;
  return known[s] == 2;
}

int compare_literals_super(bool a_pos, const term* a, bool b_pos, const term* b) {
  const term* m[4];
  const term* n[4];
  const int mc = literal_multiset(a_pos, a, m);
  const int nc = literal_multiset(b_pos, b, n);
  // A multiset holds at most two distinct terms and T, its elements
  // repeat: each comparison of an element of one with an element of the
  // other is made once (in each direction) and then read here.
  int mn[4][4];
  int nm[4][4];
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) mn[i][j] = nm[j][i] = kUnknown;
  }
  // The first position of each element's term, so that repeats share it.
  auto first_of = [](const term* const* x, int k) {
    int f = 0;
    while (x[f] != x[k]) f++;
    return f;
  };
  auto m_vs_n = [&](int i, int j) {
    int& r = mn[first_of(m, i)][first_of(n, j)];
    if (r == kUnknown) r = compare_elements(m[i], n[j]);
    return r;
  };
  auto n_vs_m = [&](int j, int i) {
    int& r = nm[first_of(n, j)][first_of(m, i)];
    if (r == kUnknown) r = compare_elements(n[j], m[i]);
    return r;
  };
  bool m_left[4] = {true, true, true, true};
  bool n_left[4] = {true, true, true, true};
  // Cancel equal elements pairwise.
  for (int i = 0; i < mc; i++) {
    for (int j = 0; j < nc; j++) {
      if (!n_left[j]) continue;
      if (m_vs_n(i, j) == SAME_AS) {
        m_left[i] = n_left[j] = false;
        break;
      }
    }
  }
  bool any_m = false;
  bool any_n = false;
  for (int i = 0; i < mc; i++) any_m |= m_left[i];
  for (int j = 0; j < nc; j++) any_n |= n_left[j];
  if (!any_m && !any_n) return SAME_AS;
  // M > N when every remaining element of N is below some remaining one
  // of M (and M has one left); `greater(i, j)` compares x[i] with y[j].
  auto dominates = [](const bool* xl, int xc, const bool* yl, int yc, auto greater) {
    bool some = false;
    for (int i = 0; i < xc; i++) some |= xl[i];
    if (!some) return false;
    for (int j = 0; j < yc; j++) {
      if (!yl[j]) continue;
      bool covered = false;
      for (int i = 0; i < xc && !covered; i++) covered = xl[i] && greater(i, j);
      if (!covered) return false;
    }
    return true;
  };
  if (dominates(m_left, mc, n_left, nc, [&](int i, int j) { return m_vs_n(i, j) == GREATER_THAN; }))
    return GREATER_THAN;
  if (dominates(n_left, nc, m_left, mc, [&](int j, int i) { return n_vs_m(j, i) == GREATER_THAN; }))
    return LESS_THAN;
  return NOT_COMPARABLE;
}

}  // namespace tolvar
