// The built-in option vocabulary: names, defaults and ranges.
#pragma once

#include "base/option_index.h"

namespace tolvar {

struct FlagDefault {
  int index;
  const char* name;
  int value;
  const char* meaning;  // one line, for --list-options
};

struct ParmDefault {
  int index;
  const char* name;
  int value;
  int min;
  int max;
  const char* meaning;  // one line, for --list-options
};

extern const FlagDefault kFlagDefaults[];
extern const int kFlagDefaultCount;
extern const ParmDefault kParmDefaults[];
extern const int kParmDefaultCount;

}  // namespace tolvar
