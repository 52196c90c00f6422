// Whole jobs with demodulation: a small group-theory job under
// knuth_bendix (dynamic demodulators, back demodulation, demodulation of
// the input goal into a unit conflict), evaluation with lex-dependent and
// evaluating input demodulators, and a bad input demodulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/exit.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

TEST(DemodReports, GroupTheoryUnderKnuthBendix) {
  FixedRun r = run_captured_job(
      "set(knuth_bendix).\n"
      "list(usable).\n"
      "P(e * a).\n"
      "x = x.\n"
      "e * x = x.\n"
      "g(x) * x = e.\n"
      "(x * y) * z = x * (y * z).\n"
      "end_of_list.\n"
      "list(sos).\n"
      "(g(a) * a) * b != b.\n"
      "end_of_list.\n");
  EXPECT_EQ(r.code, EXIT_MAX_PROOFS);
  expect_lines(between(r.report, kProcessUsable, "\n----> UNIT CONFLICT"),
               std::string(kProcessUsable) +
                   "** KEPT (pick-wt=4): 1 [] P(e*a).\n"
                   "** KEPT (pick-wt=3): 2 [] x=x.\n"
                   "** KEPT (pick-wt=5): 3 [] e*x=x.\n"
                   "---> New Demodulator: 4 [new_demod,3] e*x=x.\n"
                   "** KEPT (pick-wt=6): 5 [] g(x)*x=e.\n"
                   "---> New Demodulator: 6 [new_demod,5] g(x)*x=e.\n"
                   "** KEPT (pick-wt=11): 7 [] (x*y)*z=x*y*z.\n"
                   "---> New Demodulator: 8 [new_demod,7] (x*y)*z=x*y*z.\n"
                   "  Following clause subsumed by 2 during input processing: 0 "
                   "[copy,2,flip.1] x=x.\n"
                   ">>>> Starting back demodulation with 4.\n"
                   "    >> back demodulating 1 with 4.\n"
                   "** KEPT (pick-wt=2): 9 [back_demod,1,demod,4] P(a).\n"
                   ">>>> Starting back demodulation with 6.\n"
                   ">>>> Starting back demodulation with 8.\n"
                   "\n------------> process sos:\n"
                   "** KEPT (pick-wt=3): 11 [copy,10,demod,6,4] b!=b.\n");
  const std::string stats = between(r.report, kStatsHeader, "Kbytes malloced");
  for (const char* line : {"demod & eval rewrites          3\n", "clauses kept                   7\n",
                           "new demodulators               3\n", "clauses back demodulated       1\n",
                           "usable size                    5\n", "demodulators size              3\n"}) {
    EXPECT_NE(stats.find(line), std::string::npos) << line << stats;
  }
}

// Completion of the group axioms: the search ends with sos empty and the
// demodulators are the ten rules of the well-known complete system (with
// g above * in the precedence, as the automatic order gives arity-1
// symbols the highest values).
TEST(DemodReports, KnuthBendixCompletesGroupTheory) {
  FixedRun r = run_captured_job(
      "set(knuth_bendix).\n"
      "set(print_lists_at_end).\n"
      "set(really_delete_clauses).\n"
      "clear(print_kept).\n"
      "list(usable).\n"
      "x = x.\n"
      "end_of_list.\n"
      "list(sos).\n"
      "e * x = x.\n"
      "g(x) * x = e.\n"
      "(x * y) * z = x * (y * z).\n"
      "end_of_list.\n");
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  std::vector<std::string> rules;
  for (const std::string& line :
       lines_of(between(r.report, "\nlist(demodulators).\n", "end_of_list."))) {
    const size_t at = line.find("[new_demod,");
    if (at == std::string::npos) continue;
    rules.push_back(line.substr(line.find("] ", at) + 2));
  }
  std::sort(rules.begin(), rules.end());
  std::vector<std::string> expected = {
      "e*x=x.",          "g(x)*x=e.",       "(x*y)*z=x*y*z.", "g(x)*x*y=y.",
      "x*e=x.",          "g(e)=e.",         "g(g(x))=x.",     "x*g(x)*y=y.",
      "x*g(x)=e.",       "g(x*y)=g(y)*g(x).",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rules, expected) << r.report;
}

