// The Knuth-Bendix ordering: tables of term pairs under fixed weights and
// precedences, the weight and precedence heuristic, and a property test on
// random terms against a plain reference definition of the ordering.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "orderings/kbo.h"
#include "support/job_fixture.h"
#include "terms/terms.h"
#include "unify/term_text.h"

namespace tolvar::testing {
namespace {

const char* outcome(int r) {
  switch (r) {
    case LESS_THAN: return "less";
    case GREATER_THAN: return "greater";
    case SAME_AS: return "same";
    default: return "incomparable";
  }
}

class KboTest : public JobTest {
 protected:
  int sym(const char* name, int arity) { return symbol_number(name, arity); }

  // Weights 1; precedence a < b < g < h < f, with i of weight 0 on top
  // when `zero` is set.
  Kbo fixed(bool zero) {
    Kbo k;
    k.set_symbol(sym("a", 0), 1, 1);
    k.set_symbol(sym("b", 0), 1, 2);
    k.set_symbol(sym("g", 1), 1, 3);
    k.set_symbol(sym("h", 1), 1, 4);
    k.set_symbol(sym("f", 2), 1, 5);
    if (zero) k.set_symbol(sym("i", 1), 0, 100);
    return k;
  }

  struct Case {
    const char* s;
    const char* t;
    int expected;
  };

  void check(Kbo& k, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.s) + " vs " + c.t);
      term* pair = T(std::string("pair(") + c.s + "," + c.t + ")");
      term* s = arg(pair, 0);
      term* t = arg(pair, 1);
      EXPECT_STREQ(outcome(k.compare(s, t)), outcome(c.expected));
      const int back = c.expected == GREATER_THAN ? LESS_THAN
                       : c.expected == LESS_THAN  ? GREATER_THAN
                                                  : c.expected;
      EXPECT_STREQ(outcome(k.compare(t, s)), outcome(back));
      zap_term(pair);
    }
  }
};

TEST_F(KboTest, PairsUnderFixedWeightsAndPrecedence) {
  Kbo k = fixed(false);
  check(k, {
               {"f(x,y)", "x", GREATER_THAN},         // subterm
               {"x", "y", NOT_COMPARABLE},            // two variables
               {"x", "x", SAME_AS},
               {"f(a,b)", "f(a,b)", SAME_AS},
               {"g(g(x))", "g(x)", GREATER_THAN},     // heavier
               {"f(x,y)", "g(x)", GREATER_THAN},      // heavier, variables covered
               {"g(x)", "f(y,y)", NOT_COMPARABLE},    // lighter but x is missing on the right
               {"f(a,a)", "g(g(a))", GREATER_THAN},   // equal weight, f above g
               {"h(a)", "g(b)", GREATER_THAN},        // equal weight, h above g
               {"f(b,a)", "f(a,b)", GREATER_THAN},    // same top: first argument decides
               {"f(a,b)", "f(a,a)", GREATER_THAN},    // second argument decides
               {"f(x,a)", "f(a,x)", NOT_COMPARABLE},  // first arguments incomparable
               {"f(x,a)", "g(g(y))", NOT_COMPARABLE}, // precedence, but y missing
               {"f(g(x),y)", "f(y,g(x))", NOT_COMPARABLE},
               {"f(f(x,y),z)", "f(x,f(y,z))", GREATER_THAN},  // associativity: first arguments
               {"g(f(x,y))", "f(g(x),y)", LESS_THAN},       // same weight and variables, g below f
               {"h(f(x,y))", "f(y,x)", GREATER_THAN},
           });
}

TEST_F(KboTest, WeightZeroUnaryOnTop) {
  Kbo k = fixed(true);
  check(k, {
               {"i(x)", "x", GREATER_THAN},
               {"i(i(x))", "i(x)", GREATER_THAN},
               {"i(a)", "a", GREATER_THAN},             // equal weight, i on top
               {"i(f(x,y))", "f(i(x),y)", GREATER_THAN},  // distributes inverse-like symbols
               {"i(f(x,y))", "f(i(y),i(x))", GREATER_THAN},
               {"f(i(x),x)", "a", GREATER_THAN},         // heavier, a has no variables
               {"a", "i(x)", LESS_THAN},                 // equal weight, i on top
               {"i(x)", "y", NOT_COMPARABLE},
           });
}

