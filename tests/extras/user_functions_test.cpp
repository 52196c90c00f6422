// User-defined evaluable functions: installation of the six symbols, the
// six functions on well-formed arguments (results and trace lines),
// arguments of the wrong form (no evaluation, no trace), results that
// cannot be represented, the float format and display form, and the
// conditions that end the job.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "simplify/user_functions.h"
#include "input/input.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "simplify/demod.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// Runs user-defined functions inside a job in which SetUp has already installed their symbols.
// Most tests read a term from text, keep its printed form, let normal_form demodulate and release
// it, and then compare the result with the trace that new_report cuts from the growing report.
// Terms whose constants the reader would not yield are built by with_constants. Cases that must
// end the job run inside code_of_job_end, and the last tests call the argument conversion directly
// to look at single values.
class UserFunctions : public JobTest {
 protected:
  void SetUp() override {
    // The base class has to set up the job first, because installing puts the symbols into that
    // job's symbol table.
    JobTest::SetUp();
    install_user_functions();
  }

  term* term_of(const std::string& text) {
    // The stream reads straight from this buffer, so the copy must be writable and must outlive
    // fp. The added period ends the term for the reader.
    std::string s = text + ".\n";
    std::FILE* fp = fmemopen(s.data(), s.size(), "r");
    ReadResult r = read_next_term(fp);
    std::fclose(fp);
    EXPECT_NE(r.t, nullptr) << "cannot read " << text;
    // EXPECT_NE does not leave the function, so a failed read still gets here. The test keeps null
    // away from the numbering, and the caller gets null back.
    if (r.t) assign_variable_numbers(r.t);
    return r.t;
  }

  // Builds f(a1, ..., an) whose arguments are constants with exactly the
  // given names (names the reader would not produce unquoted).
  term* with_constants(const char* f, const std::vector<std::string>& names) {
    const int n = static_cast<int>(names.size());
    // The node is made with n argument cells, and the loop below fills one per name by following
    // next_arg, so the cell count and the name count have to agree.
    term* t = make_complex_term(symbol_number(f, n), n);
    rel* r = t->first_arg;
    for (const std::string& name : names) {
      r->arg = make_name_term(symbol_number(name.c_str(), 0));
      r = r->next_arg;
    }
    return t;
  }

  // The normal form of t (consumed) after demodulation with evaluation.
  std::string normal_form(term* t) {
    // t is used up here, so a caller that wants to compare with the original must take its text
    // beforehand. The returned term belongs to this function and is released once it has been
    // printed.
    term* r = demodulate_term(t);
    std::string s = term_string(r);
    zap_term(r);
    return s;
  }

  // The report written since the last call.
  std::string new_report() {
    std::string r = report();
    // report() gives the whole text since the job began. After the trace "enter foo with args: 2
    // 1.500000 abc." and its newline, seen_ goes from 0 to 37, and the next call starts at offset
    // 37.
    std::string s = r.substr(seen_);
    seen_ = r.size();
    return s;
  }

  // Nothing but new_report changes this offset, and SetUp does not reset it. A test that restarts
  // the job halfway therefore has to read report() directly.
  size_t seen_ = 0;
};

// --- installation ------------------------------------------------------------

TEST_F(UserFunctions, InstallGivesEachSymbolItsCodeOnce) {
  struct Row {
    const char* name;
    int arity;
    int code;
  };
  const Row rows[] = {{"$FOO", 3, 1},       {"$TEST_LONG", 5, 2},   {"$TEST_DOUBLE", 5, 3},
                      {"$TEST_BOOL", 5, 4}, {"$TEST_STRING", 5, 5}, {"$TEST_TERM", 5, 6}};
  // A second installation (the job frame and a test may both install)
  // reuses the symbols.
  install_user_functions();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int found = 0, code = 0;
    for (sym_ent* head : job().terms.sym_tab) {
      for (sym_ent* s = head; s; s = s->next) {
        // Only the name is compared, so a second entry with the same name but another arity would
        // raise found to 2 and fail the test as well.
        if (std::strcmp(s->name, row.name) == 0) {
          found++;
          EXPECT_EQ(s->arity, row.arity);
          code = s->eval_code;
        }
      }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(code, row.code);
  }
  // Installing alone does not make the job evaluate; reading a user
  // symbol does.
  EXPECT_FALSE(job().terms.dollar_present);
  term* t = term_of("p($FOO(1,\"2.0\",a))");
  EXPECT_TRUE(job().terms.dollar_present);
  zap_term(t);
}

