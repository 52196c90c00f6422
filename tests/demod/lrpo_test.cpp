// The LRPO ordering: variables, precedence, left-to-right and multiset
// status, incomparable symbols, and the orientation of equality literals.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "demod/demod_fixture.h"
#include "orderings/lex.h"
#include "orderings/lrpo.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class LrpoTest : public DemodTest {
 protected:
  void set_lex(const char* name, int arity, int value) {
    symbol_entry(symbol_number(name, arity))->lex_val = value;
  }
  void multiset(const char* name, int arity) {
    symbol_entry(symbol_number(name, arity))->lrpo_status = 0;
  }
  struct Case {
    const char* s;
    const char* t;
    bool s_greater;
    bool t_greater;
  };
  void check(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; c++) {
      SCOPED_TRACE(std::string(c->s) + " vs " + c->t);
      // Read as one term so that the variables of both sides agree.
      term* pair = term_of(std::string("pair(") + c->s + "," + c->t + ")");
      term* s = arg(pair, 0);
      term* t = arg(pair, 1);
      EXPECT_EQ(lrpo_greater(s, t), c->s_greater);
      EXPECT_EQ(lrpo_greater(t, s), c->t_greater);
      zap_term(pair);
    }
  }
};

TEST_F(LrpoTest, VariablesAndEqualPrecedence) {
  // Every symbol starts with the same lexical value.
  const Case cases[] = {
      {"f(x)", "x", true, false},
      {"f(g(x,y))", "y", true, false},
      {"f(x)", "g(y)", false, false},
      {"f(x)", "f(x)", false, false},
      {"x", "y", false, false},
      {"a", "a", false, false},
      {"f(x,y)", "f(x,x)", false, false},
      // Two different symbols of equal precedence are compared as
      // multisets of their arguments, and an empty difference on the
      // smaller side is not enough: g(a) and a are unordered.
      {"g(a)", "a", false, false},
      {"f(g(a))", "g(a)", false, false},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(LrpoTest, PrecedenceAndLeftToRightStatus) {
  set_lex("a", 0, 1);
  set_lex("b", 0, 2);
  set_lex("f", 1, 3);
  set_lex("f", 2, 3);
  set_lex("g", 1, 4);
  const Case cases[] = {
      // A proper subterm is smaller, with either precedence.
      {"f(g(a))", "g(a)", true, false},
      {"g(f(b))", "f(b)", true, false},
      {"b", "a", true, false},
      // A greater head must beat every argument of the other side.
      {"g(a)", "f(b)", true, false},
      {"g(a)", "f(g(a))", false, true},
      {"g(x)", "f(y)", false, false},
      // Left to right: the first differing arguments decide, and the
      // greater side must still beat the later arguments of the other.
      {"f(b,a)", "f(a,b)", true, false},
      {"f(a,g(a))", "f(b,a)", true, false},
      {"f(x,a)", "f(x,b)", false, true},
      {"f(x,y)", "f(y,x)", false, false},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(LrpoTest, MultisetStatus) {
  set_lex("a", 0, 1);
  set_lex("b", 0, 2);
  set_lex("c", 0, 3);
  multiset("f", 2);
  const Case cases[] = {
      {"f(a,b)", "f(b,a)", false, false},
      {"f(a,c)", "f(b,a)", true, false},
      {"f(c,c)", "f(b,c)", true, false},
      {"f(x,y)", "f(y,x)", false, false},
      {"f(f(x,a),b)", "f(b,x)", true, false},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(LrpoTest, IncomparableSymbols) {
  set_lex("a", 0, 1);
  set_lex("h", 1, INT_MAX);
  set_lex("g", 1, 5);
  const Case cases[] = {
      {"h(a)", "g(a)", false, false},
      // A subterm is still smaller.
      {"h(g(a))", "g(a)", true, false},
      {"g(h(a))", "h(a)", true, false},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(LrpoTest, OrientationOfEqualityLiterals) {
  set_lex("a", 0, 1);
  set_lex("b", 0, 2);
  set_lex("f", 1, 3);
  struct Orient {
    const char* clause;
    const char* after;
    int bits;  // of the first literal's atom
  } cases[] = {
      {"b = f(b)", "0 [] f(b)=b.\n", ORIENTED_MARK | FLIP_MARK},
      {"f(b) = b", "0 [] f(b)=b.\n", ORIENTED_MARK},
      {"x = y", "0 [] x=y.\n", 0},
      {"f(x) = f(x)", "0 [] f(x)=f(x).\n", 0},
      {"f(x) = g(y)", "0 [] f(x)=g(y).\n", 0},
      {"x != f(x) | P(x)", "0 [] f(x)!=x|P(x).\n", ORIENTED_MARK | FLIP_MARK},
      {"P(x) | a = f(a)", "0 [] P(x)|f(a)=a.\n", 0},
  };
  for (const Orient& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    order_eq_lrpo(cl);
    EXPECT_EQ(text_of(cl), c.after);
    EXPECT_EQ(cl->first_lit->atom->bits, c.bits);
    cl_del_unshared(cl);
  }
}

TEST_F(LrpoTest, PrecedenceOutcomes) {
  set_lex("a", 0, 1);
  set_lex("b", 0, 2);
  set_lex("c", 0, 2);
  set_lex("d", 0, INT_MAX);
  const int a = symbol_number("a", 0), b = symbol_number("b", 0);
  const int c = symbol_number("c", 0), d = symbol_number("d", 0);
  EXPECT_EQ(lrpo_precedence(a, a), SAME_AS);
  EXPECT_EQ(lrpo_precedence(d, d), SAME_AS);
  EXPECT_EQ(lrpo_precedence(b, a), GREATER_THAN);
  EXPECT_EQ(lrpo_precedence(a, b), LESS_THAN);
  EXPECT_EQ(lrpo_precedence(b, c), SAME_AS);
  EXPECT_EQ(lrpo_precedence(a, d), NOT_COMPARABLE);
}

}  // namespace
}  // namespace tolvar::testing
