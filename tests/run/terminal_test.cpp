// The interactive choice of the given clause through a scripted terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "terms/writer.h"
#include "options/options.h"
#include "control/search.h"
#include "control/terminal.h"
#include "run_helpers.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// The scripted terminal: what the user types, and what was written to it.
struct Script {
  // Handed out from its start at each opening of the reading side, so a test sets it before the
  // question is asked.
  std::string typed;
  bool can_read = true;
  bool can_write = true;
  // Buffer and length belong to open_memstream, which brings them up to date when the stream is
  // flushed or closed; the buffer itself has to be freed here.
  char* written = nullptr;
  size_t written_len = 0;
  // Counts successful openings of the reading side; an attempt refused by can_read leaves it
  // unchanged.
  int opened = 0;
};
Script script;

// Puts the typed text into a fresh temporary file and rewinds it, so the reader sees ordinary
// input that ends in a real end of file. The stream is handed over to the code that opened it.
std::FILE* open_script_read() {
  if (!script.can_read) return nullptr;
  std::FILE* fp = std::tmpfile();
  std::fputs(script.typed.c_str(), fp);
  std::rewind(fp);
  script.opened++;
  return fp;
}

// Starts a new capture and drops the text of the previous one, so terminal() shows just what was
// written since the latest opening.
std::FILE* open_script_write() {
  if (!script.can_write) return nullptr;
  std::free(script.written);
  script.written = nullptr;
  return open_memstream(&script.written, &script.written_len);
}

const TerminalDevice kScripted = {open_script_read, open_script_write};

constexpr const char* kPrompt =
    "\nEnter clause number of next given clause, or 0 to terminate\n"
    "interactive_given mode, or -1 to print list sos.\n? ";
// Expected both on the terminal and on standard output when the mode ends.
constexpr const char* kTurningOff = "\nTurning off interactive_given mode.\n";

class TerminalTest : public JobTest {
 protected:
  // Leaves three clauses in sos, with weights 5, 1 and 3 for ids 1, 2 and 3, and clause 4 in
  // usable. The tests name clauses by these ids, so adding a clause earlier would shift their
  // expectations.
  void SetUp() override {
    JobTest::SetUp();
    // The buffer must be freed before the reset below, which overwrites the only pointer to it.
    std::free(script.written);
    script = Script{};
    set_terminal_device(&kScripted);
    make_search_lists();
    flag(INTERACTIVE_GIVEN) = 1;
    flag(PRINT_GIVEN) = 0;
    parm(STATS_LEVEL) = 0;
    for (int w : {5, 1, 3}) add_sos_clause(w);  // clauses 1, 2, 3
    usable_clause_ = add_sos_clause(9);          // clause 4, moved to usable
    remove_from_list(usable_clause_);
    append_clause(job().terms.usable, usable_clause_);
  }
  // The pointer is cleared after the free because the next SetUp frees it again.
  void TearDown() override {
    set_terminal_device(nullptr);
    std::free(script.written);
    script.written = nullptr;
    JobTest::TearDown();
  }
  // Built with the recorded length, and empty if the writing side was not opened since the last
  // reset.
  std::string terminal() { return script.written ? std::string(script.written, script.written_len) : ""; }
  // Asks once and captures standard output.
  clause* ask(std::string* stdout_text) {
    ::testing::internal::CaptureStdout();
    clause* c = ask_given_clause();
    *stdout_text = ::testing::internal::GetCapturedStdout();
    return c;
  }
  // Has a valid number but is not in sos, which is what the answer "4" needs to get its own
  // message.
  clause* usable_clause_ = nullptr;
};

