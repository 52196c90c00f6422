// tolvar --list-options: the prover's flags and parameters as a table.
#pragma once

#include <string>

namespace tolvar::cli {

// Every flag and then every parameter the library's option table holds,
// then the superposition strategy's flags and parameters, one per line:
// kind, name, default, range and meaning, in aligned columns under a
// heading line (the order of TolvarOptionInfo).
std::string option_list();

}  // namespace tolvar::cli
