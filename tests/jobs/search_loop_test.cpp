// Whole jobs through the library entry point: how the search starts and
// stops, and the end-of-search block at each statistics level.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/exit.h"
#include "control/job.h"
#include "base/timing.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// The report from the start-of-search line on ("" when there is none).
std::string from_start(const std::string& report) {
  size_t at = report.find(kStartOfSearch);
  // A report without that line makes find return npos, and substr(npos) would throw, so the miss
  // is turned into an empty string. The input error test relies on this to show that no search
  // began.
  return at == std::string::npos ? "" : report.substr(at);
}

// An sos list of the given clauses.
std::string sos_list(const std::string& clauses) {
  // Each clause in the argument has to bring its own newline, because the closing line follows
  // directly. An empty argument still gives a well-formed list with no members, which the "empty
  // sos" case uses.
  return "list(sos).\n" + clauses + "end_of_list.\n";
}

class SearchJobTest : public ::testing::Test {
 protected:
  // The expected reports hold a literal finish date and CPU times of 0.00, so they match only
  // while time stands still. As a fixture member the clock is built before the test body and lives
  // until after it.
  FixedClock clock_;
};

TEST_F(SearchJobTest, StopLinesAndCodes) {
  struct Case {
    const char* name;
    std::string job;
    int code;
    std::string tail;  // from the start-of-search line
  };
  // Statistics level 0 and no given-clause lines leave only the start line, the stop line, the end
  // header and the finish line after the search starts. This is what allows the whole tail to be
  // compared as one exact string.
  const std::string quiet = "assign(stats_level, 0).\nclear(print_given).\n";
  const std::string end = std::string(kEndOfSearch) + kFinish;
  // Each limit of 0 stops the job although p(a) is still waiting in sos, so the limit's own exit
  // code wins over EXIT_SOS_EMPTY. With max_given 1 there are two clauses, so one is left over
  // when the limit is met; with a single clause the case could not be told apart from running out
  // of sos.
  const Case cases[] = {
      {"empty sos", quiet + sos_list(""), EXIT_SOS_EMPTY,
       std::string(kStartOfSearch) + "\nSearch stopped because sos empty.\n" + end},
      {"no sos list at all", quiet, EXIT_SOS_EMPTY,
       std::string(kStartOfSearch) + "\nSearch stopped because sos empty.\n" + end},
      {"max_given 0", quiet + "assign(max_given, 0).\n" + sos_list("p(a).\n"), EXIT_MAX_GIVEN,
       std::string(kStartOfSearch) + "\nSearch stopped by max_given option.\n" + end},
      {"max_given 1", quiet + "assign(max_given, 1).\n" + sos_list("p(a).\nq(a).\n"),
       EXIT_MAX_GIVEN,
       std::string(kStartOfSearch) + "\nSearch stopped by max_given option.\n" + end},
      {"all given", quiet + sos_list("p(a).\nq(a).\n"), EXIT_SOS_EMPTY,
       std::string(kStartOfSearch) + "\nSearch stopped because sos empty.\n" + end},
      {"max_seconds 0", quiet + "assign(max_seconds, 0).\n" + sos_list("p(a).\n"), EXIT_MAX_SECONDS,
       std::string(kStartOfSearch) + "\nSearch stopped by max_seconds option.\n" + end},
      {"max_gen 0", quiet + "assign(max_gen, 0).\n" + sos_list("p(a).\n"), EXIT_MAX_GEN,
       std::string(kStartOfSearch) + "\nSearch stopped by max_gen option.\n" + end},
      {"max_kept 0", quiet + "assign(max_kept, 0).\n" + sos_list("p(a).\n"), EXIT_MAX_KEPT,
       std::string(kStartOfSearch) + "\nSearch stopped by max_kept option.\n" + end},
  };
  for (const Case& c : cases) {
    JobRun r = run_job_text(c.job);
    EXPECT_EQ(r.code, c.code) << c.name;
    EXPECT_EQ(from_start(r.report), c.tail) << c.name;
  }
}

TEST_F(SearchJobTest, InputErrorsStopBeforeTheSearch) {
  struct Case {
    const char* name;
    std::string job;
    const char* last_line;
  };
  // The second job has two separate mistakes, the unknown flag and the malformed clause, and must
  // report 2. Reading therefore goes on after the first error, and the good clauses before and
  // after the bad one add nothing to the count.
  const Case cases[] = {
      {"an unknown flag", "set(no_such_flag).\n" + sos_list("p(a).\n"),
       "1 input errors were found.\n"},
      {"a bad clause in a list", "set(no_such_flag).\n" + sos_list("p(a).\nx | p(b).\nq(b).\n"),
       "2 input errors were found.\n"},
  };
  for (const Case& c : cases) {
    JobRun r = run_job_text(c.job);
    EXPECT_EQ(r.code, EXIT_INPUT_ERRORS) << c.name;
    EXPECT_EQ(from_start(r.report), "") << c.name << ": no search";
    const std::string last = c.last_line;
    // The sizes are unsigned, so the subtraction below would wrap round on a report shorter than
    // the expected line. The assertion ends the test before that can happen.
    ASSERT_GE(r.report.size(), last.size()) << c.name;
    EXPECT_EQ(r.report.substr(r.report.size() - last.size()), last) << c.name << "\n" << r.report;
  }
}