TEST_F(KboTest, HeuristicRanksByArityThenRarity) {
  const int a = sym("a", 0), b = sym("b", 0), g = sym("g", 1), h = sym("h", 1), f = sym("f", 2),
            p = sym("p", 1);
  const std::vector<KboSymbolCount> counts = {
      {a, 0, 4, false}, {b, 0, 1, false}, {g, 1, 3, false},
      {h, 1, 1, false}, {f, 2, 5, false}, {p, 1, 2, true},
  };
  Kbo k = Kbo::from_symbols(counts, false);
  // Constants below unary below binary; among one arity the rarer above.
  EXPECT_LT(k.rank_of(a), k.rank_of(b));
  EXPECT_LT(k.rank_of(b), k.rank_of(g));
  EXPECT_LT(k.rank_of(g), k.rank_of(h));
  EXPECT_LT(k.rank_of(h), k.rank_of(f));
  EXPECT_LT(k.rank_of(f), k.rank_of(p));  // predicates above functions
  for (int s : {a, b, g, h, f, p}) EXPECT_EQ(k.weight_of(s), 1);
  EXPECT_EQ(k.zero_unary(), 0);

  Kbo z = Kbo::from_symbols(counts, true);
  // The most frequent unary function weighs 0 and tops the functions.
  EXPECT_EQ(z.zero_unary(), g);
  EXPECT_EQ(z.weight_of(g), 0);
  for (int s : {a, b, h, f}) EXPECT_GT(z.rank_of(g), z.rank_of(s));
  EXPECT_EQ(z.weight_of(h), 1);

  // Predicates below the functions, or ranked among them by arity and
  // frequency (p, unary with 2 occurrences, between g with 3 and h with 1).
  Kbo below = Kbo::from_symbols(counts, false, Kbo::PredicateRanks::BelowFunctions);
  for (int s : {a, b, g, h, f}) EXPECT_LT(below.rank_of(p), below.rank_of(s));
  EXPECT_LT(below.rank_of(a), below.rank_of(f));
  Kbo among = Kbo::from_symbols(counts, false, Kbo::PredicateRanks::AmongFunctions);
  EXPECT_LT(among.rank_of(b), among.rank_of(g));
  EXPECT_LT(among.rank_of(g), among.rank_of(p));
  EXPECT_LT(among.rank_of(p), among.rank_of(h));
  EXPECT_LT(among.rank_of(h), among.rank_of(f));
  // The weight-0 symbol is a function even when a unary predicate is more
  // frequent, and it stays on top.
  std::vector<KboSymbolCount> frequent_p = counts;
  frequent_p.back().occurrences = 10;
  for (auto place : {Kbo::PredicateRanks::BelowFunctions, Kbo::PredicateRanks::AmongFunctions}) {
    Kbo zp = Kbo::from_symbols(frequent_p, true, place);
    EXPECT_EQ(zp.zero_unary(), g);
    EXPECT_EQ(zp.weight_of(p), 1);
    for (int s : {a, b, h, f, p}) EXPECT_GT(zp.rank_of(g), zp.rank_of(s));
  }
}

// Constants defined by ground terms come to weigh more than their
// definitions, in the order the definitions depend on each other; cycles
// and definitions too heavy to outweigh stay as they were.
TEST_F(KboTest, DefinedConstantsOutweighTheirDefinitions) {
  Kbo k = fixed(false);
  const int c = sym("c", 0), d = sym("d", 0), e = sym("e", 0), m = sym("m", 0), n = sym("n", 0);
  for (int s : {c, d, e, m, n}) k.set_symbol(s, 1, 1);
  term* defs = T("defs(f(d,a), g(b), h(n), g(m))");
  // c = f(d,a) waits for d = g(b); m = h(n) and n = g(m) form a cycle.
  const int reweighed = k.outweigh_definitions({{c, arg(defs, 0)}, {d, arg(defs, 1)}, {m, arg(defs, 2)}, {n, arg(defs, 3)}});
  EXPECT_EQ(reweighed, 2);
  EXPECT_EQ(k.weight_of(d), 3);  // g(b) weighs 2
  EXPECT_EQ(k.weight_of(c), 6);  // f(d,a) weighs 1 + 3 + 1
  EXPECT_EQ(k.weight_of(m), 1);
  EXPECT_EQ(k.weight_of(n), 1);
  check(k, {
               {"c", "f(d,a)", GREATER_THAN},
               {"c", "f(g(b),a)", GREATER_THAN},
               {"d", "g(b)", GREATER_THAN},
               {"f(c,x)", "f(f(d,a),x)", GREATER_THAN},
               {"m", "h(n)", LESS_THAN},
               {"c", "f(x,a)", NOT_COMPARABLE},
           });
  // A definition whose weight would pass the limit is left alone.
  k.set_symbol(sym("q", 0), static_cast<int>(Kbo::kMaxDefinitionWeight), 1);
  term* heavy = T("g(q)");
  EXPECT_EQ(k.outweigh_definitions({{e, heavy}}), 0);
  EXPECT_EQ(k.weight_of(e), 1);
  zap_term(heavy);
  zap_term(defs);
}

