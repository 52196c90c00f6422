#include "super/rewrite_index.h"

#include <algorithm>

namespace tolvar {

void RewriteIndex::flatten(const term* t, std::vector<int>& keys, std::vector<int>& next, bool numbered) {
  const size_t at = keys.size();
  keys.push_back(t->type != VARIABLE ? t->sym_num : numbered ? -2 - t->varnum : -1);
  next.push_back(0);
  if (t->type == COMPLEX)
    for (const rel* r = t->first_arg; r; r = r->next_arg) flatten(r->arg, keys, next, numbered);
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
  flatten(l, keys, next, false);
  Node* n = &root_;
  for (int k : keys) n = n->make(k);
  std::vector<int> numbered, ignored;
  flatten(l, numbered, ignored, true);
  std::vector<int> vars;
  for (int k : numbered)
    if (k < 0) vars.push_back(-2 - k);
  std::vector<int> sorted = vars;
  std::sort(sorted.begin(), sorted.end());
  const bool repeated = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  n->leaves.push_back({{l, rule}, repeated ? vars : std::vector<int>{}});
  size_++;
}

void RewriteIndex::remove(term* l) {
  std::vector<int> keys, next;
  flatten(l, keys, next, false);
  Node* n = &root_;
  for (int k : keys) {
    n = const_cast<Node*>(n->find(k));
    if (!n) return;
  }
  auto it = std::find_if(n->leaves.begin(), n->leaves.end(), [l](const Filed& f) { return f.entry.l == l; });
  if (it == n->leaves.end()) return;
  n->leaves.erase(it);
  size_--;
}

bool RewriteIndex::repeats_agree(const Filed& f) const {
  const std::vector<int>& vars = f.repeated;
  for (size_t j = 1; j < vars.size(); j++) {
    for (size_t k = 0; k < j; k++) {
      if (vars[k] != vars[j]) continue;
      // The earlier occurrence decides; the subterms must be the same.
      const int a = var_at_[k];
      const int b = var_at_[j];
      const int len = next_[a] - a;
      if (next_[b] - b != len || !std::equal(keys_.begin() + a, keys_.begin() + a + len, keys_.begin() + b))
        return false;
      break;
    }
  }
  return true;
}

void RewriteIndex::collect(const Node* n, size_t i, std::vector<Entry>& out) const {
  if (i == keys_.size()) {
    for (const Filed& f : n->leaves)
      if (f.repeated.empty() || repeats_agree(f)) out.push_back(f.entry);
    return;
  }
  if (n->kids.empty()) return;
  if (n->kids.front().first == -1) {
    var_at_.push_back(static_cast<int>(i));
    collect(n->kids.front().second.get(), static_cast<size_t>(next_[i]), out);
    var_at_.pop_back();
  }
  if (keys_[i] < 0) return;
  if (const Node* sym = n->find(keys_[i])) collect(sym, i + 1, out);
}

void RewriteIndex::candidates(const term* t, std::vector<Entry>& out) const {
  if (size_ == 0) return;
  keys_.clear();
  next_.clear();
  var_at_.clear();
  // The query's variables are numbered: a repeated variable of a left side
  // must stand for the same subterm, variables included.
  flatten(t, keys_, next_, true);
  collect(&root_, 0, out);
}

}  // namespace tolvar
