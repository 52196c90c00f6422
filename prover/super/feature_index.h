// The feature-vector index of the superposition loop's forward subsumption:
// the kept clauses filed by their subsumption features (super_subsume.h), in
// a trie that branches on some of the features and holds, at each leaf,
// the clauses with their whole vectors side by side.  A query walks only
// into branches whose feature does not exceed the query's, and reads the
// candidates' vectors from the leaf, so a clause that cannot subsume the
// query is passed over without a visit to its literals or its view.
// Uses only the subsumption features.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "super/super_subsume.h"

namespace tolvar {

using FeatureVector = std::array<std::uint8_t, SUBSUME_FEATURES>;

class FeatureIndex {
 public:
  // At most this many features are branched on; the others are compared
  // at the leaves.
  static constexpr std::size_t MAX_LEVELS = 24;

  // Branches on the features that are not 0 in some of `samples` (the
  // input clauses' vectors), in their order, at most MAX_LEVELS of them;
  // a feature that is 0 in every sample would add a level with one
  // branch.  Only for an empty index.
  void choose_levels(const std::vector<FeatureVector>& samples);

  // Files clause `id` (not filed already) with its literal count and vector.
  void insert(int id, int count, const FeatureVector& f);
  // Takes clause `id` out; nothing when it is not filed.
  void remove(int id);
  bool contains(int id) const;
  std::size_t size() const { return filed_; }

  // Calls visit(id) for every filed clause with at most `count` literals
  // and no feature above f's, until visit returns true; returns whether it
  // did.  The order depends only on the index's history of insertions and
  // removals.
  template <class Visit>
  bool find_at_most(int count, const FeatureVector& f, Visit&& visit) const;

 private:
  struct Entry {
    int id;
    int count;
    FeatureVector f;
  };
  // An inner node's branches by feature value, ascending; a leaf (at depth
  // levels_.size()) holds entries.
  struct Node {
    std::vector<std::uint8_t> keys;
    std::vector<std::uint32_t> kids;
    std::vector<Entry> entries;
  };

  std::uint32_t leaf_for(const FeatureVector& f);

  std::vector<int> levels_;
  std::vector<Node> nodes_{Node{}};
  // The leaf of each filed clause by number, plus one (0: not filed).
  std::vector<std::uint32_t> leaf_of_;
  std::size_t filed_ = 0;
};

inline bool no_feature_above(const FeatureVector& d, const FeatureVector& t) {
  unsigned over = 0;
  for (int i = 0; i < SUBSUME_FEATURES; i++) over |= d[i] > t[i];
  return over == 0;
}

template <class Visit>
bool FeatureIndex::find_at_most(int count, const FeatureVector& f, Visit&& visit) const {
  // Depth first, the branches still to enter on a stack, least values on
  // top.
  struct Frame {
    std::uint32_t node;
    std::uint32_t depth;
  };
  std::vector<Frame> stack{{0, 0}};
  const std::size_t leaf_depth = levels_.size();
  while (!stack.empty()) {
    const Frame fr = stack.back();
    stack.pop_back();
    const Node& n = nodes_[fr.node];
    if (fr.depth == leaf_depth) {
      for (const Entry& e : n.entries) {
        if (e.count > count || !no_feature_above(e.f, f)) continue;
        if (visit(e.id)) return true;
      }
      continue;
    }
    const std::uint8_t limit = f[static_cast<std::size_t>(levels_[fr.depth])];
    std::size_t k = 0;
    while (k < n.keys.size() && n.keys[k] <= limit) k++;
    while (k-- > 0) stack.push_back({n.kids[k], fr.depth + 1});
  }
  return false;
}

}  // namespace tolvar
