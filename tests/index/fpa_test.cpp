#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "index/fpa.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "terms/terms.h"
#include "unify/term_text.h"
#include "unify/unify.h"

namespace tolvar {
namespace {

using testing::A;
using testing::T;
using testing::in_use;
using testing::matches;
using testing::captured;

std::vector<term*> drain(fpa_tree* tree, int max_id = 0) {
  std::vector<term*> got;
  while (term* t = next_term(tree, max_id)) got.push_back(t);
  return got;
}

class FpaTest : public testing::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    idx_ = alloc_fpa_index();
  }
  void TearDown() override {
    for (term* t : owned_) zap_term(t);
    JobTest::TearDown();
  }
  // A term (atom when `atom`) inserted into the test index.
  term* add(const std::string& s, int bound = 8, bool atom = true) {
    term* t = atom ? A(s) : T(s);
    owned_.push_back(t);
    fpa_insert(t, bound, idx_);
    return t;
  }
  std::vector<term*> query(const std::string& q, int type, int bound = 8) {
    term* t = A(q);
    owned_.push_back(t);
    return drain(build_tree(t, type, bound, idx_));
  }
  fpa_index* idx_ = nullptr;
  std::vector<term*> owned_;
};

TEST_F(FpaTest, QueryTypesSelectByArgumentSymbol) {
  term* fa = add("f(a, b)");
  term* fy = add("f(y, c)");
  add("f(b, b)");
  term* fay = add("f(a, y)");
  add("g(a, b)");
  // Newest first.
  EXPECT_EQ(query("f(a, x)", UNIFY), (std::vector<term*>{fay, fy, fa}));
  EXPECT_EQ(query("f(a, x)", INSTANCE), (std::vector<term*>{fay, fa}));
  // Generalizations of f(a, b): a variable or a at 1, a variable or b at 2.
  EXPECT_EQ(query("f(a, b)", MORE_GEN), (std::vector<term*>{fay, fa}));
  // A variable argument of a type 3 query asks for a variable there.
  EXPECT_EQ(query("f(x, c)", MORE_GEN), (std::vector<term*>{fy}));
  EXPECT_EQ(query("h(a)", UNIFY), std::vector<term*>{});
}

TEST_F(FpaTest, BoundZeroFilesOnlyTheTopSymbol) {
  term* p1 = add("P(a)", 0);
  term* p2 = add("P(f(b))", 0);
  add("Q(a)", 0);
  EXPECT_EQ(query("P(b)", UNIFY, 0), (std::vector<term*>{p2, p1}));
  // One head per distinct top symbol.
  EXPECT_EQ(in_use(POOL_FPA_HEAD), 2);
}

TEST_F(FpaTest, DepthBoundLimitsPaths) {
  // P(f(g(a))) has four positions; with bound 2, g's argument is not filed.
  const long heads0 = in_use(POOL_FPA_HEAD);
  add("P(f(g(a)))", 2);
  EXPECT_EQ(in_use(POOL_FPA_HEAD) - heads0, 3);
  // So a query differing only below the bound still finds it.
  EXPECT_EQ(query("P(f(g(b)))", UNIFY, 2).size(), 1u);
  EXPECT_EQ(query("P(f(h(b)))", UNIFY, 2).size(), 0u);
}

TEST_F(FpaTest, DuplicatesAndMissesAreCounted) {
  term* t = add("P(a, f(x))");  // paths P, P1a, P2f, P2f1*
  const long cells = in_use(POOL_TERM_PTR);
  fpa_insert(t, 8, idx_);
  EXPECT_EQ(stat(FPA_OVERLOADS), 4);
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells);
  EXPECT_EQ(query("P(x, y)", UNIFY), std::vector<term*>{t});

  term* absent = A("P(b)");
  owned_.push_back(absent);
  fpa_delete(absent, 8, idx_);  // neither path P (term missing) nor P1b (head missing)
  EXPECT_EQ(stat(FPA_UNDERLOADS), 2);
  EXPECT_EQ(query("P(x, y)", UNIFY), std::vector<term*>{t});
}

TEST_F(FpaTest, DeletingTheLastTermRemovesItsHeads) {
  const long heads0 = in_use(POOL_FPA_HEAD);
  const long cells0 = in_use(POOL_TERM_PTR);
  term* t = add("P(a, f(x))");
  term* u = add("P(b)");
  fpa_delete(t, 8, idx_);
  EXPECT_EQ(query("P(a, y)", UNIFY), std::vector<term*>{});
  EXPECT_EQ(query("P(b)", UNIFY), std::vector<term*>{u});
  fpa_delete(u, 8, idx_);
  EXPECT_EQ(in_use(POOL_FPA_HEAD), heads0);
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells0);
  for (fpa_head* b : idx_->table) {
    EXPECT_EQ(b, nullptr);
  }
  EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
}

