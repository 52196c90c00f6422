// Built-in evaluation: every $ operation on arguments of the right form,
// arguments of the wrong form (no result), 32-bit wrapping, bit-string
// widths, the float format, and the operations with effects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "demod/demod_fixture.h"
#include "input/input.h"
#include "base/option_index.h"
#include "simplify/demod.h"
#include "base/exit.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class EvalTest : public DemodTest {
 protected:
  void SetUp() override {
    DemodTest::SetUp();
    // Set after the base set-up, which makes the job this writes to. A test that replaces its job
    // must call SetUp again, or the new job lacks this setting.
    job().terms.dollar_present = true;
  }
  struct Case {
    const char* term;
    const char* result;
  };
  // A row whose result equals its term states that nothing was evaluated and the term came back
  // unchanged.
  void check_cases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; c++) {
      SCOPED_TRACE(c->term);
      EXPECT_EQ(normal_form(c->term), c->result);
    }
  }
};

// Quotients are cut towards zero and remainders take the sign of the dividend, so -7 by 2 gives -3
// and -1. Values wrap at 32 bits: 65536 * 65536 is 2^32 and becomes 0, and 4294967297 is 2^32 + 1
// and becomes 1.
TEST_F(EvalTest, IntegerArithmeticAndComparisons) {
  const Case cases[] = {
      {"$SUM(2,3)", "5"},
      {"$DIFF(2,7)", "-5"},
      {"$PROD(-4,+6)", "-24"},
      {"$DIV(7,2)", "3"},
      {"$DIV(-7,2)", "-3"},
      {"$MOD(7,2)", "1"},
      {"$MOD(-7,2)", "-1"},
      {"$MOD(7,-2)", "1"},
      // 32-bit wrapping, also for the one quotient that does not fit.
      {"$SUM(2147483647,1)", "-2147483648"},
      {"$PROD(65536,65536)", "0"},
      {"$DIV(-2147483648,-1)", "-2147483648"},
      {"$MOD(-2147483648,-1)", "0"},
      {"$SUM(4294967297,0)", "1"},
      {"$SUM($PROD(2,3),$DIFF(10,4))", "12"},
      {"$EQ(3,3)", "$T"},
      {"$EQ(3,+3)", "$T"},
      {"$NE(3,3)", "$F"},
      {"$LT(2,3)", "$T"},
      {"$LT(3,2)", "$F"},
      {"$LE(3,3)", "$T"},
      {"$GT(-1,-2)", "$T"},
      {"$GE(-3,-2)", "$F"},
      // Not integers: nothing happens.
      {"$SUM(a,1)", "$SUM(a,1)"},
      {"$SUM(x,1)", "$SUM(x,1)"},
      {"$SUM(1a,1)", "$SUM(1a,1)"},
      {"$SUM(-,1)", "$SUM(-,1)"},
      {"$LT(f(1),2)", "$LT(f(1),2)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

// A conditional is replaced by one branch once its condition is $T or $F. In the row with $EQ(1,2)
// the condition gives $F, so the last argument is taken and $SUM(1,1) ends as 2. The condition c
// is no truth value, so that term stays.
TEST_F(EvalTest, TruthValuesAndConditionals) {
  const Case cases[] = {
      {"$AND($T,$T)", "$T"},
      {"$AND($T,$F)", "$F"},
      {"$OR($F,$T)", "$T"},
      {"$OR($F,$F)", "$F"},
      {"$NOT($T)", "$F"},
      {"$NOT($F)", "$T"},
      {"$TRUE($T)", "$T"},
      {"$TRUE($F)", "$F"},
      // No short cut: the other argument must be a truth value too.
      {"$AND($T,x)", "$AND($T,x)"},
      {"$OR($T,p)", "$OR($T,p)"},
      {"$NOT(a)", "$NOT(a)"},
      {"$IF($LT(1,2),a,f(b))", "a"},
      {"$IF($F,a,f(b))", "f(b)"},
      {"$IF($EQ(1,2),a,$SUM(1,1))", "2"},
      {"$IF(c,a,b)", "$IF(c,a,b)"},
      {"$T", "$T"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST_F(EvalTest, LexicalComparisonsAndTypeTests) {
  const Case cases[] = {
      {"$ID(f(a),f(a))", "$T"},
      {"$ID(f(a),f(b))", "$F"},
      {"$LNE(a,b)", "$T"},
      {"$LNE(a,a)", "$F"},
      {"$LLE(a,a)", "$T"},
      {"$LGE(a,a)", "$T"},
      {"$ATOMIC(a)", "$T"},
      {"$ATOMIC(f(a))", "$F"},
      {"$ATOMIC(x)", "$F"},
      {"$INT(-12)", "$T"},
      {"$INT(+7)", "$T"},
      {"$INT(1a)", "$F"},
      {"$INT(-)", "$F"},
      {"$VAR(x)", "$T"},
      {"$VAR(a)", "$F"},
      {"$GROUND(f(a,g(b)))", "$T"},
      {"$GROUND(f(a,g(x)))", "$F"},
      {"$BITS(0110)", "$T"},
      {"$BITS(0120)", "$F"},
      {"$RENAME(f(x,a),f(y,a))", "$T"},
      {"$RENAME(f(x,x),f(x,y))", "$T"},
      {"$RENAME(f(x,a),f(a,y))", "$F"},
      {"$RENAME(g(x),f(x))", "$F"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

// With a at 1 and b at 3, a precedes b, and the rows check both directions.
TEST_F(EvalTest, LexicalComparisonsFollowTheSymbolOrder) {
  // Two constants are ordered by their lexical values.
  symbol_entry(symbol_number("a", 0))->lex_val = 1;
  symbol_entry(symbol_number("b", 0))->lex_val = 3;
  const Case cases[] = {
      {"$LLT(a,b)", "$T"},
      {"$LLT(b,a)", "$F"},
      {"$LGT(b,a)", "$T"},
      {"$LLE(b,a)", "$F"},
      {"$LGE(a,b)", "$F"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

// Results are padded to 32 digits here. The operands are bit strings, but a shift count is a
// decimal integer: 33 keeps its low five bits, which is 1, so the string 1 becomes 10. The 2 in 12
// is no bit, so that term stays.
TEST_F(EvalTest, BitStrings) {
  const Case cases[] = {
      {"$INT_TO_BITS(5)", "00000000000000000000000000000101"},
      {"$INT_TO_BITS(-1)", "11111111111111111111111111111111"},
      {"$BIT_AND(1100,1010)", "00000000000000000000000000001000"},
      {"$BIT_OR(1100,1010)", "00000000000000000000000000001110"},
      {"$BIT_XOR(1100,1010)", "00000000000000000000000000000110"},
      {"$BIT_NOT(0)", "11111111111111111111111111111111"},
      {"$SHIFT_LEFT(1,3)", "00000000000000000000000000001000"},
      // Only the low five bits of the count are used.
      {"$SHIFT_LEFT(1,33)", "00000000000000000000000000000010"},
      {"$SHIFT_RIGHT(11111111111111111111111111111111,28)", "00000000000000000000000000001111"},
      {"$BITS_TO_INT(11111111111111111111111111111110)", "-2"},
      {"$BITS_TO_INT(101)", "5"},
      // Bits beyond 32 are shifted out.
      {"$BITS_TO_INT(1000000000000000000000000000000001)", "1"},
      {"$BIT_AND(12,1)", "$BIT_AND(12,1)"},
      {"$SHIFT_LEFT(1,a)", "$SHIFT_LEFT(1,a)"},
  };
  check_cases(std::begin(cases), std::end(cases));
}

TEST_F(EvalTest, BitStringWidthFollowsMinBitWidth) {
  // With a width of 1 leading zeros are dropped, but a zero keeps one digit: 0110 and 0011 share
  // the bit 10, and 0 prints as 0.
  parm(MIN_BIT_WIDTH) = 1;
  const Case cases[] = {
      {"$INT_TO_BITS(5)", "101"},
      {"$INT_TO_BITS(0)", "0"},
      {"$BIT_AND(0110,0011)", "10"},
  };
  check_cases(std::begin(cases), std::end(cases));
  parm(MIN_BIT_WIDTH) = 8;
  EXPECT_EQ(normal_form("$INT_TO_BITS(5)"), "00000101");
  // The width is a minimum and cuts nothing off: 1000 needs ten binary digits and gets them
  // although the width is 8.
  EXPECT_EQ(normal_form("$INT_TO_BITS(1000)"), "1111101000");
}

TEST_F(EvalTest, FloatsUseTheFloatFormat) {
  const Case cases[] = {
      {"$FSUM(\"1.5\",\"2.25\")", "\"3.750000000000\""},
      {"$FDIFF(\"1\",\"2.5\")", "\"-1.500000000000\""},
      {"$FPROD(\"-2\",\"0.25\")", "\"-0.500000000000\""},
      {"$FDIV(\"1\",\"4\")", "\"0.250000000000\""},
      {"$FEQ(\"1.0\",\"1\")", "$T"},
      {"$FNE(\"1.0\",\"1\")", "$F"},
      {"$FLT(\"1e-3\",\"0.01\")", "$T"},
      {"$FLE(\"2\",\"2\")", "$T"},
      {"$FGT(\"2\",\"3\")", "$F"},
      {"$FGE(\"3\",\"2\")", "$T"},
      // Not floats: no quotes, text after the number, two leading quotes.
      {"$FSUM(1,\"2\")", "$FSUM(1,\"2\")"},
      {"$FSUM(\"1x\",\"2\")", "$FSUM(\"1x\",\"2\")"},
      {"$FSUM(\"\",\"2\")", "$FSUM(\"\",\"2\")"},
  };
  check_cases(std::begin(cases), std::end(cases));
  // The format is read when a result is made, so the same sum of 3.75 now comes out with three
  // decimals.
  std::strcpy(input_state().float_format, "%.3f");
  EXPECT_EQ(normal_form("$FSUM(\"1.5\",\"2.25\")"), "\"3.750\"");
  // A result too long for a symbol name is not made.
  std::strcpy(input_state().float_format, "%.12f");
  // The product is 1e300, which this format would write with about 300 digits before the point, so
  // the term is left as it was.
  EXPECT_EQ(normal_form("$FPROD(\"1e200\",\"1e100\")"), "$FPROD(\"1e200\",\"1e100\")");
}

TEST_F(EvalTest, EvaluationInsideClausesAndItsHistory) {
  // Two rewrites are counted, $SUM(1,1) to 2 and $LT(1,2) to $T. The history has demod without a
  // number, since no clause took part in them.
  EXPECT_EQ(demod_text("P(x,$SUM(1,1)) | $LT(1,2)"), "0 [demod] P(x,2)|$T.\n");
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 2);
  // Nothing to evaluate: no history entry.
  EXPECT_EQ(demod_text("P(x,$SUM(a,1))"), "0 [] P(x,$SUM(a,1)).\n");
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 2);
  // An evaluated atom is classified again.
  clause* c = clause_of("$LT(1,2)");
  demod_cl(c);
  EXPECT_EQ(atom_kind(c->first_lit->atom), EVALUABLE);
  // Evaluation puts $T where the $LT atom was, and the atom in that place must point back to its
  // literal.
  EXPECT_EQ(c->first_lit->atom->container, c->first_lit);
  cl_del_unshared(c);
  // An atom changed in place is classified again too.
  c = clause_of("$UNIQUE_NUM");
  demod_cl(c);
  // The counter of this job has not been used yet, so the atom becomes 1, an ordinary atom and no
  // longer an evaluable one.
  EXPECT_EQ(text_of(c), "0 [demod] 1.\n");
  EXPECT_EQ(atom_kind(c->first_lit->atom), NORM_ATOM);
  cl_del_unshared(c);
}

TEST_F(EvalTest, CountersAndClauseNumbers) {
  // The arguments are evaluated from left to right, and each evaluation advances the counter, so
  // the next call gives 3.
  EXPECT_EQ(normal_form("f($UNIQUE_NUM,$UNIQUE_NUM)"), "f(1,2)");
  EXPECT_EQ(normal_form("$UNIQUE_NUM"), "3");
  // Asking for the next clause number does not use it up: the clause kept afterwards still gets 1,
  // and the following query gives 2.
  EXPECT_EQ(normal_form("$NEXT_CL_NUM"), "1");
  clause* k = keep("P(a)", sos());
  ASSERT_EQ(k->id, 1);
  EXPECT_EQ(normal_form("g($NEXT_CL_NUM)"), "g(2)");
}

TEST_F(EvalTest, OutWritesItsArgumentAndStays) {
  EXPECT_EQ(normal_form("$OUT([$CHR(72),$CHR(105)])"), "$OUT([$CHR(72),$CHR(105)])");
  EXPECT_EQ(normal_form("$OUT([a,f(b)])"), "$OUT([a,f(b)])");
  EXPECT_EQ(normal_form("$OUT($CHR(65))"), "$OUT($CHR(65))");
  EXPECT_EQ(normal_form("$OUT(g(c))"), "$OUT(g(c))");
  // A list is written with a newline before it, blanks between its items and a period and two
  // newlines after it. Other arguments are written bare, so A, from code 65, and g(c) run
  // together. The codes 72 and 105 are H and i.
  EXPECT_EQ(report(), "\nH i.\n\n\na f(b).\n\nAg(c)");
}

TEST_F(EvalTest, BadOperationCodesAreReported) {
  // An operation without an evaluator leaves its term alone and writes a message, but the job goes
  // on.
  EXPECT_EQ(normal_form("$COMMON_EXPRESSION(a,b,c)"), "$COMMON_EXPRESSION(a,b,c)");
  EXPECT_EQ(report(), "ERROR, dollar_contract, bad op_code: 1047.\n");
  EXPECT_FALSE(job_over());
}

TEST_F(EvalTest, DivisionByZeroEndsTheJob) {
  const Case cases[] = {
      {"$DIV(1,0)", "integer divide by 0."},
      {"$MOD(1,-0)", "integer divide by 0."},
      {"$FDIV(\"1\",\"0.0\")", "float divide by 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    // The previous row ended its job, so each row needs a new one. It also starts with an empty
    // report, which the check of the report's beginning relies on.
    job_.reset();
    SetUp();
    EXPECT_EQ(code_of_job_end([&] { normal_form(c.term); }), EXIT_ABNORMAL_END);
    const std::string r = report();
    // Searching backwards from position 0 can match at the start alone, so this requires the
    // failing term to be the first thing in the report.
    EXPECT_EQ(r.rfind(std::string(c.term) + ".\n", 0), 0u) << r;
    EXPECT_NE(r.find("\n********** ABNORMAL END **********\n\n********** " + std::string(c.result) +
                     "\n"),
              std::string::npos)
        << r;
  }
}

}  // namespace
}  // namespace tolvar::testing
