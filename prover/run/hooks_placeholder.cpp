// Temporary stand-ins for the rules of hooks.h that have not landed.  They
// are weak so that a rule's real definition replaces its stand-in as soon
// as it lands; delete each one here when its rule defines it.
#include "run/hooks.h"

#define TOLVAR_STAND_IN __attribute__((weak))

namespace tolvar {

TOLVAR_STAND_IN void hyper_resolution(clause* given) {}
TOLVAR_STAND_IN void neg_hyper_resolution(clause* given) {}
TOLVAR_STAND_IN void ur_resolution(clause* given) {}
TOLVAR_STAND_IN void paramodulate_into(clause* given) {}
TOLVAR_STAND_IN void paramodulate_from(clause* given) {}
TOLVAR_STAND_IN void linked_ur_resolution(clause* given) {}
TOLVAR_STAND_IN void demod_inf(clause* given) {}
TOLVAR_STAND_IN void geometric_rule(clause* given) {}

}  // namespace tolvar
