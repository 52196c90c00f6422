// The feature-vector index of subsumption: a query finds exactly the filed
// clauses with no more literals and no feature above the query's (or no
// fewer and none below), whatever features the trie branches on, through
// insertions and removals; and a visit that answers true ends the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "super/feature_index.h"

namespace tolvar::testing {
namespace {

FeatureVector vec(std::initializer_list<std::pair<int, int>> values) {
  FeatureVector f{};
  for (auto [i, v] : values) f[static_cast<size_t>(i)] = static_cast<std::uint8_t>(v);
  return f;
}

std::set<int> found(const FeatureIndex& index, int count, const FeatureVector& f, bool at_most = true) {
  std::set<int> ids;
  auto visit = [&](int id) {
    EXPECT_TRUE(ids.insert(id).second) << "clause " << id << " offered twice";
    return false;
  };
  if (at_most) {
    index.find_at_most(count, f, visit);
  } else {
    index.find_at_least(count, f, visit);
  }
  return ids;
}

TEST(FeatureIndex, FindsTheClausesBelowTheQueryByHand) {
  FeatureIndex index;
  // Branch on features 0 and 1 only; feature 5 is compared at the leaves.
  index.choose_levels({vec({{0, 1}}), vec({{1, 2}})});
  index.insert(1, 2, vec({{0, 1}, {1, 1}}));
  index.insert(2, 3, vec({{0, 2}, {1, 1}}));
  index.insert(3, 2, vec({{0, 1}, {5, 3}}));
  index.insert(4, 2, vec({{1, 2}}));
  EXPECT_EQ(found(index, 3, vec({{0, 2}, {1, 1}})), (std::set<int>{1, 2}));
  // Clause 2 has three literals.
  EXPECT_EQ(found(index, 2, vec({{0, 2}, {1, 1}})), (std::set<int>{1}));
  // Feature 5, on no level, still rules clause 3 in or out.
  EXPECT_EQ(found(index, 2, vec({{0, 1}, {5, 2}})), (std::set<int>{}));
  EXPECT_EQ(found(index, 2, vec({{0, 1}, {5, 3}})), (std::set<int>{3}));
  EXPECT_EQ(found(index, 2, vec({{0, 1}, {1, 2}, {5, 3}})), (std::set<int>{1, 3, 4}));
  // From below: at least the literals and every feature of the query.
  EXPECT_EQ(found(index, 2, vec({{0, 1}}), false), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(found(index, 3, vec({{0, 1}}), false), (std::set<int>{2}));
  EXPECT_EQ(found(index, 1, vec({{5, 1}}), false), (std::set<int>{3}));
  EXPECT_EQ(found(index, 0, vec({}), false), (std::set<int>{1, 2, 3, 4}));
  index.remove(1);
  index.remove(1);  // not filed any more: nothing happens
  EXPECT_FALSE(index.contains(1));
  EXPECT_TRUE(index.contains(3));
  EXPECT_EQ(index.size(), 3u);
  EXPECT_EQ(found(index, 2, vec({{0, 1}, {1, 2}, {5, 3}})), (std::set<int>{3, 4}));
  // A clause can come back after it left.
  index.insert(1, 1, vec({}));
  EXPECT_EQ(found(index, 1, vec({})), (std::set<int>{1}));
}

TEST(FeatureIndex, AVisitThatAnswersTrueEndsTheQuery) {
  FeatureIndex index;
  index.choose_levels({vec({{0, 1}})});
  for (int id = 1; id <= 10; id++) index.insert(id, 1, vec({{0, id % 3}}));
  int visits = 0;
  EXPECT_TRUE(index.find_at_most(1, vec({{0, 5}}), [&](int) { return ++visits == 4; }));
  EXPECT_EQ(visits, 4);
  EXPECT_FALSE(index.find_at_most(1, vec({{0, 5}}), [&](int) { return false; }));
}

// The steps it looked at are counted, and a query gives up when they pass
// its budget: here after the root, before any leaf.
TEST(FeatureIndex, AStepBudgetEndsTheQuery) {
  FeatureIndex index;
  index.choose_levels({vec({{0, 1}})});
  for (int id = 1; id <= 10; id++) index.insert(id, 1, vec({{0, id % 3}}));
  long steps = 0;
  int visits = 0;
  EXPECT_FALSE(index.find_at_most(1, vec({{0, 5}}), [&](int) { return ++visits > 100; }, &steps, 0));
  EXPECT_EQ(visits, 0);
  EXPECT_EQ(steps, 1);
  // Without a budget: the root, its 3 branches and their 10 entries.
  steps = 0;
  index.find_at_most(1, vec({{0, 5}}), [&](int) { return ++visits > 100; }, &steps);
  EXPECT_EQ(visits, 10);
  EXPECT_EQ(steps, 1 + 3 + 10);
}

// Random vectors over a few features, some of them never branched on,
// against a scan of what is filed, after each step of a random history.
TEST(FeatureIndex, AgreesWithAScanThroughARandomHistory) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; round++) {
    SCOPED_TRACE(round);
    const int features = 6;
    auto random_vec = [&]() {
      FeatureVector f{};
      for (int i = 0; i < features; i++) f[static_cast<size_t>(i * 9)] = static_cast<std::uint8_t>(rng() % 4);
      return f;
    };
    std::vector<FeatureVector> samples;
    for (int i = 0; i < 3; i++) samples.push_back(random_vec());
    FeatureIndex index;
    index.choose_levels(samples);
    struct Filed {
      int count;
      FeatureVector f;
    };
    std::vector<std::pair<int, Filed>> filed;
    int next_id = 1;
    for (int step = 0; step < 300; step++) {
      if (!filed.empty() && rng() % 3 == 0) {
        const size_t k = rng() % filed.size();
        index.remove(filed[k].first);
        filed.erase(filed.begin() + static_cast<std::ptrdiff_t>(k));
      } else {
        const Filed e{static_cast<int>(rng() % 4), random_vec()};
        index.insert(next_id, e.count, e.f);
        filed.push_back({next_id++, e});
      }
      const int count = static_cast<int>(rng() % 4);
      const FeatureVector q = random_vec();
      std::set<int> below;
      std::set<int> above;
      for (const auto& [id, e] : filed) {
        if (e.count <= count && no_feature_above(e.f, q)) below.insert(id);
        if (e.count >= count && no_feature_above(q, e.f)) above.insert(id);
      }
      ASSERT_EQ(found(index, count, q), below) << "step " << step;
      ASSERT_EQ(found(index, count, q, false), above) << "step " << step;
    }
    EXPECT_EQ(index.size(), filed.size());
  }
}

}  // namespace
}  // namespace tolvar::testing
