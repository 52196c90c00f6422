// Whole jobs with formula lists: the echo of the formulas and the
// "clausifies to" blocks with the numbered clauses, the formula clauses of
// formula_history in proofs, Skolem numbering across lists, the abnormal
// end for too many variables, and a syllogism proved by binary resolution.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/exit.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// The report from the first formula_list command through the end of input.
std::string input_part(const std::string& report) {
  // The match includes the newline before the command, so the returned text starts with a line
  // break, as the expected texts do.
  size_t from = report.find("\nformula_list(");
  const std::string end = kEndOfInput;
  size_t to = report.find(end);
  // With a marker missing or out of order the whole report is returned. The comparison in the test
  // then fails and prints everything the job wrote.
  if (from == std::string::npos || to == std::string::npos || to < from) return report;
  // The length counts the closing marker as well, so the end-of-input line belongs to the result.
  return report.substr(from, to + end.size() - from);
}

// The lines of the proof block, from its first clause to its end line.
std::string proof_part(const std::string& report) {
  const std::string head = kProofHead + 1;  // without its leading newline
  size_t from = report.find(head);
  // The last character of the tail is left out of the search, so the match does not depend on what
  // ends that line.
  size_t to = report.find(std::string(kProofTail, std::strlen(kProofTail) - 1));
  // An empty result cannot begin with the expected clauses, so a report without a proof fails the
  // check in the test.
  if (from == std::string::npos || to == std::string::npos) return "";
  return report.substr(from + head.size(), to - from - head.size());
}

// Holds only the two lists and no flags, so that each test can put its own set commands in front.
// The negated conclusion is in sos, and the rule and the fact are in usable.
const char* const kSyllogism =
    "formula_list(usable).\n"
    "all x (man(x) -> mortal(x)).\n"
    "man(socrates).\n"
    "end_of_list.\n"
    "formula_list(sos).\n"
    "-mortal(socrates).\n"
    "end_of_list.\n";

// Without formula history only clauses take numbers, and the count runs on from the usable list to
// the sos list: 1 and 2, then 3. Their histories are empty because nothing records the formula
// they came from.
TEST(ClausifyReports, SyllogismIsClausifiedAndProved) {
  JobRun r = run_job_text(std::string("set(binary_res).\n") + kSyllogism);
  EXPECT_EQ(r.code, EXIT_MAX_PROOFS);
  EXPECT_EQ(input_part(r.report),
            "\n"
            "formula_list(usable).\n"
            "all x (man(x)->mortal(x)).\n"
            "man(socrates).\n"
            "end_of_list.\n"
            "\n"
            "-------> usable clausifies to:\n"
            "\n"
            "list(usable).\n"
            "1 [] -man(x)|mortal(x).\n"
            "2 [] man(socrates).\n"
            "end_of_list.\n"
            "\n"
            "formula_list(sos).\n"
            "-mortal(socrates).\n"
            "end_of_list.\n"
            "\n"
            "-------> sos clausifies to:\n"
            "\n"
            "list(sos).\n"
            "3 [] -mortal(socrates).\n"
            "end_of_list.\n"
            "\n"
            "======= end of input processing =======\n");
  std::string proof = proof_part(r.report);
  // rfind with position 0 can match only at the very start, so this is a prefix test. The derived
  // clauses that follow in the proof are left open.
  EXPECT_EQ(proof.rfind("1 [] -man(x)|mortal(x).\n"
                        "2 [] man(socrates).\n"
                        "3 [] -mortal(socrates).\n",
                        0),
            0u)
      << proof;
}

