// Whole reports of jobs that find proofs: the announcement lines, the proof
// blocks with their length, level and weight, and what the search does
// after a proof (max_proofs 1, 2 and -1, print_proofs clear).
#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

const char* const kBinaryRes =
    "set(binary_res).\n"
    "   dependent: set(factor).\n"
    "   dependent: set(unit_deletion).\n";

struct Case {
  const char* name;
  std::string job;
  int code;
  std::string report;
};

void expect_report(const Case& c) {
  SCOPED_TRACE(c.name);
  expect_fixed_report(c.job, c.code, c.report);
}

// The empty clause comes from resolving two input units: one step, so the
// proof has length 0 and level 0; it is kept a moment, then announced.
TEST(ProofReports, EmptyClauseFromTwoInputUnits) {
  expect_report({"two units",
                 "set(binary_res).\n"
                 "assign(stats_level, 0).\n"
                 "list(usable).\n-p.\nend_of_list.\n"
                 "list(sos).\np.\nend_of_list.\n",
                 103,
                 std::string(kBanner) + kBinaryRes +
                     "assign(stats_level,0).\n"
                     "\nlist(usable).\n1 [] -p.\nend_of_list.\n"
                     "\nlist(sos).\n2 [] p.\nend_of_list.\n" +
                     kInputEnd +
                     "\ngiven clause #1: (wt=1) 2 [] p.\n"
                     "** KEPT (pick-wt=0): 3 [binary,2.1,1.1] $F.\n"
                     "\n-----> EMPTY CLAUSE at   0.00 sec ----> 3 [binary,2.1,1.1] $F.\n"
                     "\n"
                     "Length of proof is 0.  Level of proof is 0.\n" +
                     kProofHead +
                     "1 [] -p.\n"
                     "2 [] p.\n"
                     "3 [binary,2.1,1.1] $F.\n" +
                     kProofTail + "\nSearch stopped by max_proofs option.\n" + kSearchEnd});
}

const char* const kChainJob =
    "set(binary_res).\n"
    "assign(stats_level, 0).\n"
    "list(usable).\n-p | q.\n-q | r.\n-r | s.\np.\nend_of_list.\n"
    "list(sos).\n-s.\nend_of_list.\n";

std::string chain_search_until_conflict() {
  return std::string(kBanner) + kBinaryRes +
         "assign(stats_level,0).\n"
         "\nlist(usable).\n1 [] -p|q.\n2 [] -q|r.\n3 [] -r|s.\n4 [] p.\nend_of_list.\n"
         "\nlist(sos).\n5 [] -s.\nend_of_list.\n" +
         kInputEnd +
         "\ngiven clause #1: (wt=1) 5 [] -s.\n"
         "** KEPT (pick-wt=1): 6 [binary,5.1,3.2] -r.\n"
         "6 back subsumes 3.\n"
         "\ngiven clause #2: (wt=1) 6 [binary,5.1,3.2] -r.\n"
         "** KEPT (pick-wt=1): 7 [binary,6.1,2.2] -q.\n"
         "7 back subsumes 2.\n"
         "\ngiven clause #3: (wt=1) 7 [binary,6.1,2.2] -q.\n"
         "** KEPT (pick-wt=1): 8 [binary,7.1,1.2] -p.\n"
         "\n----> UNIT CONFLICT at   0.00 sec ----> 9 [binary,8.1,4.1] $F.\n";
}

// A unit conflict at the end of a chain of three resolution steps: four
// derived clauses, each one level above its parent.  The back-subsumed
// input clauses 2 and 3 are still found for the proof.
TEST(ProofReports, UnitConflictAfterSeveralLevels) {
  expect_report({"chain", kChainJob, 103,
                 chain_search_until_conflict() + "\n" +
                     "Length of proof is 3.  Level of proof is 3.\n" + kProofHead +
                     "1 [] -p|q.\n"
                     "2 [] -q|r.\n"
                     "3 [] -r|s.\n"
                     "4 [] p.\n"
                     "5 [] -s.\n"
                     "6 [binary,5.1,3.2] -r.\n"
                     "7 [binary,6.1,2.2] -q.\n"
                     "8 [binary,7.1,1.2] -p.\n"
                     "9 [binary,8.1,4.1] $F.\n" +
                     kProofTail + "\nSearch stopped by max_proofs option.\n" + kSearchEnd});
}

