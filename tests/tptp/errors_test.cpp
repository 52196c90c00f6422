// Every kind of error the reader reports, with its outcome, line, column
// and message, and inputs that must give an error instead of a crash or a
// hang (deep nesting, unterminated quotes and comments, NUL bytes, bytes
// that are not UTF-8).
#include <gtest/gtest.h>

#include <string>

#include "tptp/tptp_test_util.h"

namespace tolvar::tptp::testing {
namespace {

using namespace std::string_literals;

// One bad input with everything the reader must say about it. Lines and columns count from 1, and
// the message is compared in full, so rewording an error in the reader means changing its case
// here.
struct ErrorCase {
  const char* name;
  std::string text;
  Status status;
  int line;
  int column;
  std::string message;
};

// GoogleTest calls this to show a parameter in its output. It is found through the type of its
// argument, so it has to stay in the namespace of ErrorCase; without it a failing case would be
// shown as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// One check serves four groups of cases, Syntax, Lexical, Input and Typed. Each group below runs
// the same test body, so a new case needs only a table entry with a unique name.
class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, AreReportedAtTheOffendingToken) {
  const ErrorCase& c = GetParam();
  const ReadResult r = read(c.text);
  // Names are compared instead of enum values so that a failure can be read. The std::string makes
  // this a comparison of text and not of two pointers.
  EXPECT_EQ(status_name(r.status), std::string(status_name(c.status)));
  EXPECT_EQ(r.error.file, "test.p");
  EXPECT_EQ(r.error.line, c.line);
  EXPECT_EQ(r.error.column, c.column);
  EXPECT_EQ(r.error.message, c.message);
  // An error leaves no formulas at all, not even those read before it: in ExtraParenOnSecondLine
  // the first line is correct and is still not returned.
  EXPECT_TRUE(r.problem.formulas.empty());
}

// The tail shared by all messages about roles. It starts with the semicolon because each case puts
// its own beginning in front.
const std::string kRoles =
    "; the roles are axiom, hypothesis, definition, assumption, lemma, theorem, corollary, "
    "conjecture, negated_conjecture and plain";
// Starts in the middle of a quoted word: a case writes "'tff" + kTyped, and the first character
// here closes that quote.
const std::string kTyped = "' formulas (typed or higher-order logic) are not supported; only cnf and fof are";

// The formula starts at column 15 after "fof(a, axiom, ", which makes the columns easy to check.
// In p => q => r the second arrow is at 22, and that is the token reported. At the end of the
// input the column is one past the last character: 19 characters give 20. Two cases point back to
// where the trouble began: the negated inequality at its '~' (15) and the unclosed $fof( at its
// '$' (18). With ((p & q). the ')' closes the inner parenthesis, so the message names the outer
// one at column 15.
INSTANTIATE_TEST_SUITE_P(
    Syntax, Errors,
    ::testing::Values(
        ErrorCase{"MissingCommaAfterName", "fof(a axiom, p).", Status::SyntaxError, 1, 7,
                  "expected ',' after the name 'a', found 'axiom'"},
        ErrorCase{"UnclosedArguments", "fof(a, axiom, p(a, b.", Status::SyntaxError, 1, 21,
                  "expected ')' after the arguments of 'p', found '.'"},
        ErrorCase{"MissingDotAtEnd", "fof(a, axiom, p(a))", Status::SyntaxError, 1, 20,
                  "expected '.' after the end of 'a', found end of file"},
        ErrorCase{"UnknownKeyword", "foo(a, axiom, p).", Status::SyntaxError, 1, 1,
                  "expected 'fof', 'cnf' or 'include', found 'foo'"},
        ErrorCase{"ExtraParenOnSecondLine", "fof(a, axiom, p).\nfof(b, axiom, q)).",
                  Status::SyntaxError, 2, 17, "expected '.' after the end of 'b', found ')'"},
        ErrorCase{"ParenthesisedFormulaUnclosed", "fof(a, axiom, (p & q).", Status::SyntaxError,
                  1, 22, "expected ',' or ')' after the formula of 'a', found '.'"},
        ErrorCase{"InnerParenthesisUnclosed", "fof(a, axiom, ((p & q).", Status::SyntaxError,
                  1, 23, "expected ')' to close the '(' at line 1, column 15, found '.'"},
        ErrorCase{"ImplicationDoesNotChain", "fof(a, axiom, p => q => r).", Status::SyntaxError,
                  1, 22, "'=>' does not chain: put parentheses around one side before '=>'"},
        ErrorCase{"AndOrMixed", "fof(a, axiom, p & q | r).", Status::SyntaxError, 1, 21,
                  "'|' cannot follow '&' without parentheses (write (a & b) | c)"},
        ErrorCase{"IffThenAnd", "fof(a, axiom, p <=> q & r).", Status::SyntaxError, 1, 23,
                  "'<=>' does not chain: put parentheses around one side before '&'"},
        ErrorCase{"ConjunctionInClause", "cnf(a, axiom, p & q).", Status::SyntaxError, 1, 17,
                  "a cnf clause is a disjunction of literals; expected '|', ',' or ')', found '&'"},
        ErrorCase{"ConjunctionInParenthesisedClause", "cnf(a, axiom, (p | q & r)).",
                  Status::SyntaxError, 1, 22,
                  "a cnf clause is a disjunction of literals; expected '|' or ')', found '&'"},
        ErrorCase{"NegatedParenthesisInClause", "cnf(a, axiom, ~ (p)).", Status::SyntaxError, 1,
                  17, "'~' in a cnf clause applies to an atom, not to '('"},
        ErrorCase{"NegatedInequalityInClause", "cnf(a, axiom, ~ a != b).", Status::SyntaxError, 1,
                  15, "'~' cannot apply to an '!=' literal"},
        ErrorCase{"InnerParenthesesInClause", "cnf(a, axiom, p | (q)).", Status::SyntaxError, 1,
                  19, "a cnf clause takes one pair of parentheses around all its literals"},
        ErrorCase{"VariableAsFormula", "fof(a, axiom, ! [X] : X).", Status::SyntaxError, 1, 24,
                  "expected '=' or '!=' after the variable 'X', found ')'"},
        ErrorCase{"NumberAsFormula", "fof(a, axiom, 12).", Status::SyntaxError, 1, 17,
                  "expected '=' or '!=' after the number '12', found ')'"},
        ErrorCase{"DistinctObjectAsFormula", "fof(a, axiom, \"d\").", Status::SyntaxError, 1, 18,
                  "expected '=' or '!=' after the distinct object \"d\", found ')'"},
        ErrorCase{"LowerWordInQuantifier", "fof(a, axiom, ! [x] : p).", Status::SyntaxError, 1,
                  18, "expected a variable in the list of '!', found 'x'"},
        ErrorCase{"MissingColon", "fof(a, axiom, ! [X] p(X)).", Status::SyntaxError, 1, 21,
                  "expected ':' after the variables of '!', found 'p'"},
        ErrorCase{"MissingBracket", "fof(a, axiom, ? X : p(X)).", Status::SyntaxError, 1, 17,
                  "expected '[' after '?', found the variable 'X'"},
        ErrorCase{"MissingCommaInVariables", "fof(a, axiom, ! [X Y] : p).", Status::SyntaxError,
                  1, 20, "expected ',' or ']' after the variables of '!', found the variable 'Y'"},
        ErrorCase{"EmptyArguments", "fof(a, axiom, p(f())).", Status::SyntaxError, 1, 19,
                  "expected a term, found ')'"},
        ErrorCase{"ConnectiveWithoutLeftSide", "fof(a, axiom, & p).", Status::SyntaxError, 1, 15,
                  "expected a formula, found '&'"},
        ErrorCase{"ClauseStartsWithBar", "cnf(a, axiom, | p).", Status::SyntaxError, 1, 15,
                  "expected a literal, found '|'"},
        ErrorCase{"RationalAsName", "fof(1/2, axiom, p).", Status::SyntaxError, 1, 5,
                  "expected a formula name (a lower word, a quoted atom or an integer) after "
                  "'fof(', found '1/2'"},
        ErrorCase{"QuotedRole", "fof(a, 'axiom', p).", Status::SyntaxError, 1, 8,
                  "expected a role after the name 'a', found 'axiom'"},
        ErrorCase{"MissingCommaAfterRole", "fof(a, axiom p).", Status::SyntaxError, 1, 14,
                  "expected ',' after the role 'axiom', found 'p'"},
        ErrorCase{"MissingParenAfterKeyword", "fof a, axiom, p).", Status::SyntaxError, 1, 5,
                  "expected '(' after 'fof', found 'a'"},
        ErrorCase{"SymbolAfterFormula", "fof(a, axiom, p @ q).", Status::SyntaxError, 1, 17,
                  "expected ',' or ')' after the formula of 'a', found '@'"},
        ErrorCase{"BadAnnotation", "fof(a, axiom, p, &).", Status::SyntaxError, 1, 18,
                  "expected an annotation (a word, a term or a list), found '&'"},
        ErrorCase{"UnclosedFormulaData", "fof(a, axiom, p, $fof(p & (q).", Status::SyntaxError,
                  1, 18, "'$fof(' is not closed before the end of file"},
        ErrorCase{"UnclosedIncludeList", "include('x.ax', [a, b).", Status::SyntaxError, 1, 22,
                  "expected ',' or ']' in the list of formula names of the include, found ')'"},
        ErrorCase{"IncludeOfLowerWord", "include(x).", Status::SyntaxError, 1, 9,
                  "expected a quoted file name after 'include(', found 'x'"}));

// An unterminated quote or comment is reported where it opens, but a bad byte or escape inside
// quotes at its own place: in p('a\n') the quote is at 17 and the backslash at 19. Columns count
// characters and not bytes: the comment with three two-byte letters takes 9 columns and a space,
// so '&' moves from 15 to 25, where bytes would give 28. A tab is one column. The texts with a NUL
// byte need the s suffix, because a plain literal turned into a string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Lexical, Errors,
    ::testing::Values(
        ErrorCase{"UnterminatedQuotedAtom", "fof('abc, axiom, p).", Status::SyntaxError, 1, 5,
                  "unterminated quoted atom (it must end on its line)"},
        ErrorCase{"QuotedAtomOverLines", "fof(a, axiom, p('a\nb')).", Status::SyntaxError, 1, 17,
                  "unterminated quoted atom (it must end on its line)"},
        ErrorCase{"UnterminatedDistinctObjectAtEnd", "fof(a, axiom, p(\"abc",
                  Status::SyntaxError, 1, 17,
                  "unterminated distinct object (it must end on its line)"},
        ErrorCase{"UnterminatedComment", "fof(a, axiom, p). /* never closed\n more\n",
                  Status::SyntaxError, 1, 19, "unterminated comment '/*'"},
        ErrorCase{"NulByte", "fof(a, axiom, p\0).\n"s, Status::SyntaxError, 1, 16,
                  "unexpected byte 0x00"},
        ErrorCase{"NotUtf8", "fof(a, axiom, p).\xff", Status::SyntaxError, 1, 18,
                  "unexpected byte 0xFF"},
        ErrorCase{"NotAsciiInQuotes", "fof(a, axiom, p('\xc3\xa9')).", Status::SyntaxError, 1,
                  18, "byte 0xC3 is not allowed in a quoted atom (printable ASCII only)"},
        ErrorCase{"NulInDistinctObject", "fof(a, axiom, p(\"a\0\")).\n"s, Status::SyntaxError, 1,
                  19, "byte 0x00 is not allowed in a distinct object (printable ASCII only)"},
        ErrorCase{"BadEscape", "fof(a, axiom, p('a\\n')).", Status::SyntaxError, 1, 19,
                  "only \\\\ and \\' are escapes in a quoted atom"},
        ErrorCase{"BadEscapeInDistinctObject", "fof(a, axiom, p(\"\\'\")).", Status::SyntaxError,
                  1, 18, "only \\\\ and \\\" are escapes in a distinct object"},
        ErrorCase{"EmptyQuotedAtom", "fof(a, axiom, p('')).", Status::SyntaxError, 1, 17,
                  "empty quoted atom ''"},
        ErrorCase{"ZeroDenominator", "fof(a, axiom, p(1/0)).", Status::SyntaxError, 1, 17,
                  "the denominator of the rational '1/0' is zero"},
        ErrorCase{"LoneDollar", "fof(a, axiom, $ p).", Status::SyntaxError, 1, 15,
                  "expected a lower-case word after '$'"},
        ErrorCase{"Underscore", "fof(_a, axiom, p).", Status::SyntaxError, 1, 5,
                  "unexpected '_'"},
        ErrorCase{"ColumnsCountCharacters", "/* \xc4\x8d\xc5\xa1\xc5\xbe */ fof(a, axiom, & p).",
                  Status::SyntaxError, 1, 25, "expected a formula, found '&'"},
        ErrorCase{"TabIsOneColumn", "\tfof(a, axiom, &).", Status::SyntaxError, 1, 16,
                  "expected a formula, found '&'"},
        ErrorCase{"CrLfLines", "fof(a, axiom, p).\r\nfof(b, axiom, &).\r\n", Status::SyntaxError,
                  2, 15, "expected a formula, found '&'"}));

