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
      if (!same_term(var_at_[k], var_at_[j])) return false;
      break;
    }
  }
  return true;
}

bool RewriteIndex::same_term(const term* a, const term* b) {
  if (a == b) return true;
  if (a->type != b->type) return false;
  if (a->type == VARIABLE) return a->varnum == b->varnum;
  if (a->sym_num != b->sym_num) return false;
  const rel* x = a->first_arg;
  const rel* y = b->first_arg;
  for (; x && y; x = x->next_arg, y = y->next_arg)
    if (!same_term(x->arg, y->arg)) return false;
  return !x && !y;
}

// The query's subterms still to be read, the next one last (the preorder
// of the flattened query, read as the tree is walked).
void RewriteIndex::collect(const Node* n, std::vector<Entry>& out) const {
  if (todo_.empty()) {
    for (const Filed& f : n->leaves)
      if (f.repeated.empty() || repeats_agree(f)) out.push_back(f.entry);
    return;
  }
  if (n->kids.empty()) return;
  const term* t = todo_.back();
  todo_.pop_back();
  if (n->kids.front().first == -1) {
    // A variable of the left side stands for the whole subterm.
    var_at_.push_back(t);
    collect(n->kids.front().second.get(), out);
    var_at_.pop_back();
  }
  if (t->type != VARIABLE) {
    if (const Node* sym = n->find(t->sym_num)) {
      const size_t mark = todo_.size();
      for (const rel* r = t->first_arg; r; r = r->next_arg) todo_.push_back(r->arg);
      std::reverse(todo_.begin() + static_cast<long>(mark), todo_.end());
      collect(sym, out);
      todo_.resize(mark);
    }
  }
  todo_.push_back(t);
}

void RewriteIndex::candidates(const term* t, std::vector<Entry>& out) const {
  if (size_ == 0) return;
  // Left sides are never variables: without one headed by t's symbol
  // there is nothing to walk.
  if (t->type == VARIABLE || !root_.find(t->sym_num)) return;
  todo_.clear();
  var_at_.clear();
  todo_.push_back(t);
  collect(&root_, out);
}

}  // namespace tolvar
