// The proof measures over clause histories: the clauses and levels that
// collect_proof_clauses gathers, the step count and the proof weight.
#include <pthread.h>

#include <string>
#include <vector>

#include "infer/clause_text.h"
#include "proofs/proofs.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"

namespace tolvar::testing {
namespace {

constexpr int BIN = -1;
constexpr int NEW_DEMOD = -10;
constexpr int POS1 = -1001;  // one position follows

class ProofMeasures : public JobTest {
 protected:
  // Numbers the clauses 1, 2, ... in the order given; each entry is a
  // clause text and its history.
  struct ClauseDef {
    const char* text;
    std::vector<int> history;
  };
  void make(const std::vector<ClauseDef>& defs) {
    for (const ClauseDef& s : defs) {
      clause* c = make_clause(s.text);
      set_history(c, s.history);
      cl_integrate(c);
      ASSERT_EQ(c->id, static_cast<int>(clauses_.size()) + 1);
      clauses_.push_back(c);
    }
  }
  clause* cl(int id) { return clauses_.at(id - 1); }

  struct Collected {
    std::vector<int> ids;
    std::vector<int> levels;
    int level;
  };
  Collected collect(int id) {
    clause_ptr* cs = nullptr;
    int_ptr* ls = nullptr;
    Collected r{{}, {}, collect_proof_clauses(cl(id), &cs, &ls)};
    for (clause_ptr* c = cs; c; c = c->next) r.ids.push_back(c->cl->id);
    for (int_ptr* l = ls; l; l = l->next) r.levels.push_back(l->i);
    free_proof_lists(cs, ls);
    return r;
  }

