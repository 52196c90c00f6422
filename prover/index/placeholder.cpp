// Temporary stand-ins until the FPA index lands.  Delete each function here
// when its real implementation is added.
#include "terms/index_hooks.h"

namespace tolvar {

void back_demod_index_insert(term* t) {}
void back_demod_index_delete(term* t) {}

}  // namespace tolvar
