#include "super/rewrite_index.h"

#include <algorithm>

namespace tolvar {

void RewriteIndex::flatten(const term* t, std::vector<int>& keys, std::vector<int>& next) {
  const size_t at = keys.size();
  keys.push_back(t->type == VARIABLE ? -1 : t->sym_num);
  next.push_back(0);
  if (t->type == COMPLEX)
    for (const rel* r = t->first_arg; r; r = r->next_arg) flatten(r->arg, keys, next);
  next[at] = static_cast<int>(keys.size());
}

namespace {

template <class Kids>
auto kid_at(Kids& kids, int key) {
  return std::lower_bound(kids.begin(), kids.end(), key, [](const auto& kid, int k) { return kid.first < k; });
}

}  // namespace

const RewriteIndex::Node* RewriteIndex::Node::find(int key) const {
  auto it = kid_at(kids, key);
  return it != kids.end() && it->first == key ? it->second.get() : nullptr;
}

RewriteIndex::Node* RewriteIndex::Node::make(int key) {
  auto it = kid_at(kids, key);
  if (it == kids.end() || it->first != key) it = kids.emplace(it, key, std::make_unique<Node>());
  return it->second.get();
}

void RewriteIndex::insert(term* l, const RewriteRule& rule) {
  std::vector<int> keys, next;
  flatten(l, keys, next);
  Node* n = &root_;
  for (int k : keys) n = n->make(k);
  n->leaves.push_back({l, rule});
  size_++;
}

void RewriteIndex::remove(term* l) {
  std::vector<int> keys, next;
  flatten(l, keys, next);
  Node* n = &root_;
  for (int k : keys) {
    n = const_cast<Node*>(n->find(k));
    if (!n) return;
  }
  auto it = std::find_if(n->leaves.begin(), n->leaves.end(), [l](const Entry& e) { return e.l == l; });
  if (it == n->leaves.end()) return;
  n->leaves.erase(it);
  size_--;
}

void RewriteIndex::collect(const Node* n, const std::vector<int>& keys, const std::vector<int>& next, size_t i,
                           std::vector<Entry>& out) const {
  if (i == keys.size()) {
    out.insert(out.end(), n->leaves.begin(), n->leaves.end());
    return;
  }
  if (n->kids.empty()) return;
  if (n->kids.front().first == -1)
    collect(n->kids.front().second.get(), keys, next, static_cast<size_t>(next[i]), out);
  if (keys[i] == -1) return;
  if (const Node* sym = n->find(keys[i])) collect(sym, keys, next, i + 1, out);
}

void RewriteIndex::candidates(const term* t, std::vector<Entry>& out) const {
  if (size_ == 0) return;
  keys_.clear();
  next_.clear();
  flatten(t, keys_, next_);
  collect(&root_, keys_, next_, 0, out);
}

}  // namespace tolvar