TEST(DemodReports, EvaluationAndLexDependentInputDemodulators) {
  FixedRun r = run_captured_job(
      "set(process_input).\n"
      "list(usable).\n"
      "-Q(x) | $OUT([$CHR(72), $CHR(105)]).\n"
      "end_of_list.\n"
      "list(demodulators).\n"
      "x + y = y + x.\n"
      "f(x) = $SUM(x, 1).\n"
      "end_of_list.\n"
      "list(sos).\n"
      "Q(f(f(2)) + c) | $LT(f(1), 2).\n"
      "Q(f(f(2)) + c) | R(b + a).\n"
      "end_of_list.\n");
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  expect_lines(between(r.report, "end_of_list.\nlex dependent", "\n======= end of input"),
               "end_of_list.\n"
               "lex dependent demodulator: 1 [] x+y=y+x.\n" +
                   std::string(kProcessUsable) +
                   "\n"
                   "H i.\n"
                   "\n"
                   "** KEPT (pick-wt=10): 3 [] -Q(x)|$OUT([$CHR(72),$CHR(105)]).\n"
                   "\n------------> process sos:\n"
                   "** KEPT (pick-wt=4): 5 [copy,4,demod,2,2,1,2] Q(c+4).\n"
                   "  Following clause subsumed by 5 during input processing: 0 "
                   "[demod,2,2,1,1] Q(c+4)|R(a+b).\n");
  const std::string stats = between(r.report, kStatsHeader, "Kbytes malloced");
  EXPECT_NE(stats.find("demod & eval rewrites         14\n"), std::string::npos) << stats;
}

TEST(DemodReports, BadInputDemodulatorsAreInputErrors) {
  FixedRun r = run_captured_job(
      "list(demodulators).\n"
      "x + y = y + x.\n"
      "f(x) = g(x).\n"
      "P(a).\n"
      "a = b | c = d.\n"
      "end_of_list.\n");
  EXPECT_EQ(r.code, EXIT_INPUT_ERRORS);
  expect_lines(between(r.report, "end_of_list.\n", "\n======="),
               "end_of_list.\n"
               "lex dependent demodulator: 1 [] x+y=y+x.\n"
               "ERROR, bad demodulator: 3 [] P(a).\n"
               "ERROR, bad demodulator: 4 [] a=b|c=d.\n");
}

// With demod_limit 0 every back-demodulated copy is kept as it is, becomes a
// demodulator and back-demodulates the others again, all within one given
// clause.  max_kept stops that loop where the copies are kept, not only
// between given clauses (it used to run on until max_mem).
TEST(DemodReports, SelfFeedingBackDemodulationStopsAtMaxKept) {
  FixedRun r = run_captured_job(
      "set(para_into). set(dynamic_demod). set(back_demod). set(lrpo).\n"
      "assign(demod_limit, 0). assign(max_kept, 50). assign(max_mem, 20000).\n"
      "clear(print_kept). clear(print_back_demod). clear(print_given).\n"
      "list(sos).\n"
      "f(e,x) = x.\n"
      "f(f(x,y),z) = f(x,f(y,z)).\n"
      "end_of_list.\n");
  EXPECT_EQ(r.code, EXIT_MAX_KEPT);
  EXPECT_NE(r.report.find("\nSearch stopped by max_kept option.\n"), std::string::npos);
  const std::string stats = between(r.report, kStatsHeader, "Kbytes malloced");
  EXPECT_NE(stats.find("clauses kept                  50\n"), std::string::npos) << stats;
}

}  // namespace
}  // namespace tolvar::testing
