#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "index/fpa.h"
#include "index/index_state.h"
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


// ---- Filing and deletion in random order against a model --------------

// The index as plain lists: for every path (in print_path's text) the terms
// filed under it, kept by the rule of the index: a term goes in front of
// the first term whose fpa_id is not larger than its own, unless that term
// is itself (an overload); a deletion takes out that first term if it is
// the one asked for (else an underload).
class ListModel {
 public:
  void insert(term* t, int bound) {
    for (const std::string& path : paths_of(t, bound)) {
      std::vector<term*>& l = lists_[path];
      auto at = place(l, t);
      if (at != l.end() && *at == t)
        overloads++;
      else
        l.insert(at, t);
    }
  }
  void remove(term* t, int bound) {
    for (const std::string& path : paths_of(t, bound)) {
      auto found = lists_.find(path);
      if (found == lists_.end()) {
        underloads++;
        continue;
      }
      std::vector<term*>& l = found->second;
      auto at = place(l, t);
      if (at == l.end() || *at != t) {
        underloads++;
        continue;
      }
      l.erase(at);
      if (l.empty()) lists_.erase(found);
    }
  }
  // The candidates of a query as build_tree defines them (unions and
  // intersections of path lists), newest first.
  std::vector<term*> retrieve(term* q, int type, int bound, int max_id) const {
    std::set<term*> got = node(q, type, "", bound);
    std::vector<term*> v;
    for (term* t : got)
      if (max_id == 0 || t->fpa_id <= max_id) v.push_back(t);
    std::sort(v.begin(), v.end(), [](term* a, term* b) { return a->fpa_id > b->fpa_id; });
    return v;
  }
  const std::map<std::string, std::vector<term*>>& lists() const { return lists_; }
  long overloads = 0;
  long underloads = 0;

 private:
  static std::vector<term*>::iterator place(std::vector<term*>& l, const term* t) {
    return std::find_if(l.begin(), l.end(), [t](const term* u) { return u->fpa_id <= t->fpa_id; });
  }
  static std::string item(const term* t) {
    return t->type == VARIABLE ? "*" : symbol_name(t->sym_num);
  }
  static void walk(const term* t, int b, const std::string& prefix, std::vector<std::string>& out) {
    const std::string here = prefix + item(t);
    out.push_back("(" + here + ")");
    if (t->type != COMPLEX || b <= 0) return;
    int i = 1;
    for (const rel* r = t->first_arg; r; r = r->next_arg, i++)
      walk(r->arg, b - 1, here + "," + std::to_string(i) + ",", out);
  }
  static std::vector<std::string> paths_of(const term* t, int bound) {
    std::vector<std::string> out;
    walk(t, bound, "", out);
    return out;
  }
  std::set<term*> leaf(const std::string& path) const {
    auto found = lists_.find("(" + path + ")");
    if (found == lists_.end()) return {};
    return std::set<term*>(found->second.begin(), found->second.end());
  }
  std::set<term*> node(const term* t, int type, const std::string& prefix, int b) const {
    if (t->type == VARIABLE) return leaf(prefix + "*");  // MORE_GEN only
    const std::string here = prefix + item(t);
    bool all_vars = true;
    for (const rel* r = t->first_arg; r; r = r->next_arg)
      if (r->arg->type != VARIABLE) all_vars = false;
    std::set<term*> got;
    if (t->type == NAME || b == 0 || (type != MORE_GEN && all_vars)) {
      got = leaf(here);
    } else {
      bool first = true;
      int i = 1;
      for (const rel* r = t->first_arg; r; r = r->next_arg, i++) {
        if (r->arg->type == VARIABLE && type != MORE_GEN) continue;
        std::set<term*> sub = node(r->arg, type, here + "," + std::to_string(i) + ",", b - 1);
        if (first) {
          got = sub;
          first = false;
        } else {
          std::set<term*> both;
          std::set_intersection(got.begin(), got.end(), sub.begin(), sub.end(),
                                std::inserter(both, both.end()));
          got = both;
        }
        if (got.empty()) break;
      }
    }
    if (type != INSTANCE) {
      std::set<term*> var = leaf(prefix + "*");
      got.insert(var.begin(), var.end());
    }
    return got;
  }
  std::map<std::string, std::vector<term*>> lists_;
};

