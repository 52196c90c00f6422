// The given-clause loop: limits, selection, the rule dispatcher, memory
// control, progress reports and the loop's own report lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "terms/writer.h"
#include "options/options.h"
#include "base/exit.h"
#include "control/report.h"
#include "control/search.h"
#include "base/stats.h"
#include "control/terminal.h"
#include "run_helpers.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "base/pools.h"

namespace tolvar::testing {
namespace {

// The end of the search at stats_level 0.
constexpr const char* kEndLevel0 = kSearchEnd;

// What the stand-in rules and post-processing saw.  Test-only state, reset
// by every test.
struct Recorder {
  // The trace of calls in the order they happen. The stubs are plain function pointers without a
  // context argument, which is why this state lives in a global.
  std::vector<std::string> calls;
  // Called by every stand-in rule with its index; returns nothing.
  void (*on_rule)(int index, clause* given) = nullptr;
  void (*on_post)(clause* mark) = nullptr;
};
Recorder rec;

// The index is a template argument so that each table entry is a separate function that knows its
// own position. The call is recorded before the hook runs, so a hook sees its own rule already
// counted in rec.calls.
template <int I>
void rule_stub(clause* given) {
  rec.calls.push_back("rule" + std::to_string(I) + "(" + std::to_string(given->id) + ")");
  if (rec.on_rule) rec.on_rule(I, given);
}

void post_stub(clause* mark, int input, list* l) {
  // A null mark is written as "none", which is what a rule started with an empty sos produces. Any
  // list other than sos shows up as "?" and fails the comparison with the expected trace.
  rec.calls.push_back("post(" + std::string(mark ? std::to_string(mark->id) : "none") + "," +
                      std::to_string(input) + (l == job().terms.sos ? ",sos)" : ",?)"));
  if (rec.on_post) rec.on_post(mark);
}

void index_stub(clause* cl) { rec.calls.push_back("index(" + std::to_string(cl->id) + ")"); }

const InferenceOps kStubOps = {
    {rule_stub<0>, rule_stub<1>, rule_stub<2>, rule_stub<3>, rule_stub<4>, rule_stub<5>,
     rule_stub<6>, rule_stub<7>, rule_stub<8>, rule_stub<9>},
    post_stub,
    index_stub,
};

// Entry i is the flag that enables rule i of the operations table, so the order here must match
// the order of the stubs: UR_RES at position 3 goes with "rule3" in a trace.
constexpr int kRuleFlags[RULE_COUNT] = {BINARY_RES, HYPER_RES,       NEG_HYPER_RES, UR_RES,
                                        PARA_INTO,  PARA_FROM,       LINKED_UR_RES,
                                        LINKED_HYPER_RES, DEMOD_INF, GEOMETRIC_RULE};

class LoopTest : public JobTest {
 protected:
  // The stubs replace the real inference rules, so a test sees only the clauses it adds itself.
  // Given-clause printing is off and the statistics level is 0, which leaves the start line, the
  // stop line and kEndLevel0 as the fixed frame of a report.
  void SetUp() override {
    JobTest::SetUp();
    rec = Recorder{};
    set_inference_ops(&kStubOps);
    reset_clocks();
    make_search_lists();
    flag(PRINT_GIVEN) = 0;
    parm(STATS_LEVEL) = 0;
  }
  void TearDown() override {
    // The stub table is taken out before the base fixture ends the job, in the reverse order of
    // the set-up.
    set_inference_ops(nullptr);
    JobTest::TearDown();
  }
  // sos clauses with these pick weights, numbered from 1.
  void fill_sos(std::initializer_list<int> weights) {
    for (int w : weights) add_sos_clause(w);
  }
  std::string usable_ids() { return list_ids(job().terms.usable); }
  std::string sos_ids() { return list_ids(job().terms.sos); }
  FixedClock clock_;
};

// ------------------------------------------------------------------ limits

TEST_F(LoopTest, SearchStatusTestsTheLimitsInOrder) {
  // A limit of -1 means no limit, while 0 is a real limit that is reached at once. Reaching a
  // limit is enough: 3 clauses given with max_given 3 stops. Seconds are whole ones, so 999 ms
  // still counts as 0. In the last three cases several limits are reached together, and raising
  // the earlier ones to 9 uncovers the next in the order given, seconds, generated, kept.
  struct Case {
    const char* name;
    int max_given, max_seconds, max_gen, max_kept;
    long given, wall_ms, generated, kept;
    int expected;
  };
  const Case cases[] = {
      {"no limits", -1, -1, -1, -1, 1000, 999000, 1000, 1000, STATUS_CONTINUE},
      {"max_given reached", 3, -1, -1, -1, 3, 0, 0, 0, EXIT_MAX_GIVEN},
      {"max_given not yet", 3, -1, -1, -1, 2, 0, 0, 0, STATUS_CONTINUE},
      {"max_given 0", 0, -1, -1, -1, 0, 0, 0, 0, EXIT_MAX_GIVEN},
      {"max_seconds below a full second", -1, 1, -1, -1, 0, 999, 0, 0, STATUS_CONTINUE},
      {"max_seconds at a full second", -1, 1, -1, -1, 0, 1000, 0, 0, EXIT_MAX_SECONDS},
      {"max_seconds 0", -1, 0, -1, -1, 0, 0, 0, 0, EXIT_MAX_SECONDS},
      {"max_gen", -1, -1, 10, -1, 0, 0, 10, 0, EXIT_MAX_GEN},
      {"max_kept", -1, -1, -1, 5, 0, 0, 0, 6, EXIT_MAX_KEPT},
      {"given before seconds", 1, 1, 1, 1, 1, 5000, 1, 1, EXIT_MAX_GIVEN},
      {"seconds before gen", 9, 1, 1, 1, 1, 5000, 1, 1, EXIT_MAX_SECONDS},
      {"gen before kept", 9, 9, 1, 1, 1, 5000, 1, 1, EXIT_MAX_GEN},
  };
  // All eight inputs are written on every turn, so no case inherits a limit or a count from the
  // one before it.
  for (const Case& c : cases) {
    parm(MAX_GIVEN) = c.max_given;
    parm(MAX_SECONDS) = c.max_seconds;
    parm(MAX_GEN) = c.max_gen;
    parm(MAX_KEPT) = c.max_kept;
    stat(CLAUSES_GIVEN) = c.given;
    FixedClock::wall_ms = c.wall_ms;
    stat(CLAUSES_GENERATED) = c.generated;
    stat(CLAUSES_KEPT) = c.kept;
    EXPECT_EQ(search_status(), c.expected) << c.name;
  }
}

// --------------------------------------------------------------- selection

// Takes every clause out of sos (they stay numbered and findable).
void empty_sos() {
  // Each removal moves the next clause to the front of the list, so the loop ends when the front
  // pointer is null.
  list* sos = job().terms.sos;
  while (sos->first_cl) remove_from_list(sos->first_cl);
}

TEST_F(LoopTest, SelectionFollowsTheOptions) {
  // With g clauses given so far, a pick ratio of n takes the oldest clause when g is a multiple of
  // n + 1: for ratio 2 that is g = 0 and 3, while g = 1 and 2 take the lightest. The geo ratio
  // works the same way for clauses made by the gL rule, but is asked only after the pick ratio.
  // With ratio 2 and geo 1, g = 2 is no multiple of 3 but is one of 2, so the gL clause is chosen.
  // The largest int as ratio checks that n + 1 does not overflow.
  struct Case {
    const char* name;
    std::vector<int> weights;
    std::vector<int> gl_positions;  // clauses (from 1) derived by the gL rule
    int gl_code;                    // the history code they carry
    int sos_queue, sos_stack, pick_ratio, geo_ratio;
    long given_so_far;
    int expected;  // position in sos from 1; 0: no clause
  };
  const Case cases[] = {
      {"lightest", {5, 3, 7}, {}, 0, 0, 0, -1, -1, 0, 2},
      {"equal weights: the front one", {5, 3, 3, 3}, {}, 0, 0, 0, -1, -1, 0, 2},
      {"smallest possible weight", {0, -2147483647, -2147483647}, {}, 0, 0, 0, -1, -1, 0, 2},
      {"sos_queue: first", {5, 3, 1}, {}, 0, 1, 0, -1, -1, 0, 1},
      {"sos_stack: last", {1, 3, 5}, {}, 0, 0, 1, -1, -1, 0, 3},
      {"sos_queue before sos_stack", {5, 3, 1}, {}, 0, 1, 1, -1, -1, 0, 1},
      {"ratio 2, g=0: oldest", {5, 3, 1}, {}, 0, 0, 0, 2, -1, 0, 1},
      {"ratio 2, g=1: lightest", {5, 3, 1}, {}, 0, 0, 0, 2, -1, 1, 3},
      {"ratio 2, g=2: lightest", {5, 3, 1}, {}, 0, 0, 0, 2, -1, 2, 3},
      {"ratio 2, g=3: oldest", {5, 3, 1}, {}, 0, 0, 0, 2, -1, 3, 1},
      {"ratio 0: always oldest", {5, 3, 1}, {}, 0, 0, 0, 0, -1, 7, 1},
      {"ratio at its largest value", {5, 3, 1}, {}, 0, 0, 0, 2147483647, -1, 5, 3},
      {"geo 1, g even: lightest gL clause", {5, 9, 1, 8}, {2, 4}, -8, 0, 0, -1, 1, 2, 4},
      {"geo 1, g even: gL-id counts too", {5, 9, 1}, {2}, -15, 0, 0, -1, 1, 0, 2},
      {"geo 1, g odd: lightest", {5, 9, 1, 8}, {2, 4}, -8, 0, 0, -1, 1, 3, 3},
      {"geo 1, no gL clause: lightest", {5, 9, 1}, {}, 0, 0, 0, -1, 1, 0, 3},
      {"other history codes are not gL", {5, 9, 1}, {2}, -1, 0, 0, -1, 1, 0, 3},
      {"ratio before geo", {5, 9, 1}, {2}, -8, 0, 0, 1, 1, 0, 1},
      {"ratio 2 and geo 1, g=2: gL clause", {5, 9, 1}, {2}, -8, 0, 0, 2, 1, 2, 2},
      {"ratio 2 and geo 1, g=1: lightest", {5, 9, 1}, {2}, -8, 0, 0, 2, 1, 1, 3},
      {"empty sos", {}, {}, 0, 0, 0, -1, 1, 0, 0},
      {"empty sos with sos_queue", {}, {}, 0, 1, 0, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    empty_sos();
    // Clause numbers keep growing from case to case, so the expected clause is named by its
    // position in this vector and not by its id.
    std::vector<clause*> made;
    for (int w : c.weights) made.push_back(add_sos_clause(w));
    for (int pos : c.gl_positions) {
      // The rule code is put between two positive entries, so it is at neither end of these three.
      // A search that looked only at the first or the last of them would miss it.
      push_history(made[pos - 1], 3);
      push_history(made[pos - 1], c.gl_code);
      push_history(made[pos - 1], 1);
    }
    flag(SOS_QUEUE) = c.sos_queue;
    flag(SOS_STACK) = c.sos_stack;
    parm(PICK_GIVEN_RATIO) = c.pick_ratio;
    parm(GEO_GIVEN_RATIO) = c.geo_ratio;
    stat(CLAUSES_GIVEN) = c.given_so_far;
    clause* expected = c.expected ? made[c.expected - 1] : nullptr;
    clause* got = select_given_clause();
    EXPECT_EQ(got, expected) << c.name;
    if (got) {
      // Selection only chooses. Taking the clause out of sos is left to the loop, which matters
      // when the search stops without using the choice.
      EXPECT_EQ(got->container, job().terms.sos) << c.name << ": stays in sos";
    }
  }
}

TEST_F(LoopTest, LightestSearchesIgnoreTheOptions) {
  flag(SOS_QUEUE) = 1;
  fill_sos({4, 2, 6});
  EXPECT_EQ(lightest_in_sos()->id, 2);
  EXPECT_EQ(lightest_geometric_in_sos(), nullptr);
  // Clause 3 is the heaviest of the three, yet it is the answer once its history holds a gL code,
  // because the geometric search looks at no other clauses.
  push_history(job().terms.sos->last_cl, -8);
  EXPECT_EQ(lightest_geometric_in_sos()->id, 3);
}

// ------------------------------------------------------- the whole loop

TEST_F(LoopTest, EmptySosStopsRightAfterTheStartLine) {
  EXPECT_EQ(given_clause_loop(), EXIT_SOS_EMPTY);
  EXPECT_EQ(report(),
            std::string(kStartOfSearch) + "\nSearch stopped because sos empty.\n" + kEndLevel0);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(stat(CLAUSES_GIVEN), 0);
}

TEST_F(LoopTest, MissingSosCountsAsEmpty) {
  job().terms.sos = nullptr;
  EXPECT_EQ(given_clause_loop(), EXIT_SOS_EMPTY);
  EXPECT_EQ(report(),
            std::string(kStartOfSearch) + "\nSearch stopped because sos empty.\n" + kEndLevel0);
}

TEST_F(LoopTest, MaxGivenZeroStopsBeforeTheFirstClauseAndKeepsSos) {
  fill_sos({3, 1, 2});
  // The limit has to be tested before a clause is taken out of sos. In the other order the chosen
  // clause would be in neither list when the search stops.
  parm(MAX_GIVEN) = 0;
  EXPECT_EQ(given_clause_loop(), EXIT_MAX_GIVEN);
  EXPECT_EQ(report(),
            std::string(kStartOfSearch) + "\nSearch stopped by max_given option.\n" + kEndLevel0);
  EXPECT_EQ(sos_ids(), "1 2 3") << "no clause is lost from sos";
  EXPECT_EQ(stat(SOS_SIZE), 3);
  EXPECT_EQ(usable_ids(), "");
}

TEST_F(LoopTest, MaxGivenOneGivesExactlyOneClause) {
  fill_sos({3, 1, 2});
  parm(MAX_GIVEN) = 1;
  flag(BINARY_RES) = 1;
  EXPECT_EQ(given_clause_loop(), EXIT_MAX_GIVEN);
  EXPECT_EQ(report(),
            std::string(kStartOfSearch) + "\nSearch stopped by max_given option.\n" + kEndLevel0);
  EXPECT_EQ(usable_ids(), "2");
  EXPECT_EQ(sos_ids(), "1 3");
  EXPECT_EQ(stat(CLAUSES_GIVEN), 1);
  EXPECT_EQ(stat(SOS_SIZE), 2);
  EXPECT_EQ(stat(USABLE_SIZE), 1);
  // The given clause is indexed before any rule runs. By then clause 2 has left sos and clause 3
  // is its last member, so 3 is the mark from which post-processing starts.
  const std::vector<std::string> expected = {"index(2)", "rule0(2)", "post(3,0,sos)"};
  EXPECT_EQ(rec.calls, expected);
}

TEST_F(LoopTest, GivenClausesComeLightestFirstWithTiesInSosOrder) {
  // Clause 4 weighs 1 and comes first, clauses 2 and 3 tie at 2 and keep their sos order, then
  // come clause 5 with 3 and clause 1 with 4. The order of usable is the order in which clauses
  // were given.
  fill_sos({4, 2, 2, 1, 3});
  EXPECT_EQ(given_clause_loop(), EXIT_SOS_EMPTY);
  EXPECT_EQ(usable_ids(), "4 2 3 5 1");
  EXPECT_EQ(stat(CLAUSES_GIVEN), 5);
  EXPECT_EQ(stat(SOS_SIZE), 0);
}

TEST_F(LoopTest, PickGivenRatioTwoAlternatesOldestAndLightest) {
  parm(PICK_GIVEN_RATIO) = 2;
  parm(GEO_GIVEN_RATIO) = -1;
  // The weights fall as the numbers rise, so the oldest and the lightest clause are at opposite
  // ends of sos and the two kinds of choice cannot be confused.
  fill_sos({9, 8, 7, 6, 5, 4, 3});
  given_clause_loop();
  // 1st, 4th and 7th choices are the oldest, the others the lightest.
  EXPECT_EQ(usable_ids(), "1 7 6 2 5 4 3");
}

TEST_F(LoopTest, StackAndQueueOrders) {
  struct Case {
    int queue, stack;
    const char* order;
  };
  const Case cases[] = {{1, 0, "1 2 3 4"}, {0, 1, "4 3 2 1"}};
  for (const Case& c : cases) {
    empty_sos();
    // The order is read from usable at the end, so what the previous case left there has to go
    // first.
    TermsState& ts = job().terms;
    while (ts.usable->first_cl) remove_from_list(ts.usable->first_cl);
    stat(CLAUSES_GIVEN) = 0;
    std::vector<clause*> made;
    for (int w : {4, 3, 2, 1}) made.push_back(add_sos_clause(w));
    flag(SOS_QUEUE) = c.queue;
    flag(SOS_STACK) = c.stack;
    given_clause_loop();
    std::string got;
    // The second case's clauses have higher ids than the first's, so each clause is mapped back to
    // its position in made before the orders are compared.
    for (const clause* cl = ts.usable->first_cl; cl; cl = cl->next_cl) {
      for (size_t i = 0; i < made.size(); i++) {
        if (made[i] == cl) got += (got.empty() ? "" : " ") + std::to_string(i + 1);
      }
    }
    EXPECT_EQ(got, c.order);
  }
}

// A rule that keeps new clauses in sos for some given clauses.
std::vector<std::pair<int, int>> keeps;  // (given id, how many to keep)
// The hook raises the generated and kept counters itself, since the search limits read them. The
// keeps table is not cleared by the fixture, so a test that installs this hook must fill the table
// first.
void keeping_rule(int index, clause* given) {
  for (auto [id, n] : keeps) {
    if (id != given->id) continue;
    for (int i = 0; i < n; i++) {
      add_sos_clause(1);
      stat(CLAUSES_GENERATED)++;
      stat(CLAUSES_KEPT)++;
    }
  }
}

TEST_F(LoopTest, SosQueueWritesTheLevelLines) {
  flag(SOS_QUEUE) = 1;
  flag(BINARY_RES) = 1;
  fill_sos({1, 1});
  // Clause 1 keeps 3, clause 2 keeps 4 and clause 3 keeps 5. The number in each level line is the
  // newest clause at the moment the level starts, so level 2 begins when clause 3 is given and
  // reports 4.
  keeps = {{1, 1}, {2, 1}, {3, 1}};
  rec.on_rule = keeping_rule;
  EXPECT_EQ(given_clause_loop(), EXIT_SOS_EMPTY);
  EXPECT_EQ(usable_ids(), "1 2 3 4 5");
  // Level 1: the input clauses 1 and 2; level 2: clauses 3 and 4, kept
  // while level 1 was given; level 3: clause 5, kept from clause 3.
  EXPECT_EQ(report(), std::string(kStartOfSearch) +
                          "\nStarting on level 1, last kept clause of level 0 is 2.\n\n"
                          "\nStarting on level 2, last kept clause of level 1 is 4.\n\n"
                          "\nStarting on level 3, last kept clause of level 2 is 5.\n\n"
                          "\nSearch stopped because sos empty.\n" +
                          kEndLevel0);
}

TEST_F(LoopTest, MaxGenAndMaxKeptAreNoticedBetweenGivenClauses) {
  struct Case {
    int max_gen, max_kept;
    int expected_code;
    const char* stop_line;
    long expected_given;
  };
  const Case cases[] = {
      {3, -1, EXIT_MAX_GEN, "\nSearch stopped by max_gen option.\n", 2},
      {-1, 2, EXIT_MAX_KEPT, "\nSearch stopped by max_kept option.\n", 1},
  };
  for (const Case& c : cases) {
    rec = Recorder{};
    // The keeps table refers to given clauses by number, so each case needs a fresh job whose
    // numbering starts at 1. Only the base fixture is renewed, and what LoopTest adds to it is
    // repeated here by hand. The stub table is not installed again, so it has to outlast this
    // tear-down.
    JobTest::TearDown();
    JobTest::SetUp();
    reset_clocks();
    make_search_lists();
    flag(PRINT_GIVEN) = 0;
    parm(STATS_LEVEL) = 0;
    flag(BINARY_RES) = 1;
    fill_sos({1, 1, 1, 1});
    // Each given clause adds two to both counters. With max_gen 3 the count is 2 after the first
    // clause and 4 after the second, so the search stops after two. With max_kept 2 it stops after
    // one.
    keeps = {{1, 2}, {2, 2}, {3, 2}};
    rec.on_rule = keeping_rule;
    parm(MAX_GEN) = c.max_gen;
    parm(MAX_KEPT) = c.max_kept;
    EXPECT_EQ(given_clause_loop(), c.expected_code);
    EXPECT_EQ(stat(CLAUSES_GIVEN), c.expected_given);
    EXPECT_EQ(report(), std::string(kStartOfSearch) + c.stop_line + kEndLevel0);
  }
}

// Each given clause takes 600 ms of wall time.
void slow_rule(int, clause*) { FixedClock::wall_ms += 600; }

TEST_F(LoopTest, MaxSecondsCountsWholeSecondsOfWallTime) {
  // Just one rule is enabled, so the hook that moves the wall clock runs once for each given
  // clause.
  flag(BINARY_RES) = 1;
  parm(MAX_SECONDS) = 1;
  fill_sos({1, 1, 1, 1});
  rec.on_rule = slow_rule;
  EXPECT_EQ(given_clause_loop(), EXIT_MAX_SECONDS);
  EXPECT_EQ(stat(CLAUSES_GIVEN), 2) << "0.6 s is not yet one second, 1.2 s is";
  EXPECT_EQ(report(),
            std::string(kStartOfSearch) + "\nSearch stopped by max_seconds option.\n" + kEndLevel0);
}

void recording_proof_rule(int, clause*) {
  std::fprintf(out(), "\n(proof report)\n");
  set_exit_code(EXIT_MAX_PROOFS);
}

TEST_F(LoopTest, ARecordedExitCodeEndsTheLoopWithoutAStopLine) {
  flag(BINARY_RES) = 1;
  flag(HYPER_RES) = 1;
  fill_sos({1, 1});
  rec.on_rule = recording_proof_rule;
  // The loop itself returns 0, as the code is already recorded in the job. Neither a stop line nor
  // the closing statistics are written. The enabled second rule and the second sos clause are
  // there to show that both are passed over.
  EXPECT_EQ(given_clause_loop(), 0);
  EXPECT_EQ(report(), std::string(kStartOfSearch) + "\n(proof report)\n");
  const std::vector<std::string> expected = {"index(1)", "rule0(1)"};
  EXPECT_EQ(rec.calls, expected);
}

TEST_F(LoopTest, ChangeLimitAfterLowersMaxWeightOnce) {
  // The new limit comes into force after the second given clause, and two more are given after it.
  // The line must still appear only once.
  parm(CHANGE_LIMIT_AFTER) = 2;
  parm(NEW_MAX_WEIGHT) = 5;
  fill_sos({1, 1, 1, 1});
  given_clause_loop();
  EXPECT_EQ(parm(MAX_WEIGHT), 5);
  EXPECT_EQ(report(), std::string(kStartOfSearch) + "\nreducing weight limit to 5.\n" +
                          "\nSearch stopped because sos empty.\n" + kEndLevel0);
}

TEST_F(LoopTest, ChangeLimitAfterTheLastGivenClauseIsNotReached) {
  parm(CHANGE_LIMIT_AFTER) = 2;
  parm(NEW_MAX_WEIGHT) = 5;
  // Both events fall due after the second given clause, and the search limit is tested first, so
  // the weight limit keeps its initial value.
  parm(MAX_GIVEN) = 2;
  fill_sos({1, 1, 1, 1});
  given_clause_loop();
  EXPECT_EQ(parm(MAX_WEIGHT), 2147483647) << "the limit stops the search first";
  EXPECT_EQ(count_of(report(), "reducing"), 0);
}

// Each given clause takes 1.5 s of wall time.
void rule_1500ms(int, clause*) { FixedClock::wall_ms += 1500; }

TEST_F(LoopTest, ProgressReportsEveryReportSeconds) {
  flag(BINARY_RES) = 1;
  // The next report is due at the next multiple of the interval, not one interval after the last
  // report. After the report at 3.00 s the due time is 4 and not 5, which is why 4.50 s brings a
  // report as well.
  parm(REPORT) = 2;
  parm(STATS_LEVEL) = 0;
  fill_sos({1, 1, 1, 1, 1, 1});
  rec.on_rule = rule_1500ms;
  given_clause_loop();
  // Checked after given clauses 1..5 (none after the last): at 1.5 s
  // (none), 3.0 s (report, next at 4), 4.5 s (report, next at 6), 6.0 s
  // (report, next at 8), 7.5 s (none).
  EXPECT_EQ(report(), std::string(kStartOfSearch) +
                          "\n----- report at      3.00 seconds ----- Mon Dec 21 03:06:50 2026\n"
                          "\n----- report at      4.50 seconds ----- Mon Dec 21 03:06:50 2026\n"
                          "\n----- report at      6.00 seconds ----- Mon Dec 21 03:06:50 2026\n"
                          "\nSearch stopped because sos empty.\n" +
                          kEndLevel0);
}

TEST_F(LoopTest, ProgressReportCarriesTheStatsLevelBlock) {
  parm(REPORT) = 1;
  parm(STATS_LEVEL) = 1;
  FixedClock::wall_ms = 2500;
  report_progress();
  // The expected block is printed after the report from the same unchanged state, and its level
  // must equal the STATS_LEVEL set above.
  const std::string block = captured([](std::FILE* fp) { print_report(fp, 1); });
  EXPECT_EQ(report(), "\n----- report at      2.50 seconds ----- Mon Dec 21 03:06:50 2026\n" + block);
  // The next report is due at 3 s.
  FixedClock::wall_ms = 2999;
  report_progress();
  EXPECT_EQ(count_of(report(), "----- report at"), 1);
  FixedClock::wall_ms = 3000;
  report_progress();
  EXPECT_EQ(count_of(report(), "----- report at"), 2);
}

TEST_F(LoopTest, PrintGivenWritesTheNumberWeightAndClause) {
  flag(PRINT_GIVEN) = 1;
  fill_sos({7});
  given_clause_loop();
  // After the loop the clause is found in usable, where the loop put it. The number in the line
  // counts the clause itself, so the first one is #1.
  const clause* given = job().terms.usable->first_cl;
  const std::string clause_text = captured([&](std::FILE* fp) { print_clause(fp, given); });
  EXPECT_EQ(report(), std::string(kStartOfSearch) + "\ngiven clause #1: (wt=7) " + clause_text +
                          "\nSearch stopped because sos empty.\n" + kEndLevel0);
}

TEST_F(LoopTest, CountLogHasOneRecordBeforeEachGivenClause) {
  const std::string dir = temp_dir();
  char old_dir[4096];
  ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
  // The log is opened under a fixed name in the current directory, so the test works in a
  // temporary directory and goes back to the old one afterwards. The file is removed before the
  // directory, since rmdir only takes an empty one.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  flag(LOG_FOR_X_SHOW) = 1;
  fill_sos({1, 1});
  given_clause_loop();
  const std::string log = read_file(dir + "/Xlog_0");
  EXPECT_EQ(job().stats.loop.count_log, nullptr) << "closed when the search ends";
  ASSERT_EQ(chdir(old_dir), 0);
  std::remove((dir + "/Xlog_0").c_str());
  rmdir(dir.c_str());
  // Each record is written before its clause is counted; the clause is
  // already out of sos and not yet in usable.
  const std::string kb = std::to_string(stat(KBYTES_MALLOCED));
  EXPECT_EQ(log,
            "given 0\ngenerated 0\nkept 0\nusable 0\nsos 1\ndemods 0\npassive 0\nhot 0\n"
            "kbytes " + kb + "\nwall-time 0.00\nuser-time 0.00\nsys-time 0.00\n"
            "given 1\ngenerated 0\nkept 0\nusable 1\nsos 0\ndemods 0\npassive 0\nhot 0\n"
            "kbytes " + kb + "\nwall-time 0.00\nuser-time 0.00\nsys-time 0.00\n");
}

// ------------------------------------------------------- the dispatcher

TEST_F(LoopTest, RulesRunInTheirFixedOrderEachFollowedByPostProcessing) {
  for (int f : kRuleFlags) flag(f) = 1;
  clause* given = add_sos_clause(1);
  // The clause is moved to usable as the loop does before it calls the rules. Left in no list, it
  // would count as deleted and the dispatcher would stop after the first rule. With sos empty,
  // every mark is "none".
  remove_from_list(given);
  append_clause(job().terms.usable, given);
  apply_inference_rules(given);
  std::vector<std::string> expected;
  for (int i = 0; i < RULE_COUNT; i++) {
    expected.push_back("rule" + std::to_string(i) + "(1)");
    expected.push_back("post(none,0,sos)");
  }
  EXPECT_EQ(rec.calls, expected);
}

TEST_F(LoopTest, OnlyEnabledRulesRun) {
  flag(UR_RES) = 1;
  flag(GEOMETRIC_RULE) = 1;
  clause* given = add_sos_clause(1);
  remove_from_list(given);
  append_clause(job().terms.usable, given);
  apply_inference_rules(given);
  const std::vector<std::string> expected = {"rule3(1)", "post(none,0,sos)", "rule9(1)",
                                             "post(none,0,sos)"};
  EXPECT_EQ(rec.calls, expected);
}

// Each rule keeps one clause; post-processing starts after the clause that
// was last in sos before the rule ran.
void keep_one(int, clause*) { add_sos_clause(1); }

TEST_F(LoopTest, PostProcessingStartsAfterTheRememberedLastSosClause) {
  flag(BINARY_RES) = 1;
  flag(PARA_FROM) = 1;
  clause* given = add_sos_clause(1);
  remove_from_list(given);
  append_clause(job().terms.usable, given);
  add_sos_clause(1);  // 2, already in sos
  // Rule 0 starts with clause 2 last in sos and keeps clause 3. Rule 5 then starts with 3 as the
  // last one, so its mark is 3 and the clause handled after rule 0 is not handled again.
  rec.on_rule = keep_one;
  apply_inference_rules(given);
  const std::vector<std::string> expected = {"rule0(1)", "post(2,0,sos)", "rule5(1)",
                                             "post(3,0,sos)"};
  EXPECT_EQ(rec.calls, expected);
}

// Post-processing after hyperresolution deletes the given clause (as back
// subsumption does): it leaves its list.
clause* victim = nullptr;
void delete_given_after_hyper(clause*) {
  // The hook runs after every post-processing call and recognises the one after hyperresolution by
  // the length of the trace: rule0, post, rule1, post make four. Another recorded call before that
  // point would shift the moment of deletion.
  if (rec.calls.size() == 4 && victim) remove_from_list(victim);
}

TEST_F(LoopTest, RulesAfterTheGivenClauseWasDeletedAreSkipped) {
  for (int f : kRuleFlags) flag(f) = 1;
  clause* given = add_sos_clause(1);
  remove_from_list(given);
  append_clause(job().terms.usable, given);
  victim = given;
  rec.on_post = delete_given_after_hyper;
  apply_inference_rules(given);
  const std::vector<std::string> expected = {"rule0(1)", "post(none,0,sos)", "rule1(1)",
                                             "post(none,0,sos)"};
  EXPECT_EQ(rec.calls, expected);
  victim = nullptr;
}

TEST_F(LoopTest, BinaryResolutionRunsWithoutThePresenceTest) {
  flag(BINARY_RES) = 1;
  flag(HYPER_RES) = 1;
  clause* given = add_sos_clause(1);
  // The first rule runs even though the clause is in no list. The presence test comes before the
  // second rule, so hyperresolution is skipped although it is enabled.
  remove_from_list(given);  // in no list
  apply_inference_rules(given);
  const std::vector<std::string> expected = {"rule0(1)", "post(none,0,sos)"};
  EXPECT_EQ(rec.calls, expected);
}

int failing_rule = -1;
void fail_in_rule(int index, clause*) {
  if (index == failing_rule) set_exit_code(EXIT_MAX_PROOFS);
}

// An exit code recorded by a rule stops the dispatcher after the rule for
// the rules marked so, and after their post-processing for the others.
TEST_F(LoopTest, ExitCodeChecksFollowTheRuleTable) {
  // The position is the rule's index. When rule 4 records a code, the trace ends with "rule4".
  // When rule 3 does, its post-processing still runs and the trace ends with "post", but rule 4
  // does not start.
  const bool checked_after_rule[RULE_COUNT] = {true, true,  true, false, true,
                                               false, true, true, true,  false};
  for (int r = 0; r < RULE_COUNT; r++) {
    rec = Recorder{};
    // A code left over from the previous round would end this one right after rule 0, whichever
    // rule is meant to fail.
    job().run.exit_code = 0;
    for (int f : kRuleFlags) flag(f) = 1;
    empty_sos();
    clause* given = add_sos_clause(1);
    remove_from_list(given);
    append_clause(job().terms.usable, given);
    failing_rule = r;
    rec.on_rule = fail_in_rule;
    apply_inference_rules(given);
    std::vector<std::string> expected;
    for (int i = 0; i <= r; i++) {
      expected.push_back("rule" + std::to_string(i) + "(" + std::to_string(given->id) + ")");
      if (i < r || !checked_after_rule[r]) expected.push_back("post(none,0,sos)");
    }
    EXPECT_EQ(rec.calls, expected) << "rule " << r;
    remove_from_list(given);
  }
  failing_rule = -1;
  job().run.exit_code = 0;
}

TEST_F(LoopTest, LinkedHyperresolutionOnlyWritesItsNotice) {
  clause* given = add_sos_clause(1);
  // The fixture has put the stubs in place, so the real rule is called directly from the default
  // table. Position 7 is the one LINKED_HYPER_RES has in kRuleFlags.
  default_inference_ops().rule[7](given);
  EXPECT_EQ(report(), "linked hyper not implemented yet.\n");
}

TEST_F(LoopTest, ClauseStillPresent) {
  clause* in_sos = add_sos_clause(1);
  clause* unlinked = add_sos_clause(1);
  remove_from_list(unlinked);
  EXPECT_TRUE(clause_still_present(in_sos->id));
  EXPECT_FALSE(clause_still_present(unlinked->id)) << "numbered but in no list";
  EXPECT_FALSE(clause_still_present(999)) << "no such clause";
  EXPECT_FALSE(clause_still_present(0));
  EXPECT_FALSE(clause_still_present(-5));
}

// ------------------------------------------------------ memory control

class WeightLimitTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    flag(CONTROL_MEMORY) = 1;
    // With this value the memory test always passes, so the cases depend only on the weights and
    // on the number of given clauses.
    parm(MAX_MEM) = -1;
    stat(CLAUSES_GIVEN) = 1;
  }
};

TEST_F(WeightLimitTest, NewLimitIsWhereTheLightestClausesPassATwentiethOfSos) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> weights;  // (weight, how many)
    int old_limit;
    int expected_limit;
    const char* expected_text;
  };
  // Weights are counted in cells from 0 to 499, and the limit is the first cell where the running
  // count exceeds a twentieth of sos. For 40 clauses that is 2: weight -5 counts in cell 0 and
  // gives 1, cell 3 gives 2, which is not more, and cell 10 gives 40, so the limit is 10. If no
  // lower cell qualifies, the result is 499. It is taken only when below the current limit, except
  // that a current limit of 0 gives way to a higher one.
  const Case cases[] = {
      {"cells 0, 3 and 10 over 40 clauses", {{-5, 1}, {3, 1}, {10, 38}}, 2147483647, 10,
       "\nResetting weight limit to 10.\n\nsos_size=40\n"},
      {"one clause heavier than 499", {{600, 1}}, 2147483647, 499,
       "\nResetting weight limit to 499.\n\nsos_size=1\n"},
      {"empty sos", {}, 2147483647, 499, "\nResetting weight limit to 499.\n\nsos_size=0\n"},
      {"a twentieth exceeded in the first cell", {{0, 2}, {7, 18}}, 100, 0,
       "\nResetting weight limit to 0.\n\nsos_size=20\n"},
      {"no lower than the current limit", {{10, 5}}, 10, 10, ""},
      {"max_weight 0 is always replaced", {{30, 5}}, 0, 30,
       "\nResetting weight limit to 30.\n\nsos_size=5\n"},
  };
  for (const Case& c : cases) {
    // Zero makes the next call due. Otherwise the first case would move the control point to 21,
    // and the later ones, still at one given clause, would change nothing.
    job().stats.loop.next_control_point = 0;
    empty_sos();
    for (auto [w, n] : c.weights) {
      for (int i = 0; i < n; i++) add_sos_clause(w);
    }
    parm(MAX_WEIGHT) = c.old_limit;
    const std::string before = report();
    adjust_weight_limit();
    EXPECT_EQ(parm(MAX_WEIGHT), c.expected_limit) << c.name;
    EXPECT_EQ(report().substr(before.size()), c.expected_text) << c.name;
  }
}