TEST(ProofReports, PrintProofsClearLeavesOnlyTheAnnouncement) {
  std::string job = std::string(kChainJob) + "clear(print_proofs).\n";
  std::string search = chain_search_until_conflict();
  // The echo of the extra command comes after the lists.
  std::string expected = replace_all(search, "\nlist(sos).\n5 [] -s.\nend_of_list.\n",
                                     "\nlist(sos).\n5 [] -s.\nend_of_list.\nclear(print_proofs).\n");
  expect_report({"print_proofs clear", job, 103,
                 // The announcement's own line break, then the stop line.
                 expected + "\n" + "\nSearch stopped by max_proofs option.\n" + kSearchEnd});
}

// Clause 1 is used in two steps, so it counts twice in the weight:
// 6 = 5 + 2, 5 = 4 + 1, 4 = 3 + 1, every input clause weighing 1.
TEST(ProofReports, ProofWeightCountsAClauseUsedTwiceTwice) {
  expect_report({"proof_weight",
                 "set(binary_res).\n"
                 "set(proof_weight).\n"
                 "assign(stats_level, 0).\n"
                 "list(usable).\n-p(x) | p(f(x)).\np(a).\nend_of_list.\n"
                 "list(sos).\n-p(f(f(a))).\nend_of_list.\n",
                 103,
                 std::string(kBanner) + kBinaryRes +
                     "set(proof_weight).\n"
                     "assign(stats_level,0).\n"
                     "\nlist(usable).\n1 [] -p(x)|p(f(x)).\n2 [] p(a).\nend_of_list.\n"
                     "\nlist(sos).\n3 [] -p(f(f(a))).\nend_of_list.\n" +
                     kInputEnd +
                     "\ngiven clause #1: (wt=4) 3 [] -p(f(f(a))).\n"
                     "** KEPT (pick-wt=3): 4 [binary,3.1,1.2] -p(f(a)).\n"
                     "\ngiven clause #2: (wt=3) 4 [binary,3.1,1.2] -p(f(a)).\n"
                     "** KEPT (pick-wt=2): 5 [binary,4.1,1.2] -p(a).\n"
                     "\n----> UNIT CONFLICT at   0.00 sec ----> 6 [binary,5.1,2.1] $F.\n"
                     "\n"
                     "Length of proof is 2.  Level of proof is 2.  Weight of proof is 4.\n" +
                     kProofHead +
                     "1 [] -p(x)|p(f(x)).\n"
                     "2 [] p(a).\n"
                     "3 [] -p(f(f(a))).\n"
                     "4 [binary,3.1,1.2] -p(f(a)).\n"
                     "5 [binary,4.1,1.2] -p(a).\n"
                     "6 [binary,5.1,2.1] $F.\n" +
                     kProofTail + "\nSearch stopped by max_proofs option.\n" + kSearchEnd});
}

// Three goals with answer literals; two of them can be proved.
std::string mortal_job(const char* max_proofs) {
  return std::string("set(binary_res).\n") + "assign(max_proofs, " + max_proofs + ").\n" +
         "assign(stats_level, 0).\n"
         "list(usable).\n-man(x) | mortal(x).\nman(socrates).\nman(plato).\nend_of_list.\n"
         "list(sos).\n-mortal(socrates) | $ANS(socrates).\n-mortal(plato) | $ANS(plato).\n"
         "-mortal(hera) | $ANS(hera).\nend_of_list.\n";
}

std::string mortal_head(const char* max_proofs) {
  return std::string(kBanner) + kBinaryRes + "assign(max_proofs," + max_proofs + ").\n" +
         "assign(stats_level,0).\n"
         "\nlist(usable).\n1 [] -man(x)|mortal(x).\n2 [] man(socrates).\n3 [] man(plato).\n"
         "end_of_list.\n"
         "\nlist(sos).\n4 [] -mortal(socrates)|$ANS(socrates).\n5 [] -mortal(plato)|$ANS(plato).\n"
         "6 [] -mortal(hera)|$ANS(hera).\nend_of_list.\n" +
         kInputEnd;
}