// Every head of the index with its term list, keyed by the path's text.
std::map<std::string, std::vector<term*>> index_lists(const fpa_index* idx) {
  std::map<std::string, std::vector<term*>> got;
  for (const fpa_head* b : idx->table)
    for (const fpa_head* h = b; h; h = h->next) {
      std::vector<term*>& l = got[captured([h](std::FILE* fp) { print_path(fp, h->path); })];
      EXPECT_TRUE(l.empty()) << "a path filed twice";
      for (const term_ptr* tp = h->terms; tp; tp = tp->next) l.push_back(tp->t);
    }
  return got;
}

TEST_F(FpaTest, RandomFilingAndDeletionFollowTheListModel) {
  struct Case {
    unsigned seed;
    int map_from;    // list length from which id maps are made
    bool ties;       // some terms share an fpa_id given beforehand
    int table_from;  // chain walk from which the head table is made
    int terms = 90;  // distinct terms filed and deleted
  };
  const Case cases[] = {
      {11, 2, false, 8}, {12, 3, false, 8}, {13, 1 << 30, false, 8},  // maps early; never (the walk alone)
      {14, 2, true, 8},  {15, 16, true, 8},
      // Heads found through the table from the first filing on, with and
      // without id maps and ties.
      {16, 2, false, 0}, {17, 1 << 30, false, 0}, {18, 2, true, 0},
      // Lists of hundreds of terms: deletions leave cell-less map entries
      // that later filings of the same term take again and compaction drops.
      {19, 2, false, 8, 400}, {20, 2, false, 0, 400}, {21, 2, true, 8, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " map_from " << c.map_from
                                    << (c.ties ? " ties" : "") << " table_from " << c.table_from);
    index_state().fpa_map_from = c.map_from;
    index_state().fpa_table_from = c.table_from;
    RandomTerms gen(c.seed);
    fpa_index* idx = alloc_fpa_index();
    const int bound = 1 + static_cast<int>(c.seed % 3);
    const long cells_before = in_use(POOL_TERM_PTR);
    const long over_before = stat(FPA_OVERLOADS);
    const long under_before = stat(FPA_UNDERLOADS);
    // Few symbols and shallow terms: long lists on the top paths.
    std::vector<term*> pool;
    for (int i = 0; i < c.terms; i++) {
      term* t = T(gen.term_text(3));
      owned_.push_back(t);
      pool.push_back(t);
    }
    if (c.ties) {
      // Ids set before the first filing are kept; equal ids in one list
      // leave its order to the walk, which the model follows.
      for (size_t i = 0; i < pool.size(); i += 3) pool[i]->fpa_id = 100000 + static_cast<int>(i % 7);
    }
    ListModel model;
    std::vector<bool> in(pool.size(), false);
    for (int step = 0; step < 1500; step++) {
      const unsigned r = gen.pick(100);
      const size_t i = gen.pick(static_cast<unsigned>(pool.size()));
      if (r < 45) {
        // Filing twice is an overload in both.
        fpa_insert(pool[i], bound, idx);
        if (!in[i] && pool[i]->fpa_id == 0) FAIL() << "no id given";
        model.insert(pool[i], bound);
        in[i] = true;
      } else if (r < 85) {
        // Deleting an absent term is an underload in both.
        fpa_delete(pool[i], bound, idx);
        model.remove(pool[i], bound);
        in[i] = false;
      } else if (!c.ties) {
        term* q = T(gen.query_text(3));
        const int type = static_cast<int>(1 + gen.pick(3));
        // A limit among the ids in use, so that leaves skip part of their lists.
        const int max_id = gen.pick(3) == 0 ? pool[gen.pick(static_cast<unsigned>(pool.size()))]->fpa_id : 0;
        ASSERT_EQ(drain(build_tree(q, type, bound, idx), max_id), model.retrieve(q, type, bound, max_id))
            << "step " << step << " type " << type << " max_id " << max_id;
        zap_term(q);
      }
      if (step % 50 == 0 || step == 1499) {
        ASSERT_EQ(index_lists(idx), model.lists()) << "step " << step;
        ASSERT_EQ(stat(FPA_OVERLOADS) - over_before, model.overloads);
        ASSERT_EQ(stat(FPA_UNDERLOADS) - under_before, model.underloads);
      }
    }
    if (c.map_from < 100) {
      EXPECT_FALSE(index_state().fpa_id_maps.empty()) << "no list was long";
    }
    if (c.table_from == 0) {
      EXPECT_EQ(index_state().fpa_head_tables.count(idx), 1u) << "the heads were not in a table";
    }
    if (c.ties) {
      // A term behind another of its id cannot be deleted (an underload,
      // as in the model): the index is emptied at once.
      clear_fpa_index(idx);
    } else {
      for (size_t i = 0; i < pool.size(); i++)
        if (in[i]) fpa_delete(pool[i], bound, idx);
    }
    for (const fpa_head* b : idx->table) EXPECT_EQ(b, nullptr);
    EXPECT_EQ(in_use(POOL_TERM_PTR), cells_before);
    EXPECT_EQ(in_use(POOL_FPA_TREE), 0);
    // The heads took their id maps along.
    EXPECT_TRUE(index_state().fpa_id_maps.empty());
  }
}

