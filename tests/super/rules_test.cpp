// The side conditions of the superposition rules on small fixtures: for
// each case the inferences of the given clause (the last clause) with the
// active ones, which must be exactly the listed conclusions.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "super/super_fixture.h"
#include "options/super_options.h"

namespace tolvar::testing {
namespace {

struct Case {
  const char* name;
  int selection;
  std::vector<std::string> active;
  std::string given;
  std::vector<std::string> expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RulesTest : public SuperTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RulesTest, MakesExactlyTheExpectedConclusions) {
  const Case& c = GetParam();
  std::vector<std::string> got = conclusions(c.selection, c.active, c.given);
  std::vector<std::string> want = c.expected;
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

const Case kCases[] = {
    // Superposition from the greater side into a non-equality atom.
    {"SupIntoAtom", SELECT_NONE, {"f(a)=b."}, "p(f(x)).", {"0 [sup,1.1.1,2.1.1] p(b)."}},
    // Never from the smaller side.
    {"NoSupFromSmallerSide", SELECT_NONE, {"f(a)=b."}, "p(b).", {}},
    // Never into a variable.
    {"NoSupIntoVariable", SELECT_NONE, {"f(a)=b."}, "p(x) | q(x).", {}},
    // Into the greater side of an equation, below its top.
    {"SupIntoGreaterSide", SELECT_NONE, {"f(a)=b."}, "g(f(a))=c.", {"0 [sup,1.1.1,2.1.1.1] g(b)=c."}},
    // Not into the smaller side of an equation.
    {"NoSupIntoSmallerSide", SELECT_NONE, {"f(a)=b."}, "g(g(g(c)))=f(a).", {}},
    // From the given clause into an active one, with unification.
    {"SupFromGiven", SELECT_NONE, {"p(f(x)) | q(x)."}, "f(a)=b.", {"0 [sup,2.1.1,1.1.1] p(b)|q(a)."}},
    // A from-literal that is not maximal in its clause: p(x) is greater.
    {"NoSupFromNonMaximalLiteral", SELECT_NONE, {"r(f(x))."}, "f(x)=b | p(x).", {}},
    // Equality resolution needs the literal maximal (p(x) is greater) ...
    {"NoErOnNonMaximalLiteral", SELECT_NONE, {}, "f(x)!=f(a) | p(x).", {}},
    // ... or selected.
    {"ErOnSelectedLiteral", SELECT_HEAVIEST_NEGATIVE, {}, "f(x)!=f(a) | p(x).", {"0 [er,1.1] p(a)."}},
    // Maximality counts after unification: f(a)!=f(a) is below p(a) ...
    {"NoErWhenNotMaximalAfterUnifying", SELECT_NONE, {}, "f(x)!=f(a) | p(a).", {}},
    // ... but above a=b.
    {"ErOnMaximalLiteral", SELECT_NONE, {}, "f(x)!=f(a) | x=b.", {"0 [er,1.1] a=b."}},
    // No equality resolution when the sides do not unify.
    {"NoErWithoutUnifier", SELECT_NONE, {}, "f(x)!=g(x).", {}},
    // Equality factoring: only from the literal that stays maximal after
    // unification (f(x)=b, as b is above a); besides it the superpositions
    // between the clause and a renamed copy of it, but none into the top
    // of the literal's own side.
    {"EqualityFactoring", SELECT_NONE, {}, "f(x)=a | f(y)=b.",
     {"0 [ef,1.2.1.1.1] f(x)=a|b!=a.", "0 [sup,1.1.1,1.2.1] f(x)=a|a=b|f(y)=b.",
      "0 [sup,1.2.1,1.1.1] b=a|f(x)=b|f(y)=a."}},
    // Into the top of its own side in a renamed copy of itself: x = c from
    // its side c gives x = y, as x does not occur in c (the side x of the
    // copy is a variable, never superposed into).
    {"SupIntoOwnSideWithMoreVariables", SELECT_NONE, {}, "x=c.", {"0 [sup,1.1.2,1.1.2] x=y."}},
    // With no variable outside the side the result is a tautology: none.
    {"NoSupIntoOwnSideTautology", SELECT_NONE, {}, "f(x)=x.", {}},
    // Ordered resolution needs the negative literal maximal or selected.
    {"NoResolutionOnNonMaximal", SELECT_NONE, {"p(a)."}, "-p(x) | r(x).", {}},
    {"ResolutionOnSelected", SELECT_HEAVIEST_NEGATIVE, {"p(a)."}, "-p(x) | r(x).",
     {"0 [ores,1.1,2.1] r(a)."}},
    // A positive literal of a clause with a selected literal takes part in
    // no inference: only the selected -q(c) may resolve.
    {"SelectionBlocksPositive", SELECT_HEAVIEST_NEGATIVE, {"-p(a)."}, "p(x) | -q(c).", {}},
    // -q(x) is greater than f(a)=b (q above f, no variable missing) ...
    {"NoSupFromBelowNegative", SELECT_NONE, {"r(f(a))."}, "f(a)=b | -q(x).", {}},
    // ... and stays greater than f(a)=b when f(y) is unified with f(a) ...
    {"NoSupWhenNotMaximalAfterUnifying", SELECT_NONE, {"r(f(a))."}, "f(y)=b | -q(x).", {}},
    // ... but is incomparable with the heavier f(g(g(a)))=b, which may then
    // be used unless the negative literal is selected.
    {"SupFromIncomparableLiteral", SELECT_NONE, {"r(f(g(g(a))))."}, "f(g(g(y)))=b | -q(x).",
     {"0 [sup,2.1.1,1.1.1] r(b)| -q(x)."}},
    {"SelectionBlocksSupFrom", SELECT_HEAVIEST_NEGATIVE, {"r(f(g(g(a))))."}, "f(g(g(y)))=b | -q(x).", {}},
    // Ordered factoring of positive literals.
    {"OrderedFactoring", SELECT_NONE, {}, "p(x) | p(a).", {"0 [ofactor,1.1.2] p(a)."}},
    // Selection of all negative literals only in non-Horn clauses.
    {"AllNegativeNonHorn", SELECT_ALL_NEGATIVE_NON_HORN, {"p(a)."}, "-p(x) | q(x) | r(x).",
     {"0 [ores,1.1,2.1] q(a)|r(a)."}},
    {"AllNegativeHornUnselected", SELECT_ALL_NEGATIVE_NON_HORN, {"p(a)."}, "-p(x) | q(x).", {}},
    // Ground-first selection takes -q(a) over the heavier -p(f(x)); the
    // heaviest-negative selection takes -p(f(x)).
    {"GroundNegativeFirst", SELECT_GROUND_MAX_DIFF, {"p(f(b)).", "q(a)."}, "-p(f(x)) | -q(a) | r(x).",
     {"0 [ores,2.1,3.2] -p(f(x))|r(x)."}},
    {"HeaviestNegativeIgnoresGround", SELECT_HEAVIEST_NEGATIVE, {"p(f(b)).", "q(a)."}, "-p(f(x)) | -q(a) | r(x).",
     {"0 [ores,1.1,3.1] -q(a)|r(b)."}},
    // Without a ground one the greatest weight difference wins:
    // g(x,x) != a (3 against 1) over the heavier f(f(f(x))) != f(f(f(b)))
    // (4 against 4), so only g(b,b)=a superposes into it ...
    {"MaxWeightDifference", SELECT_GROUND_MAX_DIFF, {"g(b,b)=a."}, "g(x,x)!=a | f(f(f(x)))!=f(f(f(b))) | r(x).",
     {"0 [sup,1.1.1,2.1.1] a!=a|f(f(f(b)))!=f(f(f(b)))|r(b)."}},
    // ... where the heaviest-negative selection resolves the f literal.
    {"HeaviestNegativeNotDifference", SELECT_HEAVIEST_NEGATIVE, {"g(b,b)=a."},
     "g(x,x)!=a | f(f(f(x)))!=f(f(f(b))) | r(x).", {"0 [er,2.2] g(b,b)!=a|r(b)."}},
    // A Horn clause whose positive literal is above the others selects
    // nothing: p(x,x) resolves with -p(a,a), -d(x) is not used ...
    {"UniqueMaxHornUnselected", SELECT_EXCEPT_UNIQUE_MAX_HORN, {"-p(a,a).", "d(b)."}, "-d(x) | p(x,x).",
     {"0 [ores,3.2,1.1] -d(a)."}},
    {"GroundMaxDiffSelectsInHorn", SELECT_GROUND_MAX_DIFF, {"-p(a,a).", "d(b)."}, "-d(x) | p(x,x).",
     {"0 [ores,2.1,3.1] p(b,b)."}},
    // ... but when it is not above them, the negative literal is selected.
    {"NonMaximalHornSelected", SELECT_EXCEPT_UNIQUE_MAX_HORN, {"-p(a).", "d(b,c)."}, "-d(x,y) | p(x).",
     {"0 [ores,2.1,3.1] p(b)."}},
    // A non-Horn clause: -d(x) is selected.
    {"NonHornSelected", SELECT_EXCEPT_UNIQUE_MAX_HORN, {"-p(a,a).", "d(b)."}, "-d(x) | p(x,x) | q(x).",
     {"0 [ores,2.1,3.1] p(b,b)|q(b)."}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tolvar::testing