TEST_F(SearchJobTest, ListsAtTheEndShowWhatWasGiven) {
  // Equal pick weights: the clause nearer the front of sos is given first.
  JobRun r = run_job_text(
      "assign(stats_level, 0).\nclear(print_given).\nset(print_lists_at_end).\n"
      "assign(max_given, 1).\n" +
      sos_list("p(a).\nq(a).\n"));
  EXPECT_EQ(r.code, EXIT_MAX_GIVEN);
  // With one clause allowed, p(a) has moved to usable as clause 1 and q(a) is still in sos as
  // clause 2. The lists come between the end-of-search header and the finish line, and the
  // demodulators list is written even though it is empty.
  EXPECT_EQ(from_start(r.report), std::string(kStartOfSearch) +
                                      "\nSearch stopped by max_given option.\n" + kEndOfSearch +
                                      "\nlist(usable).\n"
                                      "1 [] p(a).\n"
                                      "end_of_list.\n"
                                      "\nlist(sos).\n"
                                      "2 [] q(a).\n"
                                      "end_of_list.\n"
                                      "\nlist(demodulators).\n"
                                      "end_of_list.\n"
                                      "\n" +
                                      kFinish);
}

TEST_F(SearchJobTest, GivenClauseLinesAndSosQueueLevels) {
  // print_given is left alone here, unlike in the other jobs at level 0, because the given-clause
  // lines are part of what is checked. The level line names clause 3 because the three input
  // clauses make up level 0.
  JobRun r = run_job_text("assign(stats_level, 0).\nset(sos_queue).\n" +
                          sos_list("p(a).\nq(b).\nr(c).\n"));
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  // The three clauses come out in sos order, all on level 1.
  const std::regex expected(
      "\n=========== start of search ===========\n"
      "\nStarting on level 1, last kept clause of level 0 is 3\\.\n\n"
      "\ngiven clause #1: \\(wt=-?[0-9]+\\) 1 \\[\\] p\\(a\\)\\.\n"
      "\ngiven clause #2: \\(wt=-?[0-9]+\\) 2 \\[\\] q\\(b\\)\\.\n"
      "\ngiven clause #3: \\(wt=-?[0-9]+\\) 3 \\[\\] r\\(c\\)\\.\n"
      "\nSearch stopped because sos empty\\.\n"
      "\n============ end of search ============\n"
      "\nThe job finished        Mon Dec 21 03:06:50 2026\n");
  // regex_match has to cover the whole tail, so an extra line anywhere fails the test. Only the
  // weights are left open by the pattern.
  EXPECT_TRUE(std::regex_match(from_start(r.report), expected)) << from_start(r.report);
}

TEST_F(SearchJobTest, ChangeLimitAfterWritesItsLine) {
  JobRun r = run_job_text(
      "assign(stats_level, 0).\nclear(print_given).\nassign(change_limit_after, 1).\n"
      "assign(new_max_weight, 5).\n" +
      sos_list("p(a).\nq(a).\n"));
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  // Two clauses are given but the line about the new limit appears once, between the start line
  // and the stop line. Its 5 is the value assigned to new_max_weight.
  EXPECT_EQ(from_start(r.report), std::string(kStartOfSearch) + "\nreducing weight limit to 5.\n" +
                                      "\nSearch stopped because sos empty.\n" + kEndOfSearch +
                                      kFinish);
}

// The section headers of the end-of-search block, in order.
std::string sections(const std::string& tail) {
  // A header's position in this array is the digit that stands for it in the result, so reordering
  // the entries changes the meaning of the strings in StatsLevelsChooseTheBlocks. The loop bound
  // of 5 below must follow the array's length, and one digit per header works only up to ten
  // entries.
  static const char* const headers[] = {
      "\n--------------- options ---------------\n", "\n------------- memory usage ------------\n",
      "\n-------------- statistics -------------\n", "\n----------- times (seconds) -----------\n",
      "\nThe job finished"};
  std::string found;
  size_t at = 0;
  for (;;) {
    size_t best = std::string::npos;
    int which = -1;
    for (int i = 0; i < 5; i++) {
      size_t p = tail.find(headers[i], at);
      // npos is the largest size_t, so a header that is absent from here on never beats best. If
      // all are absent, which stays -1 and the outer loop ends.
      if (p < best) {
        best = p;
        which = i;
      }
    }
    if (which < 0) break;
    found += std::to_string(which);
    // Moving one character past the match keeps the same header from being found again at the same
    // place, while a second copy further on would still add its digit. A tail with statistics,
    // times and the finish line gives "234".
    at = best + 1;
  }
  return found;
}

