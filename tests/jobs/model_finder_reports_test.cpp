// End-to-end jobs with dp_transform: the model-finder text between its
// marker lines, exit code -10000, and the refusals that end the job.
#include <gtest/gtest.h>

#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// Cuts the model-finder text out of a report, both marker lines included. Without a start marker
// the result is empty, and without an end marker it is everything from the start marker on, so in
// both cases the comparison with a complete block fails.
std::string dp_block(const std::string& report) {
  const std::string start = "% =======START OF DP INPUT=======.\n";
  const std::string end = "\n% =======END OF DP INPUT=======.\n";
  const size_t a = report.find(start);
  if (a == std::string::npos) return "";
  const size_t b = report.find(end, a);
  if (b == std::string::npos) return report.substr(a);
  // The length reaches just past the end marker: with a = 100, b = 300 and the marker's 34
  // characters it is 234.
  return report.substr(a, b + end.size() - a);
}

// One job and the exact block it must write, from the start marker through the end marker. The
// name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct DpCase {
  const char* name;
  const char* job;
  const char* block;
};

// A function is listed with one argument more than in the clause, for its value: the constant a
// has arity 1, and P(a) becomes "-a v0   P v0", read as "if a is v0, then P(v0)". The number after
// "relational" or "ordinary" counts the literals that follow. In the nested case a is v0, x is v1
// and f(x) is v2, which gives four literals, while the ordinary line numbers its variables afresh
// and x is v0 there. The equality gives two relational lines under one clause number, one for each
// direction.
const DpCase kDpCases[] = {
    {"unit_with_a_constant",
     "set(dp_transform).\nlist(usable).\nP(a).\nend_of_list.\n",
     "% =======START OF DP INPUT=======.\n\n"
     "relation P 1 -----\n"
     "function a 1 -----\n"
     "end_of_symbols\n\n"
     "\n% 1 [] P(a).\n"
     "1 relational 2      -a v0   P v0 .\n"
     "1 ordinary   1      P a .\n"
     "end_of_clauses\n\n"
     "end_of_assignments\n"
     "\n% =======END OF DP INPUT=======.\n"},
    {"integer_domain_keeps_the_integer",
     "set(dp_transform).\nlist(usable).\nP(0).\nend_of_list.\n",
     "% =======START OF DP INPUT=======.\n\n"
     "relation P 1 -----\n"
     "end_of_symbols\n\n"
     "\n% 1 [] P(0).\n"
     "1 relational 1      P 0 .\n"
     "1 ordinary   1      P 0 .\n"
     "end_of_clauses\n\n"
     "end_of_assignments\n"
     "\n% =======END OF DP INPUT=======.\n"},
    {"integer_is_a_constant_without_the_domain",
     "set(dp_transform).\nclear(dp_int_domain).\nlist(usable).\nP(0).\nend_of_list.\n",
     "% =======START OF DP INPUT=======.\n\n"
     "relation P 1 -----\n"
     "function 0 1 -----\n"
     "end_of_symbols\n\n"
     "\n% 1 [] P(0).\n"
     "1 relational 2      -0 v0   P v0 .\n"
     "1 ordinary   1      P 0 .\n"
     "end_of_clauses\n\n"
     "end_of_assignments\n"
     "\n% =======END OF DP INPUT=======.\n"},
    {"equality_between_terms_splits_in_two",
     "set(dp_transform).\nlist(usable).\nf(a) = b.\nend_of_list.\n",
     "% =======START OF DP INPUT=======.\n\n"
     "relation = 2 equality\n"
     "function f 2 -----\n"
     "function a 1 -----\n"
     "function b 1 -----\n"
     "end_of_symbols\n\n"
     "\n% 1 [] f(a)=b.\n"
     "1 relational 3      -b v0   -a v1   f v1 v0 .\n"
     "1 relational 3      b v0   -a v1   -f v1 v0 .\n"
     "1 ordinary   1      = f a b .\n"
     "end_of_clauses\n\n"
     "end_of_assignments\n"
     "\n% =======END OF DP INPUT=======.\n"},
    {"nested_term_and_two_literals",
     "set(dp_transform).\nlist(sos).\nR(f(x), a) | -Q(x).\nend_of_list.\n",
     "% =======START OF DP INPUT=======.\n\n"
     "relation R 2 -----\n"
     "function f 2 -----\n"
     "function a 1 -----\n"
     "relation Q 1 -----\n"
     "end_of_symbols\n\n"
     "\n% 1 [] R(f(x),a)| -Q(x).\n"
     "1 relational 4      -a v0   -f v1 v2   R v2 v0   -Q v1 .\n"
     "1 ordinary   2      R f v0 a   -Q v0 .\n"
     "end_of_clauses\n\n"
     "end_of_assignments\n"
     "\n% =======END OF DP INPUT=======.\n"},
    {"passive_properties_and_assignments",
     "set(dp_transform).\nlist(usable).\nQ(f(a)).\nend_of_list.\n"
     "list(passive).\nproperties(f, commutative).\nassign(f(1, 2), 3).\n"
     "assign(Q(1), F).\nassign(Q(2), T).\nend_of_list.\n",
     "% =======START OF DP INPUT=======.\n\n"
     "relation Q 1 -----\n"
     "function f 2 commutative\n"
     "function a 1 -----\n"
     "end_of_symbols\n\n"
     "\n% 1 [] Q(f(a)).\n"
     "1 relational 3      -a v0   -f v0 v1   Q v1 .\n"
     "1 ordinary   1      Q f a .\n"
     "end_of_clauses\n\n"
     "f 1 2 3\n"
     "-Q 1\n"
     "Q 2\n"
     "end_of_assignments\n"
     "\n% =======END OF DP INPUT=======.\n"},
};

