// Stand-ins until paramodulation is built: each does nothing (or answers
// "no").  Delete this file when the real operations land.
#include "run/hooks.h"

namespace tolvar {

void paramodulate_into(clause* given) {}
void paramodulate_from(clause* given) {}

}  // namespace tolvar
