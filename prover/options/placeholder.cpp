// Temporary stand-in until the option commands land.  Delete each function
// here when its real implementation is added.
#include "options/options.h"
#include "options/option_table.h"
#include "run/job.h"

namespace tolvar {

void init_options() {
  OptionsState& o = job().options;
  for (int i = 0; i < kFlagDefaultCount; i++) {
    o.flags[kFlagDefaults[i].index] = {kFlagDefaults[i].name, kFlagDefaults[i].value};
  }
  for (int i = 0; i < kParmDefaultCount; i++) {
    const ParmDefault& p = kParmDefaults[i];
    o.parms[p.index] = {p.name, p.value, p.min, p.max};
  }
}

}  // namespace tolvar