class DpTransformReport : public ::testing::TestWithParam<DpCase> {};

TEST_P(DpTransformReport, WritesTheModelFinderInputAndEnds) {
  const DpCase& c = GetParam();
  JobRun r = run_job_text(c.job);
  EXPECT_EQ(r.code, -10000);
  // The whole report is shown on a mismatch, because the block itself may be empty.
  EXPECT_EQ(dp_block(r.report), c.block) << r.report;
  EXPECT_EQ(r.report.find("WARNING: possible error"), std::string::npos);
  // The job ends once the block is written, so no search may begin.
  EXPECT_EQ(r.report.find("start of search"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Jobs, DpTransformReport, ::testing::ValuesIn(kDpCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lists of a job that must be refused, and the message it must end with; the test puts the
// dp_transform option in front of them.
struct DpRefusal {
  const char* name;
  const char* lists;
  const char* message;
};

// The first two rows fail on the clauses themselves. The others have the acceptable clause P(a),
// so that the passive list is what ends the job. There P is a relation and takes T or F, while the
// constant a is a function and takes an integer: assign(P(1), 3) fails on the truth value,
// assign(a, b) on the integer. 99999999999 is all digits but exceeds 2147483647, the largest
// 32-bit int.
const DpRefusal kDpRefusals[] = {
    {"symbol_with_two_arities", "list(usable).\nP(a).\nP(a, b).\nend_of_list.\n",
     "collect_symbols, multiple arity"},
    {"answer_literal", "list(usable).\nP(x) | $ANS(x).\nend_of_list.\n",
     "answer literals not allowed in VORSK input"},
    {"passive_command_of_arity_one",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nfoo(a).\nend_of_list.\n",
     "dp_transform, wrong arity in passive list."},
    {"passive_names_an_unknown_symbol",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nproperties(g, x1).\nend_of_list.\n",
     "dp_transform, symbol not found"},
    {"passive_names_a_variable",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nproperties(x, c).\nend_of_list.\n",
     "dp_transform, symbol not found"},
    {"passive_command_unknown",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nfrob(P, c).\nend_of_list.\n",
     "dp_transform, passive command not understood"},
    {"relation_assigned_a_number",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nassign(P(1), 3).\nend_of_list.\n",
     "dp_transform, bad truth value in passive assignment"},
    {"function_assigned_a_name",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nassign(a, b).\nend_of_list.\n",
     "dp_transform, bad integer in passive assignment"},
    {"function_assigned_a_variable",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nassign(a, y).\nend_of_list.\n",
     "dp_transform, bad integer in passive assignment"},
    {"argument_not_an_integer",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nassign(P(a), T).\nend_of_list.\n",
     "dp_transform, bad integer in passive assignment"},
    {"value_out_of_int_range",
     "list(usable).\nP(a).\nend_of_list.\nlist(passive).\nassign(a, 99999999999).\nend_of_list.\n",
     "dp_transform, bad integer in passive assignment"},
};

class DpTransformRefusal : public ::testing::TestWithParam<DpRefusal> {};

TEST_P(DpTransformRefusal, EndsAbnormallyAfterTheTextSoFar) {
  const DpRefusal& c = GetParam();
  JobRun r = run_job_text(std::string("set(dp_transform).\n") + c.lists);
  EXPECT_EQ(r.code, 102);
  const size_t start = r.report.find("% =======START OF DP INPUT=======.\n");
  const size_t abend = r.report.find(std::string("********** ") + c.message + "\n");
  ASSERT_NE(start, std::string::npos) << r.report;
  // npos is the largest size_t, so without this check a missing message would pass the order test
  // below.
  ASSERT_NE(abend, std::string::npos) << r.report;
  EXPECT_LT(start, abend);
  // A refused job stops inside the block, so its closing marker must be absent.
  EXPECT_EQ(r.report.find("=======END OF DP INPUT"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Jobs, DpTransformRefusal, ::testing::ValuesIn(kDpRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// An assignment line is written as it is read: the sign and the symbol,
// then each argument; an argument that is not an integer ends the job right
// after the part written so far, and the memory report of the abnormal end
// follows on a line of its own.
TEST(DpTransformAssignments, BadArgumentEndsTheJobAfterThePartOfItsLine) {
  // The clause Q(b, c) makes Q a known relation of two arguments. The first assignment is complete
  // and its F becomes the minus sign of "-Q 1 2"; the second writes "Q 1" and then stops at a.
  JobRun r = run_job_text(
      "set(dp_transform).\nlist(usable).\nQ(b, c).\nend_of_list.\n"
      "list(passive).\nassign(Q(1, 2), F).\nassign(Q(1, a), T).\nend_of_list.\n");
  EXPECT_EQ(r.code, 102);
  // The expected text includes the opening marker but not the closing one. The closing marker
  // starts with the newline that follows "Q 1", so the expected text ends without one.
  EXPECT_EQ(between(r.report, "end_of_clauses\n\n", "\n------------- memory usage ------------\n"),
            "end_of_clauses\n\n-Q 1 2\nQ 1")
      << r.report;
  // Exit code 102 is shared by the other refusals, so the message is needed to tell which one
  // ended the job.
  EXPECT_NE(r.report.find("********** dp_transform, bad integer in passive assignment\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
