/*
 * Matches one option at a time and turns its text into a number, leaving messages to the callers.
 */
#include "runner/args.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tolvar::runner {

bool take_option(const char* name, int argc, char** argv, int* i, std::string* value,
                 bool* missing) {
  const char* arg = argv[*i];
  size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0) return false;
  if (arg[n] == '=') {
    *value = arg + n + 1;
    return true;
  }
  // Text going on after the name means another option: "--output" is not "--out".
  if (arg[n] != '\0') return false;
  if (*i + 1 >= argc) {
    *missing = true;
    return true;
  }
  *value = argv[++*i];
  return true;
}

bool parse_positive(const std::string& text, double* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // This turns away trailing text ("5s"), "nan", "inf" and numbers too large for a double.
  if (*end != '\0' || !std::isfinite(v) || v <= 0) return false;
  *value = v;
  return true;
}

bool parse_count(const std::string& text, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // Only whole numbers pass: "2.5" stops at the dot.
  if (*end != '\0' || v <= 0) return false;
  *value = v;
  return true;
}

}  // namespace tolvar::runner
