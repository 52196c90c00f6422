// The lexical order of symbols and terms, literal order, and the
// orientation of equalities.
#include <gtest/gtest.h>

#include <string>

#include "input/input.h"
#include "base/option_index.h"
#include "orderings/lex.h"
#include "process/process_fixture.h"
#include "simplify/subsume.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar::testing {
namespace {

class LexTest : public ProcessTest {
 protected:
  // Gives the symbols of the text, in order, lex values 2, 4, 6, ...
  void lex(std::initializer_list<std::pair<const char*, int>> syms) {
    int v = 2;
    for (const auto& [name, arity] : syms) {
      symbol_entry(symbol_number(name, arity))->lex_val = v;
      v += 2;
    }
  }
  // Compares the two arguments of pair(S, T), read as one term so that
  // their variables are numbered together (x is 0, y is 1 when x comes
  // first).
  int compare(int (*cmp)(const term*, const term*), const std::string& s, const std::string& t) {
    term* p = term_of("pair(" + s + ", " + t + ")");
    return cmp(arg(p, 0), arg(p, 1));
  }
};

struct LexCase {
  const char* s;
  const char* t;
  int plain;
  int vars_first;
};

TEST_F(LexTest, TermOrdersOnATable) {
  lex({{"a", 0}, {"b", 0}, {"f", 1}, {"g", 1}, {"h", 2}});
  const LexCase cases[] = {
      {"x", "f(x)", LESS_THAN, LESS_THAN},
      {"x", "f(y)", NOT_COMPARABLE, LESS_THAN},
      {"f(x)", "x", GREATER_THAN, GREATER_THAN},
      {"f(y)", "x", NOT_COMPARABLE, GREATER_THAN},
      {"x", "x", SAME_AS, SAME_AS},
      {"x", "y", NOT_COMPARABLE, LESS_THAN},
      // Variables are numbered by first occurrence in pair(S, T): here the
      // second argument of S is variable 1, that of T variable 0.
      {"h(x, y)", "h(x, x)", NOT_COMPARABLE, GREATER_THAN},
      {"a", "b", LESS_THAN, LESS_THAN},
      {"b", "a", GREATER_THAN, GREATER_THAN},
      {"f(b)", "g(a)", LESS_THAN, LESS_THAN},
      {"h(a, b)", "h(a, a)", GREATER_THAN, GREATER_THAN},
      {"h(x, b)", "h(y, a)", NOT_COMPARABLE, LESS_THAN},
      {"h(x, b)", "h(x, a)", GREATER_THAN, GREATER_THAN},
      {"h(f(x), y)", "h(f(x), y)", SAME_AS, SAME_AS},
      {"a", "x", NOT_COMPARABLE, GREATER_THAN},
  };
  for (const LexCase& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " vs " + c.t);
    EXPECT_EQ(compare(lex_compare_plain, c.s, c.t), c.plain);
    EXPECT_EQ(compare(lex_compare_vars_first, c.s, c.t), c.vars_first);
    flag(LEX_ORDER_VARS) = 0;
    EXPECT_EQ(compare(lex_compare, c.s, c.t), c.plain);
    flag(LEX_ORDER_VARS) = 1;
    EXPECT_EQ(compare(lex_compare, c.s, c.t), c.vars_first);
  }
}

TEST_F(LexTest, SymbolsWithEqualLexValuesGoByArityThenName) {
  // Fresh symbols all have the same lexical value.
  struct Case {
    const char* a;
    int a_arity;
    const char* b;
    int b_arity;
    int expected;
  } cases[] = {
      {"c1", 0, "c2", 0, LESS_THAN},
      {"c2", 0, "c1", 0, GREATER_THAN},
      {"c9", 0, "f1", 1, LESS_THAN},
      {"f1", 1, "c9", 0, GREATER_THAN},
      {"g2", 2, "f1", 1, LESS_THAN},
      {"f1", 1, "g2", 2, GREATER_THAN},
      {"f1", 1, "f1", 1, SAME_AS},
      {"k", 1, "k", 2, GREATER_THAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(lex_compare_symbols(symbol_number(c.a, c.a_arity), symbol_number(c.b, c.b_arity)),
              c.expected);
  }
  // A lexical value decides before arities and names.
  symbol_entry(symbol_number("c2", 0))->lex_val = 2;
  EXPECT_EQ(lex_compare_symbols(symbol_number("c2", 0), symbol_number("c1", 0)), LESS_THAN);
}

TEST_F(LexTest, SpecialUnarySymbolsCompareThroughTheirArgument) {
  lex({{"a", 0}, {"b", 0}, {"g", 1}, {"f", 1}});
  symbol_entry(symbol_number("g", 1))->special_unary = 1;
  const LexCase cases[] = {
      // g(a) against its own argument: greater; otherwise its argument
      // stands for it.
      {"g(a)", "a", GREATER_THAN, GREATER_THAN},
      {"a", "g(a)", LESS_THAN, LESS_THAN},
      {"g(b)", "a", GREATER_THAN, GREATER_THAN},
      {"g(a)", "b", LESS_THAN, LESS_THAN},
      {"g(a)", "g(b)", LESS_THAN, LESS_THAN},
      {"g(a)", "g(a)", SAME_AS, SAME_AS},
      // a stands for g(a), and a is lower than f(a), though g is lower
      // than f.
      {"g(a)", "f(a)", LESS_THAN, LESS_THAN},
      {"f(a)", "g(f(a))", LESS_THAN, LESS_THAN},
  };
  // Without the job-wide marker the mark on g is not looked at.
  EXPECT_EQ(compare(lex_compare_plain, "g(b)", "a"), GREATER_THAN);
  EXPECT_EQ(compare(lex_compare_plain, "g(a)", "b"), GREATER_THAN);
  input_state().special_unary_given = true;
  for (const LexCase& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " vs " + c.t);
    EXPECT_EQ(compare(lex_compare_plain, c.s, c.t), c.plain);
    EXPECT_EQ(compare(lex_compare_vars_first, c.s, c.t), c.vars_first);
  }
}