// --- well-formed arguments ---------------------------------------------------

TEST_F(UserFunctions, FunctionsComputeTheirResultsAndTraceTheirArguments) {
  struct Case {
    const char* term;
    const char* result;
    const char* trace;
  };
  // The $FOO rows add the integer and the float and drop the fraction: 2 + 1.5 = 3.5 gives 3, -3 -
  // 0.75 = -3.75 gives -3, and -2147483648 + 0.5 gives -2147483647. $TEST_LONG and $TEST_DOUBLE
  // add 3 to their integer or float, so 5 gives 8 and 2.25 gives 5.25. $TEST_BOOL turns its truth
  // value round. Traces show floats with six decimals and truth values as 1 or 0.
  const Case cases[] = {
      {"$FOO(2,\"1.5\",abc)", "3", "enter foo with args: 2 1.500000 abc.\n"},
      // -0.5 truncated toward zero.
      {"$FOO(-2,\"1.5\",abc)", "0", "enter foo with args: -2 1.500000 abc.\n"},
      {"$FOO(-3,\"-0.75\",abc)", "-3", "enter foo with args: -3 -0.750000 abc.\n"},
      {"$FOO(+7,\"2.999\",'x y')", "9", "enter foo with args: 7 2.999000 'x y'.\n"},
      {"$FOO(-2147483648,\"0.5\",b)", "-2147483647",
       "enter foo with args: -2147483648 0.500000 b.\n"},
      {"$TEST_LONG(5,\"0.5\",$T,abc,f(x,b))", "8",
       "enter user_test_long: 5 0.500000 1 abc f(x,b)\n"},
      {"$TEST_LONG(-5,\"0\",$F,c,d)", "-2", "enter user_test_long: -5 0.000000 0 c d\n"},
      {"$TEST_DOUBLE(1,\"2.25\",$F,abc,g(a))", "\"5.250000000000\"",
       "enter user_test_double: 1 2.250000 0 abc g(a)\n"},
      {"$TEST_DOUBLE(1,\"-3\",$F,abc,a)", "\"0.000000000000\"",
       "enter user_test_double: 1 -3.000000 0 abc a\n"},
      {"$TEST_BOOL(0,\"0.0\",$T,s,a+b)", "$F", "enter user_test_bool: 0 0.000000 1 s a+b\n"},
      {"$TEST_BOOL(0,\"0.0\",$F,s,[a,b])", "$T", "enter user_test_bool: 0 0.000000 0 s [a,b]\n"},
      {"$TEST_STRING(3,\"1e2\",$T,\"q\",a)", "\"Returned string\"",
       "enter user_test_string: 3 100.000000 1 \"q\" a\n"},
      {"$TEST_TERM(3,\"1.5\",$T,s,h(y,y))", "new_term",
       "enter user_test_term: 3 1.500000 1 s h(y,y)\n"},
      // Arguments are evaluated first, inside out.
      {"$FOO($SUM(1,1),\"1.5\",abc)", "3", "enter foo with args: 2 1.500000 abc.\n"},
      {"f($TEST_LONG($TEST_LONG(1,\"0\",$T,a,b),\"0\",$T,a,b))", "f(7)",
       "enter user_test_long: 1 0.000000 1 a b\nenter user_test_long: 4 0.000000 1 a b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    // The evaluation has to come before new_report, which also moves the offset on so that the
    // next row sees only its own trace.
    EXPECT_EQ(normal_form(term_of(c.term)), c.result);
    EXPECT_EQ(new_report(), c.trace);
    EXPECT_FALSE(job_over());
  }
}

// Calls dollar_contract without the demodulator around it, so that the node itself can be
// examined. The double quotes are part of the constant's name, the same form in which float
// arguments are written.
TEST_F(UserFunctions, ResultIsANewConstantThatReplacesTheTerm) {
  term* t = term_of("$TEST_STRING(3,\"1.5\",$T,s,a)");
  term* r = dollar_contract(t);  // releases t
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type, NAME);
  EXPECT_STREQ(symbol_name(r->sym_num), "\"Returned string\"");
  EXPECT_EQ(symbol_arity(r->sym_num), 0);
  zap_term(r);
}

