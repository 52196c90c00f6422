/*
 * Files clause vectors in a trie kept as one flat node array, where links are positions. The
 * levels must be chosen before the first insertion, since each path has one step per level;
 * insertion grows missing branches, and removal finds the leaf by clause number, without the
 * vector.
 */
#include "super/feature_index.h"

#include <algorithm>
#include <cassert>

namespace tolvar {

void FeatureIndex::choose_levels(const std::vector<FeatureVector>& samples) {
  assert(filed_ == 0);
  levels_.clear();
  for (int i = 0; i < SUBSUME_FEATURES && levels_.size() < MAX_LEVELS; i++) {
    const bool used = std::any_of(samples.begin(), samples.end(), [i](const FeatureVector& f) { return f[i] != 0; });
    if (used) levels_.push_back(i);
  }
  // Node 0 is the root; with no levels chosen it is also the only leaf.
  nodes_.assign(1, Node{});
}

std::uint32_t FeatureIndex::leaf_for(const FeatureVector& f) {
  std::uint32_t at = 0;
  for (const int level : levels_) {
    const std::uint8_t v = f[static_cast<std::size_t>(level)];
    Node& n = nodes_[at];
    // Keys stay ascending because find_at_most stops at the first one above its limit: with keys 1
    // and 4, value 3 gives k = 1 and goes between them, its kid likewise.
    const auto pos = std::lower_bound(n.keys.begin(), n.keys.end(), v);
    const auto k = static_cast<std::size_t>(pos - n.keys.begin());
    if (pos != n.keys.end() && *pos == v) {
      at = n.kids[k];
      continue;
    }
    const auto fresh = static_cast<std::uint32_t>(nodes_.size());
    // nodes_ may move: n is not used after this.
    n.keys.insert(pos, v);
    n.kids.insert(n.kids.begin() + static_cast<std::ptrdiff_t>(k), fresh);
    nodes_.emplace_back();
    at = fresh;
  }
  return at;
}

void FeatureIndex::insert(int id, int count, const FeatureVector& f) {
  assert(id > 0 && !contains(id));
  const std::uint32_t leaf = leaf_for(f);
  nodes_[leaf].entries.push_back({id, count, f});
  const auto slot = static_cast<std::size_t>(id);
  if (slot >= leaf_of_.size()) leaf_of_.resize(slot * 2 + 64, 0);
  // Plus one, because leaf 0 is valid when there are no levels.
  leaf_of_[slot] = leaf + 1;
  filed_++;
}

bool FeatureIndex::contains(int id) const {
  const auto slot = static_cast<std::size_t>(id);
  return id > 0 && slot < leaf_of_.size() && leaf_of_[slot] != 0;
}

// Emptied nodes stay in place, so the leaf numbers held for other clauses remain valid.
void FeatureIndex::remove(int id) {
  if (!contains(id)) return;
  const auto slot = static_cast<std::size_t>(id);
  std::vector<Entry>& entries = nodes_[leaf_of_[slot] - 1].entries;
  const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
  assert(it != entries.end());
  // The last entry takes the removed one's place: the leaf's order then
  // depends only on the history of the index.
  *it = entries.back();
  entries.pop_back();
  leaf_of_[slot] = 0;
  filed_--;
}

}  // namespace tolvar
