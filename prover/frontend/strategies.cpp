// The built-in strategies of TPTP jobs.  A new one is one more row.
#include "frontend/frontend.h"

namespace tolvar::frontend {

const std::vector<Strategy>& strategies() {
  static const std::vector<Strategy> table = {
      // The automatic mode caps memory at 12 MB, and its memory control
      // (which raises the weight limit as memory fills) works from that
      // cap; a TPTP run gets 1 GB, and --memory-limit on top.
      {"auto", "the automatic mode", "set(auto).\nassign(max_mem, 1000000).\n"},
      {"binary", "binary resolution with factoring",
       "set(binary_res).\nset(process_input).\n"},  // binary_res sets factor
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