struct OrientCase {
  const char* clause;
  const char* expected;  // the literals after orientation
  bool flipped;
  bool oriented;
};

TEST_F(LexTest, OrderEqualitiesOnATable) {
  lex({{"a", 0}, {"b", 0}, {"c", 0}, {"g", 2}, {"f", 2}, {"k", 1}});
  const OrientCase cases[] = {
      // Occurrence of one side in the other decides first.
      {"f(x, a) = x", "f(x, a) = x", false, true},
      {"x = f(x, a)", "f(x, a) = x", true, true},
      // Then weights.
      {"a = k(b)", "k(b) = a", true, true},
      {"k(b) = a", "k(b) = a", false, true},
      // Equal weights: the lexical order.
      {"a = b", "b = a", true, true},
      {"b = a", "b = a", false, true},
      // Negative equalities are oriented too.
      {"-(a = b)", "-(b = a)", true, true},
      // Identical sides, and incomparable sides of equal weight, stay.
      {"k(x) = k(x)", "k(x) = k(x)", false, false},
      {"k(x) = k(y)", "k(x) = k(y)", false, false},
      // Only equality literals are looked at.
      {"P(a, b) | a = b", "P(a, b) | b = a", true, true},
  };
  for (const OrientCase& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    clause* want = clause_of(c.expected);
    order_equalities(cl);
    EXPECT_TRUE(clause_identical(cl, want));
    literal* eq = cl->first_lit;
    while (eq && !is_eq_literal(eq)) eq = eq->next_lit;
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ((eq->atom->bits & FLIP_MARK) != 0, c.flipped);
    EXPECT_EQ((eq->atom->bits & ORIENTED_MARK) != 0, c.oriented);
    cl_del_unshared(cl);
    cl_del_unshared(want);
  }
}

TEST_F(LexTest, SymbolElimKeepsAnEliminatingEquality) {
  // g is lower than f, so without symbol_elim g(x,y) = f(y,x) is swapped.
  lex({{"g", 2}, {"f", 2}, {"k", 1}});
  const OrientCase cases[] = {
      {"g(x, y) = f(y, x)", "g(x, y) = f(y, x)", false, true},
      // Both sides eliminating: the left one is kept.
      {"f(y, x) = g(x, y)", "f(y, x) = g(x, y)", false, true},
      {"f(y, k(x)) = g(x, y)", "g(x, y) = f(y, k(x))", true, true},
      // Not eliminating: repeated variables, or g occurs on the other side.
      {"g(x, x) = f(x, x)", "f(x, x) = g(x, x)", true, true},
      {"g(x, y) = f(g(y, x), x)", "f(g(y, x), x) = g(x, y)", true, true},
  };
  for (bool elim : {false, true}) {
    flag(SYMBOL_ELIM) = elim;
    clause* cl = clause_of(cases[0].clause);
    order_equalities(cl);
    EXPECT_EQ((cl->first_lit->atom->bits & FLIP_MARK) != 0, !elim);
    cl_del_unshared(cl);
  }
  flag(SYMBOL_ELIM) = 1;
  for (const OrientCase& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    clause* want = clause_of(c.expected);
    order_equalities(cl);
    renumber_clause_vars(cl);
    EXPECT_TRUE(clause_identical(cl, want)) << text_of(cl);
    EXPECT_EQ((cl->first_lit->atom->bits & FLIP_MARK) != 0, c.flipped);
    cl_del_unshared(cl);
    cl_del_unshared(want);
  }
}

TEST_F(LexTest, VarSubset) {
  struct Case {
    const char* a;
    const char* b;
    bool expected;
  } cases[] = {
      {"f(x, y)", "g(y, k(x))", true},
      {"f(x, y)", "g(y)", false},
      {"a", "b", true},
      {"x", "x", true},
      {"f(x, x)", "k(x)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " in " + c.b);
    term* p = term_of(std::string("pair(") + c.a + ", " + c.b + ")");
    EXPECT_EQ(var_subset(arg(p, 0), arg(p, 1)), c.expected);
  }
}

TEST_F(LexTest, CompareLiteralsPutsNegativeAndNonAnswerFirst) {
  lex({{"P", 1}, {"Q", 1}, {"a", 0}, {"b", 0}});
  struct Case {
    const char* clause;  // two literals, compared first against second
    int expected;
  } cases[] = {
      {"P(a) | -P(a)", GREATER_THAN},
      {"-Q(b) | P(a)", LESS_THAN},
      {"$ANS(a) | P(a)", GREATER_THAN},
      {"P(a) | $ANS(a)", LESS_THAN},
      {"P(a) | Q(a)", LESS_THAN},
      {"P(b) | P(a)", GREATER_THAN},
      {"P(x) | P(a)", LESS_THAN},
      {"P(x) | P(x)", SAME_AS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    EXPECT_EQ(compare_literals(cl->first_lit, cl->first_lit->next_lit), c.expected);
    cl_del_unshared(cl);
  }
  // propositional: by symbol number only.
  flag(PROPOSITIONAL) = 1;
  clause* cl = clause_of("P(b) | P(a)");
  EXPECT_EQ(compare_literals(cl->first_lit, cl->first_lit->next_lit), SAME_AS);
  cl_del_unshared(cl);
}

}  // namespace
}  // namespace tolvar::testing