TEST_F(FpaTest, IdentifiersComeFromTwoCounters) {
  term* a1 = add("P(a)");
  term* t1 = add("f(a)", 8, false);
  term* a2 = add("Q(b)");
  term* t2 = add("g(b)", 8, false);
  EXPECT_EQ(a1->fpa_id, 1);
  EXPECT_EQ(a2->fpa_id, 2);
  EXPECT_EQ(t1->fpa_id, 1);
  EXPECT_EQ(t2->fpa_id, 2);
  // A term keeps its identifier through deletion and reinsertion.
  fpa_delete(a1, 8, idx_);
  fpa_insert(a1, 8, idx_);
  EXPECT_EQ(a1->fpa_id, 1);
}

TEST_F(FpaTest, MaxIdLimitsTheAnswer) {
  term* p1 = add("P(a)");
  add("P(b)");
  term* p3 = add("P(x)");
  term* q = A("P(a)");
  owned_.push_back(q);
  EXPECT_EQ(drain(build_tree(q, UNIFY, 8, idx_), p3->fpa_id - 1), std::vector<term*>{p1});
}

TEST_F(FpaTest, BuildForAllYieldsEverythingOnceNewestFirst) {
  std::vector<term*> all;
  const char* texts[] = {"P(a)", "Q(f(x), b)", "R", "P(g(y, y))", "Q(z, z)", "S(a, b, c)"};
  for (const char* s : texts) all.push_back(add(s));
  std::reverse(all.begin(), all.end());
  EXPECT_EQ(drain(build_for_all(idx_)), all);
  EXPECT_EQ(in_use(POOL_FPA_TREE), 0);
  fpa_index* empty = alloc_fpa_index();
  EXPECT_EQ(build_for_all(empty), nullptr);
}

TEST_F(FpaTest, AbandonedTreeIsFreed) {
  for (const char* s : {"P(a)", "P(b)", "P(x)"}) add(s);
  term* q = A("P(a)");
  owned_.push_back(q);
  fpa_tree* tree = build_tree(q, UNIFY, 8, idx_);
  ASSERT_NE(next_term(tree, 0), nullptr);
  EXPECT_GT(in_use(POOL_FPA_TREE), 0);
  zap_fpa_tree(tree);
  EXPECT_EQ(in_use(POOL_FPA_TREE), 0);
}

TEST_F(FpaTest, VariableQueryOfUnifyOrInstanceTypeEndsTheJob) {
  add("P(a)");
  for (int type : {UNIFY, INSTANCE}) {
    SCOPED_TRACE(type);
    term* v = T("x");
    owned_.push_back(v);
    job().run.exit_code = 0;
    EXPECT_EQ(testing::code_of_job_end([&] { build_tree(v, type, 8, idx_); }), EXIT_ABNORMAL_END);
    EXPECT_NE(report().find("********** build_tree_local, var and not more general.\n"),
              std::string::npos);
  }
  EXPECT_EQ(in_use(POOL_FPA_TREE), 0);
}

TEST_F(FpaTest, GeneralizationQueryOnAVariableFindsVariableTerms) {
  term* v = add("y", 8, false);
  add("f(a)", 8, false);
  term* q = T("x");
  owned_.push_back(q);
  EXPECT_EQ(drain(build_tree(q, MORE_GEN, 8, idx_)), std::vector<term*>{v});
}

std::string printed(const term* t) {
  return captured([&](std::FILE* fp) { print_term(fp, t); });
}

TEST_F(FpaTest, IndexPrintShowsBucketsPathsAndTerms) {
  idx_->id = 4;
  term* t = add("P(a, x)", 1);
  const int p = t->sym_num & 0xff;
  const int a = t->first_arg->arg->sym_num & 0xff;
  // Buckets are the sums of the path words modulo 500: (P) is one word,
  // (P,1,a) one word of three bytes, (P,2,*) one word of two bytes.
  struct Line {
    int bucket;
    std::string path;
  };
  std::vector<Line> lines = {{p % 500, "(P)"},
                             {(p | 1 << 8 | a << 16) % 500, "(P,1,a)"},
                             {(p | 2 << 8) % 500, "(P,2,*)"}};
  std::sort(lines.begin(), lines.end(), [](const Line& x, const Line& y) { return x.bucket < y.bucket; });
  std::string want = "\nfpa index 4\n";
  for (const Line& l : lines)
    want += "bucket " + std::to_string(l.bucket) + "\n" + l.path + " " + printed(t) + "\n";
  print_fpa_index(out(), idx_);
  EXPECT_EQ(report(), want);
}

