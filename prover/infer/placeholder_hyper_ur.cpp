// Stand-ins until hyperresolution and UR-resolution is built: each does nothing (or answers
// "no").  Delete this file when the real operations land.
#include "run/hooks.h"

namespace tolvar {

void hyper_resolution(clause* given) {}
void neg_hyper_resolution(clause* given) {}
void ur_resolution(clause* given) {}

}  // namespace tolvar
