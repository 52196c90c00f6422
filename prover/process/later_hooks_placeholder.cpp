// Temporary stand-ins for the operations of later_hooks.h whose rules are
// not built yet.  Each does nothing (or answers "no").  They are weak, so
// the owning rule's definition replaces them as soon as it lands; delete
// each one here when that happens.
#include "process/later_hooks.h"

#define TOLVAR_STAND_IN __attribute__((weak))

namespace tolvar {

TOLVAR_STAND_IN int geo_rewrite(clause* cl) { return 0; }
TOLVAR_STAND_IN void gl_demod_copy(clause* cl, list* l) {}
TOLVAR_STAND_IN void demod_cl(clause* cl) {}
TOLVAR_STAND_IN int dynamic_demod_kind(clause* cl) { return 0; }
TOLVAR_STAND_IN clause* make_new_demodulator(clause* cl, int kind) { return nullptr; }
TOLVAR_STAND_IN void back_demodulate(clause* demod, clause* kept, int input, list* l) {}
TOLVAR_STAND_IN void order_eq_lrpo(clause* cl) {}
TOLVAR_STAND_IN bool subsumes_some_hint(clause* cl) { return false; }
TOLVAR_STAND_IN void adjust_pick_weight_by_hints(clause* cl) {}
TOLVAR_STAND_IN bool hot_indexes_active() { return false; }
TOLVAR_STAND_IN void add_to_hot_list(clause* cl) {}
TOLVAR_STAND_IN void hot_list_rule(clause* cl) {}

}  // namespace tolvar
