// The vocabulary of clause histories, and the proof measures over them.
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

constexpr const char* kRuleNames[] = {
    "binary",  "hyper",     "neg_hyper",  "ur",         "para_into", "para_from", "linked_ur",
    "gL",      "factor",    "new_demod",  "back_demod", "demod",     "unit_del",  "eval",
    "gL-id",   "factor_simp", "copy",     "flip",       "clausify",
};

void append_int(std::string& o, long long v) { o += std::to_string(v); }

}  // namespace

const char* rule_name(Rule r) {
  switch (r) {
    case Rule::Sup: return "sup";
    case Rule::Er: return "er";
    case Rule::Ef: return "ef";
    case Rule::Ores: return "ores";
    case Rule::Ofactor: return "ofactor";
    case Rule::Rw: return "rw";
    case Rule::SubRes: return "sres";
    default: return kRuleNames[-rule_code(r) - 1];
  }
}

int_ptr* history_cell(int entry) {
  int_ptr* cell = get_int_ptr();
  cell->i = entry;
  cell->next = nullptr;
  return cell;
}

void append_history(clause* cl, int entry) {
  int_ptr** p = &cl->parents;
  while (*p) p = &(*p)->next;
  *p = history_cell(entry);
}

void append_rule(clause* cl, Rule r) { append_history(cl, rule_code(r)); }

void push_history_front(clause* cl, int entry) {
  int_ptr* cell = history_cell(entry);
  cell->next = cl->parents;
  cl->parents = cell;
}

bool HistorySteps::next(HistoryStep* step) {
  if (!p_) return false;
  step->has_entry = !is_position_marker(p_->i);
  step->entry = step->has_entry ? p_->i : 0;
  if (step->has_entry) p_ = p_->next;
  step->tail = p_;
  // Position lists follow the entry they belong to; a marker's count says
  // how many cells after it are positions, whatever their values.
  while (p_ && is_position_marker(p_->i)) {
    int n = positions_after(p_->i);
    for (p_ = p_->next; n > 0 && p_; n--) p_ = p_->next;
  }
  step->end = p_;
  return true;
}

bool history_has_rule(const int_ptr* history, Rule r) {
  HistorySteps steps(history);
  HistoryStep s;
  while (steps.next(&s))
    if (s.has_entry && s.entry == rule_code(r)) return true;
  return false;
}

void append_history_text(std::string& o, const int_ptr* history) {
  bool first = true;
  HistorySteps steps(history);
  HistoryStep s;
  while (steps.next(&s)) {
    if (s.has_entry) {
      if (!first) o += ',';
      first = false;
      if (s.is_rule()) {
        o += rule_name(s.rule());
      } else {
        append_int(o, s.entry);
      }
    }
    s.for_each_position([&](int v) {
      o += '.';
      append_int(o, v);
    });
  }
}

namespace {

// The next parent clause number of a history, from *p on; false at the
// end of the history.
bool next_parent(HistorySteps* steps, int* id) {
  HistoryStep s;
  while (steps->next(&s)) {
    if (s.has_entry && s.entry >= 0) {
      *id = s.entry;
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
    HistorySteps history;
    int_ptr* level;
    int m;
  };
  std::vector<Frame> stack;
  stack.push_back({cl, HistorySteps(cl->parents), lists.insert(cl), -1});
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
    stack.push_back({parent, HistorySteps(parent->parents), lv, -1});  // f is not used after this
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
    HistorySteps history;
    long long sum;
  };
  std::vector<Frame> stack;
  weight[cl] = kBeingWeighed;
  stack.push_back({cl, HistorySteps(cl->parents), 0});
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
    stack.push_back({parent, HistorySteps(parent->parents), 0});  // f is not used after this
  }
  return result;
}

}  // namespace

int collect_proof_clauses(clause* cl, clause_ptr** clauses, int_ptr** levels, bool warn) {
  return collect(cl, clauses, levels, warn);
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
  return cl->parents && cl->parents->i != rule_code(Rule::NewDemod);
}

bool is_demod_copy(const clause* cl) {
  return cl->parents && cl->parents->i == rule_code(Rule::NewDemod);
}

}  // namespace tolvar
