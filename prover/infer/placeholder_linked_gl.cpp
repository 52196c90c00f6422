// Stand-ins until linked UR-resolution and the gL rule is built: each does nothing (or answers
// "no").  Delete this file when the real operations land.
#include "io/after_input_hooks.h"
#include "process/later_hooks.h"
#include "run/hooks.h"

namespace tolvar {

void linked_ur_resolution(clause* given) {}
void geometric_rule(clause* given) {}
int geo_rewrite(clause* cl) { return 0; }
void gl_demod_copy(clause* cl, list* l) {}
int input_linked_tags(clause* cl) { return 0; }

}  // namespace tolvar
