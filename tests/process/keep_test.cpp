// Keeping new clauses, back-processing and input processing.
#include <gtest/gtest.h>

#include <string>

#include "base/option_index.h"
#include "process/keep.h"
#include "process/process_fixture.h"
#include "base/exit.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class KeepTest : public ProcessTest {
 protected:
  std::string ids(const list* l) {
    std::string s;
    for (clause* c = l->first_cl; c; c = c->next_cl) s += std::to_string(c->id) + " ";
    return s;
  }
  // Appends an unnumbered input clause to a list as the reader does.
  void input(const char* text, list* l) { append_clause(l, clause_of(text)); }
};

TEST_F(KeepTest, AKeptClauseIsNumberedAppendedWeighedAndReported) {
  process_new_clause(clause_of("P(a) | -Q(b)"), 0, sos());
  ASSERT_FALSE(job_over());
  EXPECT_EQ(report(), "** KEPT (pick-wt=4): 1 [] P(a)| -Q(b).\n");
  EXPECT_EQ(ids(sos()), "1 ");
  EXPECT_EQ(stat(CLAUSES_KEPT), 1);
  EXPECT_EQ(stat(SOS_SIZE), 1);
  EXPECT_EQ(sos()->first_cl->pick_weight, 4);
  // A deleted clause takes no number.
  process_new_clause(clause_of("P(a) | -P(a)"), 0, sos());
  EXPECT_EQ(next_clause_number(), 2);
  EXPECT_EQ(stat(CLAUSES_KEPT), 1);
}