// --- arguments of the wrong form ---------------------------------------------

TEST_F(UserFunctions, ArgumentOfTheWrongFormLeavesTheTermUnevaluated) {
  struct Case {
    const char* f;
    std::vector<std::string> args;
  };
  // Each row spoils one argument and keeps the others valid, so a refusal can only come from that
  // position. The two range rows lie one step outside the limits: 2147483648 is one above the
  // largest 32-bit integer and -2147483649 one below the smallest. A float needs a number that
  // fills the space between one pair of double quotes, and a truth value has to be $T or $F.
  const Case cases[] = {
      // integer position
      {"$FOO", {"+", "\"1.5\"", "abc"}},
      {"$FOO", {"-", "\"1.5\"", "abc"}},
      {"$FOO", {"-a", "\"1.5\"", "abc"}},
      {"$FOO", {"+x", "\"1.5\"", "abc"}},
      {"$FOO", {"12a", "\"1.5\"", "abc"}},
      {"$FOO", {"1 2", "\"1.5\"", "abc"}},
      {"$FOO", {"--1", "\"1.5\"", "abc"}},
      {"$FOO", {"", "\"1.5\"", "abc"}},
      {"$FOO", {"\"2\"", "\"1.5\"", "abc"}},
      // beyond 32 bits
      {"$FOO", {"2147483648", "\"1.5\"", "abc"}},
      {"$FOO", {"-2147483649", "\"1.5\"", "abc"}},
      // floating-point position
      {"$FOO", {"2", "15", "abc"}},
      {"$FOO", {"2", "1.5", "abc"}},
      {"$FOO", {"2", "\"\"1.5\"", "abc"}},
      {"$FOO", {"2", "\"", "abc"}},
      {"$FOO", {"2", "\"\"", "abc"}},
      {"$FOO", {"2", "\"abc\"", "abc"}},
      {"$FOO", {"2", "\"1.5", "abc"}},
      {"$FOO", {"2", "\"1.5x\"", "abc"}},
      {"$FOO", {"2", "\"1.5\"x", "abc"}},
      {"$FOO", {"2", "'1.5'", "abc"}},
      // truth-value position
      {"$TEST_BOOL", {"1", "\"1.5\"", "T", "s", "a"}},
      {"$TEST_BOOL", {"1", "\"1.5\"", "$t", "s", "a"}},
      {"$TEST_BOOL", {"1", "\"1.5\"", "1", "s", "a"}},
  };
  for (const Case& c : cases) {
    term* t = with_constants(c.f, c.args);
    const std::string before = term_string(t);
    SCOPED_TRACE(before);
    // The direct call comes first because a refusal must leave t whole: its text is compared next,
    // and then normal_form uses the term up.
    EXPECT_EQ(evaluate_user_function(t, symbol_eval_code(t->sym_num)), nullptr);
    EXPECT_EQ(term_string(t), before);
    EXPECT_EQ(normal_form(t), before);
    // An empty trace shows that the conversion failed before the function itself was entered.
    EXPECT_EQ(new_report(), "");
    EXPECT_FALSE(job_over());
  }
}

