// End-to-end proof-object reports: the object that follows a proof, and
// the refusals that end the job instead.
#include <gtest/gtest.h>

#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// Cuts the first proof object out of a report, from the newline before its header through the
// newline after its end line. A report with no header gives an empty string. One whose end line is
// missing gives everything from the header on, so a truncated object shows up in the failed
// comparison.
std::string object_block(const std::string& report) {
  const size_t a = report.find("\nProof object:\n");
  if (a == std::string::npos) return "";
  // Searching from a ignores an end line that stands before the header.
  const size_t b = report.find("End of proof object.\n", a);
  if (b == std::string::npos) return report.substr(a);
  // 21 is the length of the end line with its newline, so the result keeps that line whole; it
  // must change if the marker text does.
  return report.substr(a, b + 21 - a);
}

// The object text is compared exactly, so it has to start with the blank line before the header
// and finish with the end line.
struct ObjectCase {
  const char* name;
  const char* job;
  const char* object;
};

// Input clauses are numbered in the order of the lists, usable before sos, and literal positions
// count from 1. In the second case node 4 puts (a) for v0 in node 1, node 5 resolves its literal 1
// with node 3 and leaves (Q (a)), and node 6 resolves that with node 2 to the empty clause (). In
// the third, (1 1) names literal 1, argument 1: the a of a = b replaces the a of P(a), giving
// P(b).
const ObjectCase kObjects[] = {
    {"two_complementary_units",
     "set(binary_res).\nset(build_proof_object).\n"
     "list(usable).\n-P(a).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n",
     "\nProof object:\n(\n"
     "(1 (input) ((not (P (a)))))\n"
     "(2 (input) ((P (a))))\n"
     "(3 (resolve 1 (1) 2 (1)) ())\n"
     ")\nEnd of proof object.\n"},
    {"resolution_needs_instantiation",
     "set(binary_res).\nset(build_proof_object).\n"
     "list(usable).\n-P(x) | Q(x).\n-Q(a).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n",
     "\nProof object:\n(\n"
     "(1 (input) ((not (P v0)) (Q v0)))\n"
     "(2 (input) ((not (Q (a)))))\n"
     "(3 (input) ((P (a))))\n"
     "(4 (instantiate 1 ((v0 . (a)))) ((not (P (a))) (Q (a))))\n"
     "(5 (resolve 4 (1) 3 (1)) ((Q (a))))\n"
     "(6 (resolve 2 (1) 5 (1)) ())\n"
     ")\nEnd of proof object.\n"},
    {"paramodulation_into_a_unit",
     "set(binary_res).\nset(para_into).\nset(build_proof_object).\n"
     "list(usable).\na = b.\n-P(b).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n",
     "\nProof object:\n(\n"
     "(1 (input) ((= (a) (b))))\n"
     "(2 (input) ((not (P (b)))))\n"
     "(3 (input) ((P (a))))\n"
     "(4 (paramod 1 (1 1) 3 (1 1)) ((P (b))))\n"
     "(5 (resolve 2 (1) 4 (1)) ())\n"
     ")\nEnd of proof object.\n"},
};

// A UR step writes its satellite map between the proof and the object: the
// box (the deduced literal's position), the nucleus as a clause line, then
// the node positions of the clashing nucleus literals, each followed by a
// blank and nothing after the last one.
TEST(ProofObjectReportUr, SatelliteMapPrecedesTheObject) {
  // Node 5 is the nucleus with (a) for v0. Resolving away its literal 2 with Q(a) moves R(a) from
  // position 3 to position 2, which is why node 7 cites 6 (2). What remains is literal 1, the
  // boxed one, and node 8 resolves it with P(a).
  JobRun r = run_job_text(
      "set(ur_res).\nset(build_proof_object).\n"
      "list(usable).\n-P(x) | -Q(x) | R(x).\nP(a).\n-R(a).\nend_of_list.\n"
      "list(sos).\nQ(a).\nend_of_list.\n");
  EXPECT_EQ(r.code, 103);
  // The expected text opens with the proof tail and stops short of the end line, so any extra
  // output between the proof and the map fails the test.
  EXPECT_EQ(between(r.report, kProofTail, "End of proof object.\n"),
            std::string(kProofTail) +
            "\ntranslate_ur: sat_map for box=1, orig= 1 [] -P(x)| -Q(x)|R(x).\n"
            "2 3 "
            "\nProof object:\n(\n"
            "(1 (input) ((not (P v0)) (not (Q v0)) (R v0)))\n"
            "(2 (input) ((P (a))))\n"
            "(3 (input) ((not (R (a)))))\n"
            "(4 (input) ((Q (a))))\n"
            "(5 (instantiate 1 ((v0 . (a)))) ((not (P (a))) (not (Q (a))) (R (a))))\n"
            "(6 (resolve 5 (2) 4 (1)) ((not (P (a))) (R (a))))\n"
            "(7 (resolve 3 (1) 6 (2)) ((not (P (a)))))\n"
            "(8 (resolve 7 (1) 2 (1)) ())\n"
            ")\n")
      << r.report;
}

