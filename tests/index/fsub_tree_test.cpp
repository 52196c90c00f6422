#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "index/fsub_tree.h"
#include "index/index_state.h"
#include "base/pools.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "terms/writer.h"
#include "terms/terms.h"
#include "unify/term_text.h"
#include "unify/unify.h"

namespace tolvar {
namespace {

using testing::A;
using testing::in_use;
using testing::matches;

class FsubTreeTest : public testing::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    root_ = get_is_tree();
    ctx_ = alloc_context();
  }
  void TearDown() override {
    for (term* t : owned_) zap_term(t);
    JobTest::TearDown();
  }
  term* atom(const std::string& s) {
    term* t = A(s);
    owned_.push_back(t);
    return t;
  }
  term* store(const std::string& s) {
    term* t = atom(s);
    is_insert(t, root_);
    return t;
  }
  // Every answer, checking at each that the context makes it match.
  // (check_bindings is off for $IGNORE, whose arguments need not agree.)
  std::vector<term*> all(term* q, bool check_bindings = true) {
    std::vector<term*> got;
    fsub_pos* pos = nullptr;
    for (term* t = fsub_retrieve(q, ctx_, root_, &pos); t; t = fsub_retrieve(nullptr, ctx_, root_, &pos)) {
      got.push_back(t);
      if (check_bindings) {
        term* inst = apply(t, ctx_);
        inst->varnum = t->varnum;
        EXPECT_TRUE(term_identical(inst, q)) << "context does not make the answer match";
        zap_term(inst);
      }
    }
    EXPECT_EQ(pos, nullptr);
    EXPECT_TRUE(clean());
    return got;
  }
  bool clean() const {
    for (term* t : ctx_->terms)
      if (t) return false;
    return true;
  }
  is_tree* root_ = nullptr;
  context* ctx_ = nullptr;
  std::vector<term*> owned_;
};

TEST_F(FsubTreeTest, RepeatedVariablesMustBindAlike) {
  term* xx = store("P(x, x)");
  term* xy = store("P(x, y)");
  EXPECT_EQ(all(atom("P(a, b)")), std::vector<term*>{xy});
  // Lower-numbered variable nodes first.
  EXPECT_EQ(all(atom("P(a, a)")), (std::vector<term*>{xx, xy}));
}

TEST_F(FsubTreeTest, BacktrackingKeepsBindingsMadeFurtherUp) {
  // Backtracking out of the second x of R(x, x, a) must not unbind x,
  // which R(x, y, x) still needs as bound to b.
  store("R(x, x, a)");
  term* xyx = store("R(x, y, x)");
  EXPECT_EQ(all(atom("R(b, b, c)")), std::vector<term*>{});
  EXPECT_EQ(all(atom("R(b, c, b)")), std::vector<term*>{xyx});
}

TEST_F(FsubTreeTest, RetrievalBindsTheQuerySubterms) {
  term* pf = store("P(f(x))");
  store("P(f(a))");
  term* q = atom("P(f(g(a)))");
  fsub_pos* pos = nullptr;
  EXPECT_EQ(fsub_retrieve(q, ctx_, root_, &pos), pf);
  // x is bound to the query's own subterm, without a context.
  EXPECT_EQ(ctx_->terms[0], q->first_arg->arg->first_arg->arg);
  EXPECT_EQ(ctx_->contexts[0], nullptr);
  EXPECT_EQ(fsub_retrieve(nullptr, ctx_, root_, &pos), nullptr);
  EXPECT_TRUE(clean());
  // An instance variable is no match for a stored constant.
  EXPECT_EQ(all(atom("P(f(x))")), std::vector<term*>{pf});
}

TEST_F(FsubTreeTest, ArgumentsOfIgnoreAreNotCompared) {
  term* s = store("P($IGNORE(a))");
  EXPECT_EQ(all(atom("P($IGNORE(b))"), false), std::vector<term*>{s});
  EXPECT_EQ(all(atom("P(b)")), std::vector<term*>{});
}

TEST_F(FsubTreeTest, IdenticalAtomsAreBothReturnedNewestFirst) {
  term* first = store("Q(a, y)");
  term* second = store("Q(a, y)");
  EXPECT_EQ(all(atom("Q(a, b)")), (std::vector<term*>{second, first}));
}