INSTANTIATE_TEST_SUITE_P(
    Input, Errors,
    ::testing::Values(
        ErrorCase{"HintRole", "fof(a, hint, p).", Status::InputError, 1, 8,
                  "unknown role 'hint' in 'a'" + kRoles},
        ErrorCase{"QuestionRole", "fof(a, question, p).", Status::InputError, 1, 8,
                  "the role 'question' (a question asks for answers) is not supported in 'a'" +
                      kRoles},
        ErrorCase{"TypeRole", "cnf(a, type, p).", Status::InputError, 1, 8,
                  "the role 'type' belongs to typed logic and is not supported in 'a'" + kRoles},
        ErrorCase{"FreeVariable", "fof(a, axiom, p(X)).", Status::InputError, 1, 17,
                  "free variable 'X' in the fof formula 'a' (fof formulas must be closed)"},
        ErrorCase{"VariableOutsideItsQuantifier", "fof(a, axiom, ! [X] : p(X) & q(X)).",
                  Status::InputError, 1, 32,
                  "free variable 'X' in the fof formula 'a' (fof formulas must be closed)"},
        ErrorCase{"FreeVariableDeepInside",
                  "fof(a, axiom, ! [X] : (p(X) & ? [Y] : q(X, Y, Z))).", Status::InputError, 1,
                  47, "free variable 'Z' in the fof formula 'a' (fof formulas must be closed)"},
        ErrorCase{"FreeVariableInEquation", "fof(b, conjecture, X = a).", Status::InputError, 1,
                  20, "free variable 'X' in the fof formula 'b' (fof formulas must be closed)"},
        ErrorCase{"FreeVariableAfterMultiLineComment",
                  "/* one\ntwo\nthree */ fof(a, axiom, p(X)).", Status::InputError, 3, 26,
                  "free variable 'X' in the fof formula 'a' (fof formulas must be closed)"}));

