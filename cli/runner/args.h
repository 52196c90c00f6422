// Command-line helpers shared by the portfolio and the batch runner.
#pragma once

#include <string>

namespace tolvar::runner {

// Takes option `name` (e.g. "--jobs") at argv[*i] in the form --name=VALUE
// or --name VALUE; advances *i past a separate value.  Sets *missing when
// the value is absent.
bool take_option(const char* name, int argc, char** argv, int* i, std::string* value,
                 bool* missing);

bool parse_positive(const std::string& text, double* value);
bool parse_count(const std::string& text, long long* value);

}  // namespace tolvar::runner
