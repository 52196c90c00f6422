// The index of rewrite rules' left sides: a query gets exactly the filed
// left sides that match it, a repeated variable standing for one subterm
// (a variable of the query counting as a constant), in the order of the
// tree, variable kids first; removal takes an entry out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "super/rewrite_index.h"
#include "support/job_fixture.h"
#include "support/read_text.h"
#include "terms/terms.h"
#include "terms/writer.h"
#include "unify/unify.h"

namespace tolvar::testing {
namespace {

class RewriteIndexTest : public JobTest {
 protected:
  // Files the left sides, read from text, as rules numbered by their place.
  void file(const std::vector<std::string>& lefts) {
    for (const std::string& text : lefts) {
      term* l = read_term_text(text);
      ASSERT_NE(l, nullptr) << text;
      lefts_.push_back(l);
      index_.insert(l, RewriteRule{nullptr, static_cast<int>(lefts_.size()), true});
    }
  }
  // The places (rule.side) of the left sides the index offers for t.
  std::vector<int> offered(const term* t) {
    std::vector<RewriteIndex::Entry> out;
    std::vector<RewriteIndex::Binding> bindings;
    std::vector<std::uint32_t> starts;
    index_.candidates(t, out, bindings, starts);
    std::vector<int> places;
    for (const RewriteIndex::Entry& e : out) places.push_back(e.rule.side);
    return places;
  }
  // The places of the filed left sides that match t, by matching each.
  std::vector<int> matching(term* t, const std::vector<bool>& filed) {
    std::vector<int> places;
    context* ctx = alloc_context();
    for (size_t i = 0; i < lefts_.size(); i++) {
      trail* tr = nullptr;
      if (!filed[i] || !match(lefts_[i], ctx, t, &tr)) continue;
      undo_trail(tr);
      places.push_back(static_cast<int>(i) + 1);
    }
    release_context(ctx);
    return places;
  }
  // The matches the index gives with its candidates for t: each left side
  // with its bindings made is t itself, and it binds each of its
  // variables once.
  void expect_bindings_rebuild(term* t) {
    std::vector<RewriteIndex::Entry> out;
    std::vector<RewriteIndex::Binding> bindings;
    std::vector<std::uint32_t> starts;
    index_.candidates(t, out, bindings, starts);
    ASSERT_EQ(starts.size(), out.size());
    context* ctx = alloc_context();
    ctx->multiplier = 0;
    for (size_t i = 0; i < out.size(); i++) {
      const size_t end = i + 1 < starts.size() ? starts[i + 1] : bindings.size();
      for (size_t b = starts[i]; b < end; b++) {
        EXPECT_EQ(bound_term(ctx, bindings[b].var), nullptr) << "a variable bound twice";
        bound_term(ctx, bindings[b].var) = const_cast<term*>(bindings[b].value);
      }
      term* rebuilt = apply(out[i].l, ctx);
      EXPECT_TRUE(term_identical(rebuilt, t)) << "candidate " << i;
      zap_term(rebuilt);
      for (size_t b = starts[i]; b < end; b++) bound_term(ctx, bindings[b].var) = nullptr;
    }
    release_context(ctx);
  }
  RewriteIndex index_;
  std::vector<term*> lefts_;
};

TEST_F(RewriteIndexTest, OffersTheLeftSidesThatMatchByHand) {
  file({"f(x,x)", "f(x,y)", "f(g(x),x)", "f(g(x),g(x))", "g(x)", "f(a,x)", "f(x,f(x,y))"});
  struct Case {
    const char* query;
    std::vector<int> places;  // in the tree's order: a variable kid before a symbol
  };
  const Case cases[] = {
      {"f(a,a)", {1, 2, 6}},
      {"f(a,b)", {2, 6}},
      {"f(g(b),b)", {2, 3}},
      {"f(g(z),g(z))", {1, 2, 4}},
      {"f(g(z),g(w))", {2}},
      {"f(z,z)", {1, 2}},
      {"f(z,w)", {2}},
      {"f(b,f(b,c))", {2, 7}},
      {"f(c,f(b,c))", {2}},
      {"g(f(a,a))", {5}},
      {"a", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(offered(read_term_text(c.query)), c.places);
  }
  index_.remove(lefts_[1]);
  EXPECT_EQ(offered(read_term_text("f(a,a)")), (std::vector<int>{1, 6}));
  index_.remove(lefts_[1]);  // not filed any more: nothing happens
  EXPECT_EQ(offered(read_term_text("f(a,b)")), (std::vector<int>{6}));
}

// Random left sides and queries over a, b, g/1, f/2 and the variables x, y
// (z, w in the queries): the index offers what matching finds, through
// removals too.
TEST_F(RewriteIndexTest, OffersWhatMatchingFindsOnRandomTerms) {
  std::mt19937 rng(2026);
  // With `binary`, mostly f and variables, as in combinatory logic.
  bool binary = false;
  auto random_term = [&](const char* vars, int depth, bool top) {
    std::function<std::string(int, bool)> t = [&](int d, bool at_top) -> std::string {
      int k = static_cast<int>(rng() % (d > 0 ? 6 : 4));
      if (binary && k == 1) k = d > 0 ? 5 : 2;
      if (binary && k == 4) k = 3;
      if (at_top && k < 2) return "f(" + t(d - 1, false) + "," + t(d - 1, false) + ")";
      switch (k) {
        case 0: return "a";
        case 1: return "b";
        case 2: return std::string(1, vars[0]);
        case 3: return std::string(1, vars[1]);
        case 4: return "g(" + t(d - 1, false) + ")";
        default: return "f(" + t(d - 1, false) + "," + t(d - 1, false) + ")";
      }
    };
    return t(depth, top);
  };
  // Shallow and deep left sides: the deep ones give nodes with both a
  // variable kid and symbol kids several levels down, where a walk must
  // come back to the subterms it left.
  struct Round {
    int lefts;
    int left_depth;
    int query_depth;
    int queries;
    bool binary;
  };
  for (const Round& r : {Round{60, 3, 4, 400, false}, Round{300, 5, 6, 1500, false}, Round{300, 4, 6, 1500, true}}) {
    SCOPED_TRACE(r.left_depth + 10 * r.binary);
    binary = r.binary;
    lefts_.clear();
    index_ = RewriteIndex();
    std::vector<std::string> lefts;
    while (static_cast<int>(lefts.size()) < r.lefts) {
      std::string l = random_term("xy", r.left_depth, true);
      if (l != "x" && l != "y") lefts.push_back(l);
    }
    file(lefts);
    std::vector<bool> filed(lefts_.size(), true);
    int offered_total = 0;
    for (int round = 0; round < r.queries; round++) {
      if (round == r.queries / 2) {
        for (size_t i = 0; i < lefts_.size(); i += 3) {
          index_.remove(lefts_[i]);
          filed[i] = false;
        }
      }
      term* q = read_term_text(random_term("zw", r.query_depth, true));
      std::vector<int> got = offered(q);
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, matching(q, filed)) << "round " << round;
      expect_bindings_rebuild(q);
      offered_total += static_cast<int>(got.size());
    }
    // The queries were not all trivial.
    EXPECT_GT(offered_total, r.queries);
  }
}

}  // namespace
}  // namespace tolvar::testing
