// Reading a worker's answer: SZS status lines, proof blocks, winner lines.
#include <gtest/gtest.h>

#include "runner/szs.h"

namespace tolvar::runner {
namespace {

// The status is the word after "SZS status" on a line starting with '%', whatever the spacing and
// with or without a carriage return at the end. The first such line decides, so GaveUp stands even
// though Theorem follows. With no such line the result is an empty string.
TEST(SzsStatus, FindsTheFirstStatusLine) {
  struct Case {
    const char* output;
    const char* status;
  } cases[] = {
      {"% SZS status Theorem for PUZ001\n", "Theorem"},
      {"banner\n%   SZS   status   CounterSatisfiable   for x\r\n", "CounterSatisfiable"},
      {"% SZS status GaveUp for a\n% SZS status Theorem for a\n", "GaveUp"},
      {"% SZS status Unsatisfiable", "Unsatisfiable"},  // no final newline
      {"SZS status Theorem for a\n", ""},                // not a comment line
      {"% SZS statusTheorem for a\n", ""},
      {"% SZS output start CNFRefutation for a\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(szs_status(c.output), c.status) << c.output;
}

TEST(SzsStatus, DefiniteAnswersAndInputFailures) {
  for (const char* s : {"Theorem", "Unsatisfiable", "CounterSatisfiable", "Satisfiable"}) {
    EXPECT_TRUE(is_definite(s)) << s;
    // The two classes must not overlap: an answer that settles the problem is never an input
    // failure.
    EXPECT_FALSE(is_input_failure(s)) << s;
  }
  for (const char* s : {"GaveUp", "Timeout", "MemoryOut", "ResourceOut", "User", "Error",
                        "Inappropriate", "InputError", "SyntaxError", ""})
    EXPECT_FALSE(is_definite(s)) << s;
  EXPECT_TRUE(is_input_failure("InputError"));
  EXPECT_TRUE(is_input_failure("SyntaxError"));
  // A plain Error is in neither class; only the two statuses above it count as a failure of the
  // input.
  EXPECT_FALSE(is_input_failure("Error"));
}

// Only text between the output start and end lines counts. In the second case records 1, 2 and 3
// count, while the comment, the blank line and record 4 after the end line do not, giving 3.
TEST(ProofSteps, CountsRecordsOrLinesInsideTheBlock) {
  struct Case {
    const char* output;
    int steps;
  } cases[] = {
      {"% SZS status Theorem for a\n", 0},
      {"% SZS output start CNFRefutation for a\n"
       "cnf(1, axiom, p).\n% a comment\n\nfof(2, plain, q).\n"
       "cnf(3, plain, $false, inference(r, [], [1, 2])).\n"
       "% SZS output end CNFRefutation for a\ncnf(4, axiom, outside).\n",
       3},
      // A record written over two lines counts once.
      {"% SZS output start CNFRefutation for a\ncnf(1, axiom,\n    p).\n"
       "% SZS output end CNFRefutation for a\n",
       1},
      // Native proofs: every line that is not a comment.
      {"% SZS output start Proof for a\n1 [] p.\n2 [] -p.\n3 [binary,1.1,2.1] $F.\n"
       "% SZS output end Proof for a\n",
       3},
      // An unfinished block counts what it has.
      {"% SZS output start CNFRefutation for a\ncnf(1, axiom, p).\n", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(proof_steps(c.output), c.steps) << c.output;
}

// winner_line and winning_strategy must agree on one format, so the line written here is read back
// from the middle of an output. The time is rounded to two decimals, 1.234 to 1.23.
TEST(WinnerLine, NamesTheStrategyAndReadsBack) {
  std::string line = winner_line("auto_nocap", 1.234);
  EXPECT_EQ(line, "% Portfolio: strategy auto_nocap won at 1.23 s");
  EXPECT_EQ(winning_strategy("x\n" + line + "\n% SZS status Theorem for a\n"), "auto_nocap");
  // Without a winner line the name is empty, even when the output holds a definite status.
  EXPECT_EQ(winning_strategy("% SZS status Theorem for a\n"), "");
}

}  // namespace
}  // namespace tolvar::runner