  std::vector<clause*> clauses_;
};

// 1 P, 2 -P|Q, 3 -Q are input clauses; 4 = binary(1,2); 5 is 4's
// demodulator copy; 6 = binary(5,3); 7 resolves 1 and 2 with literal
// positions; 8 uses 7 twice.
const std::vector<int> kDemodCopyOf4 = {NEW_DEMOD, 4};

TEST_F(ProofMeasures, CollectsAncestorsInAscendingOrderWithLevels) {
  make({{"P", {}},
        {"-P|Q", {}},
        {"-Q", {}},
        {"Q", {BIN, 1, 2}},
        {"Q", kDemodCopyOf4},
        {"", {BIN, 5, 3}},
        {"Q", {BIN, 1, POS1, 2, 2, POS1, 1}},
        {"Q|Q", {BIN, 7, 7}}});
  struct Case {
    int id;
    std::vector<int> ids, levels;
    int level, steps, weight;
  };
  const Case cases[] = {
      {1, {1}, {0}, 0, 0, 1},
      {4, {1, 2, 4}, {0, 0, 1}, 1, 1, 2},
      // The demodulator copy keeps its parent's level and is no step.
      {5, {1, 2, 4, 5}, {0, 0, 1, 1}, 1, 1, 2},
      {6, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 1, 1, 2}, 2, 2, 3},
      // Position lists are skipped: the parents of 7 are 1 and 2 only.
      {7, {1, 2, 7}, {0, 0, 1}, 1, 1, 2},
      // A parent used twice is collected once but weighs twice.
      {8, {1, 2, 7, 8}, {0, 0, 1, 2}, 2, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Collected got = collect(c.id);
    EXPECT_EQ(got.ids, c.ids);
    EXPECT_EQ(got.levels, c.levels);
    EXPECT_EQ(got.level, c.level);
    EXPECT_EQ(proof_step_count(cl(c.id)), c.steps);
    EXPECT_EQ(proof_weight_of(cl(c.id)), c.weight);
  }
  EXPECT_EQ(report(), "");
}

TEST_F(ProofMeasures, CollectingIntoFilledListsKeepsAscendingOrder) {
  make({{"P", {}}, {"-P|Q", {}}, {"-Q", {}}, {"Q", {BIN, 1, 2}}, {"-P", {BIN, 2, 3}}});
  clause_ptr* cs = nullptr;
  int_ptr* ls = nullptr;
  EXPECT_EQ(collect_proof_clauses(cl(5), &cs, &ls), 1);
  EXPECT_EQ(collect_proof_clauses(cl(4), &cs, &ls), 1);
  // Already present: its stored level comes back and nothing is added.
  EXPECT_EQ(collect_proof_clauses(cl(2), &cs, &ls), 0);
  std::vector<int> ids, levels;
  for (clause_ptr* c = cs; c; c = c->next) ids.push_back(c->cl->id);
  for (int_ptr* l = ls; l; l = l->next) levels.push_back(l->i);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(levels, (std::vector<int>{0, 0, 0, 1, 1}));
  free_proof_lists(cs, ls);
}

TEST_F(ProofMeasures, MissingParentIsReportedAndLeftOut) {
  make({{"P", {}}, {"Q", {BIN, 1, 999}}, {"R", {BIN, 998, 997}}});
  Collected got = collect(2);
  EXPECT_EQ(got.ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(got.level, 1);
  EXPECT_EQ(report(), "WARNING, clause 999 not found, proof is incomplete.\n");
  // No parent found at all: the clause counts as a leaf of its own.
  Collected lone = collect(3);
  EXPECT_EQ(lone.ids, (std::vector<int>{3}));
  EXPECT_EQ(lone.level, 0);
  // The weight leaves missing parents out silently; the step count
  // collects the clauses like a proof report and warns again.
  EXPECT_EQ(proof_weight_of(cl(2)), 1);
  EXPECT_EQ(proof_weight_of(cl(3)), 1);
  EXPECT_EQ(proof_step_count(cl(2)), 1);
  EXPECT_EQ(report(),
            "WARNING, clause 999 not found, proof is incomplete.\n"
            "WARNING, clause 998 not found, proof is incomplete.\n"
            "WARNING, clause 997 not found, proof is incomplete.\n"
            "WARNING, clause 999 not found, proof is incomplete.\n");
}

// No rule makes such a history, but a clause that names itself as its
// parent must not send the measures round in circles.
TEST_F(ProofMeasures, HistoryNamingItsOwnClauseEnds) {
  make({{"P", {}}, {"Q", {BIN, 1, 2}}});
  Collected got = collect(2);
  EXPECT_EQ(got.ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(got.level, 1);
  EXPECT_EQ(proof_step_count(cl(2)), 1);
  EXPECT_EQ(proof_weight_of(cl(2)), 1);
}

TEST_F(ProofMeasures, WeightOfADeepSharedDerivationIsComputedAndSaturates) {
  // Clause k+1 uses clause k twice: the weight doubles at every step, so
  // walking every path would take 2^n steps.
  std::vector<ClauseDef> defs = {{"P", {}}};
  for (int k = 1; k < 40; k++) defs.push_back({"P", {BIN, k, k}});
  make(defs);
  EXPECT_EQ(proof_weight_of(cl(11)), 1024);
  EXPECT_EQ(proof_weight_of(cl(31)), 1 << 30);
  EXPECT_EQ(proof_weight_of(cl(40)), 2147483647);
  EXPECT_EQ(proof_step_count(cl(40)), 39);
}

// Runs f on a thread with a small stack, like the caller's thread that the
// library runs on, and waits for it.
template <class F>
void on_small_stack(F f) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  pthread_t thread;
  struct Task {
    F* f;
    Job* j;
  } task{&f, &job()};
  auto run = [](void* arg) -> void* {
    Task* t = static_cast<Task*>(arg);
    JobBinding bound(*t->j);
    (*t->f)();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, &task), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// A derivation far deeper than a small call stack could follow clause by
// clause: clause k (k >= 2) is made from clause k-1 and input clause 1.
TEST_F(ProofMeasures, VeryDeepDerivationIsMeasuredWhole) {
  constexpr int kDepth = 20000;
  std::vector<ClauseDef> defs = {{"P", {}}};
  for (int k = 2; k <= kDepth; k++) defs.push_back({"P", {BIN, k - 1, POS1, 1, 1, POS1, 1}});
  make(defs);
  Collected got;
  int steps = 0, weight = 0;
  on_small_stack([&] {
    got = collect(kDepth);
    steps = proof_step_count(cl(kDepth));
    weight = proof_weight_of(cl(kDepth));
  });
  ASSERT_EQ(got.ids.size(), static_cast<size_t>(kDepth));
  bool ascending = true, levels_right = true;
  for (int i = 0; i < kDepth; i++) {
    ascending = ascending && got.ids[i] == i + 1;
    levels_right = levels_right && got.levels[i] == i;
  }
  EXPECT_TRUE(ascending);
  EXPECT_TRUE(levels_right);
  EXPECT_EQ(got.level, kDepth - 1);
  EXPECT_EQ(steps, kDepth - 1);
  EXPECT_EQ(weight, kDepth);
  EXPECT_EQ(report(), "");
}

}  // namespace
}  // namespace tolvar::testing
