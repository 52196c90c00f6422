/*
 * Adds a history entry by walking cl->parents to its null end, keeping order.
 */
#include "terms/history.h"

#include "terms/clauses.h"

namespace tolvar {

void append_history(clause* cl, int entry) {
  int_ptr* cell = get_int_ptr();
  cell->i = entry;
  cell->next = nullptr;
  int_ptr** p = &cl->parents;
  while (*p) p = &(*p)->next;
  *p = cell;
}

}  // namespace tolvar