TEST_F(WeightLimitTest, RunsOnlyEveryTwentyGivenClauses) {
  fill_sos({10, 10});
  parm(MAX_WEIGHT) = 2147483647;
  adjust_weight_limit();
  EXPECT_EQ(parm(MAX_WEIGHT), 10);
  EXPECT_EQ(job().stats.loop.next_control_point, 21);
  parm(MAX_WEIGHT) = 2147483647;
  // The first call at count 1 set the next point to 1 + 20 = 21. Counts before it do nothing, and
  // neither does 22: a count beyond the point does not make up for a missed one.
  for (long g : {2L, 20L, 22L}) {
    stat(CLAUSES_GIVEN) = g;
    adjust_weight_limit();
    EXPECT_EQ(parm(MAX_WEIGHT), 2147483647) << g;
  }
  stat(CLAUSES_GIVEN) = 21;
  adjust_weight_limit();
  EXPECT_EQ(parm(MAX_WEIGHT), 10);
  EXPECT_EQ(job().stats.loop.next_control_point, 41);
}

TEST_F(WeightLimitTest, AppliesOnlyWhenMemoryIsShort) {
  fill_sos({10});  // the job has taken at least one block by now
  const long long m = static_cast<long long>(memory_kbytes());
  // With zero memory in use, 3 * m would be the same case as max_mem 0, which stands for no memory
  // limit.
  ASSERT_GT(m, 0);
  struct Case {
    long long max_mem;
    bool applies;
  };
  // The limit is adjusted once three times the memory in use exceeds max_mem, so usage of exactly
  // a third does not trigger it and one kilobyte less of max_mem does.
  const Case cases[] = {{0, false}, {3 * m, false}, {3 * m - 1, true}, {-1, true}};
  for (const Case& c : cases) {
    job().stats.loop.next_control_point = 0;
    parm(MAX_MEM) = static_cast<int>(c.max_mem);
    parm(MAX_WEIGHT) = 2147483647;
    adjust_weight_limit();
    EXPECT_EQ(parm(MAX_WEIGHT) == 10, c.applies) << "max_mem " << c.max_mem;
  }
}

TEST_F(WeightLimitTest, DispatcherAdjustsFirstOnlyWithControlMemory) {
  fill_sos({10});
  clause* given = add_sos_clause(1);
  remove_from_list(given);
  // No rule flag is set, so the dispatcher can write nothing but the adjustment's own lines. The
  // given clause is already out of sos, which leaves one clause of weight 10 to set the new limit.
  flag(CONTROL_MEMORY) = 0;
  apply_inference_rules(given);
  EXPECT_EQ(report(), "");
  flag(CONTROL_MEMORY) = 1;
  apply_inference_rules(given);
  EXPECT_EQ(report(), "\nResetting weight limit to 10.\n\nsos_size=1\n");
}

}  // namespace
}  // namespace tolvar::testing
