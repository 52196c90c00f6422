// The places of the terms in a list of term_ptr cells that grows at its
// front (newest first) and loses cells anywhere: for every term the cell
// before its own, so that taking a term out needs no walk of the list.
// The places live outside the pools, so the list's records and the pool
// counts stay as they are.  They answer only while every term is in the
// list once: a second cell for a term (which a walk would meet first)
// leaves the list to the walk for good.
#pragma once

#include <unordered_map>

#include "terms/types.h"

namespace tolvar {

class FrontListPlaces {
 public:
  // The places of the list that starts at `first`; false (and walked for
  // good) when a term is in it twice.
  bool build(term_ptr* first) {
    before_.clear();
    term_ptr* prev = nullptr;
    for (term_ptr* tp = first; tp; prev = tp, tp = tp->next) {
      if (!before_.try_emplace(tp->t, prev).second) {
        walk_only();
        return false;
      }
    }
    return true;
  }
  // After `cell` went in front of the list.
  void pushed(term_ptr* cell) {
    if (walk_only_) return;
    if (!before_.try_emplace(cell->t, nullptr).second) {
      walk_only();
      return;
    }
    if (cell->next) before_[cell->next->t] = cell;
  }
  // Whether the places answer; otherwise the caller walks the list.
  bool answers() const { return !walk_only_; }
  // Takes t's cell out of the list whose first link is *first and returns
  // it, or null when t is not in the list.
  term_ptr* unlink(term_ptr** first, const term* t) {
    auto at = before_.find(t);
    if (at == before_.end()) return nullptr;
    term_ptr* prev = at->second;
    term_ptr** link = prev ? &prev->next : first;
    term_ptr* cell = *link;
    *link = cell->next;
    before_.erase(at);
    if (cell->next) before_[cell->next->t] = prev;
    return cell;
  }

 private:
  void walk_only() {
    walk_only_ = true;
    std::unordered_map<const term*, term_ptr*>().swap(before_);
  }
  std::unordered_map<const term*, term_ptr*> before_;  // null: at the front
  bool walk_only_ = false;
};

}  // namespace tolvar