TEST_F(TerminalTest, AnsweredNumbersAndTheirMessages) {
  struct Case {
    const char* name;
    const char* typed;
    int chosen;  // 0: no clause
    std::string terminal;
    bool still_interactive;
  };
  const std::string P = kPrompt;
  // Words are separated by blanks or line ends, and each rejected word brings the prompt again. In
  // "77 4 -3 2" three words fail, so four prompts are expected before clause 2 is taken; -3 is a
  // proper integer and therefore fails at the lookup, not as a malformed number.
  const Case cases[] = {
      {"a clause of sos", "3\n", 3, P + "\nOk, clause 3 will be given.\n", true},
      {"a signed number", "+2", 2, P + "\nOk, clause 2 will be given.\n", true},
      {"not an integer, then a clause", "abc 1", 1,
       P + "\a\nNot an integer: \"abc\", try again.\n" + P + "\nOk, clause 1 will be given.\n", true},
      {"signs and digits only", "1x - +", 0,
       P + "\a\nNot an integer: \"1x\", try again.\n" + P + "\a\nNot an integer: \"-\", try again.\n" +
           P + "\a\nNot an integer: \"+\", try again.\n" + P + kTurningOff,
       false},
      {"too big for a clause number", "99999999999 0", 0,
       P + "\a\nNot an integer: \"99999999999\", try again.\n" + P + kTurningOff, false},
      {"unknown, not in sos, then a clause", "77 4 -3 2", 2,
       P + "\a\nClause 77 not found.\n" + P + "\a\nClause 4 not in sos.\n" + P +
           "\a\nClause -3 not found.\n" + P + "\nOk, clause 2 will be given.\n",
       true},
      {"zero turns the mode off", "0 3", 0, P + kTurningOff, false},
      {"end of input counts as zero", "", 0, P + kTurningOff, false},
      {"end of input after a mistake", "nine", 0,
       P + "\a\nNot an integer: \"nine\", try again.\n" + P + kTurningOff, false},
  };
  for (const Case& c : cases) {
    // A case that ends the mode clears this flag, so it is set again for the next one.
    flag(INTERACTIVE_GIVEN) = 1;
    script.typed = c.typed;
    std::string out_text;
    clause* got = ask(&out_text);
    EXPECT_EQ(got ? got->id : 0, c.chosen) << c.name;
    EXPECT_EQ(terminal(), c.terminal) << c.name;
    EXPECT_EQ(flag(INTERACTIVE_GIVEN) != 0, c.still_interactive) << c.name;
    // Prompts and complaints stay on the terminal; standard output gets one message, and only when
    // the mode ends.
    EXPECT_EQ(out_text, c.still_interactive ? "" : kTurningOff) << c.name;
    EXPECT_EQ(report(), "") << c.name << ": nothing goes into the report";
  }
}

TEST_F(TerminalTest, MinusOneListsSosOnTheTerminal) {
  script.typed = "-1 2";
  std::string out_text;
  clause* got = ask(&out_text);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->id, 2);
  // The expected listing is made with print_clause over the same list, so the test fixes the order
  // and place of the listing, not the clause format.
  const std::string sos_text = captured([](std::FILE* fp) {
    for (const clause* c = job().terms.sos->first_cl; c; c = c->next_cl) print_clause(fp, c);
  });
  // Listing sos is not an answer: the prompt comes back, and the 2 is read from the same input.
  EXPECT_EQ(terminal(), std::string(kPrompt) + sos_text + kPrompt + "\nOk, clause 2 will be given.\n");
}

TEST_F(TerminalTest, WithoutATerminalTheNormalChoiceFollows) {
  struct Case {
    const char* name;
    bool can_read, can_write;
    const char* terminal;
  };
  // The failure message needs a writing side, so it can appear only in the second case.
  const Case cases[] = {
      {"nothing opens", false, false, ""},
      {"only the writing side opens", false, true, "interaction failure: cannot find tty.\n"},
      {"only the reading side opens", true, false, ""},
  };
  for (const Case& c : cases) {
    script.can_read = c.can_read;
    script.can_write = c.can_write;
    // Without this, the third case, which opens no writing side, would still show the second
    // case's message.
    std::free(script.written);
    script.written = nullptr;
    std::string out_text;
    EXPECT_EQ(ask(&out_text), nullptr) << c.name;
    EXPECT_EQ(terminal(), c.terminal) << c.name;
    EXPECT_TRUE(flag(INTERACTIVE_GIVEN)) << c.name << ": the mode stays on";
    // The selection falls back to the lightest clause, 2 (the terminal is
    // tried once more and fails the same way).
    clause* chosen = select_given_clause();
    ASSERT_NE(chosen, nullptr) << c.name;
    EXPECT_EQ(chosen->id, 2) << c.name;
  }
}

TEST_F(TerminalTest, TheLoopGivesTheChosenClausesThenFallsBack) {
  // Each selection opens the terminal afresh: the user picks 3, then ends
  // the mode with 0; the rest is chosen by weight.
  struct Answers {
    // Picks the answer by the number of openings so far, which open_script_read then raises: "3"
    // at 0, "0" at 1, and empty input after that.
    static std::FILE* open() {
      static const char* const answers[] = {"3", "0"};
      script.typed = script.opened < 2 ? answers[script.opened] : "";
      return open_script_read();
    }
  };
  // Static because the device is still set when the test body returns; TearDown replaces it only
  // afterwards.
  static const TerminalDevice kTwoAnswers = {Answers::open, open_script_write};
  set_terminal_device(&kTwoAnswers);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(given_clause_loop(), 104);
  const std::string out_text = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out_text, kTurningOff);
  // Clause 4 was there from the start, 3 is the user's choice, then weight decides: 2 with weight
  // 1 before 1 with weight 5.
  EXPECT_EQ(list_ids(job().terms.usable), "4 3 2 1");
  EXPECT_EQ(script.opened, 2) << "no terminal once the mode is off";
}

}  // namespace
}  // namespace tolvar::testing
