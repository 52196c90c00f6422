// Factoring: the pair order of next_factor, the factors of small clauses
// and factor simplification.
#include <string>
#include <vector>

#include "infer/clause_text.h"
#include "infer/factor.h"
#include "base/option_index.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"

namespace tolvar::testing {
namespace {

class FactorTest : public JobTest {
 protected:
  // Every factor of `text`, in enumeration order, with the positions of the
  // pair that produced it.
  struct Factor {
    std::string text;
    int first, second;
  };
  std::vector<Factor> factors_of(const std::string& text) {
    clause* c = make_clause(text);
    std::vector<Factor> result;
    literal* l1 = nullptr;
    literal* l2 = nullptr;
    while (clause* f = next_factor(c, &l1, &l2)) {
      result.push_back({clause_text(f), position(c, l1), position(c, l2)});
      EXPECT_EQ(f->parents, nullptr);
      cl_del_unshared(f);
    }
    EXPECT_EQ(clause_text(c), clause_text(make_clause(text))) << "the clause itself is unchanged";
    cl_del_unshared(c);
    return result;
  }
  // Position counted over all literals, from 1.
  static int position(const clause* c, const literal* l) {
    int n = 1;
    for (const literal* p = c->first_lit; p; p = p->next_lit, n++)
      if (p == l) return n;
    return 0;
  }
};

TEST_F(FactorTest, FactorsComeInPairOrderWithTheSecondLiteralDropped) {
  struct Case {
    const char* clause;
    std::vector<Factor> factors;
  };
  const Case cases[] = {
      {"P(x)|P(a)|Q", {{"P(a)|Q", 1, 2}}},
      {"P(x)|P(y)", {{"P(x)", 1, 2}}},
      // Three pairwise unifiable literals: pairs (1,2), (1,3), (2,3).
      {"P(x,a)|P(b,y)|P(z,z)",
       {{"P(b,a)|P(x,x)", 1, 2}, {"P(a,a)|P(b,x)", 1, 3}, {"P(x,a)|P(b,b)", 2, 3}}},
      // The first literal of the pair stays, instantiated, in its place.
      {"-P(x)|Q|-P(f(y))", {{"-P(f(x))|Q", 1, 3}}},
      // Answer literals take part like any other literal.
      {"$ANS(x)|$ANS(a)|P", {{"$ANS(a)|P", 1, 2}}},
      // No factor: opposite signs, the occurs check, no pair at all.
      {"P(x)|-P(a)", {}},
      {"P(x)|P(f(x))", {}},
      {"P(x)", {}},
      {"", {}},
      {"P(a)|Q(a)|P(b)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    std::vector<Factor> got = factors_of(c.clause);
    ASSERT_EQ(got.size(), c.factors.size());
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].text, c.factors[i].text) << "factor " << i;
      EXPECT_EQ(got[i].first, c.factors[i].first) << "factor " << i;
      EXPECT_EQ(got[i].second, c.factors[i].second) << "factor " << i;
    }
  }
}

TEST_F(FactorTest, FactorKeepsAtomKindsAndOrientedMarks) {
  clause* c = make_clause("eq(x,a)|eq(b,y)|$ANS(x)");
  c->first_lit->atom->bits = 1;
  literal* l1 = nullptr;
  literal* l2 = nullptr;
  clause* f = next_factor(c, &l1, &l2);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(clause_text(f), "eq(b,a)|$ANS(b)");
  EXPECT_EQ(atom_kind(f->first_lit->atom), POS_EQ);
  EXPECT_EQ(f->first_lit->atom->bits, 1);
  EXPECT_EQ(atom_kind(f->first_lit->next_lit->atom), ANSWER);
  for (literal* l = f->first_lit; l; l = l->next_lit) {
    EXPECT_EQ(l->cont_cl, f);
    EXPECT_EQ(l->atom->container, l);
  }
  cl_del_unshared(f);
  EXPECT_EQ(next_factor(c, &l1, &l2), nullptr);
  cl_del_unshared(c);
}

TEST_F(FactorTest, SimplificationReplacesTheClauseByASubsumingFactor) {
  struct Case {
    const char* clause;
    const char* result;
    int count;
  };
  const Case cases[] = {
      {"P(x)|P(a)", "P(a)", 1},
      {"P(x)|P(y)|Q(x)", "P(x)|Q(x)", 1},
      {"P(x)|P(y)|P(z)", "P(x)", 2},
      {"P(x)|P(a)|P(b)", "P(a)|P(b)", 1},
      // The only factor P(b,a) does not subsume the clause.
      {"P(x,a)|P(b,y)", "P(x,a)|P(b,y)", 0},
      {"P(x)|-P(a)", "P(x)|-P(a)", 0},
      {"Q", "Q", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    for (int detailed = 0; detailed <= 1; detailed++) {
      flag(DETAILED_HISTORY) = detailed;
      clause* cl = make_clause(c.clause);
      set_history(cl, {-1, 3, 4});
      EXPECT_EQ(factor_simplify(cl), c.count);
      EXPECT_EQ(clause_text(cl), c.result);
      for (literal* l = cl->first_lit; l; l = l->next_lit) EXPECT_EQ(l->cont_cl, cl);
      std::vector<int> history = {-1, 3, 4};
      if (detailed)
        for (int i = 0; i < c.count; i++) history.push_back(-16);
      EXPECT_EQ(history_of(cl), history) << "detailed_history " << detailed;
      cl_del_unshared(cl);
    }
  }
}

}  // namespace
}  // namespace tolvar::testing