TEST_F(KboTest, HeuristicCountsTheSymbolsOfClauses) {
  list* l = get_list();
  // p(f(a,b)) | a = g(a): a three times, f, b, g once, p a predicate.
  clause* c = get_clause();
  literal* l1 = get_literal();
  l1->sign = 1;
  l1->atom = A("p(f(a,b))");
  l1->cont_cl = c;
  literal* l2 = get_literal();
  l2->sign = 1;
  l2->atom = A("eq(a,g(a))", POS_EQ);
  l2->cont_cl = c;
  l1->next_lit = l2;
  c->first_lit = l1;
  append_clause(l, c);
  std::map<int, KboSymbolCount> by;
  for (const KboSymbolCount& s : count_symbols({l})) by[s.sym_num] = s;
  EXPECT_EQ(by.at(sym("a", 0)).occurrences, 3);
  EXPECT_EQ(by.at(sym("b", 0)).occurrences, 1);
  EXPECT_EQ(by.at(sym("f", 2)).arity, 2);
  EXPECT_TRUE(by.at(sym("p", 1)).predicate);
  EXPECT_FALSE(by.at(sym("g", 1)).predicate);
  EXPECT_EQ(by.count(sym("eq", 2)), 0u);  // the equality symbol is no symbol of the ordering
  remove_from_list(c);
  cl_del_unshared(c);
  free_list(l);
}

// ---- properties on random terms ---------------------------------------------

struct Sig {
  std::vector<std::pair<int, int>> syms;  // (sym_num, arity)
};

term* random_term(std::mt19937& rng, const Sig& sig, int depth, int vars) {
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sig.syms.size()) - 1 + (vars > 0 ? 2 : 0));
  int k = pick(rng);
  if (depth <= 0) {
    // A leaf: a constant or a variable.
    std::vector<int> leaves;
    for (size_t i = 0; i < sig.syms.size(); i++)
      if (sig.syms[i].second == 0) leaves.push_back(static_cast<int>(i));
    std::uniform_int_distribution<int> lp(0, static_cast<int>(leaves.size()) - 1 + (vars > 0 ? 1 : 0));
    const int j = lp(rng);
    if (j >= static_cast<int>(leaves.size())) k = static_cast<int>(sig.syms.size());
    else k = leaves[j];
  }
  if (k >= static_cast<int>(sig.syms.size())) {
    term* v = get_term();
    v->type = VARIABLE;
    v->varnum = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, vars - 1)(rng));
    return v;
  }
  const auto [s, n] = sig.syms[k];
  if (n == 0) return make_name_term(s);
  term* t = make_complex_term(s, n);
  for (rel* r = t->first_arg; r; r = r->next_arg) r->arg = random_term(rng, sig, depth - 1, vars);
  return t;
}

