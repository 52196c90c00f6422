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

void RewriteIndex::insert(term* l) {
  std::vector<int> keys, next;
  flatten(l, keys, next);
  Node* n = &root_;
  for (int k : keys) {
    std::unique_ptr<Node>& kid = n->kids[k];
    if (!kid) kid = std::make_unique<Node>();
    n = kid.get();
  }
  n->leaves.push_back(l);
  size_++;
}

void RewriteIndex::remove(term* l) {
  std::vector<int> keys, next;
  flatten(l, keys, next);
  Node* n = &root_;
  for (int k : keys) {
    auto it = n->kids.find(k);
    if (it == n->kids.end()) return;
    n = it->second.get();
  }
  auto it = std::find(n->leaves.begin(), n->leaves.end(), l);
  if (it == n->leaves.end()) return;
  n->leaves.erase(it);
  size_--;
}

void RewriteIndex::collect(const Node* n, const std::vector<int>& keys, const std::vector<int>& next, size_t i,
                           std::vector<term*>& out) const {
  if (i == keys.size()) {
    out.insert(out.end(), n->leaves.begin(), n->leaves.end());
    return;
  }
  auto var = n->kids.find(-1);
  if (var != n->kids.end()) collect(var->second.get(), keys, next, static_cast<size_t>(next[i]), out);
  if (keys[i] == -1) return;
  auto sym = n->kids.find(keys[i]);
  if (sym != n->kids.end()) collect(sym->second.get(), keys, next, i + 1, out);
}

void RewriteIndex::candidates(const term* t, std::vector<term*>& out) const {
  if (size_ == 0) return;
  std::vector<int> keys, next;
  flatten(t, keys, next);
  collect(&root_, keys, next, 0, out);
}

}  // namespace tolvar