TEST_F(SearchJobTest, StatsLevelsChooseTheBlocks) {
  struct Case {
    int level;
    const char* sections;  // indexes of the headers above, in report order
    bool long_form;
  };
  // Levels 1 and 2 show the same blocks, so the header string alone cannot separate them;
  // long_form does. Level 3 adds the memory block (1) in front, and level 4 puts the options (0)
  // before that.
  const Case cases[] = {
      {0, "4", false}, {1, "234", false}, {2, "234", true}, {3, "1234", true}, {4, "01234", true},
  };
  for (const Case& c : cases) {
    JobRun r = run_job_text("assign(stats_level, " + std::to_string(c.level) + ").\n" +
                            sos_list("p(a).\n"));
    ASSERT_EQ(r.code, EXIT_SOS_EMPTY) << c.level;
    std::string end = r.report.substr(r.report.find(kEndOfSearch));
    EXPECT_EQ(sections(end), c.sections) << "level " << c.level;
    EXPECT_EQ(end.find("demod & eval rewrites") != std::string::npos, c.long_form) << c.level;
    // The for_sub time line belongs to the short form of the times, so it is expected at level 1
    // and must be missing from the longer reports as well as from level 0.
    EXPECT_EQ(end.find("for_sub time") != std::string::npos, c.level == 1) << c.level;
  }
}

TEST_F(SearchJobTest, ShortReportAtLevelOne) {
  // The single input clause is given but not counted as kept, which is why the block below expects
  // 1 given and 0 kept. Setting hyper_res goes with the hyper_res line expected among the times.
  JobRun r = run_job_text("assign(stats_level, 1).\nclear(print_given).\nset(hyper_res).\n" +
                          sos_list("p(a).\n"));
  ASSERT_EQ(r.code, EXIT_SOS_EMPTY);
  // Everything but the memory figure is fixed; that one is 7 wide.
  const std::regex expected(
      "\n============ end of search ============\n"
      "\n-------------- statistics -------------\n"
      "clauses given                  1\n"
      "clauses generated              0\n"
      "clauses kept                   0\n"
      "clauses forward subsumed       0\n"
      "clauses back subsumed          0\n"
      "Kbytes malloced          [ 0-9]{6}[0-9]\n"
      "\n----------- times \\(seconds\\) -----------\n"
      "user CPU time          0\\.00          \\(0 hr, 0 min, 0 sec\\)\n"
      "system CPU time        0\\.00          \\(0 hr, 0 min, 0 sec\\)\n"
      "wall-clock time        0             \\(0 hr, 0 min, 0 sec\\)\n"
      "hyper_res time         0\\.00\n"
      "for_sub time           0\\.00\n"
      "back_sub time          0\\.00\n"
      "conflict time          0\\.00\n"
      "\nThe job finished        Mon Dec 21 03:06:50 2026\n");
  std::string end = r.report.substr(r.report.find(kEndOfSearch));
  EXPECT_TRUE(std::regex_match(end, expected)) << end;
}

// A clock that moves 700 ms of wall time and 1.5 s of CPU time with every
// clause given, so that the limit and the times are seen without waiting.
long long given_so_far() { return job_active() ? stat(CLAUSES_GIVEN) : 0; }
// The wall clock counts in milliseconds and the two CPU figures in microseconds: after three given
// clauses they stand at 2100, 3000000 and 1500000. given_so_far answers 0 when no job is active,
// so the counters are read only while there is a job to own them.
const TimeSource kPerGivenClause = {
    [] { return std::string("Mon Dec 21 03:06:50 2026\n"); },
    [] { return 1797830810LL; },
    [] { return 700 * given_so_far(); },
    [](long long* u, long long* s) {
      *u = 1000000 * given_so_far();
      *s = 500000 * given_so_far();
    },
};

TEST_F(SearchJobTest, MaxSecondsAndTheTimesComeFromTheTimeLayer) {
  set_time_source(&kPerGivenClause);
  JobRun r = run_job_text("assign(stats_level, 1).\nclear(print_given).\nassign(max_seconds, 2).\n" +
                          sos_list("p(a).\np(b).\np(c).\np(d).\np(e).\n"));
  // The source is dropped as soon as the job has ended, before the checks, so nothing after this
  // point reads the counter-driven clock.
  set_time_source(nullptr);
  EXPECT_EQ(r.code, EXIT_MAX_SECONDS);
  const std::string tail = from_start(r.report);
  // 1.4 s after two given clauses, 2.1 s after the third.
  EXPECT_EQ(tail.substr(0, tail.find(kEndOfSearch)),
            std::string(kStartOfSearch) + "\nSearch stopped by max_seconds option.\n");
  // Stopping at three shows that wall time is what counts against the limit: user and system time
  // together already make 3.0 s after two clauses. Five clauses are supplied so that sos cannot
  // run empty first.
  EXPECT_NE(tail.find("clauses given                  3\n"), std::string::npos) << tail;
  // The times in brackets are cut to whole seconds, not rounded up: 1.50 s of system time becomes
  // 1 sec, and 2100 ms of wall time becomes 2.
  EXPECT_NE(tail.find("user CPU time          3.00          (0 hr, 0 min, 3 sec)\n"
                      "system CPU time        1.50          (0 hr, 0 min, 1 sec)\n"
                      "wall-clock time        2             (0 hr, 0 min, 2 sec)\n"),
            std::string::npos)
      << tail;
}

}  // namespace
}  // namespace tolvar::testing