TEST_F(FsubTreeTest, OrderFollowsVariablesBeforeSymbolsAtEveryLevel) {
  term* s1 = store("R(a, b)");
  term* s2 = store("R(x, b)");
  term* s3 = store("R(a, y)");
  term* s4 = store("R(y, x)");
  term* s5 = store("R(x, y)");
  // Level 1: v0 (s2, s5), v1 (s4), then a (s1, s3); inside each, variable
  // children before b.
  EXPECT_EQ(all(atom("R(a, b)")), (std::vector<term*>{s5, s2, s4, s3, s1}));
}

TEST_F(FsubTreeTest, DeletionPrunesUnusedNodesAndKeepsTheRoot) {
  const long nodes0 = in_use(POOL_IS_TREE);
  term* keep = store("P(f(a), b)");
  const long nodes1 = in_use(POOL_IS_TREE);
  EXPECT_EQ(nodes1 - nodes0, 4);  // P, f, a, b
  term* other = store("P(f(x), c)");  // shares P and f
  EXPECT_EQ(in_use(POOL_IS_TREE) - nodes1, 2);
  is_delete(other, root_);
  EXPECT_EQ(in_use(POOL_IS_TREE), nodes1);
  EXPECT_EQ(all(atom("P(f(a), c)")), std::vector<term*>{});
  EXPECT_EQ(all(atom("P(f(a), b)")), std::vector<term*>{keep});
  is_delete(keep, root_);
  EXPECT_EQ(in_use(POOL_IS_TREE), nodes0);
  EXPECT_EQ(root_->kids, nullptr);
  EXPECT_EQ(in_use(POOL_TERM_PTR), 0);
  EXPECT_FALSE(job_over());
}

TEST_F(FsubTreeTest, DeletingAMissingAtomEndsTheJob) {
  struct Case {
    const char* stored;
    const char* deleted;
    const char* message;
  };
  const Case cases[] = {
      {"P(a)", "P(b)", "is_delete, can't find end."},
      {"P(a)", "P(a)", "is_delete, can't find term."},  // same path, other atom
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    job().run.exit_code = 0;
    store(k.stored);
    term* gone = atom(k.deleted);
    EXPECT_EQ(testing::code_of_job_end([&] { is_delete(gone, root_); }), EXIT_ABNORMAL_END);
    EXPECT_NE(report().find(std::string("********** ") + k.message + "\n"), std::string::npos);
  }
}

TEST_F(FsubTreeTest, CancelAfterTheFirstAnswerLeavesNothingBehind) {
  store("P(x, y)");
  store("P(x, b)");
  store("P(a, b)");
  fsub_pos* pos = nullptr;
  ASSERT_NE(fsub_retrieve(atom("P(a, b)"), ctx_, root_, &pos), nullptr);
  EXPECT_FALSE(clean());
  EXPECT_GT(in_use(POOL_IS_POS), 0);
  cancel_fsub_pos(pos, ctx_);
  EXPECT_TRUE(clean());
  EXPECT_EQ(in_use(POOL_IS_POS), 0);
  EXPECT_EQ(in_use(POOL_FSUB_POS), 0);
}

std::string nested(int depth) {
  std::string s = "a";
  for (int i = 0; i < depth; i++) s = "g(" + s + ", a)";
  return "P(" + s + ")";
}

TEST_F(FsubTreeTest, PendingArgumentListsAreBounded) {
  // Each g(_, a) leaves its second argument pending while the first is
  // matched; with P's list that is one entry per level plus one.
  term* ok = store(nested(MAX_FS_TERM_DEPTH - 1));
  EXPECT_EQ(all(atom(nested(MAX_FS_TERM_DEPTH - 1))), std::vector<term*>{ok});
  EXPECT_FALSE(job_over());
  store(nested(MAX_FS_TERM_DEPTH));
  store("P(x)");  // a choice point that the abnormal end must give back
  fsub_pos* pos = nullptr;
  term* q = atom(nested(MAX_FS_TERM_DEPTH));
  term* first = fsub_retrieve(q, ctx_, root_, &pos);
  ASSERT_NE(first, nullptr);  // P(x) comes first, through the variable node
  EXPECT_EQ(testing::code_of_job_end([&] { fsub_retrieve(nullptr, ctx_, root_, &pos); }),
            EXIT_ABNORMAL_END);
  EXPECT_NE(report().find("********** is_retrieve, increase MAX_FS_TERM_DEPTH.\n"), std::string::npos);
  EXPECT_TRUE(clean());
  EXPECT_EQ(in_use(POOL_IS_POS), 0);
  EXPECT_EQ(in_use(POOL_FSUB_POS), 0);
}

