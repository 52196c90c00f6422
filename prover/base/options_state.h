// The option tables of the running job.
#pragma once

#include "base/option_index.h"

namespace tolvar {

struct FlagEntry {
  const char* name = "";  // empty for an unused index
  int val = 0;
};

struct ParmEntry {
  const char* name = "";
  int val = 0;
  int min = 0;
  int max = 0;
};

struct OptionsState {
  FlagEntry flags[MAX_FLAGS];
  ParmEntry parms[MAX_PARMS];
};

}  // namespace tolvar
