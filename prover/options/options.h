// Flags and parameters: defaults, set/clear/assign with their messages,
// dependent settings, the options block and the consistency warnings.
#pragma once

#include <cstdio>

#include "base/option_index.h"
#include "terms/types.h"

namespace tolvar {

// Resets both tables to their defaults (start of every job).
void init_options();

// Index of a flag or parameter by name, or -1.
int flag_index(const char* name);
int parm_index(const char* name);

int set_or_clear_flag(const term* cmd, int value);
int assign_parm(const term* cmd);
void apply_flag_dependencies(int index);
void set_dependent_flag(int index, int value);
void assign_dependent_parm(int index, int value);
void print_options(std::FILE* fp);
void check_option_consistency();

}  // namespace tolvar
