// Stand-ins until demodulation and the term ordering is built: each does nothing (or answers
// "no").  Delete this file when the real operations land.
#include "index/order_hooks.h"
#include "io/after_input_hooks.h"
#include "process/later_hooks.h"
#include "run/hooks.h"

namespace tolvar {

void demod_inf(clause* given) {}
void demod_cl(clause* cl) {}
int dynamic_demod_kind(clause* cl) { return 0; }
clause* make_new_demodulator(clause* cl, int kind) { return nullptr; }
void back_demodulate(clause* demod, clause* kept, int input, list* l) {}
void order_eq_lrpo(clause* cl) {}
bool lrpo_greater(const term* s, const term* t) { return false; }
int input_demodulator_ok(clause* cl) { return 1; }
void input_index_demodulator(clause* cl) {}

}  // namespace tolvar