TEST_F(FpaTest, TreePrintIndentsByLevel) {
  add("f(a, b)", 8, false);
  term* q = T("f(a, b)");
  owned_.push_back(q);
  fpa_tree* tree = build_tree(q, INSTANCE, 8, idx_);
  print_fpa_tree(out(), tree);
  zap_fpa_tree(tree);
  EXPECT_EQ(report(), "and\n  (f,1,a)\n  (f,2,b)\n");
}

// ---- Random sets against brute force -----------------------------------

class RandomTerms {
 public:
  explicit RandomTerms(unsigned seed) : rng_(seed) {}
  std::string term_text(int depth) {
    const int r = static_cast<int>(rng_() % 10);
    if (depth <= 0 || r < 3) {
      static const char* const leaves[] = {"a", "b", "c", "x", "y", "z"};
      return leaves[rng_() % 6];
    }
    static const char* const f1[] = {"f", "k"};
    static const char* const f2[] = {"g", "h"};
    if (r < 6) return std::string(f1[rng_() % 2]) + "(" + term_text(depth - 1) + ")";
    return std::string(f2[rng_() % 2]) + "(" + term_text(depth - 1) + ", " + term_text(depth - 1) + ")";
  }
  // A non-variable term.
  std::string query_text(int depth) {
    std::string s;
    do s = term_text(depth);
    while (s == "x" || s == "y" || s == "z");
    return s;
  }
  unsigned pick(unsigned n) { return rng_() % n; }

 private:
  std::mt19937 rng_;
};

bool unifiable(term* q, term* t) {
  context* c1 = alloc_context();
  context* c2 = alloc_context();
  trail* tr = nullptr;
  const int r = unify(q, c1, t, c2, &tr);
  undo_trail(tr);
  release_context(c1);
  release_context(c2);
  return r;
}

TEST_F(FpaTest, RandomRetrievalIsASupersetInDecreasingOrder) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    RandomTerms gen(seed);
    fpa_index* idx = alloc_fpa_index();
    const int bound = static_cast<int>(seed % 4);  // 0..3, below and above term depth
    std::vector<term*> stored;
    for (int i = 0; i < 150; i++) {
      term* t = T(gen.term_text(4));
      owned_.push_back(t);
      fpa_insert(t, bound, idx);
      stored.push_back(t);
    }
    const long baseline_cells = in_use(POOL_TERM_PTR);
    auto check = [&](const std::vector<term*>& present) {
      for (int k = 0; k < 60; k++) {
        term* q = T(gen.query_text(3));
        for (int type : {UNIFY, INSTANCE, MORE_GEN}) {
          SCOPED_TRACE(type);
          std::vector<term*> got = drain(build_tree(q, type, bound, idx));
          for (size_t i = 1; i < got.size(); i++) ASSERT_GT(got[i - 1]->fpa_id, got[i]->fpa_id);
          std::set<term*> got_set(got.begin(), got.end());
          for (term* t : got) ASSERT_TRUE(std::count(present.begin(), present.end(), t));
          for (term* t : present) {
            const bool real = type == UNIFY ? unifiable(q, t)
                              : type == INSTANCE ? matches(q, t)
                                                 : matches(t, q);
            if (real) {
              ASSERT_TRUE(got_set.count(t)) << "a real answer is missing";
            }
          }
        }
        zap_term(q);
      }
      EXPECT_EQ(in_use(POOL_FPA_TREE), 0);
    };
    check(stored);
    // Delete every other term: the answers follow the remaining set.
    std::vector<term*> kept;
    for (size_t i = 0; i < stored.size(); i++) {
      if (i % 2) {
        fpa_delete(stored[i], bound, idx);
      } else {
        kept.push_back(stored[i]);
      }
    }
    EXPECT_LT(in_use(POOL_TERM_PTR), baseline_cells);
    check(kept);
    for (term* t : kept) fpa_delete(t, bound, idx);
    for (fpa_head* b : idx->table) {
      EXPECT_EQ(b, nullptr);
    }
    EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
  }
  EXPECT_EQ(in_use(POOL_FPA_HEAD), 0);
}

}  // namespace
}  // namespace tolvar