// A variable or a compound term is refused in the integer, float, string and truth-value
// positions. $NOT(y) and $SUM(1,x) hold variables, so they stay compound and block the function
// around them.
TEST_F(UserFunctions, NonConstantArgumentsOnlyFitTheTermPosition) {
  const char* const cases[] = {
      "$FOO(x,\"1.5\",abc)",
      "$FOO(f(2),\"1.5\",abc)",
      "$FOO(2,x,abc)",
      "$FOO(2,g(\"1.5\"),abc)",
      "$FOO(2,\"1.5\",x)",
      "$FOO(2,\"1.5\",f(abc))",
      "$TEST_BOOL(1,\"1.5\",x,s,a)",
      "$TEST_BOOL(1,\"1.5\",$NOT(y),s,a)",
      // an argument that stays unevaluated blocks the outer function
      "$FOO($SUM(1,x),\"1.5\",abc)",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    term* t = term_of(c);
    const std::string before = term_string(t);
    EXPECT_EQ(normal_form(t), before);
    EXPECT_EQ(new_report(), "");
  }
}

// --- results that cannot be represented -----------------------------------------

TEST_F(UserFunctions, IntegerResultOutside32BitsGivesNoResult) {
  // The trace is written (the function ran) but the term stays.
  struct Case {
    const char* term;
    const char* trace;
  };
  // Each sum just misses the 32-bit range: 2147483645 + 3 and 2147483647 + 1.0 both give
  // 2147483648, and -2147483648 - 1.0 gives -2147483649. The text nan does pass as a float
  // argument, but the sum has no integer value. The check after the loop uses 2147483644 + 3 =
  // 2147483647, which still fits.
  const Case cases[] = {
      {"$TEST_LONG(2147483645,\"0\",$T,a,b)", "enter user_test_long: 2147483645 0.000000 1 a b\n"},
      {"$FOO(2147483647,\"1.0\",a)", "enter foo with args: 2147483647 1.000000 a.\n"},
      {"$FOO(-2147483648,\"-1.0\",a)", "enter foo with args: -2147483648 -1.000000 a.\n"},
      {"$FOO(1,\"nan\",a)", "enter foo with args: 1 nan a.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    term* t = term_of(c.term);
    const std::string before = term_string(t);
    EXPECT_EQ(normal_form(t), before);
    EXPECT_EQ(new_report(), c.trace);
  }
  // The largest result that fits.
  EXPECT_EQ(normal_form(term_of("$TEST_LONG(2147483644,\"0\",$T,a,b)")), "2147483647");
}

// The format is read at each evaluation, so changing it between terms is enough: 1.5 + 3 = 4.5 is
// written as 4.50 and then as 4.500000e+00.
TEST_F(UserFunctions, FloatResultFollowsTheFloatFormat) {
  std::snprintf(input_state().float_format, sizeof input_state().float_format, "%s", "%.2f");
  EXPECT_EQ(normal_form(term_of("$TEST_DOUBLE(1,\"1.5\",$T,a,b)")), "\"4.50\"");
  std::snprintf(input_state().float_format, sizeof input_state().float_format, "%s", "%e");
  EXPECT_EQ(normal_form(term_of("$TEST_DOUBLE(1,\"1.5\",$T,a,b)")), "\"4.500000e+00\"");
  // A number whose text would exceed a symbol name is not a result.
  std::snprintf(input_state().float_format, sizeof input_state().float_format, "%s", "%.99f");
  // With 99 decimals, 1e300 takes 301 digits, a point and 99 more digits, 401 characters before
  // the quotes are added.
  term* t = term_of("$TEST_DOUBLE(1,\"1e300\",$T,a,b)");
  const std::string before = term_string(t);
  EXPECT_EQ(normal_form(t), before);
  EXPECT_FALSE(job_over());
}

TEST_F(UserFunctions, TraceShowsTheTermInPrefixFormUnderDisplayTerms) {
  // The flag must be set before the evaluation, since the trace is written while the function
  // runs.
  flag(DISPLAY_TERMS) = 1;
  EXPECT_EQ(normal_form(term_of("$TEST_TERM(1,\"1.5\",$T,a,a+f(b))")), "new_term");
  EXPECT_EQ(new_report(), "enter user_test_term: 1 1.500000 1 a +(a,f(b))\n");
}

// --- conditions that end the job ------------------------------------------------

TEST_F(UserFunctions, WrongArityOrCodeEndsTheJob) {
  struct Case {
    const char* what;
    int code;       // evaluation code given to the head symbol
    int arity;      // of the head symbol
    int args;       // arguments actually present
    const char* message;
  };
  // The first three rows give a valid code with the wrong number of arguments, and the last two
  // give codes outside 1 to 6. In the first two the symbol's own arity is right, so it is the
  // arguments actually present that must be counted.
  const Case cases[] = {
      {"$FOO with two arguments", 1, 3, 2, "get_args, bad arity."},
      {"$TEST_TERM with six arguments", 6, 5, 6, "get_args, bad arity."},
      {"a constant with a user code", 1, 0, 0, "get_args, bad arity."},
      {"code 7", 7, 1, 1, "evaluate_user_function, bad code."},
      {"code 1000", 1000, 1, 1, "evaluate_user_function, bad code."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row ends its job, so the next one needs a new job with the symbols installed again.
    TearDown();
    SetUp();
    // Names such as uf1_3 differ from the installed ones, so setting eval_code by hand does not
    // disturb those symbols.
    std::string name = std::string("uf") + std::to_string(c.code) + "_" + std::to_string(c.arity);
    sym_ent* s = insert_symbol(name.c_str(), c.arity);
    s->eval_code = c.code;
    term* t = c.args == 0 ? make_name_term(s->sym_num) : make_complex_term(s->sym_num, c.args);
    // The constant 1 is no valid float argument, and a wrong form would merely leave the term as
    // it is. That the $FOO row ends the job shows that the count is checked before the conversion.
    for (rel* r = t->first_arg; r; r = r->next_arg) r->arg = make_name_term(symbol_number("1", 0));
    EXPECT_EQ(code_of_job_end([&] { dollar_contract(t); }), EXIT_ABNORMAL_END);
    const std::string r = report();
    EXPECT_NE(r.find("\n********** ABNORMAL END **********\n\n********** " +
                     std::string(c.message) + "\n"),
              std::string::npos)
        << r;
    EXPECT_EQ(r.find("enter "), std::string::npos);
  }
}

TEST_F(UserFunctions, BadArgumentTypeInTheTableEndsTheJob) {
  user_value args[MAX_USER_ARITY];
  // The number 9 is not a known argument type. The first argument of f(1,2) converts as an
  // integer, so the conversion does reach the bad second entry.
  const user_function bad = {"$BAD", 2, {USER_INT, 9}, USER_INT, nullptr};
  term* t = term_of("f(1,2)");
  EXPECT_EQ(code_of_job_end([&] { convert_user_args(t, bad, args); }), EXIT_ABNORMAL_END);
  EXPECT_NE(report().find("********** get_args, bad arg type.\n"), std::string::npos);
}

TEST_F(UserFunctions, AnArgumentOfTheWrongFormStopsBeforeALaterBadType) {
  user_value args[MAX_USER_ARITY];
  const user_function bad = {"$BAD", 2, {USER_INT, 9}, USER_INT, nullptr};
  // The constant a fails as an integer in the first position, so the conversion returns false
  // before it looks at type 9, and the job goes on.
  term* t = term_of("f(a,2)");
  EXPECT_FALSE(convert_user_args(t, bad, args));
  EXPECT_FALSE(job_over());
  zap_term(t);
}

TEST_F(UserFunctions, GetArgsConvertsInArgumentOrder) {
  user_value args[MAX_USER_ARITY];
  term* t = term_of("$TEST_LONG(-12,\"0.25\",$T,'s t',g(x))");
  ASSERT_TRUE(get_args(t, 2, args));
  EXPECT_EQ(args[0].i, -12);
  // 0.25 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(args[1].d, 0.25);
  EXPECT_EQ(args[2].b, 1);
  EXPECT_STREQ(args[3].s, "'s t'");
  // The term value is the argument node itself and not a copy, so it is valid only until t is
  // released.
  EXPECT_EQ(args[4].t, arg(t, 4));
  // An unknown code merely gives false here, whereas evaluate_user_function ends the job for the
  // same code 7.
  EXPECT_FALSE(get_args(t, 7, args));
  EXPECT_FALSE(job_over());
  zap_term(t);
}

}  // namespace
}  // namespace tolvar::testing
