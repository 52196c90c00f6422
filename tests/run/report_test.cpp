// The statistics, times and end-of-search blocks, the count log and the
// memory report, checked line by line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "options/options.h"
#include "control/report.h"
#include "base/stats.h"
#include "run_helpers.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "base/pools.h"

namespace tolvar::testing {
namespace {

// Each test sets counters, clocks, flags and lists on a job, runs one printer into a captured
// stream and compares the text with a literal. The end-of-search and pool-count tests read
// report() instead, since those functions write to the job's own report. The fixture resets the
// clocks and makes the search lists, and a derived fixture adds known CPU and wall times for the
// time blocks. State has to be set before the printer is called, because the text is taken at that
// moment. Most comparisons are exact, so a changed label, space or line order fails the test.
class ReportTest : public JobTest {
 protected:
  // The base setup comes first because the two calls after it work on the job it prepares. With
  // the clocks reset, any clock that a test does not set is expected to print as 0.00.
  void SetUp() override {
    JobTest::SetUp();
    reset_clocks();
    make_search_lists();
  }
  // Writes the accumulated time directly, without starting or stopping a clock. The field holds
  // microseconds, so 1250 ms is stored as 1250000 and prints as 1.25. The index n is not checked
  // here.
  void set_clock_ms(int n, long long ms) { job().stats.clocks[n].accum_us = ms * 1000; }
  // Puts a new list with one unit clause in the hot slot, which makes the printers show their hot
  // lines. It overwrites the pointer without looking at what was there.
  void make_hot_list_non_empty() {
    TermsState& ts = job().terms;
    ts.hot = get_list();
    append_clause(ts.hot, make_unit_clause("h"));
  }
  // As a member it exists before SetUp runs and until after TearDown. The times it serves are
  // static, so tests set them through the class name and not through this object.
  FixedClock clock_;
};

// ---------------------------------------------------------------- statistics

TEST_F(ReportTest, LongStatisticsWithDefaultFlags) {
  // Only some counters are set. The others stay at 0 and must still have a line, since the long
  // form leaves out lines by flag, list or trailing-counter rule and not simply for being 0.
  stat(CLAUSES_GIVEN) = 12;
  stat(CLAUSES_GENERATED) = 345;
  stat(CLAUSES_KEPT) = 67;
  stat(USABLE_SIZE) = 7;
  stat(SOS_SIZE) = 5;
  stat(KBYTES_MALLOCED) = 31;
  // This counter and the next are non-zero on purpose: their missing lines then show that the list
  // or flag decides, not the value.
  stat(HOT_GENERATED) = 9;  // not shown: no hot list
  stat(BINARY_RES_GENERATED) = 4;  // not shown: binary_res clear
  // Label and number are separate literals that the compiler joins. The number is right-aligned in
  // seven columns, so 12 has five spaces before it and 345 has four.
  const std::string expected =
      "\n-------------- statistics -------------\n"
      "clauses given            " "     12\n"
      "clauses generated        " "    345\n"
      "demod & eval rewrites    " "      0\n"
      "clauses wt,lit,sk delete " "      0\n"
      "tautologies deleted      " "      0\n"
      "clauses forward subsumed " "      0\n"
      "  (subsumed by sos)      " "      0\n"
      "unit deletions           " "      0\n"
      "factor simplifications   " "      0\n"
      "clauses kept             " "     67\n"
      "new demodulators         " "      0\n"
      "empty clauses            " "      0\n"
      "clauses back demodulated " "      0\n"
      "clauses back subsumed    " "      0\n"
      "usable size              " "      7\n"
      "sos size                 " "      5\n"
      "demodulators size        " "      0\n"
      "passive size             " "      0\n"
      "hot size                 " "      0\n"
      "Kbytes malloced          " "     31\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_statistics(fp, LONG_FORM); }), expected);
}

// Gives each counter its own index as value, so a line that prints the wrong counter shows a
// number that gives it away.
TEST_F(ReportTest, LongStatisticsWithEveryConditionalLine) {
  // Each rule flag opens the line for its own generated count. LINKED_UR_RES also opens the two
  // linked UR lines near the end, and ANCESTOR_SUBSUME opens the line with value 18.
  for (int f : {BINARY_RES, HYPER_RES, NEG_HYPER_RES, PARA_FROM, PARA_INTO, FACTOR,
                GEOMETRIC_RULE, DEMOD_INF, UR_RES, LINKED_UR_RES, ANCESTOR_SUBSUME}) {
    flag(f) = 1;
  }
  // Opens the two hot clause lines, values 3 and 23. It runs before the loop so that any counter
  // changed while the clause is built is overwritten.
  make_hot_list_non_empty();
  // Relies on the counters being numbered without gaps from CLAUSES_GIVEN, which is 1 in the
  // expected text, to DEMOD_LIMIT_STOPS, which is 39. A counter added in between shifts the
  // numbers below.
  for (int i = CLAUSES_GIVEN; i <= DEMOD_LIMIT_STOPS; i++) stat(i) = i;
  // Replaces the value 33 from the loop. Seven digits fill the whole column, so the number follows
  // its label with no extra space.
  stat(KBYTES_MALLOCED) = 1234567;
  const std::string expected =
      "\n-------------- statistics -------------\n"
      "clauses given            " "      1\n"
      "clauses generated        " "      2\n"
      "  (hot clauses generated)" "      3\n"
      "  binary_res generated   " "      4\n"
      "  hyper_res generated    " "      5\n"
      "  neg_hyper_res generated" "      6\n"
      "  para_from generated    " "      7\n"
      "  para_into generated    " "      8\n"
      "  factors generated      " "      9\n"
      "  gL rule generated      " "     10\n"
      "  demod_inf generated    " "     11\n"
      "  ur_res generated       " "     12\n"
      "  linked_ur_res generated" "     13\n"
      "demod & eval rewrites    " "     14\n"
      "clauses wt,lit,sk delete " "     15\n"
      "tautologies deleted      " "     16\n"
      "clauses forward subsumed " "     17\n"
      "cl not subsumed due to ancestor_subsume " "     18\n"
      "  (subsumed by sos)      " "     19\n"
      "unit deletions           " "     20\n"
      "factor simplifications   " "     21\n"
      "clauses kept             " "     22\n"
      "  (hot clauses kept)     " "     23\n"
      "new demodulators         " "     24\n"
      "empty clauses            " "     25\n"
      "clauses back demodulated " "     26\n"
      "clauses back subsumed    " "     27\n"
      "usable size              " "     28\n"
      "sos size                 " "     29\n"
      "demodulators size        " "     30\n"
      "passive size             " "     31\n"
      "hot size                 " "     32\n"
      "Kbytes malloced          " "1234567\n"
      "linked UR depth hits     " "     34\n"
      "linked UR deduct hits    " "     35\n"
      "cl deletes, too many vars      " "     36\n"
      "fpa argument overloads         " "     37\n"
      "fpa argument underloads        " "     38\n"
      "demodulations stopped by limit " "     39\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_statistics(fp, LONG_FORM); }), expected);
}

// The last four counter lines appear each on its own once its counter is
// not 0, and the linked UR lines only with linked_ur_res.
TEST_F(ReportTest, LongStatisticsShowTrailingCountersOnlyWhenNonZero) {
  // Pairs a counter with the exact line it must add when its value is 1.
  struct Case {
    int counter;
    const char* line;
  };
  const Case cases[] = {
      {CLAUSES_VAR_DELETED, "cl deletes, too many vars      " "      1\n"},
      {FPA_OVERLOADS, "fpa argument overloads         " "      1\n"},
      {FPA_UNDERLOADS, "fpa argument underloads        " "      1\n"},
      {DEMOD_LIMIT_STOPS, "demodulations stopped by limit " "      1\n"},
  };
  // Each round tests one counter by itself, comparing the report just before and just after it
  // becomes 1.
  for (const Case& c : cases) {
    // Clears the counter left at 1 by the previous round; otherwise its line would be in both
    // texts and more than one counter would be active.
    for (const Case& other : cases) stat(other.counter) = 0;
    std::string before = captured([](std::FILE* fp) { print_statistics(fp, LONG_FORM); });
    EXPECT_EQ(before.find(c.line), std::string::npos) << c.line;
    stat(c.counter) = 1;
    std::string after = captured([](std::FILE* fp) { print_statistics(fp, LONG_FORM); });
    // Equality with the earlier text plus one line proves two things: the line comes at the very
    // end, and nothing else in the report changed.
    EXPECT_EQ(after, before + c.line);
  }
  // The flag linked_ur_res is clear here, so a count of 3 must still give no line. This is the
  // opposite of the four counters above, where the value alone decides.
  stat(LINKED_UR_DEPTH_HITS) = 3;
  std::string text = captured([](std::FILE* fp) { print_statistics(fp, LONG_FORM); });
  EXPECT_EQ(text.find("linked UR depth hits"), std::string::npos);
}

// Prints the same counters twice, first without a hot list and then with one, so the two extra
// lines can come only from the list.
TEST_F(ReportTest, ShortStatistics) {
  stat(CLAUSES_GIVEN) = 3;
  stat(CLAUSES_GENERATED) = 40;
  stat(CLAUSES_KEPT) = 20;
  stat(CLAUSES_FORWARD_SUBSUMED) = 11;
  stat(CLAUSES_BACK_SUBSUMED) = 2;
  stat(KBYTES_MALLOCED) = 63;
  // Set before the first print although that text has no hot lines, which shows that non-zero hot
  // counters are not enough to bring them out.
  stat(HOT_GENERATED) = 8;
  stat(HOT_KEPT) = 6;
  const std::string plain =
      "\n-------------- statistics -------------\n"
      "clauses given            " "      3\n"
      "clauses generated        " "     40\n"
      "clauses kept             " "     20\n"
      "clauses forward subsumed " "     11\n"
      "clauses back subsumed    " "      2\n"
      "Kbytes malloced          " "     63\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_statistics(fp, SHORT_FORM); }), plain);
  // The second text still expects 63 Kbytes, so building this list must leave KBYTES_MALLOCED as
  // it was set.
  make_hot_list_non_empty();
  // The hot kept label has no padding in the short form, so its number starts five columns further
  // left than in the other lines. The long form pads it.
  const std::string with_hot =
      "\n-------------- statistics -------------\n"
      "clauses given            " "      3\n"
      "clauses generated        " "     40\n"
      "  (hot clauses generated)" "      8\n"
      "clauses kept             " "     20\n"
      "  (hot clauses kept)" "      6\n"
      "clauses forward subsumed " "     11\n"
      "clauses back subsumed    " "      2\n"
      "Kbytes malloced          " "     63\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_statistics(fp, SHORT_FORM); }), with_hot);
}

// --------------------------------------------------------------------- times

// 3725 s of user CPU time, 61.5 s of system CPU time, 3725.9 s of wall time.
constexpr const char* kTimeLines =
    "\n----------- times (seconds) -----------\n"
    "user CPU time    " "   3725.00" "  " "        (1 hr, 2 min, 5 sec)\n"
    "system CPU time  " "     61.50" "  " "        (0 hr, 1 min, 1 sec)\n"
    "wall-clock time  " "   3725" "      " "       (1 hr, 2 min, 5 sec)\n";

// Adds fixed CPU and wall times to the report fixture, chosen to produce the three lines of
// kTimeLines at the head of each time block.
class TimesTest : public ReportTest {
 protected:
  // Values are written after the inherited setup so that nothing it does can replace them.
  void SetUp() override {
    ReportTest::SetUp();
    // The LL suffix is needed: 3725000000 does not fit in a 32-bit int, and the product would
    // overflow before being stored.
    FixedClock::user_us = 3725LL * 1000000;
    // 61.5 s prints as 61.50, but the breakdown drops the fraction and gives 1 min, 1 sec.
    FixedClock::system_us = 61500000;
    // A start other than 0 shows that wall time is a difference: 3726900 - 1000 = 3725900 ms,
    // printed as 3725 whole seconds, not rounded up to 3726.
    job().run.start_ms = 1000;
    FixedClock::wall_ms = 1000 + 3725900;
  }
};

TEST_F(TimesTest, LongTimesWithDefaultFlags) {
  set_clock_ms(CLOCK_INPUT, 1250);
  // 12345670 ms is 12345.67 s, a value wide enough to use up most of the padding and check the
  // alignment.
  set_clock_ms(CLOCK_PRE_PROCESS, 12345670);
  set_clock_ms(CLOCK_UNIT_DELETION, 20);
  set_clock_ms(CLOCK_UNINDEX, 3990);
  set_clock_ms(CLOCK_BINARY_RES, 5000);  // not shown: binary_res clear
  // Labels are matched letter for letter. Where a label is one character longer, as for order
  // equalities, the number field is one narrower, so the columns still end together.
  const std::string expected = std::string(kTimeLines) +
                               "input time       " "      1.25\n"
                               "  clausify time  " "      0.00\n"
                               "pre_process time " "  12345.67\n"
                               "  renumber time  " "      0.00\n"
                               "  demod time     " "      0.00\n"
                               "  order equalities" "     0.00\n"
                               "  unit deleletion" "      0.02\n"
                               "  factor simplify" "      0.00\n"
                               "  weigh cl time  " "      0.00\n"
                               "  hints keep time" "      0.00\n"
                               "  sort lits time " "      0.00\n"
                               "  forward subsume" "      0.00\n"
                               "  delete cl time " "      0.00\n"
                               "  keep cl time   " "      0.00\n"
                               "    hints time   " "      0.00\n"
                               "  print_cl time  " "      0.00\n"
                               "  conflict time  " "      0.00\n"
                               "  new demod time " "      0.00\n"
                               "post_process time" "      0.00\n"
                               "  back demod time" "      0.00\n"
                               "  back subsume   " "      0.00\n"
                               "  factor time    " "      0.00\n"
                               "  unindex time   " "      3.99\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_times(fp, LONG_FORM); }), expected);
}

// Opens all the optional lines and gives clock n a time of n * 10 ms, so the printed hundredths
// name the clock.
TEST_F(TimesTest, LongTimesWithEveryConditionalLine) {
  for (int f : {PROCESS_INPUT, BINARY_RES, HYPER_RES, NEG_HYPER_RES, UR_RES, PARA_INTO, PARA_FROM,
                LINKED_UR_RES}) {
    flag(f) = 1;
  }
  make_hot_list_non_empty();
  // Clock 29 holds 290 ms and prints 0.29. The range must cover each clock the report reads, here
  // 0 to 31.
  for (int n = 0; n <= 31; n++) set_clock_ms(n, n * 10);
  // Lines do not follow clock numbers: 14 is followed by 29, 15, 31, 27 and then 16. The order of
  // the report is what counts here, so sorting these lines would break the match.
  const std::string expected = std::string(kTimeLines) +
                               "input time       " "      0.00\n"
                               "  clausify time  " "      0.01\n"
                               "  process input  " "      0.02\n"
                               "binary_res time  " "      0.03\n"
                               "hyper_res time   " "      0.04\n"
                               "neg_hyper_res time" "     0.05\n"
                               "ur_res time      " "      0.06\n"
                               "para_into time   " "      0.07\n"
                               "para_from time   " "      0.08\n"
                               "linked_ur time   " "      0.09\n"
                               "pre_process time " "      0.10\n"
                               "  renumber time  " "      0.11\n"
                               "  demod time     " "      0.12\n"
                               "  order equalities" "     0.13\n"
                               "  unit deleletion" "      0.14\n"
                               "  factor simplify" "      0.29\n"
                               "  weigh cl time  " "      0.15\n"
                               "  hints keep time" "      0.31\n"
                               "  sort lits time " "      0.27\n"
                               "  forward subsume" "      0.16\n"
                               "  delete cl time " "      0.17\n"
                               "  keep cl time   " "      0.18\n"
                               "    hints time   " "      0.30\n"
                               "  print_cl time  " "      0.19\n"
                               "  conflict time  " "      0.20\n"
                               "  new demod time " "      0.21\n"
                               "post_process time" "      0.22\n"
                               "  back demod time" "      0.23\n"
                               "  back subsume   " "      0.24\n"
                               "  factor time    " "      0.25\n"
                               "  hot list time  " "      0.28\n"
                               "  unindex time   " "      0.26\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_times(fp, LONG_FORM); }), expected);
}

TEST_F(TimesTest, ShortTimesWithHyperResolution) {
  // With one rule flag set, the short form has one rule line. The subsumption and conflict lines
  // follow even when their times are 0.
  flag(HYPER_RES) = 1;
  set_clock_ms(CLOCK_HYPER_RES, 2500);
  set_clock_ms(CLOCK_FORWARD_SUBSUME, 10);
  set_clock_ms(CLOCK_DEMOD, 70);  // not shown: no demodulators, nothing evaluable
  const std::string expected = std::string(kTimeLines) +
                               "hyper_res time   " "      2.50\n"
                               "for_sub time     " "      0.01\n"
                               "back_sub time    " "      0.00\n"
                               "conflict time    " "      0.00\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_times(fp, SHORT_FORM); }), expected);
}

// Covers the short form with seven rule lines plus the demod and hot list lines, which depend on
// the state of the job.
TEST_F(TimesTest, ShortTimesEveryRuleLineAndTheConditionalTail) {
  for (int f : {BINARY_RES, HYPER_RES, NEG_HYPER_RES, UR_RES, PARA_INTO, PARA_FROM, LINKED_UR_RES}) {
    flag(f) = 1;
  }
  // A demodulator list holding one clause is enough to bring out the demod time line that the
  // previous test expects to be absent.
  job().terms.demodulators = get_list();
  append_clause(job().terms.demodulators, make_unit_clause("d"));
  make_hot_list_non_empty();
  // Steps of 100 ms make clock n print as n / 10 seconds, so clock 12 gives 1.20. The clock for
  // back subsumption, 24, is printed before the one for conflicts, 20.
  for (int n = 0; n <= 31; n++) set_clock_ms(n, n * 100);
  // Some labels differ from the long form, such as the ones for neg_hyper and UR_res, so the two
  // expected texts cannot share lines.
  const std::string expected = std::string(kTimeLines) +
                               "binary_res time  " "      0.30\n"
                               "hyper_res time   " "      0.40\n"
                               "neg_hyper   time " "      0.50\n"
                               "UR_res time      " "      0.60\n"
                               "para_into time   " "      0.70\n"
                               "para_from time   " "      0.80\n"
                               "linked_ur time   " "      0.90\n"
                               "for_sub time     " "      1.60\n"
                               "back_sub time    " "      2.40\n"
                               "conflict time    " "      2.00\n"
                               "demod time       " "      1.20\n"
                               "  hot list time  " "      2.80\n";
  EXPECT_EQ(captured([](std::FILE* fp) { print_times(fp, SHORT_FORM); }), expected);
}

TEST_F(TimesTest, ShortTimesShowDemodTimeWhenSomethingIsEvaluable) {
  // The other way to get the demod line: no demodulator list is made here, only this mark is set.
  // The clock is 0, so the line depends on the state and not on the time.
  job().terms.dollar_present = true;
  std::string text = captured([](std::FILE* fp) { print_times(fp, SHORT_FORM); });
  // Both lines are searched as one string, which also checks that demod time comes directly after
  // conflict time.
  EXPECT_NE(text.find("conflict time    " "      0.00\n" "demod time       " "      0.00\n"),
            std::string::npos)
      << text;
}

TEST_F(TimesTest, TimeLinesBreakDownShortRuns) {
  // Overrides the fixture's time. The two-decimal figure rounds while the breakdown cuts off, so
  // the same line shows 60.00 and 59 sec.
  FixedClock::user_us = 59999999;  // 59.999999 s: shown as 60.00, 59 whole seconds
  FixedClock::system_us = 0;
  // The fixture's start is 1000, so 999 ms have passed, and that counts as 0 whole seconds.
  FixedClock::wall_ms = 1000 + 999;
  std::string text = captured([](std::FILE* fp) { print_times(fp, SHORT_FORM); });
  // A search is enough because only the first three lines matter here; the rest of the block has
  // its own tests.
  EXPECT_NE(text.find("user CPU time    " "     60.00" "  " "        (0 hr, 0 min, 59 sec)\n"
                      "system CPU time  " "      0.00" "  " "        (0 hr, 0 min, 0 sec)\n"
                      "wall-clock time  " "      0" "      " "       (0 hr, 0 min, 0 sec)\n"),
            std::string::npos)
      << text;
}

// -------------------------------------------------------- levels and the end

TEST_F(ReportTest, ReportLevelsComposeTheBlocks) {
  // The expected blocks come from the printers themselves, so this test checks which blocks a
  // level has and in what order, not their wording.
  const std::string options = captured([](std::FILE* fp) { print_options(fp); });
  const std::string memory = captured([](std::FILE* fp) { print_memory_report(fp); });
  // Statistics come before times in both forms; swapping the two calls would fail levels 2 to 4.
  const std::string long_form = captured([](std::FILE* fp) {
    print_statistics(fp, LONG_FORM);
    print_times(fp, LONG_FORM);
  });
  const std::string short_form = captured([](std::FILE* fp) {
    print_statistics(fp, SHORT_FORM);
    print_times(fp, SHORT_FORM);
  });
  // Without a difference between the forms, the test could not tell level 1 from level 2.
  ASSERT_NE(long_form, short_form);
  struct Case {
    int level;
    std::string expected;
  };
  // Level 1 uses the short form and level 2 replaces it with the long one. Levels 3 and 4 then put
  // memory and options in front.
  const Case cases[] = {
      {0, ""},
      {1, short_form},
      {2, long_form},
      {3, memory + long_form},
      {4, options + memory + long_form},
  };
  // The blocks were captured earlier, so these prints match only if printing leaves the counters,
  // clocks and options unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(captured([&](std::FILE* fp) { print_report(fp, c.level); }), c.expected)
        << "level " << c.level;
  }
}

TEST_F(ReportTest, EndOfSearchAtLevelZeroIsTheBannerAndTheFinishLine) {
  // Level 0 adds no report block, which leaves just the text that end_of_search writes itself.
  parm(STATS_LEVEL) = 0;
  end_of_search();
  EXPECT_EQ(report(),
            "\n============ end of search ============\n"
            "\nThe job finished        Mon Dec 21 03:06:50 2026\n");
}

TEST_F(ReportTest, EndOfSearchWithListsAtTheEnd) {
  parm(STATS_LEVEL) = 0;
  flag(PRINT_LISTS_AT_END) = 1;
  // usable and sos exist but are empty; demodulators was never created.
  end_of_search();
  // An empty list prints its header and end_of_list, while a null list prints "(list nil)" and a
  // blank line. Code that treats the two alike would fail here.
  EXPECT_EQ(report(),
            "\n============ end of search ============\n"
            "\nlist(usable).\n"
            "end_of_list.\n"
            "\nlist(sos).\n"
            "end_of_list.\n"
            "\nlist(demodulators).\n"
            "(list nil)\n"
            "\n"
            "\nThe job finished        Mon Dec 21 03:06:50 2026\n");
}

TEST_F(ReportTest, EndOfSearchUsesStatsLevel) {
  parm(STATS_LEVEL) = 1;
  // Captured into its own stream before the search ends, so it does not add to report(), which
  // must hold the block exactly once.
  const std::string short_form = captured([](std::FILE* fp) { print_report(fp, 1); });
  end_of_search();
  EXPECT_EQ(report(), "\n============ end of search ============\n" + short_form +
                          "\nThe job finished        Mon Dec 21 03:06:50 2026\n");
}

// Uses different numbers for most counters so that a swapped pair of lines is noticed. Usable and
// given are both 4 and cannot be told apart by value.
TEST_F(ReportTest, CountLogRecord) {
  stat(CLAUSES_GIVEN) = 4;
  stat(CLAUSES_GENERATED) = 50;
  stat(CLAUSES_KEPT) = 9;
  stat(USABLE_SIZE) = 4;
  stat(SOS_SIZE) = 5;
  stat(DEMODULATORS_SIZE) = 2;
  stat(PASSIVE_SIZE) = 1;
  stat(HOT_SIZE) = 3;
  stat(KBYTES_MALLOCED) = 95;
  // With a start of 0, the wall time is the elapsed time: 7900 ms is cut to 7 seconds and then
  // written with two decimals as 7.00.
  job().run.start_ms = 0;
  FixedClock::wall_ms = 7900;  // 7 whole seconds
  // CPU times keep their fraction, unlike wall time: 1234567 microseconds prints as 1.23 and
  // 250000 as 0.25.
  FixedClock::user_us = 1234567;
  FixedClock::system_us = 250000;
  EXPECT_EQ(captured([](std::FILE* fp) { write_count_log(fp); }),
            "given 4\n"
            "generated 50\n"
            "kept 9\n"
            "usable 4\n"
            "sos 5\n"
            "demods 2\n"
            "passive 1\n"
            "hot 3\n"
            "kbytes 95\n"
            "wall-time 7.00\n"
            "user-time 1.23\n"
            "sys-time 0.25\n");
}

// --------------------------------------------------------------- memory

// Starts the pools afresh, as in a job that has taken nothing yet; the
// lists made by SetUp went with the old blocks.
void restart_pools() {
  // Releasing the blocks takes the lists with them, so the four pointers must be cleared as well;
  // left alone they would point into released memory.
  release_all_blocks(pool_state());
  TermsState& ts = job().terms;
  ts.usable = ts.sos = ts.hot = ts.demodulators = nullptr;
}

TEST_F(ReportTest, MemoryReportRows) {
  restart_pools();
  // The first pass takes a new record and the next two take the same one again. That makes 3 gets
  // and 3 frees with a single record in existence.
  for (int i = 0; i < 3; i++) free_int_ptr(get_int_ptr());  // one record reused
  // The first of these takes the freed record and the second a new one, giving 5 gets, 3 frees, 2
  // in use and none available. They are kept so the in-use column is not 0.
  int_ptr* kept[2] = {get_int_ptr(), get_int_ptr()};
  (void)kept;
  const std::string text = captured([](std::FILE* fp) { print_memory_report(fp); });
  // The size of the record depends on the platform, so the expected row is formatted at run time
  // instead of being a literal.
  const int size = static_cast<int>(sizeof(int_ptr));
  char row[200];
  // gets 5, frees 3, in use 2, avail 0 (the freed record was taken again).
  std::snprintf(row, sizeof row, "int_ptr (%4d)      %11ld%11ld%11ld%11ld%9.1f K\n", size, 5L, 3L,
                2L, 0L, 2.0 * size / 1024);
  // One block is enough for the two records, and 32700 / 1024 gives 31.9. That line ends in "K."
  // with a full stop, so the later count of " K" at a line end finds only the type rows.
  const std::string head =
      "\n------------- memory usage ------------\n"
      "1 mallocs of 32700 bytes each, 31.9 K.\n"
      "  type (bytes each)        gets      frees     in use      avail      bytes\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find(row), std::string::npos) << text;
  // One row per pooled type, the first and last in the report's order.
  EXPECT_EQ(count_of(text, " K\n"), POOL_COUNT);
  // The first row has to start exactly where the heading ends, with nothing in between.
  EXPECT_EQ(text.find("sym_ent ("), head.size());
  EXPECT_NE(text.find("cl_attribute("), std::string::npos);
  // The search for a newline starts at size - 2 to skip the one that ends the text. It finds the
  // end of the row before the last, and adding 1 gives the start of the last row.
  EXPECT_EQ(text.rfind("cl_attribute("), text.rfind('\n', text.size() - 2) + 1);
}

TEST_F(ReportTest, PoolCountsGoToTheReport) {
  // Fresh pools are needed for exact counts; the lists made in SetUp could otherwise show up in
  // them.
  restart_pools();
  // Two gets and one free leave one term in use, 2 - 1 = 1. The second term is kept on purpose, so
  // that inuse differs from 0.
  term* a = get_term();
  term* b = get_term();
  free_term(a);
  (void)b;
  print_pool_counts();
  // Only five pools are listed, in this order, and the ones not touched still get a line of zeros.
  EXPECT_EQ(report(),
            "context gets=0 frees=0 inuse=0\n"
            "trail gets=0 frees=0 inuse=0\n"
            "fpa_tree gets=0 frees=0 inuse=0\n"
            "term gets=2 frees=1 inuse=1\n"
            "link_node gets=0 frees=0 inuse=0\n");
}

}  // namespace
}  // namespace tolvar::testing
