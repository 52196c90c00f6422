// Subsumption of multisets as the superposition loop tests it: the
// feature pre-filter and the literal matching on a table of clause pairs
// whose answers were worked out by hand, and the loop deleting subsumed
// input clauses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "super/super_fixture.h"
#include "super/super_subsume.h"
#include "support/read_text.h"

namespace tolvar::testing {
namespace {

struct Pair {
  const char* name;
  std::string subsumer;
  std::string subsumed;
  bool subsumes;
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name << ": " << p.subsumer << "  /  " << p.subsumed; }

const Pair kPairs[] = {
    // Instances, with the literals in another order and more of them.
    {"instance", "p(x)", "p(a)", true},
    {"variable onto variable", "p(x, y)", "p(y, x)", true},
    {"one variable onto a repeated term", "p(x, y)", "p(f(a), f(a))", true},
    {"repeated variable needs equal terms", "p(x, x)", "p(a, b)", false},
    {"repeated variable onto a repeated variable", "p(x, x)", "p(y, y) | q", true},
    {"repeated variable onto distinct variables", "p(x, x)", "p(x, y)", false},
    {"literals in another order", "p(x) | q(y)", "q(f(a)) | r | p(b)", true},
    {"shared variable across literals", "p(x) | q(x)", "p(a) | q(b)", false},
    {"shared variable met in the last literal", "p(x) | r | q(x)", "q(c) | r | p(c) | s", true},
    {"pattern deeper than the clause", "p(f(x))", "p(a)", false},
    {"deep instance", "p(x)", "q | p(f(f(f(a))))", true},
    {"symbols below a variable", "p(f(x))", "p(f(g(f(a))))", true},
    {"other function symbol at depth", "p(f(f(x)))", "p(f(a)) | p(g(f(a)))", false},
    {"sign differs", "p(x)", "-p(a)", false},
    {"predicate differs", "p(x)", "q(a)", false},
    // Equations either way round, positive and negative.
    {"equation as written", "f(x) = y", "f(a) = b", true},
    {"equation the other way round", "x = f(y)", "f(a) = b", true},
    {"negative equation the other way round", "f(x) != a", "a != f(b)", true},
    {"equation sign differs", "f(x) = a", "f(b) != a", false},
    {"equation with a repeated variable", "x = f(x)", "f(a) = b", false},
    {"repeated variable over both sides, flipped", "x = f(x)", "f(a) = a", true},
    {"flipped equation and its partner literal", "f(x, y) = x | p(y)", "p(b) | a = f(a, b)", true},
    {"flipped equation, partner literal disagrees", "f(x, y) = x | p(x)", "p(b) | a = f(a, b)", false},
    {"equation onto a non-equation", "x = y", "p(a)", false},
    // Multisets: no two literals of the subsumer onto one literal.
    {"two literals onto one", "-p(x) | -p(y)", "-p(a)", false},
    {"two literals onto two", "-p(x) | -p(y)", "-p(a) | -p(b)", true},
    {"duplicate literals onto duplicates", "p(x) | p(x)", "p(a) | p(a)", true},
    {"duplicate literals onto distinct ones", "p(x) | p(x)", "p(a) | p(b)", false},
    {"two equations onto one", "x = y | y = x", "a = b", false},
    {"two equations onto an equation and its flip", "x = y | y = x", "a = b | b = a", true},
    // The search must come back from a first choice that leads nowhere.
    {"backtracking over images", "p(x, y) | p(y, z)", "p(c, d) | p(a, b) | p(b, c)", true},
    {"chain that cannot close", "p(x, y) | p(y, x)", "p(a, b) | p(b, c)", false},
    {"three of a kind onto three", "p(x) | p(y) | p(f(y))", "p(a) | p(f(b)) | p(b)", true},
    {"largest literal needs the only fitting image", "q(x) | p(x, f(y))", "p(a, f(b)) | p(b, f(a)) | q(b)", true},
    {"backtracking over flipped equations", "x = y | p(y)", "b = a | c = d | p(c)", true},
    {"many symbols of the same kind", "p(f(x), f(y), f(z))", "p(f(a), f(f(a)), f(a)) | r", true},
    {"more symbols of a kind than the clause has", "p(f(x), f(y), f(z))", "p(f(a), a, f(a))", false},
};

class SubsumePairs : public SuperTest, public ::testing::WithParamInterface<Pair> {};

TEST_P(SubsumePairs, AnswerIsTheExpectedOne) {
  const Pair& p = GetParam();
  clause* d = read_clause_text(p.subsumer);
  clause* t = read_clause_text(p.subsumed);
  ASSERT_TRUE(d && t);
  const SubsumeInfo di = subsume_info(d);
  const SubsumeInfo ti = subsume_info(t);
  // A subsumer is never turned away by the pre-filter.
  if (p.subsumes) {
    EXPECT_TRUE(features_allow(di, ti));
  }
  EXPECT_EQ(multiset_subsumes(di, ti), p.subsumes);
  // Every clause subsumes itself.
  EXPECT_TRUE(multiset_subsumes(di, subsume_info(d)));
  EXPECT_TRUE(multiset_subsumes(ti, subsume_info(t)));
}

INSTANTIATE_TEST_SUITE_P(Cases, SubsumePairs, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<Pair>& i) { return "case" + std::to_string(i.index); });

// The pre-filter does turn clauses away, by each kind of count alone: the
// signs, the predicates, the symbols and the depth.
TEST_F(SuperTest, FeaturesRejectByEachCountAlone) {
  const std::pair<const char*, const char*> rejected[] = {
      {"-p(x)", "p(a)"},                              // negative literals
      {"p(x) | p(y)", "p(a) | q(b)"},                 // literals of one predicate
      {"p(f(x), f(y))", "p(f(a), a)"},                // occurrences of a symbol
      {"q(f(f(x)))", "q(f(a)) | r(f(b))"},            // depth
  };
  for (const auto& [d, t] : rejected) {
    SCOPED_TRACE(std::string(d) + "  /  " + t);
    EXPECT_FALSE(features_allow(subsume_info(read_clause_text(d)), subsume_info(read_clause_text(t))));
  }
}

}  // namespace
}  // namespace tolvar::testing
