// What the reader makes of well-formed cnf/fof text: the grouping of the
// connectives, terms, quoting and escapes, names, roles, annotations,
// comments and what the Problem records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tptp/tptp_test_util.h"

namespace tolvar::tptp::testing {
namespace {

// The text is only the formula; the test adds the "fof(f, axiom, " in front and the ")." behind
// it. Both pointers refer to string literals, so gtest can copy the cases freely.
struct GroupCase {
  const char* text;  // a fof formula
  const char* tree;  // its dump
};

// Needs no state of its own. The instantiated tests run under the suite name
// Connectives/FofGrouping, so the plain TEST named FofGrouping further down is a separate suite
// and does not use this class.
class FofGrouping : public ::testing::TestWithParam<GroupCase> {};

TEST_P(FofGrouping, ReadsAsTheTree) {
  const GroupCase& c = GetParam();
  // When the text does not read, dump_single gives the error's description instead of a tree, so
  // the mismatch shows why. The std::string around the first literal is needed because two char
  // pointers cannot be added.
  EXPECT_EQ(dump_single(std::string("fof(f, axiom, ") + c.text + ")."), c.tree) << c.text;
}

// A chain of one connective is a single node with many children, while written parentheses keep
// their own node: "p & q & r" is (and p q r), but "(p & q) & r" is (and (and p q) r). Negation and
// quantifiers take only the next unit, so "! [X] : p(X) & q" ends the scope before the &. An
// equation counts as such a unit, which is why "~ a = b" negates the whole equation. The
// connectives <= and != have nodes of their own and are not rewritten into => or a negation.
INSTANTIATE_TEST_SUITE_P(
    Connectives, FofGrouping,
    ::testing::Values(
        GroupCase{"p & q & r", "(and p q r)"},
        GroupCase{"(p & q) & r", "(and (and p q) r)"},
        GroupCase{"p & (q & r)", "(and p (and q r))"},
        GroupCase{"p | q | r", "(or p q r)"},
        GroupCase{"(p | q) & r", "(and (or p q) r)"},
        GroupCase{"p => q", "(=> p q)"},
        GroupCase{"p <= q", "(<= p q)"},
        GroupCase{"p <=> q", "(<=> p q)"},
        GroupCase{"p <~> q", "(<~> p q)"},
        GroupCase{"p ~| q", "(~| p q)"},
        GroupCase{"p ~& q", "(~& p q)"},
        GroupCase{"p=>q", "(=> p q)"},
        GroupCase{"p<=>q", "(<=> p q)"},
        GroupCase{"(p => q) => r", "(=> (=> p q) r)"},
        GroupCase{"p => (q => r)", "(=> p (=> q r))"},
        GroupCase{"(p & q) => r", "(=> (and p q) r)"},
        GroupCase{"p <=> (q <=> r)", "(<=> p (<=> q r))"},
        GroupCase{"~ p & q", "(and (not p) q)"},
        GroupCase{"~p", "(not p)"},
        GroupCase{"~ ~ p", "(not (not p))"},
        GroupCase{"~ (p & q)", "(not (and p q))"},
        GroupCase{"~ p => q", "(=> (not p) q)"},
        GroupCase{"((p))", "p"},
        GroupCase{"$true | $false", "(or true false)"},
        GroupCase{"! [X] : p(X) & q", "(and (all [X] p(X)) q)"},
        GroupCase{"! [X] : (p(X) & q)", "(all [X] (and p(X) q))"},
        GroupCase{"? [X] : p(X) => q", "(=> (ex [X] p(X)) q)"},
        GroupCase{"q => ! [X] : p(X)", "(=> q (all [X] p(X)))"},
        GroupCase{"![X,Y]:?[Z]:r(X,Y,Z)", "(all [X,Y] (ex [Z] r(X,Y,Z)))"},
        GroupCase{"! [X] : ~ p(X)", "(all [X] (not p(X)))"},
        GroupCase{"~ ! [X] : p(X)", "(not (all [X] p(X)))"},
        GroupCase{"a = b", "(= a b)"},
        GroupCase{"a != b", "(!= a b)"},
        GroupCase{"~ a = b", "(not (= a b))"},
        GroupCase{"~ a != b", "(not (!= a b))"},
        GroupCase{"a = b & c != d", "(and (= a b) (!= c d))"},
        GroupCase{"! [X] : (X = X | f(X) != g(X, X))",
                  "(all [X] (or (= X X) (!= f(X) g(X,X))))"},
        GroupCase{"! [X] : ! [X] : p(X)", "(all [X] (all [X] p(X)))"}));

// & and | do not mix without parentheses, even after a quantifier that
// ends inside the chain.
TEST(FofGrouping, MixingAndWithOrIsRefused) {
  // The quantifier covers only q(X), so the | comes back to the chain that the & began and has to
  // be refused there.
  const ReadResult r = read("fof(f, axiom, p & ~ ? [X] : q(X) | r).");
  ASSERT_EQ(r.status, Status::SyntaxError);
  // Columns count from 1: the p is at 15, the & at 17 and the offending | at 34. The error thus
  // points at the second connective, not at the start of the formula.
  EXPECT_EQ(r.error.column, 34);
}

struct ClauseCase {
  const char* text;
  const char* tree;
  std::size_t literals;
};

// The variables stay free in the tree: "X = X" dumps as (= X X) with no (all ...) around it. Code
// that uses a clause has to treat them as universal itself.
TEST(CnfClauses, ReadAsLiteralsWithImplicitlyUniversalVariables) {
  const ClauseCase cases[] = {
      {"p | ~q | X = Y | a != b", "(or p (not q) (= X Y) (!= a b))", 4},
      {"(p(X) | q)", "(or p(X) q)", 2},
      {"~ p", "(not p)", 1},
      {"~ X = f(Y)", "(not (= X f(Y)))", 1},
      {"$false", "false", 1},
      {"X = X", "(= X X)", 1},
  };
  for (const ClauseCase& c : cases) {
    const ReadResult r = read(std::string("cnf(c, axiom, ") + c.text + ").");
    // ASSERT leaves the whole test at the first case that does not read, so at(0) below is reached
    // only after a successful read.
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error.describe();
    const AnnotatedFormula& f = r.problem.formulas.at(0);
    EXPECT_EQ(f.language, Language::Cnf);
    EXPECT_EQ(dump(f.formula), c.tree) << c.text;
    // The count follows the top-level disjunction: the first case has four literals, while a lone
    // literal, negated or not, and a lone $false each count as one.
    EXPECT_EQ(clause_literals(f.formula).size(), c.literals) << c.text;
  }
}

TEST(Terms, EveryKindOfTermIsRead) {
  const ReadResult r = read(
      "fof(t, axiom, p(f(g(a), h), 'hello world', \"dist obj\", 12, -3, +4, 1/2, -7/3, 2.5, "
      "1.5e3, 1E-3, 0.5E+2, -0.25, 'A', a_B9)).");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  const Formula& atom = r.problem.formulas.at(0).formula;
  ASSERT_EQ(atom.kind, Formula::Kind::Atom);
  // This must stop the test on a mismatch, because the loop below indexes the 15 expected entries
  // by the number of arguments read.
  ASSERT_EQ(atom.args.size(), 15u);
  struct Expect {
    Term::Kind kind;
    const char* name;
  };
  // Numbers keep their spelling: the sign of +4, the fraction -7/3 and the capital E of 1E-3 all
  // survive, and nothing is evaluated or reduced. A quoted 'A' is a function symbol despite its
  // capital letter, not a variable.
  const Expect expected[] = {
      {Term::Kind::Function, "f"},         {Term::Kind::Function, "hello world"},
      {Term::Kind::DistinctObject, "dist obj"}, {Term::Kind::Number, "12"},
      {Term::Kind::Number, "-3"},          {Term::Kind::Number, "+4"},
      {Term::Kind::Number, "1/2"},         {Term::Kind::Number, "-7/3"},
      {Term::Kind::Number, "2.5"},         {Term::Kind::Number, "1.5e3"},
      {Term::Kind::Number, "1E-3"},        {Term::Kind::Number, "0.5E+2"},
      {Term::Kind::Number, "-0.25"},       {Term::Kind::Function, "A"},
      {Term::Kind::Function, "a_B9"},
  };
  for (std::size_t i = 0; i < atom.args.size(); ++i) {
    EXPECT_EQ(atom.args[i].kind, expected[i].kind) << i;
    EXPECT_EQ(atom.args[i].name, expected[i].name) << i;
  }
  EXPECT_EQ(dump(atom.args[0]), "f(g(a),h)");
}

TEST(Terms, QuotesAndEscapesGiveTheContent) {
  struct Case {
    const char* text;  // an argument of p
    Term::Kind kind;
    const char* name;
  };
  // Two layers of escaping meet here. The C++ literal "'it\\'s'" is the TPTP text 'it\'s', whose
  // content is it's. The outer quotes are dropped and the kind remembers which sort they were, and
  // comment signs inside quotes are plain content.
  const Case cases[] = {
      {"'it\\'s'", Term::Kind::Function, "it's"},
      {"'a\\\\b'", Term::Kind::Function, "a\\b"},
      {"'abc'", Term::Kind::Function, "abc"},
      {"'%/* not a comment */'", Term::Kind::Function, "%/* not a comment */"},
      {"'\"'", Term::Kind::Function, "\""},
      {"\"x\\\"y\\\\\"", Term::Kind::DistinctObject, "x\"y\\"},
      {"\"it's\"", Term::Kind::DistinctObject, "it's"},
      {"\"\"", Term::Kind::DistinctObject, ""},
      {"' ~!@#$^&*()_+{}|:<>?`-=[];,./'", Term::Kind::Function, " ~!@#$^&*()_+{}|:<>?`-=[];,./"},
  };
  for (const Case& c : cases) {
    const ReadResult r = read(std::string("fof(q, axiom, p(") + c.text + ")).");
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error.describe();
    const Term& t = r.problem.formulas.at(0).formula.args.at(0);
    EXPECT_EQ(t.kind, c.kind) << c.text;
    EXPECT_EQ(t.name, c.name) << c.text;
  }
}

TEST(Terms, QuotedAndPlainWordsAreTheSameSymbol) {
  const ReadResult r = read("fof(q, axiom, 'p'('f'(a)) & p(f('a'))).");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  const Formula& f = r.problem.formulas.at(0).formula;
  // The two sides quote different words, so they compare equal only if the tree keeps no trace of
  // the quotes.
  EXPECT_EQ(f.children.at(0), f.children.at(1));
}

TEST(Terms, QuotedDollarWordIsAnOrdinaryAtom) {
  const ReadResult r = read("fof(q, axiom, '$true' & $true).");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  // The quoted word prints as $true because it is an atom with that name; the unquoted one is the
  // constant, which the dump writes as true.
  EXPECT_EQ(dump(r.problem.formulas.at(0).formula), "(and $true true)");
  EXPECT_EQ(r.problem.formulas[0].formula.children[0].kind, Formula::Kind::Atom);
}

TEST(Names, LowerWordsQuotedAtomsAndIntegers) {
  const ReadResult r = read(
      "fof(lower_1, axiom, p).\n"
      "fof('Quoted name\\'s', axiom, p).\n"
      "cnf(42, axiom, p).\n");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  // An integer name is stored as its digits, "42", so name_is_integer is what marks it as a
  // number.
  const auto& fs = r.problem.formulas;
  ASSERT_EQ(fs.size(), 3u);
  EXPECT_EQ(fs[0].name, "lower_1");
  EXPECT_FALSE(fs[0].name_is_integer);
  EXPECT_EQ(fs[1].name, "Quoted name's");
  EXPECT_FALSE(fs[1].name_is_integer);
  EXPECT_EQ(fs[2].name, "42");
  EXPECT_TRUE(fs[2].name_is_integer);
}

TEST(Roles, EachRoleMapsToItsKind) {
  struct Case {
    const char* role;
    Role kind;
  };
  const Case cases[] = {
      {"axiom", Role::Axiom},           {"hypothesis", Role::Axiom},
      {"definition", Role::Axiom},      {"assumption", Role::Axiom},
      {"lemma", Role::Axiom},           {"theorem", Role::Axiom},
      {"corollary", Role::Axiom},       {"plain", Role::Axiom},
      {"conjecture", Role::Conjecture}, {"negated_conjecture", Role::NegatedConjecture},
  };
  for (const Case& c : cases) {
    for (const char* lang : {"fof", "cnf"}) {
      const ReadResult r = read(std::string(lang) + "(x, " + c.role + ", p).");
      ASSERT_TRUE(r.ok()) << c.role << ": " << r.error.describe();
      EXPECT_EQ(r.problem.formulas.at(0).role, c.kind) << c.role;
      // Several roles share Role::Axiom, so the exact word, such as lemma, can be recovered only
      // from role_name.
      EXPECT_EQ(r.problem.formulas.at(0).role_name, c.role);
      // A negated_conjecture must leave the flag unset; only the conjecture role sets it, in cnf
      // as well as in fof.
      EXPECT_EQ(r.problem.has_conjecture, c.kind == Role::Conjecture) << c.role;
    }
  }
}

TEST(Annotations, GeneralTermsAreReadAndTheirTextKept) {
  struct Case {
    const char* annotations;
  };
  const Case cases[] = {
      {"file('x.p', a)"},
      {"introduced(definition)"},
      {"file('x.p', a), [description('d'), iquote(\"x\"), 1, -2/3, 4.5]"},
      {"inference(resolution, [status(thm), bind(X, $fot(f(X)))], [a, 12, 'b c'])"},
      {"inference(r, [], [$fof(! [X] : (p(X) => q > r * s)), $cnf(p | ~ q)])"},
      {"source:[a:b, X:Y], []"},
      {"unknown, [], [], []"},
  };
  for (const Case& c : cases) {
    // The blank after the comma and the one before the closing parenthesis are put there on
    // purpose: neither may end up in the kept text, while blanks inside the annotations must stay.
    const std::string text = std::string("fof(n, axiom, p, ") + c.annotations + " ).";
    const ReadResult r = read(text);
    ASSERT_TRUE(r.ok()) << c.annotations << ": " << r.error.describe();
    EXPECT_EQ(r.problem.formulas.at(0).annotations, c.annotations);
    EXPECT_EQ(dump(r.problem.formulas[0].formula), "p");
  }
  const ReadResult none = read("fof(n, axiom, p).");
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.problem.formulas.at(0).annotations, "");
}

TEST(Comments, AreSkippedBetweenAnyTokens) {
  const ReadResult r = read(
      "% a line comment\n"
      "/* a block\n   over lines ** / */fof/**/(/*x*/a/* */,%\n axiom,\n"
      "  ! /* in the middle */ [X] % here too\n"
      "   : (p(X) /***/ => /* * / */ q(X)))/* before the dot */.% after\n"
      "/* at the end */");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  ASSERT_EQ(r.problem.formulas.size(), 1u);
  EXPECT_EQ(dump(r.problem.formulas[0].formula), "(all [X] (=> p(X) q(X)))");
  EXPECT_EQ(r.problem.formulas[0].line, 3);
  EXPECT_EQ(r.problem.formulas[0].column, 22);
}

TEST(Problem, RecordsOrderPositionsDistinctObjectsAndConjectures) {
  const ReadResult r = read(
      "fof(a, axiom, p(\"one\")).\n"
      "\n"
      "  cnf(b, negated_conjecture, q(\"two\", \"one\") | X = \"three\").\n"
      "fof(c, conjecture, ? [X] : X = \"two\").\n");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  const Problem& p = r.problem;
  ASSERT_EQ(p.formulas.size(), 3u);
  const char* names[] = {"a", "b", "c"};
  const int lines[] = {1, 3, 4};
  const int columns[] = {1, 3, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.formulas[i].name, names[i]);
    EXPECT_EQ(p.formulas[i].file, "test.p");
    EXPECT_EQ(p.formulas[i].line, lines[i]);
    EXPECT_EQ(p.formulas[i].column, columns[i]);
  }
  // Each distinct object is listed once, in the order of first appearance: "one" and "two" occur
  // again later but add no entry.
  EXPECT_EQ(p.distinct_objects, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_TRUE(p.has_conjecture);
}

TEST(Problem, EmptyTextAndOnlyCommentsGiveAnEmptyProblem) {
  // The last text ends right after a block comment, without a final newline.
  for (const char* text : {"", "   \n\t", "% nothing\n/* at all */"}) {
    const ReadResult r = read(text);
    ASSERT_TRUE(r.ok()) << r.error.describe();
    EXPECT_TRUE(r.problem.formulas.empty());
    EXPECT_FALSE(r.problem.has_conjecture);
  }
}

TEST(Robustness, VeryLongLinesAndLongChainsRead) {
  std::string chain = "fof(long, axiom, p0";
  for (int i = 1; i < 200000; ++i) chain += " & p" + std::to_string(i);
  chain += ").";
  const ReadResult r = read(chain);
  ASSERT_TRUE(r.ok()) << r.error.describe();
  // The loop adds p1 to p199999 to p0, which makes 200000 children of one node. A reader that
  // nested the chain in pairs would give 2 here.
  EXPECT_EQ(r.problem.formulas.at(0).formula.children.size(), 200000u);

  const std::string name(100000, 'x');
  const ReadResult q = read("fof(q, axiom, p('" + name + "')).");
  ASSERT_TRUE(q.ok()) << q.error.describe();
  EXPECT_EQ(q.problem.formulas.at(0).formula.args.at(0).name, name);
}

// Calls read_problem_text directly because read() takes no options. The 290 negations stay below
// the limit of 300, with some room for levels counted besides them.
TEST(Robustness, NestingUpToTheLimitReads) {
  ReadOptions options;
  options.max_depth = 300;
  std::string deep = "fof(d, axiom, ";
  for (int i = 0; i < 290; ++i) deep += "~ ";
  deep += "p).";
  EXPECT_TRUE(read_problem_text(deep, "d.p", options).ok());
}

}  // namespace
}  // namespace tolvar::tptp::testing
