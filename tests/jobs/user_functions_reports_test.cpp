// Whole jobs with user-defined evaluable functions: input clauses that the
// functions evaluate during input processing (trace lines, results,
// literals that become false or true, an argument of the wrong form, a
// symbol made evaluable with make_evaluable), and the make_evaluable
// checks against the installed symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/exit.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

JobRun run_quietly(const std::string& job) {
  FixedClock clock;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  JobRun r = run_job_text(job);
  ::testing::internal::GetCapturedStderr();
  ::testing::internal::GetCapturedStdout();
  return r;
}

TEST(UserFunctionReports, InputClausesAreEvaluatedDuringInputProcessing) {
  const JobRun r = run_quietly(
      "set(process_input).\n"
      "make_evaluable(shift(x,y,z,u,v), $TEST_LONG(x,y,z,u,v)).\n"
      "list(usable).\n"
      "-P(x) | Q(x).\n"
      "end_of_list.\n"
      "list(sos).\n"
      "P($FOO(2, \"1.5\", abc)).\n"
      "R($FOO(-2, \"1.5\", abc), $TEST_DOUBLE(1, \"0.25\", $T, s, g(a))).\n"
      "Q(a) | $TEST_BOOL(1, \"0.5\", $T, s, b).\n"
      "Q(c) | $TEST_BOOL(1, \"0.5\", $F, s, b).\n"
      "S($FOO(2, 15, abc)).\n"
      "T(shift(4, \"0\", $F, s, f(a,b))).\n"
      "end_of_list.\n");
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  // Echo of the commands; the input clauses are unnumbered until input
  // processing keeps them.  Each evaluation writes its trace line while
  // the clause is demodulated, before the clause is kept.  A kept clause
  // changed by evaluation names its numbered input copy; evaluation adds
  // no demodulator numbers.  The literal that became $F is removed, the
  // clause with a literal that became $T is deleted without a line, and
  // the $FOO term with an unquoted number stays.
  expect_lines(between(r.report, "make_evaluable(", "\n======= end of input processing"),
               "make_evaluable(shift(x,y,z,u,v),$TEST_LONG(x,y,z,u,v)).\n"
               "\n"
               "list(usable).\n"
               "0 [] -P(x)|Q(x).\n"
               "end_of_list.\n"
               "\n"
               "list(sos).\n"
               "0 [] P($FOO(2,\"1.5\",abc)).\n"
               "0 [] R($FOO(-2,\"1.5\",abc),$TEST_DOUBLE(1,\"0.25\",$T,s,g(a))).\n"
               "0 [] Q(a)|$TEST_BOOL(1,\"0.5\",$T,s,b).\n"
               "0 [] Q(c)|$TEST_BOOL(1,\"0.5\",$F,s,b).\n"
               "0 [] S($FOO(2,15,abc)).\n"
               "0 [] T(shift(4,\"0\",$F,s,f(a,b))).\n"
               "end_of_list.\n"
               "\n"
               "------------> process usable:\n"
               "** KEPT (pick-wt=4): 1 [] -P(x)|Q(x).\n"
               "\n"
               "------------> process sos:\n"
               "enter foo with args: 2 1.500000 abc.\n"
               "** KEPT (pick-wt=2): 3 [copy,2,demod] P(3).\n"
               "enter foo with args: -2 1.500000 abc.\n"
               "enter user_test_double: 1 0.250000 1 s g(a)\n"
               "** KEPT (pick-wt=3): 5 [copy,4,demod] R(0,\"3.250000000000\").\n"
               "enter user_test_bool: 1 0.500000 1 s b\n"
               "** KEPT (pick-wt=2): 7 [copy,6,demod] Q(a).\n"
               "enter user_test_bool: 1 0.500000 0 s b\n"
               "** KEPT (pick-wt=5): 8 [] S($FOO(2,15,abc)).\n"
               "enter user_test_long: 4 0.000000 0 s f(a,b)\n"
               "** KEPT (pick-wt=2): 10 [copy,9,demod] T(7).\n");
  const std::string stats = between(r.report, "\n-------------- statistics -------------\n",
                                    "Kbytes malloced");
  for (const char* line : {"demod & eval rewrites          6\n",
                           "tautologies deleted            1\n"}) {
    EXPECT_NE(stats.find(line), std::string::npos) << line << stats;
  }
}

TEST(UserFunctionReports, MakeEvaluableChecksTheInstalledSymbols) {
  const JobRun r = run_quietly(
      "make_evaluable(f1(x,y,z), $FOO(x,y,z)).\n"
      "make_evaluable(f2(x), $FOO(x,y,z)).\n"
      "make_evaluable(f3(x,y), $FOO(x,y)).\n"
      "make_evaluable(f4, $TEST_TERM).\n"
      "make_evaluable(f5(x,y,z,u,v), $TEST_TERM(x,y,z,u,v)).\n");
  EXPECT_EQ(r.code, EXIT_INPUT_ERRORS);
  // $FOO and $TEST_TERM are evaluable only with their own arities.
  expect_lines(between(r.report, "make_evaluable(", "\n======= end of input processing"),
               "make_evaluable(f1(x,y,z),$FOO(x,y,z)).\n"
               "ERROR, args have different arities:\n"
               "make_evaluable(f2(x),$FOO(x,y,z)).\n"
               "ERROR, second arg is not evaluable:\n"
               "make_evaluable(f3(x,y),$FOO(x,y)).\n"
               "ERROR, second arg is not evaluable:\n"
               "make_evaluable(f4,$TEST_TERM).\n"
               "make_evaluable(f5(x,y,z,u,v),$TEST_TERM(x,y,z,u,v)).\n");
  EXPECT_NE(r.report.find("\n======= end of input processing =======\n3 input errors were found.\n"),
            std::string::npos)
      << r.report;
}

}  // namespace
}  // namespace tolvar::testing
