// Helpers shared by the files of this subsystem.
#pragma once

#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/types.h"

namespace tolvar {

// The occurrence chain of a shared term: r joins the head of s's chain,
// leaves its chain in constant time, and is on a's chain exactly when the
// links around it point at it.  Constants and variables occur in a great
// many terms, so a walk along the chain would make every release cost as
// much as the chain is long.
inline void link_occurrence(rel* r, term* s) {
  rel* head = occurrences(s);
  r->next_occ = head;
  r->prev_occ = nullptr;
  if (head) head->prev_occ = r;
  s->container = r;
}

inline bool on_occurrence_chain(const term* a, const rel* r) {
  if (!a || !r) return false;
  if (r->next_occ && r->next_occ->prev_occ != r) return false;
  return r->prev_occ ? r->prev_occ->next_occ == r : a->container == r;
}

inline void unlink_occurrence(term* a, rel* r) {
  if (r->prev_occ)
    r->prev_occ->next_occ = r->next_occ;
  else
    a->container = r->next_occ;
  if (r->next_occ) r->next_occ->prev_occ = r->prev_occ;
  r->next_occ = r->prev_occ = nullptr;
}

}  // namespace tolvar