// Inappropriate is kept apart from a syntax error: the input may be good TPTP, but for another
// logic. The keyword alone decides, so the error stands at column 1, or at column 3 of the second
// line where two spaces come first, and the $less inside that formula is not reached. Within fof
// and cnf it is the defined word that is reported, at its own column, whether it is used as a
// predicate (15) or as an argument (17).
INSTANTIATE_TEST_SUITE_P(
    Typed, Errors,
    ::testing::Values(
        ErrorCase{"Tff", "tff(a, type, t: $tType).", Status::Inappropriate, 1, 1, "'tff" + kTyped},
        ErrorCase{"Thf", "thf(a, axiom, p).", Status::Inappropriate, 1, 1, "'thf" + kTyped},
        ErrorCase{"Tcf", "tcf(a, axiom, p).", Status::Inappropriate, 1, 1, "'tcf" + kTyped},
        ErrorCase{"Tpi", "tpi(a, axiom, p).", Status::Inappropriate, 1, 1, "'tpi" + kTyped},
        ErrorCase{"TffAfterFof", "fof(a, axiom, p).\n  tff(b, axiom, $less(1, 2)).",
                  Status::Inappropriate, 2, 3, "'tff" + kTyped},
        ErrorCase{"DefinedPredicate", "fof(a, axiom, $less(1,2)).", Status::Inappropriate, 1, 15,
                  "the defined word '$less' belongs to typed or arithmetic logic, not to cnf/fof"},
        ErrorCase{"DefinedFunction", "fof(a, axiom, p($sum(1,2))).", Status::Inappropriate, 1,
                  17,
                  "the defined word '$sum' belongs to typed or arithmetic logic, not to cnf/fof"},
        ErrorCase{"SystemWord", "cnf(a, axiom, $$sys).", Status::Inappropriate, 1, 15,
                  "the defined word '$$sys' belongs to typed or arithmetic logic, not to "
                  "cnf/fof"}));