class ProofObjectReport : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(ProofObjectReport, FollowsTheProofBlock) {
  const ObjectCase& c = GetParam();
  JobRun r = run_job_text(c.job);
  EXPECT_EQ(r.code, 103);
  // This also covers a missing object: the position check below would pass then, because npos is
  // larger than any found position.
  EXPECT_EQ(object_block(r.report), c.object) << r.report;
  // The object comes after the proof it translates.
  EXPECT_LT(r.report.find("------------ end of proof -------------"),
            r.report.find("\nProof object:\n"));
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Jobs, ProofObjectReport, ::testing::ValuesIn(kObjects),
                         [](const auto& info) { return std::string(info.param.name); });

// The message is stored without its leading asterisks and closing newline, which the test adds.
struct RefusalCase {
  const char* name;
  const char* job;
  const char* message;
};

// Each job has a proof, so only the translation can be refused. In the last case detailed_history
// is cleared first, yet the message names order_history: the order of the commands does not decide
// which flag is reported.
const RefusalCase kRefusals[] = {
    {"answer_literal",
     "set(binary_res).\nset(build_proof_object).\n"
     "list(usable).\n-P(x) | $ANS(x).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n",
     "build_proof_object: proof objects cannot contain answer literals"},
    {"order_history_clear",
     "set(binary_res).\nset(build_proof_object).\nclear(order_history).\n"
     "list(usable).\n-P(a).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n",
     "build_proof_object: flag order_history must be set"},
    {"detailed_history_clear",
     "set(binary_res).\nset(build_proof_object).\nclear(detailed_history).\n"
     "list(usable).\n-P(a).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n",
     "build_proof_object: flag detailed_history must be set"},
    {"both_history_flags_clear_names_order_first",
     "set(binary_res).\nset(build_proof_object).\nclear(detailed_history).\n"
     "clear(order_history).\n"
     "list(usable).\n-P(a).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n",
     "build_proof_object: flag order_history must be set"},
};

class ProofObjectRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ProofObjectRefusal, EndsTheJobAfterTheProofWithoutAnObject) {
  const RefusalCase& c = GetParam();
  JobRun r = run_job_text(c.job);
  EXPECT_EQ(r.code, 102);
  EXPECT_NE(r.report.find("---------------- PROOF ----------------"), std::string::npos);
  // The added newline makes the message run to the end of its line, so a longer message fails.
  EXPECT_NE(r.report.find(std::string("********** ") + c.message + "\n"), std::string::npos)
      << r.report;
  // The search is case-sensitive, so the words "proof objects" in the answer literal message do
  // not match.
  EXPECT_EQ(r.report.find("Proof object:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Jobs, ProofObjectRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Same clauses as the first object case, without set(build_proof_object). Checking the code for
// 103 shows that a proof was found, so the object is not absent merely because the search failed.
TEST(ProofObjectReportOff, NoObjectWithoutTheFlag) {
  JobRun r = run_job_text(
      "set(binary_res).\nlist(usable).\n-P(a).\nend_of_list.\nlist(sos).\nP(a).\nend_of_list.\n");
  EXPECT_EQ(r.code, 103);
  EXPECT_EQ(r.report.find("Proof object:"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
