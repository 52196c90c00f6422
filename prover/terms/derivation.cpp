// The proof measures over clause histories.
#include "terms/derivation.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/frame.h"
#include "terms/clauses.h"

namespace tolvar {

namespace {

// The next parent clause number of a history, from *p on; position lists
// (a marker v <= -1000 and the -v-1000 entries after it) are skipped.
// False at the end of the history.
bool next_parent(const int_ptr** p, int* id) {
  while (*p) {
    int v = (*p)->i;
    *p = (*p)->next;
    if (v <= -1000) {
      for (int n = -v - 1000; n > 0 && *p; n--) *p = (*p)->next;
    } else if (v >= 0) {
      *id = v;
      return true;
    }
  }
  return false;
}

// The cells of a pair of proof lists by clause number, so that a clause is
// found, and a new one put in its place, without walking the lists.  A
// derivation can hold many thousands of clauses.
struct ProofLists {
  clause_ptr** clauses;
  int_ptr** levels;
  std::map<int, std::pair<clause_ptr*, int_ptr*>> cells;

  ProofLists(clause_ptr** c, int_ptr** l) : clauses(c), levels(l) {
    clause_ptr* cp = *c;
    int_ptr* ip = *l;
    for (; cp && ip; cp = cp->next, ip = ip->next) cells.emplace(cp->cl->id, std::make_pair(cp, ip));
  }

  // The level cell of cl, or null when cl is not in the lists.
  int_ptr* find(const clause* cl) const {
    auto it = cells.find(cl->id);
    return it == cells.end() ? nullptr : it->second.second;
  }

  // Puts cl in its place (ascending clause number) with level 0 for now;
  // returns its level cell.
  int_ptr* insert(clause* cl) {
    clause_ptr* c = get_clause_ptr();
    c->cl = cl;
    int_ptr* lv = get_int_ptr();
    lv->i = 0;
    auto after = cells.lower_bound(cl->id);
    if (after == cells.begin()) {
      c->next = *clauses;
      *clauses = c;
      lv->next = *levels;
      *levels = lv;
    } else {
      auto before = std::prev(after);
      c->next = before->second.first->next;
      before->second.first->next = c;
      lv->next = before->second.second->next;
      before->second.second->next = lv;
    }
    cells.emplace_hint(after, cl->id, std::make_pair(c, lv));
    return lv;
  }
};

// collect_proof_clauses, with the warning for a missing parent optional.
// The derivation is walked depth first with a stack of our own instead of
// recursion, so that a proof of any depth fits: each frame is a clause
// whose parents are being collected, where its history walk stands and the
// highest parent level so far.
int collect(clause* cl, clause_ptr** clauses, int_ptr** levels, bool warn) {
  ProofLists lists(clauses, levels);
  if (int_ptr* known = lists.find(cl)) return known->i;

  struct Frame {
    clause* cl;
    const int_ptr* history;
    int_ptr* level;
    int m;
  };
  std::vector<Frame> stack;
  stack.push_back({cl, cl->parents, lists.insert(cl), -1});
  int level = 0;
  while (!stack.empty()) {
    Frame& f = stack.back();
    int id = 0;
    if (!next_parent(&f.history, &id)) {
      // Every parent is collected: the clause's own level.
      if (!f.cl->parents) level = 0;
      else if (is_demod_copy(f.cl)) level = f.m;
      else level = f.m + 1;
      f.level->i = level;
      stack.pop_back();
      if (!stack.empty() && level > stack.back().m) stack.back().m = level;
      continue;
    }
    clause* parent = clause_by_id(id);
    if (!parent) {
      if (warn) std::fprintf(out(), "WARNING, clause %d not found, proof is incomplete.\n", id);
      continue;
    }
    if (int_ptr* known = lists.find(parent)) {
      // Entered before (or being collected now): its stored level.
      if (known->i > f.m) f.m = known->i;
      continue;
    }
    int_ptr* lv = lists.insert(parent);
    stack.push_back({parent, parent->parents, lv, -1});  // f is not used after this
  }
  return level;
}

// Proof weight with each clause's weight computed once: the weight of a
// clause is a function of the clause alone, so reusing it gives the same
// sum as walking every path of the derivation tree, without the walk's
// exponential cost.  Walked depth first with a stack of our own, like
// collect.  A history that leads back to a clause being weighed (never
// made by the rules, whose parents are always older) adds nothing.
long long weigh(clause* cl) {
  constexpr long long kBeingWeighed = -1;
  std::unordered_map<const clause*, long long> weight;
  struct Frame {
    clause* cl;
    const int_ptr* history;
    long long sum;
  };
  std::vector<Frame> stack;
  weight[cl] = kBeingWeighed;
  stack.push_back({cl, cl->parents, 0});
  long long result = 1;
  while (!stack.empty()) {
    Frame& f = stack.back();
    int id = 0;
    if (!next_parent(&f.history, &id)) {
      result = f.sum == 0 ? 1 : f.sum;
      weight[f.cl] = result;
      stack.pop_back();
      if (!stack.empty()) stack.back().sum = std::min<long long>(stack.back().sum + result, INT_MAX);
      continue;
    }
    clause* parent = clause_by_id(id);
    if (!parent) continue;
    auto it = weight.find(parent);
    if (it != weight.end()) {
      if (it->second != kBeingWeighed) f.sum = std::min<long long>(f.sum + it->second, INT_MAX);
      continue;
    }
    weight[parent] = kBeingWeighed;
    stack.push_back({parent, parent->parents, 0});  // f is not used after this
  }
  return result;
}

}  // namespace

int collect_proof_clauses(clause* cl, clause_ptr** clauses, int_ptr** levels) {
  return collect(cl, clauses, levels, true);
}

void free_proof_lists(clause_ptr* clauses, int_ptr* levels) {
  while (clauses) {
    clause_ptr* n = clauses->next;
    free_clause_ptr(clauses);
    clauses = n;
  }
  while (levels) {
    int_ptr* n = levels->next;
    free_int_ptr(levels);
    levels = n;
  }
}

int proof_step_count(clause* cl) {
  clause_ptr* clauses = nullptr;
  int_ptr* levels = nullptr;
  collect_proof_clauses(cl, &clauses, &levels);
  int n = 0;
  for (clause_ptr* c = clauses; c; c = c->next)
    if (is_proof_step(c->cl)) n++;
  free_proof_lists(clauses, levels);
  return n;
}

int proof_weight_of(clause* cl) { return static_cast<int>(weigh(cl)); }

// A derived clause that is not a demodulator copy: one proof step.
bool is_proof_step(const clause* cl) {
  return cl->parents && cl->parents->i != NEW_DEMOD_RULE;
}

bool is_demod_copy(const clause* cl) {
  return cl->parents && cl->parents->i == NEW_DEMOD_RULE;
}

}  // namespace tolvar