TEST(ErrorPositions, InTheMiddleOfALongFile) {
  std::string text;
  // A thousand good lines, with quotes and variables in them, so that a slip in counting lines
  // would add up and show.
  for (int i = 1; i <= 1000; ++i)
    text += "cnf(c" + std::to_string(i) + ", axiom, p(a) | ~ q(X, \"o\")).\n";
  text += "cnf(c1001, axiom, p(a) q).\n";
  // Good lines after the bad one must not change the result, since reading stops at the first
  // error.
  for (int i = 1002; i <= 1100; ++i) text += "cnf(c" + std::to_string(i) + ", axiom, p).\n";
  const ReadResult r = read(text);
  ASSERT_EQ(r.status, Status::SyntaxError);
  EXPECT_EQ(r.error.line, 1001);
  // The name c1001 ends at column 9, the atom p(a) fills 19 to 22, and after a space the stray q
  // is at 24.
  EXPECT_EQ(r.error.column, 24);
  EXPECT_EQ(r.error.message, "expected ',' or ')' after the formula of 'c1001', found 'q'");
  // The one-line form is file, line, column, status and message, separated by colons.
  EXPECT_EQ(r.error.describe(),
            "test.p:1001:24: SyntaxError: expected ',' or ')' after the formula of 'c1001', "
            "found 'q'");
}

