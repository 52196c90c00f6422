// Temporary stand-ins for the steps of the input phase that belong to later
// subsystems.  Delete each function here when its real implementation is
// added.
#include "io/after_input_hooks.h"
#include "io/writer.h"

namespace tolvar {

void input_model_finder_output() {}
void input_auto_mode() {}
int input_demodulator_ok(clause* cl) { return 1; }
void input_index_demodulator(clause* cl) {}
void input_init_hot_list() {}
void input_prepare_hints() {}
int input_linked_tags(clause* cl) { return 0; }
void input_print_hint_list(std::FILE* fp, const list* l) { print_clause_list(fp, l); }

}  // namespace tolvar