// ---- Random sets against brute force -----------------------------------

std::string random_term(std::mt19937& rng, int depth) {
  const int r = static_cast<int>(rng() % 10);
  if (depth <= 0 || r < 4) {
    // Few variables, so that stored atoms often repeat one.
    static const char* const leaves[] = {"a", "b", "x", "y", "x"};
    return leaves[rng() % 5];
  }
  if (r < 6) return "f(" + random_term(rng, depth - 1) + ")";
  return "g(" + random_term(rng, depth - 1) + ", " + random_term(rng, depth - 1) + ")";
}

// The answers in the specified order, by brute force: walk the stored
// atoms' preorder paths with the tree's sibling order (variables by
// number, then symbols by number), newest first within one path.
struct PathKey {
  std::vector<std::pair<int, int>> steps;  // (0 = variable / 1 = symbol, label)
  bool operator<(const PathKey& o) const { return steps < o.steps; }
  bool operator==(const PathKey& o) const { return steps == o.steps; }
};

void preorder(const term* t, PathKey& k) {
  if (t->type == VARIABLE) {
    k.steps.push_back({0, t->varnum});
    return;
  }
  k.steps.push_back({1, t->sym_num});
  for (const rel* r = t->first_arg; r; r = r->next_arg) preorder(r->arg, k);
}

TEST_F(FsubTreeTest, RandomRetrievalIsExactAndOrdered) {
  // The last run again with the places of every end node's atoms made at
  // the first deletion that walks (end_places_from 1).
  struct Run {
    unsigned seed;
    int places_from;
  };
  for (const Run run : {Run{7, 16}, Run{8, 16}, Run{9, 16}, Run{9, 1}}) {
    const unsigned seed = run.seed;
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " places from " << run.places_from);
    index_state().end_places_from = run.places_from;
    std::mt19937 rng(seed);
    std::vector<term*> stored;
    for (int i = 0; i < 200; i++) {
      term* t = atom("P(" + random_term(rng, 3) + ", " + random_term(rng, 2) + ")");
      // Stored atoms number their variables from 0 like clauses do.
      clause* holder = get_clause();
      literal* l = get_literal();
      l->atom = t;
      holder->first_lit = l;
      renumber_clause_vars(holder);
      free_literal(l);
      free_clause(holder);
      is_insert(t, root_);
      stored.push_back(t);
    }
    auto expected = [&](term* q, const std::vector<term*>& present) {
      // Matching atoms ordered by path (the tree's order), and within one
      // path by insertion, newest first.
      std::vector<std::pair<PathKey, int>> keyed;
      for (size_t i = 0; i < present.size(); i++) {
        if (!matches(present[i], q)) continue;
        PathKey k;
        preorder(present[i], k);
        keyed.push_back({k, -static_cast<int>(i)});
      }
      std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (!(a.first == b.first)) return a.first < b.first;
        return a.second < b.second;
      });
      std::vector<term*> out;
      for (auto& [k, i] : keyed) out.push_back(present[static_cast<size_t>(-i)]);
      return out;
    };
    auto check = [&](const std::vector<term*>& present) {
      for (int k = 0; k < 150; k++) {
        term* q = atom("P(" + random_term(rng, 3) + ", " + random_term(rng, 2) + ")");
        EXPECT_EQ(all(q), expected(q, present));
      }
    };
    check(stored);
    const long nodes_full = in_use(POOL_IS_TREE);
    std::vector<term*> kept;
    for (size_t i = 0; i < stored.size(); i++) {
      if (i % 3 == 0) {
        is_delete(stored[i], root_);
      } else {
        kept.push_back(stored[i]);
      }
    }
    EXPECT_LT(in_use(POOL_IS_TREE), nodes_full);
    check(kept);
    for (term* t : kept) is_delete(t, root_);
    EXPECT_EQ(root_->kids, nullptr);
    EXPECT_FALSE(job_over());
  }
  EXPECT_EQ(in_use(POOL_IS_POS), 0);
  EXPECT_EQ(in_use(POOL_TERM_PTR), 0);
}


