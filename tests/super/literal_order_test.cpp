// The ordering of literals: random pairs of literals compared against the
// multiset extension of the term ordering written out here from its
// definition (s = t is {s, t}, s != t {s, s, t, t}, an atom P {P, T} and -P
// {P, P, T, T}, T below every term).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "options/super_options.h"
#include "super/super_fixture.h"
#include "super/super_order.h"
#include "support/read_text.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class LiteralOrderTest : public SuperTest {};

std::string random_term(std::mt19937& rng, int depth) {
  const int pick = static_cast<int>(rng() % (depth > 0 ? 6 : 4));
  switch (pick) {
    case 0: return "a";
    case 1: return "b";
    case 2: return "x";
    case 3: return "y";
    case 4: return "f(" + random_term(rng, depth - 1) + ")";
    default: return "g(" + random_term(rng, depth - 1) + "," + random_term(rng, depth - 1) + ")";
  }
}

std::string random_literal(std::mt19937& rng) {
  std::string atom;
  switch (rng() % 3) {
    case 0: atom = "p(" + random_term(rng, 2) + ")"; break;
    case 1: atom = "q(" + random_term(rng, 2) + "," + random_term(rng, 1) + ")"; break;
    // Equations with the same side twice now and then, so that the
    // multisets repeat a term.
    default: {
      const std::string s = random_term(rng, 2);
      atom = s + " = " + (rng() % 4 == 0 ? s : random_term(rng, 2));
    }
  }
  return (rng() % 2 ? "-" : "") + atom;
}

int element_order(const term* a, const term* b) {
  if (!a && !b) return SAME_AS;
  if (!a) return LESS_THAN;
  if (!b) return GREATER_THAN;
  return super_compare(a, b);
}

std::vector<const term*> multiset_of(const literal* l) {
  const term* s = l->atom;
  const term* t = nullptr;
  if (is_eq_atom(l->atom)) {
    s = l->atom->first_arg->arg;
    t = l->atom->first_arg->next_arg->arg;
  }
  if (l->sign) return {s, t};
  return {s, s, t, t};
}

// M > N: after taking out what they have in common, every element left in
// N is below some element left in M, and M has one left.
int multiset_order(std::vector<const term*> m, std::vector<const term*> n) {
  for (size_t i = 0; i < m.size();) {
    size_t j = 0;
    while (j < n.size() && element_order(m[i], n[j]) != SAME_AS) j++;
    if (j < n.size()) {
      m.erase(m.begin() + static_cast<long>(i));
      n.erase(n.begin() + static_cast<long>(j));
    } else {
      i++;
    }
  }
  if (m.empty() && n.empty()) return SAME_AS;
  auto above = [](const std::vector<const term*>& x, const std::vector<const term*>& y) {
    if (x.empty()) return false;
    for (const term* e : y) {
      bool covered = false;
      for (const term* d : x) covered = covered || element_order(d, e) == GREATER_THAN;
      if (!covered) return false;
    }
    return true;
  };
  if (above(m, n)) return GREATER_THAN;
  if (above(n, m)) return LESS_THAN;
  return NOT_COMPARABLE;
}

TEST_F(LiteralOrderTest, RandomLiteralsCompareAsTheirMultisets) {
  std::mt19937 rng(20261226);
  std::vector<clause*> clauses;
  for (int i = 0; i < 400; i++) clauses.push_back(read_clause_text(random_literal(rng) + " | " + random_literal(rng) + "."));
  // Shared terms (whose comparisons the ordering caches) and terms of
  // their own alike: every second clause is integrated.
  for (size_t i = 0; i < clauses.size(); i += 2) cl_integrate(clauses[i]);
  for (clause* c : clauses) append_clause(terms_state().usable, c);
  set_super_kbo(Kbo::from_symbols(count_symbols({terms_state().usable}), false));
  int orders[5] = {0, 0, 0, 0, 0};
  for (size_t i = 0; i + 1 < clauses.size(); i++) {
    const literal* pair[3] = {clauses[i]->first_lit, clauses[i]->first_lit->next_lit, clauses[i + 1]->first_lit};
    for (const literal* l : pair) {
      for (const literal* k : pair) {
        const int want = multiset_order(multiset_of(l), multiset_of(k));
        const int got = compare_literals_super(l->sign != 0, l->atom, k->sign != 0, k->atom);
        ASSERT_EQ(got, want) << "clause " << i << ": " << printed_clause_text(clauses[i])
                             << printed_clause_text(clauses[i + 1]);
        orders[got]++;
      }
    }
  }
  // Every outcome occurs.
  for (int r : {SAME_AS, LESS_THAN, GREATER_THAN, NOT_COMPARABLE}) EXPECT_GT(orders[r], 20) << r;
}

}  // namespace
}  // namespace tolvar::testing
