// The schedule file: its format, its errors, and the time each strategy gets.
#include <gtest/gtest.h>

#include "runner/schedule.h"

namespace tolvar::runner {
namespace {

// The three shares, 60 + 30.5 + 9.5, make exactly 100, as the total check demands. The second line
// starts with blanks, has a tab between fields and puts share before name, so neither spacing nor
// the order of those two keys matters.
TEST(Schedule, ReadsStrategiesInOrder) {
  std::string error;
  auto s = parse_schedule(
      "# comment\n\n"
      "name=auto_nocap share=60 options=set(auto). assign(max_mem, @MAX_MEM_KB@).\n"
      "  share=30.5\tname=hyper options=set(hyper_res).   \n"
      "name=plain share=9.5 options=\n",
      "s.txt", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->strategies.size(), 3u);
  EXPECT_EQ(s->strategies[0].name, "auto_nocap");
  EXPECT_EQ(s->strategies[0].share, 60);
  EXPECT_EQ(s->strategies[0].options, "set(auto). assign(max_mem, @MAX_MEM_KB@).");
  // The comment and the blank line before it count, so line numbers match what an editor shows.
  EXPECT_EQ(s->strategies[0].line, 3);
  EXPECT_EQ(s->strategies[1].name, "hyper");
  EXPECT_EQ(s->strategies[1].share, 30.5);
  // The options value runs to the end of the line, inner spaces included, but the blanks after it
  // are trimmed.
  EXPECT_EQ(s->strategies[1].options, "set(hyper_res).");
  // An empty value is accepted as long as the key is written; leaving out "options=" altogether is
  // an error, tested below.
  EXPECT_EQ(s->strategies[2].options, "");
}

// Each text breaks one rule, or several on separate lines, and the whole error string is compared,
// so an extra message fails too. The first case shows an order of checks: its shares make 110, yet
// only the unknown key is reported, because the total is not judged once a line is bad.
TEST(Schedule, BadFilesSayWhereAndWhat) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"name=a share=100 options=set(auto).\nname=b share=10 colour=red options=\n",
       "f.txt:2: unknown key 'colour' (the keys are name, share and options)\n"},
      {"name=a options=set(auto).\n", "f.txt:1: missing field 'share'\n"},
      {"share=100 options=set(auto).\n", "f.txt:1: missing field 'name'\n"},
      {"name=a share=100\n", "f.txt:1: missing field 'options'\n"},
      {"name=a share=50 options=\nname=b share=40 options=\n",
       "f.txt: the shares add up to 90, not 100\n"},
      {"name=a share=0 options=\n",
       "f.txt:1: share must be a positive number of percent, found '0'\n"},
      {"name=a share=-5 options=\n",
       "f.txt:1: share must be a positive number of percent, found '-5'\n"},
      {"name=a share=ten options=\n",
       "f.txt:1: share must be a positive number of percent, found 'ten'\n"},
      {"name=a share= options=\n",
       "f.txt:1: share must be a positive number of percent, found ''\n"},
      {"name=a share=150 options=\n", "f.txt:1: share 150 is more than 100 percent\n"},
      {"name=a share=50 options=\n\nname=a share=50 options=set(auto).\n",
       "f.txt:3: duplicate strategy name 'a' (first on line 1)\n"},
      {"name=a/b share=100 options=\n",
       "f.txt:1: bad strategy name 'a/b' (use letters, digits, '_', '-' and '.')\n"},
      {"name=a share=100 share=1 options=\n", "f.txt:1: key 'share' given twice\n"},
      {"name=a 100 options=\n", "f.txt:1: expected key=value, found '100'\n"},
      {"name=a share=100 options=set(auto)\n",
       "f.txt:1: options must be job-file commands, each ended by '.'\n"},
      {"# only a comment\n\n", "f.txt: no strategies\n"},
      // Every bad line is reported, not only the first.
      {"name=a share=50 options=\nname=b options=\nname=c share=x options=\n",
       "f.txt:2: missing field 'share'\n"
       "f.txt:3: share must be a positive number of percent, found 'x'\n"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the text streamed
  // with it tells which case failed.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_schedule(c.text, "f.txt", &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
}

// Shares of 1 + 1 make 2, which the total check would refuse; with check_total off both strategies
// are still parsed and returned.
TEST(Schedule, CandidateListsNeedNotAddUp) {
  std::string error;
  auto s = parse_schedule("name=a share=1 options=\nname=b share=1 options=\n", "c.txt", &error,
                          /*check_total=*/false);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->strategies.size(), 2u);
}

TEST(Schedule, MissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(load_schedule("/nonexistent/schedule.txt", &error));
  // The fault lies with the file as a whole, so the message has the path but no line number.
  EXPECT_EQ(error, "/nonexistent/schedule.txt: cannot be read\n");
}

TEST(Schedule, RepositorySchedulesAreValid) {
  std::string error;
  auto schedule = load_schedule(std::string(TOLVAR_SOURCE_DIR) + "/strategies/schedule.txt", &error);
  EXPECT_TRUE(schedule) << error;
  auto candidates =
      load_schedule(std::string(TOLVAR_SOURCE_DIR) + "/strategies/candidates.txt", &error, false);
  // This one must be an ASSERT because the next line dereferences the result.
  ASSERT_TRUE(candidates) << error;
  EXPECT_GE(candidates->strategies.size(), 10u);
}

TEST(Schedule, MemoryMarkerBecomesThreeQuartersOfTheWorkersMemory) {
  // The memory is given in megabytes and written in kilobytes: 1000 * 1024 * 3/4 = 768000.
  EXPECT_EQ(expand_options("set(auto). assign(max_mem, @MAX_MEM_KB@).", 1000),
            "set(auto). assign(max_mem, 768000).");
  // Every marker in the text is replaced, even one after '%': 4 * 1024 * 3/4 = 3072 in both
  // places.
  EXPECT_EQ(expand_options("assign(max_mem, @MAX_MEM_KB@). % @MAX_MEM_KB@", 4),
            "assign(max_mem, 3072). % 3072");
  // Zero memory turns into -1, not into a limit of 0.
  EXPECT_EQ(expand_options("assign(max_mem, @MAX_MEM_KB@).", 0), "assign(max_mem, -1).");
  EXPECT_EQ(expand_options("set(hyper_res).", 1000), "set(hyper_res).");
}

// The budget is share/100 * slots * total, cut to total - elapsed. So 30% of 2 slots over 10
// seconds is 6, but with 8 already gone only 2 remain. The last strategy ignores its share: at 3
// seconds it gets 7 where 10% of 2 slots would be 2, and at 12 seconds the negative remainder
// becomes 0.
TEST(Schedule, BudgetIsTheShareOfAllSlotsCutAtTheEnd) {
  struct Case {
    double share;
    int slots;
    double total, elapsed;
    bool last;
    double budget;
  } cases[] = {
      {50, 1, 10, 0, false, 5},    // one core: shares split the time
      {25, 4, 10, 0, false, 10},   // four cores, a quarter each: all of it
      {10, 4, 10, 0, false, 4},
      {30, 2, 10, 8, false, 2},    // never past the end
      {10, 2, 10, 3, true, 7},     // the last one takes what is left
      {10, 2, 10, 12, true, 0},
  };
  // The products are computed in floating point, so EXPECT_DOUBLE_EQ allows a few units of
  // rounding in the last place.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(strategy_budget(c.share, c.slots, c.total, c.elapsed, c.last), c.budget)
        << c.share << " " << c.slots << " " << c.elapsed;
}

}  // namespace
}  // namespace tolvar::runner
