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
  std::vector<std::pair<int, int>> firsts;
  for (size_t i = 0; i < vars.size(); i++) {
    if (std::find(vars.begin(), vars.begin() + static_cast<long>(i), vars[i]) == vars.begin() + static_cast<long>(i))
      firsts.push_back({vars[i], static_cast<int>(i)});
  }
  n->leaves.push_back({{l, rule}, repeated ? vars : std::vector<int>{}, std::move(firsts)});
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

// The query's subterms still to be read are todo_[0, k), the next one
// last (the preorder of the query, read as the tree is walked); the slots
// from k on are free.  A walk may use the slots from k - 1 on and gives
// todo_[0, k) back as it found it.
void RewriteIndex::collect(const Node* n, size_t k, std::vector<Entry>& out, std::vector<Binding>& bindings,
                           std::vector<std::uint32_t>& starts) const {
  if (k == 0) {
    for (const Filed& f : n->leaves) {
      if (!f.repeated.empty() && !repeats_agree(f)) continue;
      out.push_back(f.entry);
      starts.push_back(static_cast<std::uint32_t>(bindings.size()));
      for (const auto& [var, place] : f.firsts) bindings.push_back({var, var_at_[static_cast<size_t>(place)]});
    }
    return;
  }
  if (n->kids.empty()) return;
  const term* t = todo_[k - 1];
  if (n->kids.front().first == -1) {
    // A variable of the left side stands for the whole subterm.
    var_at_.push_back(t);
    collect(n->kids.front().second.get(), k - 1, out, bindings, starts);
    var_at_.pop_back();
    // That walk used t's slot for its own subterms.
    todo_[k - 1] = t;
  }
  if (t->type == VARIABLE) return;
  const Node* sym = n->find(t->sym_num);
  if (!sym) return;
  // The arguments take t's slot and the ones after it, the first last.
  size_t arity = 0;
  for (const rel* r = t->first_arg; r; r = r->next_arg) arity++;
  if (todo_.size() < k - 1 + arity) todo_.resize(2 * (k + arity));
  size_t at = k - 1 + arity;
  for (const rel* r = t->first_arg; r; r = r->next_arg) todo_[--at] = r->arg;
  collect(sym, k - 1 + arity, out, bindings, starts);
  todo_[k - 1] = t;
}

void RewriteIndex::candidates(const term* t, std::vector<Entry>& out, std::vector<Binding>& bindings,
                              std::vector<std::uint32_t>& starts) const {
  if (size_ == 0) return;
  // Left sides are never variables: without one headed by t's symbol
  // there is nothing to walk.
  if (t->type == VARIABLE || !root_.find(t->sym_num)) return;
  if (todo_.empty()) todo_.resize(64);
  var_at_.clear();
  todo_[0] = t;
  collect(&root_, 1, out, bindings, starts);
}

}  // namespace tolvar