// A retrieval limit deep in a long list: the leaf skips the newer terms,
// through the id map once it has walked a few, or by walking all of them
// when the list has no map; the answers are the same.
TEST_F(FpaTest, ALimitDeepInALongListSkipsToTheSameTerms) {
  for (int map_from : {2, 1 << 30}) {
    SCOPED_TRACE(map_from);
    index_state().fpa_map_from = map_from;
    fpa_index* idx = alloc_fpa_index();
    std::vector<term*> filed;  // oldest first
    for (int i = 0; i < 40; i++) {
      term* t = A("P(c" + std::to_string(i) + ")");
      owned_.push_back(t);
      fpa_insert(t, 1, idx);
      filed.push_back(t);
    }
    // Deleting the oldest walks the list (and gives it its map).
    fpa_delete(filed[0], 1, idx);
    filed.erase(filed.begin());
    EXPECT_EQ(index_state().fpa_id_maps.empty(), map_from > 2);
    term* q = A("P(x)");
    owned_.push_back(q);
    for (size_t keep : {size_t{0}, size_t{1}, size_t{5}, size_t{20}, size_t{30}, size_t{38}, size_t{39}}) {
      SCOPED_TRACE(keep);
      // The limit is the id of filed[keep-1]: the answers are the `keep`
      // oldest terms, newest first.
      const int max_id = keep ? filed[keep - 1]->fpa_id : filed[0]->fpa_id - 1;
      std::vector<term*> want(filed.begin(), filed.begin() + static_cast<long>(keep));
      std::reverse(want.begin(), want.end());
      EXPECT_EQ(drain(build_tree(q, INSTANCE, 1, idx), max_id), want);
    }
    for (term* t : filed) fpa_delete(t, 1, idx);
  }
}

// An index abandoned at the end of a search is empty at once, with its
// head table and id maps gone; its records stay taken (the job's memory
// goes in bulk), and filing, deleting and retrieval go on as on a new index.
TEST_F(FpaTest, AnAbandonedIndexIsEmptyAndUsable) {
  index_state().fpa_map_from = 2;
  index_state().fpa_table_from = 0;
  std::vector<term*> ps;
  for (int i = 0; i < 12; i++) ps.push_back(add("P(a" + std::to_string(i % 4) + ")", 1));
  fpa_delete(ps[0], 1, idx_);
  ASSERT_FALSE(index_state().fpa_id_maps.empty());
  ASSERT_EQ(index_state().fpa_head_tables.count(idx_), 1u);
  const long cells = in_use(POOL_TERM_PTR);
  abandon_fpa_index(idx_);
  EXPECT_TRUE(index_state().fpa_id_maps.empty());
  EXPECT_EQ(index_state().fpa_head_tables.count(idx_), 0u);
  for (const fpa_head* b : idx_->table) EXPECT_EQ(b, nullptr);
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells);
  EXPECT_EQ(query("P(x)", INSTANCE, 1), std::vector<term*>{});
  const long under = stat(FPA_UNDERLOADS);
  fpa_delete(ps[5], 1, idx_);
  EXPECT_GT(stat(FPA_UNDERLOADS), under);
  term* p = add("P(b)", 1);
  EXPECT_EQ(query("P(x)", INSTANCE, 1), std::vector<term*>{p});
  clear_fpa_index(idx_);
}

TEST_F(FpaTest, ClearingAnIndexDropsTheIdMapsOfItsHeads) {
  index_state().fpa_map_from = 2;
  std::vector<term*> ps;
  for (int i = 0; i < 12; i++) ps.push_back(add("P(a" + std::to_string(i % 4) + ")", 1));
  // Filing goes in front; the deletion of the oldest walks the lists.
  fpa_delete(ps[0], 1, idx_);
  ASSERT_FALSE(index_state().fpa_id_maps.empty());
  clear_fpa_index(idx_);
  EXPECT_TRUE(index_state().fpa_id_maps.empty());
  // The index is usable again: a list walked from scratch.
  term* p = add("P(b)", 1);
  EXPECT_EQ(query("P(b)", INSTANCE, 1), std::vector<term*>{p});
}

}  // namespace
}  // namespace tolvar
