// Temporary stand-in for an operation other subsystems define.  It is weak
// so that the real definition replaces it as soon as it lands; delete it
// here when it does.
#include "index/order_hooks.h"

namespace tolvar {

__attribute__((weak)) bool lrpo_greater(const term* s, const term* t) { return false; }

}  // namespace tolvar
