// The built-in strategies of TPTP jobs.  A new one is one more row.
#include "frontend/frontend.h"

namespace tolvar::frontend {

const std::vector<Strategy>& strategies() {
  static const std::vector<Strategy> table = {
      {"auto", "the automatic mode", "set(auto).\n"},
      {"binary", "binary resolution with factoring",
       "set(binary_res).\nset(factor).\nset(process_input).\n"},
      {"hyper", "hyperresolution with factoring",
       "set(hyper_res).\nset(factor).\nset(process_input).\n"},
      {"kb", "Knuth-Bendix completion with paramodulation",
       "set(knuth_bendix).\nset(process_input).\n"},
  };
  return table;
}

const Strategy* find_strategy(const std::string& name) {
  for (const Strategy& s : strategies()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

}  // namespace tolvar::frontend