// Each of the first two given clauses gives a unit whose conflict with an
// input unit is a proof; the answer literal shows whose.
std::string mortal_first_two_proofs() {
  return std::string(
             "\ngiven clause #1: (wt=2) 4 [] -mortal(socrates)|$ANS(socrates).\n"
             "** KEPT (pick-wt=2): 7 [binary,4.1,1.2] $ANS(socrates)| -man(socrates).\n"
             "\n----> UNIT CONFLICT at   0.00 sec ----> 8 [binary,7.1,2.1] $ANS(socrates).\n"
             "\n"
             "Length of proof is 1.  Level of proof is 1.\n") +
         kProofHead +
         "1 [] -man(x)|mortal(x).\n"
         "2 [] man(socrates).\n"
         "4 [] -mortal(socrates)|$ANS(socrates).\n"
         "7 [binary,4.1,1.2] $ANS(socrates)| -man(socrates).\n"
         "8 [binary,7.1,2.1] $ANS(socrates).\n" +
         kProofTail +
         "\ngiven clause #2: (wt=2) 5 [] -mortal(plato)|$ANS(plato).\n"
         "** KEPT (pick-wt=2): 9 [binary,5.1,1.2] $ANS(plato)| -man(plato).\n"
         "\n----> UNIT CONFLICT at   0.00 sec ----> 10 [binary,9.1,3.1] $ANS(plato).\n"
         "\n"
         "Length of proof is 1.  Level of proof is 1.\n" +
         kProofHead +
         "1 [] -man(x)|mortal(x).\n"
         "3 [] man(plato).\n"
         "5 [] -mortal(plato)|$ANS(plato).\n"
         "9 [binary,5.1,1.2] $ANS(plato)| -man(plato).\n"
         "10 [binary,9.1,3.1] $ANS(plato).\n" +
         kProofTail;
}

TEST(ProofReports, MaxProofsTwoStopsAtTheSecondProof) {
  expect_report({"max_proofs 2", mortal_job("2"), 103,
                 mortal_head("2") + mortal_first_two_proofs() +
                     "\nSearch stopped by max_proofs option.\n" + kSearchEnd});
}

// With -1 every proof is reported and the search goes on: the units of
// the first two given clauses are given in their turn and resolve into
// empty clauses that are kept a moment and announced as such.
TEST(ProofReports, MaxProofsMinusOneReportsEveryProof) {
  expect_report({"max_proofs -1", mortal_job("-1"), 104,
                 mortal_head("-1") + mortal_first_two_proofs() +
                     "\ngiven clause #3: (wt=2) 6 [] -mortal(hera)|$ANS(hera).\n"
                     "** KEPT (pick-wt=2): 11 [binary,6.1,1.2] $ANS(hera)| -man(hera).\n"
                     "\ngiven clause #4: (wt=2) 7 [binary,4.1,1.2] $ANS(socrates)| -man(socrates).\n"
                     "** KEPT (pick-wt=0): 12 [binary,7.1,2.1] $ANS(socrates).\n"
                     "\n-----> EMPTY CLAUSE at   0.00 sec ----> 12 [binary,7.1,2.1] $ANS(socrates).\n"
                     "\n"
                     "Length of proof is 1.  Level of proof is 1.\n" +
                     kProofHead +
                     "1 [] -man(x)|mortal(x).\n"
                     "2 [] man(socrates).\n"
                     "4 [] -mortal(socrates)|$ANS(socrates).\n"
                     "7 [binary,4.1,1.2] $ANS(socrates)| -man(socrates).\n"
                     "12 [binary,7.1,2.1] $ANS(socrates).\n" +
                     kProofTail +
                     "\ngiven clause #5: (wt=2) 9 [binary,5.1,1.2] $ANS(plato)| -man(plato).\n"
                     "** KEPT (pick-wt=0): 13 [binary,9.1,3.1] $ANS(plato).\n"
                     "\n-----> EMPTY CLAUSE at   0.00 sec ----> 13 [binary,9.1,3.1] $ANS(plato).\n"
                     "\n"
                     "Length of proof is 1.  Level of proof is 1.\n" +
                     kProofHead +
                     "1 [] -man(x)|mortal(x).\n"
                     "3 [] man(plato).\n"
                     "5 [] -mortal(plato)|$ANS(plato).\n"
                     "9 [binary,5.1,1.2] $ANS(plato)| -man(plato).\n"
                     "13 [binary,9.1,3.1] $ANS(plato).\n" +
                     kProofTail +
                     "\ngiven clause #6: (wt=2) 11 [binary,6.1,1.2] $ANS(hera)| -man(hera).\n"
                     "\nSearch stopped because sos empty.\n" + kSearchEnd});
}

}  // namespace
}  // namespace tolvar::testing