// The ordering's definition written out plainly: weights and variable
// counts by full recount, no balance bookkeeping.
struct Reference {
  const Kbo& k;
  void vars(const term* t, std::map<int, int>& m) const {
    if (t->type == VARIABLE) {
      m[t->varnum]++;
    } else if (t->type == COMPLEX) {
      for (const rel* r = t->first_arg; r; r = r->next_arg) vars(r->arg, m);
    }
  }
  bool greater(const term* s, const term* t) const {
    if (term_identical(s, t)) return false;
    std::map<int, int> vs, vt;
    vars(s, vs);
    vars(t, vt);
    for (auto [v, n] : vt)
      if (vs[v] < n) return false;
    const long ws = k.term_weight(s), wt = k.term_weight(t);
    if (ws > wt) return true;
    if (ws < wt) return false;
    if (s->type == VARIABLE) return false;
    if (t->type == VARIABLE) {
      // s = i(...i(t)...) with i the weight-0 unary symbol.
      const term* u = s;
      while (u->type == COMPLEX && u->sym_num == k.zero_unary()) u = u->first_arg->arg;
      return u->type == VARIABLE && u->varnum == t->varnum && u != s;
    }
    if (s->sym_num != t->sym_num) return k.rank_of(s->sym_num) > k.rank_of(t->sym_num);
    const rel* a = s->first_arg;
    const rel* b = t->first_arg;
    for (; a && b; a = a->next_arg, b = b->next_arg) {
      if (term_identical(a->arg, b->arg)) continue;
      return greater(a->arg, b->arg);
    }
    return false;
  }
};

bool is_ground(const term* t) {
  if (t->type == VARIABLE) return false;
  for (const rel* r = t->type == COMPLEX ? t->first_arg : nullptr; r; r = r->next_arg)
    if (!is_ground(r->arg)) return false;
  return true;
}

// t with every variable v replaced by a copy of sub[v].
term* substitute(const term* t, const std::vector<term*>& sub) {
  if (t->type == VARIABLE) return copy_term(sub[t->varnum]);
  if (t->type != COMPLEX) return make_name_term(t->sym_num);
  term* n = make_complex_term(t->sym_num, arg_count(t));
  rel* d = n->first_arg;
  for (const rel* r = t->first_arg; r; r = r->next_arg, d = d->next_arg) d->arg = substitute(r->arg, sub);
  return n;
}

void subterms(term* t, std::vector<term*>& out) {
  out.push_back(t);
  if (t->type == COMPLEX)
    for (rel* r = t->first_arg; r; r = r->next_arg) subterms(r->arg, out);
}

class KboProperties : public KboTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The symbols of fixed(zero): a, b, g, h, f, and i with `zero`.
  Sig signature(bool zero) {
    Sig sig;
    for (auto [n, a] : std::vector<std::pair<const char*, int>>{{"a", 0}, {"b", 0}, {"g", 1}, {"h", 1}, {"f", 2}})
      sig.syms.push_back({sym(n, a), a});
    if (zero) sig.syms.push_back({sym("i", 1), 1});
    return sig;
  }
};

TEST_P(KboProperties, HoldOnRandomTerms) {
  const bool zero = GetParam();
  Kbo k = fixed(zero);
  const Sig sig = signature(zero);
  Reference ref{k};
  std::mt19937 rng(zero ? 7 : 11);
  const int g_sym = sym("g", 1), f_sym = sym("f", 2);
  for (int round = 0; round < 3000; round++) {
    const bool ground = round % 3 == 0;
    const int vars = ground ? 0 : 3;
    term* s = random_term(rng, sig, 3, vars);
    term* t = random_term(rng, sig, 3, vars);
    term* u = random_term(rng, sig, 3, vars);
    const int st = k.compare(s, t);
    SCOPED_TRACE("round " + std::to_string(round));
    // Agrees with the reference, is irreflexive and antisymmetric.
    EXPECT_EQ(st == GREATER_THAN, ref.greater(s, t));
    EXPECT_EQ(st == LESS_THAN, ref.greater(t, s));
    EXPECT_EQ(k.compare(s, s), SAME_AS);
    EXPECT_EQ(st == SAME_AS, term_identical(s, t) != 0);
    // Total on ground terms.
    if (ground && !term_identical(s, t)) {
      EXPECT_TRUE(st == GREATER_THAN || st == LESS_THAN);
    }
    // Transitive.
    if (st == GREATER_THAN && k.compare(t, u) == GREATER_THAN) {
      EXPECT_EQ(k.compare(s, u), GREATER_THAN);
    }
    if (st == GREATER_THAN) {
      // Stable under substitution.
      std::vector<term*> sub;
      for (int v = 0; v < 3; v++) sub.push_back(random_term(rng, sig, 2, 2));
      term* ss = substitute(s, sub);
      term* ts = substitute(t, sub);
      EXPECT_EQ(k.compare(ss, ts), GREATER_THAN);
      // Compatible with contexts: g(_) and f(_, u), f(u, _).
      term* gs = make_complex_term(g_sym, 1);
      gs->first_arg->arg = copy_term(s);
      term* gt = make_complex_term(g_sym, 1);
      gt->first_arg->arg = copy_term(t);
      EXPECT_EQ(k.compare(gs, gt), GREATER_THAN);
      term* fs = make_complex_term(f_sym, 2);
      fs->first_arg->arg = copy_term(u);
      fs->first_arg->next_arg->arg = copy_term(s);
      term* ft = make_complex_term(f_sym, 2);
      ft->first_arg->arg = copy_term(u);
      ft->first_arg->next_arg->arg = copy_term(t);
      EXPECT_EQ(k.compare(fs, ft), GREATER_THAN);
      for (term* x : {ss, ts, gs, gt, fs, ft}) zap_term(x);
      for (term* x : sub) zap_term(x);
    }
    // Subterm property.
    std::vector<term*> subs;
    subterms(s, subs);
    for (size_t i = 1; i < subs.size(); i++) EXPECT_EQ(k.compare(s, subs[i]), GREATER_THAN);
    for (term* x : {s, t, u}) zap_term(x);
  }
}

