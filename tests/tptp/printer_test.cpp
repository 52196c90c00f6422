// Writing the AST as TPTP: quoting, escapes and parentheses, the round trip
// through the reader, and the negated conjunction of the conjectures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tptp/tptp_test_util.h"

namespace tolvar::tptp::testing {
namespace {

using K = Formula::Kind;

Formula atom(const char* p) { return Formula::atom(p); }
// Makes a node with exactly two operands. Nesting two And nodes with it therefore gives a
// different tree from one And with three operands, and the printer has to keep the two apart.
Formula bin(K k, Formula a, Formula b) { return Formula::connective(k, {std::move(a), std::move(b)}); }

TEST(Printer, WritesTermsWithQuotesAndEscapes) {
  struct Case {
    Term term;
    const char* text;
  };
  // A function name is written bare when it starts with a lower-case letter and goes on with
  // letters, digits or underscores; the others here get single quotes. '$true' needs them so that
  // it does not read back as the defined constant. Only the backslash and the enclosing quote are
  // escaped, so it's inside double quotes stays as it is. The C++ literals double each backslash
  // once more.
  const Case cases[] = {
      {Term::variable("X1"), "X1"},
      {Term::function("a_B9"), "a_B9"},
      {Term::function("hello world"), "'hello world'"},
      {Term::function("Upper"), "'Upper'"},
      {Term::function("9lives"), "'9lives'"},
      {Term::function("it's"), "'it\\'s'"},
      {Term::function("a\\b"), "'a\\\\b'"},
      {Term::function("$true"), "'$true'"},
      {Term::distinct_object("x\"y\\"), "\"x\\\"y\\\\\""},
      {Term::distinct_object("it's"), "\"it's\""},
      {Term::number("-7/3"), "-7/3"},
      {Term::function("f", {Term::variable("X"), Term::function("g", {Term::number("1.5e3")})}),
       "f(X,g(1.5e3))"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_tptp(c.term), c.text);
}

TEST(Printer, WritesParenthesesWhereTheBindingRulesNeedThem) {
  struct Case {
    Formula formula;
    const char* text;
  };
  // A binary connective or quantifier used as an operand of a binary connective gets parentheses,
  // even where the connective is the same: the flat And prints as p & q & r, the nested one as (p
  // & q) & r. Negations and equations bind tighter and go without, as in ~ a = b. That text and X
  // != b come from different nodes, so neither may be rewritten as the other.
  const Case cases[] = {
      {Formula::connective(K::And, {atom("p"), atom("q"), atom("r")}), "p & q & r"},
      {bin(K::And, bin(K::And, atom("p"), atom("q")), atom("r")), "(p & q) & r"},
      {bin(K::Or, atom("p"), bin(K::And, atom("q"), atom("r"))), "p | (q & r)"},
      {bin(K::Implies, bin(K::Implies, atom("p"), atom("q")), atom("r")), "(p => q) => r"},
      {bin(K::ImpliedBy, atom("p"), atom("q")), "p <= q"},
      {bin(K::Iff, atom("p"), bin(K::Xor, atom("q"), atom("r"))), "p <=> (q <~> r)"},
      {bin(K::Nor, atom("p"), bin(K::Nand, atom("q"), atom("r"))), "p ~| (q ~& r)"},
      {Formula::negation(bin(K::And, atom("p"), atom("q"))), "~ (p & q)"},
      {Formula::negation(Formula::negation(atom("p"))), "~ ~ p"},
      {Formula::negation(Formula::equal(Term::function("a"), Term::function("b"))), "~ a = b"},
      {Formula::not_equal(Term::variable("X"), Term::function("b")), "X != b"},
      {Formula::quantified(K::Forall, {"X", "Y"},
                           bin(K::Implies, Formula::atom("p", {Term::variable("X")}),
                               Formula::atom("q", {Term::variable("Y")}))),
       "! [X,Y] : (p(X) => q(Y))"},
      {bin(K::And, Formula::quantified(K::Exists, {"X"}, Formula::atom("p", {Term::variable("X")})),
           atom("q")),
       "(? [X] : p(X)) & q"},
      {Formula::quantified(K::Forall, {"X"},
                           Formula::negation(Formula::atom("p", {Term::variable("X")}))),
       "! [X] : ~ p(X)"},
      {bin(K::Or, Formula::truth(true), Formula::truth(false)), "$true | $false"},
      {Formula::atom("Big P", {Term::function("c")}), "'Big P'(c)"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_tptp(c.formula), c.text);
}

TEST(Printer, WritesAnnotatedFormulas) {
  const ReadResult r = read(
      "fof('my name', hypothesis, ! [X] : p(X), file('x.p', 'my name')).\n"
      "cnf(12, negated_conjecture, (~ p(a) | X = 'b c')).\n"
      "fof(plain_name, conjecture, q).\n");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  const auto& fs = r.problem.formulas;
  // The source after the formula is kept and written back, with its quotes.
  EXPECT_EQ(to_tptp(fs[0]), "fof('my name', hypothesis, ! [X] : p(X), file('x.p', 'my name')).");
  // The parentheses around the whole clause are not part of the AST and disappear. The name 12 was
  // read as an integer and stays unquoted, unlike the function name 9lives above.
  EXPECT_EQ(to_tptp(fs[1]), "cnf(12, negated_conjecture, ~ p(a) | X = 'b c').");
  EXPECT_EQ(to_tptp(fs[2]), "fof(plain_name, conjecture, q).");
  // Built by hand without a language or a source: it is written as fof by default, and the fourth
  // argument is left out.
  AnnotatedFormula built;
  built.name = "n";
  built.role = Role::NegatedConjecture;
  built.formula = atom("p");
  EXPECT_EQ(to_tptp(built), "fof(n, negated_conjecture, p).");
}

// Text that reads, is written back and reads again to the same AST; the
// second writing gives the same text as the first.
TEST(Printer, RoundTripGivesTheSameAst) {
  // The inputs need not match the printer's own layout: [X, Y] is written back as [X,Y]. That is
  // why the checks compare the two ASTs and the two written texts, but never the input with the
  // output.
  const char* texts[] = {
      "fof(a, axiom, p & q & r).",
      "fof(a, axiom, (p & q) & (r | s | t)).",
      "fof(a, axiom, ((p => q) => r) <= (s <=> (t <~> u))).",
      "fof(a, axiom, ~ (p ~| q) ~& ~ ~ r).",
      "fof(a, axiom, ! [X, Y] : ? [Z] : (p(X, Y) => (Z = f(X) & ~ Z != Y))).",
      "fof(a, axiom, (! [X] : p(X)) & (? [Y] : ~ q(Y)) & ! [Z] : r(Z)).",
      "fof(a, axiom, ~ ! [X] : ~ ? [Y] : X = Y).",
      "fof(a, axiom, 'it\\'s'('a\\\\b', \"x\\\"y\\\\\", 'Upper', '$true', -1/2, 1.5E-3) | "
      "'$true' | $true).",
      "fof('Quoted Name', axiom, p(\"\", 0, +3)).",
      "fof(a, axiom, ! [X] : ! [X] : (p(X) <=> X = X)).",
      "cnf(c, axiom, p(X) | ~ q(f(X, Y)) | X != Y | ~ a = b | $false).",
      "cnf(c, axiom, ~ p).",
      "cnf(7, axiom, (X = X)).",
  };
  for (const char* text : texts) {
    const ReadResult first = read(text);
    ASSERT_TRUE(first.ok()) << text << ": " << first.error.describe();
    // at(0) throws if no formula was read, which fails the test, where plain indexing of an empty
    // vector would be undefined.
    const std::string written = to_tptp(first.problem.formulas.at(0));
    const ReadResult second = read(written);
    ASSERT_TRUE(second.ok()) << written << ": " << second.error.describe();
    const AnnotatedFormula& a = first.problem.formulas[0];
    const AnnotatedFormula& b = second.problem.formulas.at(0);
    EXPECT_EQ(b.formula, a.formula) << text << "\nwritten: " << written;
    EXPECT_EQ(b.name, a.name);
    // The AST comparison covers only the formula itself, so the name, its integer flag and the
    // language are checked one by one.
    EXPECT_EQ(b.name_is_integer, a.name_is_integer);
    EXPECT_EQ(b.language, a.language);
    EXPECT_EQ(to_tptp(b), written);
  }
}

TEST(Helpers, FreeVariablesInOrderOfFirstOccurrence) {
  const ReadResult r = read("cnf(c, axiom, p(Y, X) | q(X, f(Z, Y))).");
  ASSERT_TRUE(r.ok());
  // Arguments are visited from left to right and into nested terms: Y and X come from p, then only
  // Z is new in q(X, f(Z, Y)).
  EXPECT_EQ(free_variables(r.problem.formulas[0].formula),
            (std::vector<std::string>{"Y", "X", "Z"}));
  // X stands on both sides of Y to show that the quantifier covers each of its occurrences.
  const Formula bound = Formula::quantified(
      K::Forall, {"X"},
      Formula::atom("p", {Term::variable("X"), Term::variable("Y"), Term::variable("X")}));
  EXPECT_EQ(free_variables(bound), (std::vector<std::string>{"Y"}));
}

TEST(Helpers, NegatedConjectureOfNoneOneAndSeveral) {
  struct Case {
    const char* text;
    const char* negated;  // dump, or "" for none
  };
  // Several conjectures are joined by an and before the negation, while a single one is negated
  // directly; the and in (not (and q r)) is the conjecture's own. A clause's free variables are
  // implicitly universal, so they must be bound before negating: p(X, Y) | q(Y) becomes all [X,Y]
  // inside the not. Binding them outside it would claim that every instance fails, which is too
  // strong. A formula that already has the role negated_conjecture is not counted.
  const Case cases[] = {
      {"fof(a, axiom, p). cnf(n, negated_conjecture, ~ q).", ""},
      {"fof(a, axiom, p). fof(c, conjecture, q & r).", "(not (and q r))"},
      {"fof(c1, conjecture, q). fof(a, axiom, p). fof(c2, conjecture, ! [X] : r(X)).",
       "(not (and q (all [X] r(X))))"},
      {"cnf(c1, conjecture, p(X, Y) | q(Y)). fof(c2, conjecture, s).",
       "(not (and (all [X,Y] (or p(X,Y) q(Y))) s))"},
      {"cnf(c1, conjecture, p(a)).", "(not p(a))"},
  };
  for (const Case& c : cases) {
    const ReadResult r = read(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error.describe();
    const std::optional<Formula> n = negated_conjecture(r.problem);
    if (*c.negated == '\0') {
      EXPECT_FALSE(n.has_value()) << c.text;
      // There is no formula to look at in this case, and dereferencing the empty optional below
      // would be undefined.
      continue;
    }
    ASSERT_TRUE(n.has_value()) << c.text;
    EXPECT_EQ(dump(*n), c.negated) << c.text;
    EXPECT_TRUE(free_variables(*n).empty()) << c.text;
  }
}

TEST(Helpers, ClauseLiteralsListTheDisjuncts) {
  const ReadResult r = read("cnf(c, axiom, p | ~ q | X = a). cnf(d, axiom, ~ r).");
  ASSERT_TRUE(r.ok());
  std::vector<std::string> got;
  // The list holds pointers into the formula rather than copies, so the ReadResult has to outlive
  // it.
  for (const Formula* l : clause_literals(r.problem.formulas[0].formula)) got.push_back(dump(*l));
  EXPECT_EQ(got, (std::vector<std::string>{"p", "(not q)", "(= X a)"}));
  const auto single = clause_literals(r.problem.formulas[1].formula);
  ASSERT_EQ(single.size(), 1u);
  // Without a disjunction at the top, the whole formula is the only literal. Comparing addresses
  // shows that the pointer leads to the caller's own node, with the negation still on it.
  EXPECT_EQ(single[0], &r.problem.formulas[1].formula);
}

}  // namespace
}  // namespace tolvar::tptp::testing