// With the flag set, the formulas of a list take their numbers before its clauses: 1 and 2 are
// formulas, 3 and 4 their clauses, then 5 is the sos formula and 6 its clause. Each clause names
// its formula, as in [clausify,1], and the printed lists still show clauses alone.
TEST(ClausifyReports, FormulaHistoryNumbersFormulasAndShowsThemInProofs) {
  JobRun r = run_job_text(std::string("set(binary_res).\nset(formula_history).\n") + kSyllogism);
  EXPECT_EQ(r.code, EXIT_MAX_PROOFS);
  EXPECT_EQ(input_part(r.report),
            "\n"
            "formula_list(usable).\n"
            "all x (man(x)->mortal(x)).\n"
            "man(socrates).\n"
            "end_of_list.\n"
            "\n"
            "-------> usable clausifies to:\n"
            "\n"
            "list(usable).\n"
            "3 [clausify,1] -man(x)|mortal(x).\n"
            "4 [clausify,2] man(socrates).\n"
            "end_of_list.\n"
            "\n"
            "formula_list(sos).\n"
            "-mortal(socrates).\n"
            "end_of_list.\n"
            "\n"
            "-------> sos clausifies to:\n"
            "\n"
            "list(sos).\n"
            "6 [clausify,5] -mortal(socrates).\n"
            "end_of_list.\n"
            "\n"
            "======= end of input processing =======\n");
  // The formula clauses are found by number and head the proof.
  std::string proof = proof_part(r.report);
  // Formulas and clauses appear in the order of their numbers, so formula 5 stands between the
  // usable clauses and clause 6, although it was read after them.
  EXPECT_EQ(proof.rfind("1 [] all x (man(x)->mortal(x)).\n"
                        "2 [] man(socrates).\n"
                        "3 [clausify,1] -man(x)|mortal(x).\n"
                        "4 [clausify,2] man(socrates).\n"
                        "5 [] -mortal(socrates).\n"
                        "6 [clausify,5] -mortal(socrates).\n",
                        0),
            0u)
      << proof;
}

// Skolem constants and functions are counted separately, and the counts carry over to the next
// list: $c1 and $f1 in usable, then $c2 in sos. $f1 takes x as argument because its exists lies
// inside all x. The contradiction p(a) & -p(a) collapses to the single clause $F while
// simplify_fol is on; once cleared, it gives clauses 5 and 6.
TEST(ClausifyReports, SkolemSymbolsNumberedAcrossListsAndSimplification) {
  JobRun r = run_job_text(
      "formula_list(usable).\n"
      "exists x p(x).\n"
      "all x exists y q(x,y).\n"
      "p(a) & -p(a).\n"
      "end_of_list.\n"
      "clear(simplify_fol).\n"
      "formula_list(sos).\n"
      "exists x r(x).\n"
      "p(a) & -p(a).\n"
      "end_of_list.\n");
  EXPECT_EQ(input_part(r.report),
            "\n"
            "formula_list(usable).\n"
            "exists x p(x).\n"
            "all x exists y q(x,y).\n"
            "p(a)& -p(a).\n"
            "end_of_list.\n"
            "\n"
            "-------> usable clausifies to:\n"
            "\n"
            "list(usable).\n"
            "1 [] p($c1).\n"
            "2 [] q(x,$f1(x)).\n"
            "3 [] $F.\n"
            "end_of_list.\n"
            "clear(simplify_fol).\n"
            "\n"
            "formula_list(sos).\n"
            "exists x r(x).\n"
            "p(a)& -p(a).\n"
            "end_of_list.\n"
            "\n"
            "-------> sos clausifies to:\n"
            "\n"
            "list(sos).\n"
            "4 [] r($c2).\n"
            "5 [] p(a).\n"
            "6 [] -p(a).\n"
            "end_of_list.\n"
            "\n"
            "======= end of input processing =======\n");
}

// Builds one atom over 65 different variables, one more than a clause can hold. All of them occur
// in the same literal, so they cannot be spread over several clauses.
TEST(ClausifyReports, TooManyVariablesEndTheJobAbnormally) {
  std::string vars;
  std::string args;
  for (int i = 1; i <= 65; i++) {
    // Each name brings its own leading space, so the list can follow "all" directly; the arguments
    // get a comma before every name but the first.
    vars += " v" + std::to_string(i);
    args += (i > 1 ? "," : "") + std::string("v") + std::to_string(i);
  }
  JobRun r = run_job_text("formula_list(usable).\nall" + vars + " p(" + args + ").\nend_of_list.\n");
  EXPECT_EQ(r.code, EXIT_ABNORMAL_END);
  size_t end_at = r.report.find("********** ABNORMAL END **********");
  ASSERT_NE(end_at, std::string::npos) << r.report;
  // Searching from the heading onwards makes sure that the message belongs to the abnormal end and
  // not to earlier output.
  EXPECT_NE(r.report.find("disj_to_clause, too many variables in clause, max is 64.", end_at),
            std::string::npos);
  // No clause list is written for the formulas.
  EXPECT_EQ(r.report.find("clausifies to"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
