// Whole jobs in automatic mode: the echo of set(auto), the block that
// automatic mode writes between the input echo and the input processing,
// and how the job ends with the strategy it chose.
#include <gtest/gtest.h>

#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// The clauses are pasted in as they are, so each must end with its own period and newline. The
// flag comes before the list, so automatic mode is already on when the clauses are read.
std::string auto_job(const std::string& clauses) {
  return "set(auto).\nlist(usable).\n" + clauses + "end_of_list.\n";
}

// Each case is a complete job. Its clauses decide the SCAN INPUT line, that line's values match
// the strategy announced, and the exit code shows how the search under that strategy ended.
TEST(AutoModeReports, EachJobWritesItsBlockAndEndsWithItsStrategy) {
  struct Case {
    const char* name;
    std::string clauses;
    // Runs from the newline before SCAN INPUT up to, but not including, the start of input
    // processing.
    std::string block;
    // The sets with code 103 are all contradictory; 104 belongs to the one that is not, where the
    // search runs dry.
    int code;
  };
  // The scan values follow from the clauses: -P(x) | Q(x) | R(x) has two positive literals, so
  // horn=0, and three literals in all, so max_lits=3. The block texts are compared to the letter,
  // spelling included, so they must match what the program writes. In the symmetry case
  // paramodulation is off, and the contradiction comes from turning f(a) = b into b = f(a) by the
  // symmetry clause.
  const Case cases[] = {
      {"propositional",
       "p | q.\n-p | q.\np | -q.\n-p | -q.\n",
       "\nSCAN INPUT: prop=1, horn=0, equality=0, symmetry=0, max_lits=2.\n"
       "\nThe clause set is propositional; the strategy will be\n"
       "ordered hyperresolution with the propositional\n"
       "optimizations, with satellites in sos and nuclei in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: set(propositional).\n"
       "   dependent: set(sort_literals).\n",
       103},
      {"Horn without equality",
       "-P(x) | Q(x).\n-Q(x) | R(x).\nP(a).\n-R(a).\n",
       "\nSCAN INPUT: prop=0, horn=1, equality=0, symmetry=0, max_lits=2.\n"
       "\nThis is a Horn set without equality.  The strategy will\n"
       "be hyperresolution, with satellites in sos and nuclei\n"
       "in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: clear(order_hyper).\n",
       103},
      {"non-Horn without equality",
       "-P(x) | Q(x) | R(x).\nP(a).\n-Q(a).\n-R(a).\n",
       "\nSCAN INPUT: prop=0, horn=0, equality=0, symmetry=0, max_lits=3.\n"
       "\nThis is a non-Horn set without equality.  The strategy will\n"
       "be ordered hyper_res, unit deletion, and factoring, with\n"
       "satellites in sos with and nuclei in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: set(factor).\n"
       "   dependent: set(unit_deletion).\n",
       103},
      {"non-Horn with equality",
       "x = a | x = b.\n-(c = a).\n-(c = b).\n",
       "\nSCAN INPUT: prop=0, horn=0, equality=1, symmetry=0, max_lits=2.\n"
       "\nThis ia a non-Horn set with equality.  The strategy will be\n"
       "Knuth-Bendix, ordered hyper_res, factoring, and unit\n"
       "deleteion, with positive clauses in sos and nonpositive\n"
       "clauses in usable.\n\n" +
           std::string(kAutoKnuthBendix) +
           "   dependent: set(hyper_res).\n"
           "   dependent: set(unit_deletion).\n"
           "   dependent: set(factor).\n",
       103},
      {"Horn with equality and symmetry",
       "x = y | -(y = x).\nf(a) = b.\n-(b = f(a)).\n",
       "\nSCAN INPUT: prop=0, horn=1, equality=1, symmetry=1, max_lits=2.\n"
       "\nThis is a Horn set with equality.  The strategy will be\n"
       "Knuth-Bendix and hyper_res, with positive clauses in\n"
       "sos and nonpositive clauses in usable.\n\n" +
           std::string(kAutoKnuthBendix) +
           "   dependent: set(hyper_res).\n"
           "   dependent: clear(order_hyper).\n"
           "\nThere is a clause for symmetry of equality is, so it is\n"
           "assumed that equality is fully axiomatized; therefore,\n"
           "paramodulation is disabled.\n\n"
           "   dependent: clear(para_from).\n"
           "   dependent: clear(para_into).\n",
       103},
      // Nothing to refute: the search runs until sos is empty.
      {"unit equality without negative clauses",
       "f(a) = b.\ng(b) = c.\n",
       "\nSCAN INPUT: prop=0, horn=1, equality=1, symmetry=0, max_lits=1.\n"
       "\nAll clauses are units, and equality is present; the\n"
       "strategy will be Knuth-Bendix with positive clauses in sos.\n\n"
       "\nThere is no negative clause, so all clause lists will\n"
       "be printed at the end of the search.\n\n" +
           std::string(kAutoKnuthBendix) + "   dependent: set(print_lists_at_end).\n",
       104},
  };
  for (const Case& c : cases) {
    // All cases share one test, so the trace is what names the failing one. A failed ASSERT leaves
    // the loop and the later cases do not run.
    SCOPED_TRACE(c.name);
    JobRun run = run_job_text(auto_job(c.clauses));
    EXPECT_EQ(run.code, c.code);
    const std::string& r = run.report;
    // The echoed commands must stand directly before the usable list, with nothing written between
    // them.
    ASSERT_NE(r.find(std::string(kAutoEcho) + "\nlist(usable).\n"), std::string::npos);
    // The block follows the echo of the usable list at once, and the input
    // processing follows the block at once.
    size_t start = r.find("\nSCAN INPUT");
    ASSERT_NE(start, std::string::npos);
    // Guards the subtraction below: start is unsigned, and a value under 13, the length of
    // "end_of_list." with its newline, would wrap around to a huge position.
    ASSERT_GE(start, 13u);
    EXPECT_EQ(r.substr(start - 13, 13), "end_of_list.\n");
    // The search begins at the block, so the end found cannot lie before the start and the length
    // passed to substr cannot wrap.
    size_t end = r.find(kProcessUsable, start);
    ASSERT_NE(end, std::string::npos);
    expect_lines(r.substr(start, end - start), c.block);
  }
}

// The usable list is well formed and closed; the sos list after it is what ends the job. Automatic
// mode decides itself which clauses go to sos, as its strategy texts say, so a list supplied by
// the input is refused.
TEST(AutoModeReports, AnSosListEndsTheJobAbnormally) {
  JobRun run = run_job_text(auto_job("-P(x) | Q(x).\n") + "list(sos).\nP(a).\nend_of_list.\n");
  EXPECT_EQ(run.code, 102);
  // Heading and message are looked for as one string, so the reason has to follow the heading
  // directly.
  EXPECT_NE(run.report.find("\n********** ABNORMAL END **********\n\n"
                            "********** Sos list not accepted in automatic mode.\n"),
            std::string::npos);
  // The job stops while still reading input: neither the scan of the clauses nor the input
  // processing may have begun.
  EXPECT_EQ(run.report.find("SCAN INPUT"), std::string::npos);
  EXPECT_EQ(run.report.find(kProcessUsable), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