// The atom with the context's bindings applied, as text.
std::string instance_text(term* t, context* c) {
  term* inst = apply(t, c);
  std::string s = testing::captured([inst](std::FILE* fp) { print_term(fp, inst); });
  zap_term(inst);
  return s;
}

// The unit retrieval against the full one: the same atoms as the full
// retrieval's marked ones, in its order, with the same bindings, and the
// same records taken from the pools; stopping at the first unit leaves
// nothing behind.  Atoms are filed and deleted in random order, marked or
// not, so that end nodes gain and lose their units.
TEST_F(FsubTreeTest, UnitRetrievalYieldsTheMarkedAtomsInOrder) {
  for (unsigned seed : {21u, 22u, 23u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::vector<term*> pool;
    for (int i = 0; i < 120; i++) {
      term* t = atom("P(" + random_term(rng, 2) + ", " + random_term(rng, 1) + ")");
      clause* holder = get_clause();
      literal* l = get_literal();
      l->atom = t;
      holder->first_lit = l;
      renumber_clause_vars(holder);
      free_literal(l);
      free_clause(holder);
      if (rng() % 4 == 0) t->bits |= UNIT_ATOM_MARK;
      pool.push_back(t);
    }
    std::vector<bool> in(pool.size(), false);
    auto gets = [](PoolId id) { return pool_state().pools[id].gets; };
    for (int step = 0; step < 600; step++) {
      const size_t i = rng() % pool.size();
      const unsigned r = rng() % 10;
      if (r < 4 && !in[i]) {
        is_insert(pool[i], root_);
        in[i] = true;
      } else if (r < 6 && in[i]) {
        is_delete(pool[i], root_);
        in[i] = false;
      } else if (r >= 6) {
        term* q = atom("P(" + random_term(rng, 2) + ", " + random_term(rng, 1) + ")");
        // Full retrieval, keeping the marked atoms and their instances.
        std::vector<term*> want;
        std::vector<std::string> want_inst;
        const long pos0 = gets(POOL_IS_POS), fpos0 = gets(POOL_FSUB_POS);
        fsub_pos* pos = nullptr;
        for (term* t = fsub_retrieve(q, ctx_, root_, &pos); t; t = fsub_retrieve(nullptr, ctx_, root_, &pos)) {
          if (!(t->bits & UNIT_ATOM_MARK)) continue;
          want.push_back(t);
          want_inst.push_back(instance_text(t, ctx_));
        }
        const long pos_full = gets(POOL_IS_POS) - pos0, fpos_full = gets(POOL_FSUB_POS) - fpos0;
        std::vector<term*> got;
        std::vector<std::string> got_inst;
        const long pos1 = gets(POOL_IS_POS), fpos1 = gets(POOL_FSUB_POS);
        for (term* t = fsub_retrieve_unit(q, ctx_, root_, &pos); t;
             t = fsub_retrieve_unit(nullptr, ctx_, root_, &pos)) {
          got.push_back(t);
          got_inst.push_back(instance_text(t, ctx_));
        }
        ASSERT_EQ(got, want) << "step " << step;
        EXPECT_EQ(got_inst, want_inst);
        EXPECT_EQ(gets(POOL_IS_POS) - pos1, pos_full);
        EXPECT_EQ(gets(POOL_FSUB_POS) - fpos1, fpos_full);
        EXPECT_EQ(pos, nullptr);
        // The first unit, then a stop.
        if (term* first = fsub_retrieve_unit(q, ctx_, root_, &pos)) {
          EXPECT_EQ(first, want.front());
          cancel_fsub_pos(pos, ctx_);
        }
        EXPECT_TRUE(clean());
        EXPECT_EQ(in_use(POOL_IS_POS), 0);
        EXPECT_EQ(in_use(POOL_FSUB_POS), 0);
      }
    }
    for (size_t i = 0; i < pool.size(); i++)
      if (in[i]) is_delete(pool[i], root_);
    EXPECT_EQ(root_->kids, nullptr);
    EXPECT_FALSE(job_over());
  }
}

}  // namespace
}  // namespace tolvar