TEST(ErrorPositions, FirstErrorInReadingOrderWins) {
  // A free variable before a syntax error in the same formula, and the
  // other way round.
  const ReadResult a = read("fof(a, axiom, p(X) & & q).");
  EXPECT_EQ(a.status, Status::InputError);
  // The X at 17 comes before the second '&' at 22. So free variables must be noticed while
  // reading; a check made only after the whole formula was parsed would report the syntax error
  // instead.
  EXPECT_EQ(a.error.column, 17);
  const ReadResult b = read("fof(a, axiom, p & & q(X)).");
  EXPECT_EQ(b.status, Status::SyntaxError);
  // Here the second '&' at 19 comes before the X at 23, and the syntax error wins.
  EXPECT_EQ(b.error.column, 19);
}

// Nesting past the limit gives an error at the token that goes one level
// too deep, in every construct that nests.
TEST(Robustness, DeepNestingIsAnErrorNotACrash) {
  // The text is built as head, many times open, the inside, many times close, and the end. close
  // is empty for the constructs that need no closing token.
  struct Case {
    const char* name;
    std::string open, close;
    std::string head, tail;
  };
  const Case cases[] = {
      {"negations", "~ ", "", "fof(d, axiom, ", "p)."},
      {"parentheses", "(", ")", "fof(d, axiom, ", "p)."},
      {"quantifiers", "! [X] : ", "", "fof(d, axiom, ", "p(X))."},
      {"term arguments", "f(", ")", "fof(d, axiom, p(", "a))."},
      {"clause parentheses", "(", ")", "cnf(d, axiom, ", "p)."},
      {"annotation lists", "[", "]", "fof(d, axiom, p, ", ")."},
      {"annotation terms", "g(", ")", "fof(d, axiom, p, ", "a)."},
  };
  for (const Case& c : cases) {
    std::string text = c.head;
    // A hundred times the limit. A reader that called itself once for each level without a limit
    // would be likely to run out of stack here.
    for (int i = 0; i < 100000; ++i) text += c.open;
    // The last two characters of tail are always the ")." that ends the formula. The closing
    // tokens must go in before them, which gives, for parentheses, "(((p)))" and then ").". So
    // each text is balanced and only its depth is wrong.
    text += c.tail.substr(0, c.tail.size() - 2);
    for (int i = 0; i < 100000; ++i) text += c.close;
    text += c.tail.substr(c.tail.size() - 2);
    const ReadResult r = read(text);
    // InputError and not SyntaxError, because the text is well formed and merely goes past a limit
    // of the reader.
    EXPECT_EQ(r.status, Status::InputError) << c.name;
    EXPECT_EQ(r.error.message, "nesting deeper than 1000 levels") << c.name;
    EXPECT_EQ(r.error.line, 1) << c.name;
  }
  // The 1001st negation is the one too many.
  std::string text = "fof(d, axiom, ";
  for (int i = 0; i < 5000; ++i) text += "~ ";
  const ReadResult r = read(text + "p).");
  // The first '~' is at column 15 and each one takes two columns with its space, so number 1001 is
  // at 15 + 2 * 1000 = 2015. An error at 2013 or 2017 would mean that the limit is off by one.
  EXPECT_EQ(r.error.column, 15 + 2 * 1000);
}

TEST(Robustness, TruncatedInputEndsWithAnError) {
  // Every prefix of a problem either reads or gives an error; none crashes.
  const std::string text =
      "fof(f, axiom, ! [X, Y] : (p(X, 'q\\'', \"d\\\\\") => (X = Y <~> ~ $true)), "
      "inference(r, [status(thm)], [$fof(p)])).\n"
      "cnf(c, negated_conjecture, (~ p(X, 1/2) | X != -1.5e3)). /* end */ % end\n"
      "include('none.ax', [a]).\n";
  // n runs from the empty text up to and including the full one. The text packs quotes with
  // escapes, nested annotations, numbers, both kinds of comment and an include into a few lines,
  // so that the cut falls once inside each of them.
  for (std::size_t n = 0; n <= text.size(); ++n) {
    const ReadResult r = read(text.substr(0, n));
    // Success is allowed and not checked further, since a cut right after a complete formula can
    // leave a valid problem.
    if (!r.ok()) {
      // Lines count from 1, so every error must carry a real position, also when the input just
      // stops.
      EXPECT_GT(r.error.line, 0) << n;
    }
  }
}

}  // namespace
}  // namespace tolvar::tptp::testing