TEST_F(KeepTest, PickWeightFactors) {
  struct Case {
    int age_factor;
    int given;
    int dv_factor;
    const char* clause;
    int pick_weight;
  } cases[] = {
      {10, 25, 0, "P(a)", 4},
      {10, 9, 0, "P(a)", 2},
      {-10, 25, 0, "P(a)", 0},
      {0, 25, 3, "P(x, y, x)", 10},
      {10, 25, 3, "P(x, y, x)", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    job_.reset();
    SetUp();
    parm(AGE_FACTOR) = c.age_factor;
    parm(DISTINCT_VARS_FACTOR) = c.dv_factor;
    stat(CLAUSES_GIVEN) = c.given;
    flag(PRINT_KEPT) = 0;
    process_new_clause(clause_of(c.clause), 0, sos());
    ASSERT_NE(sos()->first_cl, nullptr);
    EXPECT_EQ(sos()->first_cl->pick_weight, c.pick_weight);
    EXPECT_EQ(report(), "");
  }
}

TEST_F(KeepTest, AChangedInputClauseKeepsItsInputFormInACopy) {
  flag(UNIT_DELETION) = 1;
  flag(PRINT_KEPT) = 0;
  keep("-P(x)", sos());  // 1
  process_new_clause(clause_of("P(a) | Q(b)"), 1, usable());
  // The copy took number 2; the kept clause 3 names it.
  EXPECT_EQ(report(), "** KEPT (pick-wt=2): 3 [copy,2,unit_del,1] Q(b).\n");
  clause* copy = clause_by_id(2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->container, nullptr);
  EXPECT_EQ(text_of(copy), "2 [] P(a)|Q(b).\n");
  // Unchanged: no copy is numbered.
  process_new_clause(clause_of("R(c)"), 1, usable());
  EXPECT_EQ(ids(usable()), "3 4 ");
  EXPECT_EQ(clause_by_id(4)->parents, nullptr);
}

TEST_F(KeepTest, MaxProofsEndsTheJobAfterTheProof) {
  // max_proofs 0 (warned about by the option check) stops at the first
  // proof too: a job without any proof must not end as "proofs found".
  for (int max_proofs : {1, 0}) {
    SCOPED_TRACE(max_proofs);
    job_.reset();
    SetUp();
    parm(MAX_PROOFS) = max_proofs;
    flag(PRINT_KEPT) = 0;
    keep("-P(a)", usable());  // 1
    process_new_clause(clause_of("Q(b)"), 0, sos());
    ASSERT_FALSE(job_over());
    EXPECT_EQ(report(), "");
    process_new_clause(clause_of("P(x)"), 0, sos());
    ASSERT_TRUE(job_over());
    EXPECT_EQ(job().run.exit_code, EXIT_MAX_PROOFS);
    const std::string r = report();
    const size_t conflict = r.find("----> UNIT CONFLICT");
    const size_t stop = r.find("\nSearch stopped by max_proofs option.\n");
    ASSERT_NE(conflict, std::string::npos) << r;
    ASSERT_NE(stop, std::string::npos) << r;
    EXPECT_LT(conflict, stop);
    EXPECT_LT(r.find("------------ end of proof -------------"), stop);
    EXPECT_EQ(stat(EMPTY_CLAUSES), 1);
  }
}

TEST_F(KeepTest, EqUnitsBothWaysKeepsTheFlippedCopyOnce) {
  flag(EQ_UNITS_BOTH_WAYS) = 1;
  process_new_clause(clause_of("a = b"), 0, sos());
  post_process_list(nullptr, 0, sos());
  ASSERT_FALSE(job_over());
  EXPECT_EQ(report(),
            "** KEPT (pick-wt=3): 1 [] a=b.\n"
            "** KEPT (pick-wt=3): 2 [copy,1,flip.1] b=a.\n");
  EXPECT_EQ(ids(sos()), "1 2 ");
  // The copy's own copy a = b was subsumed by clause 1.
  EXPECT_EQ(stat(CLAUSES_FORWARD_SUBSUMED), 1);
}

TEST_F(KeepTest, EqUnitsBothWaysSkipsOrientedEqualities) {
  flag(EQ_UNITS_BOTH_WAYS) = 1;
  flag(ORDER_EQ) = 1;
  flag(PRINT_KEPT) = 0;
  process_new_clause(clause_of("f(a) = b"), 0, sos());
  post_process_list(nullptr, 0, sos());
  EXPECT_EQ(ids(sos()), "1 ");
}

TEST_F(KeepTest, BackSubsumptionRemovesSubsumedClausesButNotPassiveOnes) {
  for (int print : {1, 0}) {
    SCOPED_TRACE(print);
    job_.reset();
    SetUp();
    flag(PRINT_KEPT) = 0;
    flag(PRINT_BACK_SUB) = print;
    keep("P(a) | Q", usable());  // 1
    keep("P(b)", passive());     // 2
    clause* mark = keep("P(c)", sos());  // 3
    process_new_clause(clause_of("P(x)"), 0, sos());
    post_process_list(mark, 0, sos());
    EXPECT_EQ(report(), print ? "4 back subsumes 3.\n4 back subsumes 1.\n" : "");
    EXPECT_EQ(stat(CLAUSES_BACK_SUBSUMED), 2);
    EXPECT_EQ(ids(usable()), "");
    EXPECT_EQ(ids(sos()), "4 ");
    EXPECT_EQ(ids(passive()), "2 ");
    // Removed clauses stay findable by number until they are released.
    ASSERT_NE(clause_by_id(1), nullptr);
    EXPECT_EQ(clause_by_id(1)->container, nullptr);
  }
}

TEST_F(KeepTest, ReallyDeleteClausesReleasesTheBackSubsumed) {
  flag(PRINT_KEPT) = 0;
  flag(REALLY_DELETE_CLAUSES) = 1;
  keep("P(a) | Q", sos());  // 1
  clause* mark = sos()->last_cl;
  process_new_clause(clause_of("P(x)"), 0, sos());
  post_process_list(mark, 0, sos());
  EXPECT_EQ(clause_by_id(1), nullptr);
  EXPECT_EQ(ids(sos()), "2 ");
}

TEST_F(KeepTest, InputProcessingOfUsableAndSos) {
  flag(PRINT_KEPT) = 0;
  flag(PRINT_BACK_SUB) = 0;
  parm(MAX_WEIGHT) = 1;
  input("P(a) | R", usable());
  input("Q | -Q", usable());
  input("P(a) | R", usable());
  input("P(x)", sos());
  input("Q(f(f(a)))", sos());
  process_input_lists();
  ASSERT_FALSE(job_over());
  EXPECT_EQ(report(),
            "\n------------> process usable:\n"
            "** KEPT (pick-wt=3): 1 [] P(a)|R.\n"
            "  Following clause subsumed by 1 during input processing: 0 [] P(a)|R.\n"
            "\n------------> process sos:\n"
            "** KEPT (pick-wt=2): 2 [] P(x).\n"
            "** KEPT (pick-wt=4): 3 [] Q(f(f(a))).\n"
            "2 back subsumes 1.\n");
  EXPECT_EQ(stat(TAUTOLOGIES_DELETED), 1);
  EXPECT_EQ(stat(CLAUSES_FORWARD_SUBSUMED), 1);
  EXPECT_EQ(stat(CLAUSES_BACK_SUBSUMED), 1);
  EXPECT_EQ(stat(USABLE_SIZE), 0);
  EXPECT_EQ(stat(SOS_SIZE), 2);
  EXPECT_EQ(ids(sos()), "2 3 ");
}

TEST_F(KeepTest, PropositionalInputClauseIsNotSubsumedByAnUnprocessedSosClause) {
  // While usable is processed, sos still holds its unprocessed input
  // clauses; only kept clauses subsume, so A | B is kept and later
  // back-subsumed by the kept A.
  flag(PROPOSITIONAL) = 1;
  flag(SORT_LITERALS) = 1;
  flag(PRINT_KEPT) = 0;
  input("A | B", usable());
  input("A", sos());
  process_input_lists();
  ASSERT_FALSE(job_over());
  EXPECT_EQ(report(),
            "\n------------> process usable:\n"
            "** KEPT (pick-wt=2): 1 [] A|B.\n"
            "\n------------> process sos:\n"
            "** KEPT (pick-wt=1): 2 [] A.\n"
            "2 back subsumes 1.\n");
  EXPECT_EQ(stat(CLAUSES_FORWARD_SUBSUMED), 0);
  EXPECT_EQ(ids(sos()), "2 ");
}

TEST_F(KeepTest, InputProcessingStopsAtARecordedExitCode) {
  flag(PRINT_KEPT) = 0;
  input("-P(a)", usable());
  input("P(a)", usable());
  input("Q(b)", usable());
  input("R(c)", sos());
  process_input_lists();
  ASSERT_TRUE(job_over());
  EXPECT_EQ(job().run.exit_code, EXIT_MAX_PROOFS);
  EXPECT_EQ(report().find("process sos:"), std::string::npos);
  // Clauses not reached were released, none was left half-kept.
  EXPECT_EQ(ids(usable()), "1 2 ");
}

// When memory runs out inside the nested processing of a factor or of a
// back-demodulated copy, the job unwinds from the allocator while the
// clocks of the step are paused around the nested call.  The unwinding
// must not stop those clocks a second time: that would put a false
// "already off" warning on the diagnostic streams of a job that ended
// normally by its memory limit.  Every point at which a new block can be
// refused is tried by leaving fewer and fewer bytes in the current block.
TEST_F(KeepTest, MemoryStopInsidePostProcessingWarnsAboutNoClock) {
  struct Case {
    const char* name;
    int flag_id;
    const char* kept;       // already in sos
    const char* new_unit;   // processed, then sos is post-processed
    int done_stat;          // counts the step when it is carried out
  } cases[] = {
      {"factoring", FACTOR, "P(x) | P(a) | Q(x)", nullptr, FACTORS_GENERATED},
      {"back demodulation", BACK_DEMOD, "P(f(a), g(f(a)))", "f(a) = b", CLAUSES_BACK_DEMODULATED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ended = 0, finished = 0;
    for (int spare = 0; spare <= 8000; spare += 8) {
      SCOPED_TRACE(spare);
      job_.reset();
      SetUp();
      FixedClock clock;
      parm(STATS_LEVEL) = 0;
      flag(PRINT_KEPT) = 0;
      flag(c.flag_id) = 1;
      if (c.flag_id == BACK_DEMOD) flag(DYNAMIC_DEMOD) = flag(ORDER_EQ) = 1;
      keep(c.kept, sos());
      if (c.new_unit) process_new_clause(clause_of(c.new_unit), 0, sos());
      ASSERT_FALSE(job_over());
      // Use up the current block but `spare` bytes, and refuse a new one.
      PoolState& ps = pool_state();
      const long left = ps.block + TP_BLOCK_SIZE - ps.next - 8;
      if (left > spare) tp_alloc(static_cast<int>(left - spare));
      parm(MAX_MEM) = static_cast<int>(ps.mallocs * TP_BLOCK_SIZE / 1024);
      ::testing::internal::CaptureStderr();
      bool threw = false;
      try {
        post_process_list(nullptr, 0, sos());
      } catch (const JobEnded& e) {
        threw = true;
        EXPECT_EQ(e.code, EXIT_MAX_MEM);
      }
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
      if (threw) {
        ended++;
      } else {
        finished++;
        EXPECT_GT(stat(c.done_stat), 0);
      }
    }
    // The range covers the whole step: it ran out early and it finished.
    EXPECT_GT(ended, 0);
    EXPECT_GT(finished, 0);
  }
}

}  // namespace
}  // namespace tolvar::testing