// compare_instance(s, r, σ) answers as compare(s, rσ) on the built
// instance: σ binds a variable to a subterm of s (as a match does), to
// another term, or leaves it standing for itself.
TEST_P(KboProperties, InstancesCompareAsTheirBuiltCopies) {
  const bool zero = GetParam();
  Kbo k = fixed(zero);
  const Sig sig = signature(zero);
  std::mt19937 rng(zero ? 17 : 19);
  struct Env {
    std::vector<const term*> bound;
  };
  auto binding = [](const void* env, int v) -> const term* {
    const auto* e = static_cast<const Env*>(env);
    return static_cast<size_t>(v) < e->bound.size() ? e->bound[static_cast<size_t>(v)] : nullptr;
  };
  int greater = 0;
  for (int round = 0; round < 3000; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    term* s = random_term(rng, sig, 3, 3);
    term* r = random_term(rng, sig, 3, 3);
    std::vector<term*> subs;
    subterms(s, subs);
    std::vector<term*> owned;
    Env env;
    std::vector<term*> copy_sub;
    for (int v = 0; v < 3; v++) {
      const int how = static_cast<int>(rng() % 3);
      term* b = nullptr;
      if (how == 0) {
        b = subs[rng() % subs.size()];
      } else if (how == 1) {
        b = random_term(rng, sig, 2, 3);
        owned.push_back(b);
      }
      env.bound.push_back(b);
      if (b) {
        copy_sub.push_back(b);
      } else {
        term* x = get_term();
        x->type = VARIABLE;
        x->varnum = static_cast<std::uint16_t>(v);
        owned.push_back(x);
        copy_sub.push_back(x);
      }
    }
    term* built = substitute(r, copy_sub);
    const int expected = k.compare(s, built);
    EXPECT_EQ(outcome(k.compare_instance(s, r, binding, &env)), outcome(expected));
    if (expected == GREATER_THAN) greater++;
    zap_term(built);
    for (term* x : owned) zap_term(x);
    zap_term(s);
    zap_term(r);
  }
  // Enough of the pairs are ordered for the comparison to mean something.
  EXPECT_GT(greater, 300);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWeightZeroUnary, KboProperties, ::testing::Bool());

TEST_F(KboTest, SharedPairsAreRemembered) {
  Kbo k = fixed(false);
  term* s = integrate_term(T("f(g(a),b)"));
  term* t = integrate_term(T("f(a,g(b))"));
  ASSERT_NE(s->store_id, 0);
  EXPECT_EQ(k.compare(s, t), GREATER_THAN);
  EXPECT_EQ(k.cache_hits(), 0);
  EXPECT_EQ(k.compare(s, t), GREATER_THAN);
  EXPECT_EQ(k.cache_hits(), 1);
  EXPECT_EQ(k.compare(t, s), LESS_THAN);
  disintegrate_term(s);
  disintegrate_term(t);
}

}  // namespace
}  // namespace tolvar::testing
