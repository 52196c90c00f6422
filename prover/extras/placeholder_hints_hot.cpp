// Stand-ins until hints and the hot list is built: each does nothing (or answers
// "no").  Delete this file when the real operations land.
#include <cstdio>

#include "io/after_input_hooks.h"
#include "io/writer.h"
#include "process/later_hooks.h"

namespace tolvar {

bool subsumes_some_hint(clause* cl) { return false; }
void adjust_pick_weight_by_hints(clause* cl) {}
bool hot_indexes_active() { return false; }
void add_to_hot_list(clause* cl) {}
void hot_list_rule(clause* cl) {}
void input_init_hot_list() {}
void input_prepare_hints() {}
void input_print_hint_list(std::FILE* fp, const list* l) { print_clause_list(fp, l); }

}  // namespace tolvar
