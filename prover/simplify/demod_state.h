// Demodulation's part of the job state: the root of the demodulator index,
// the once-per-job marker of the long demod_limit warning, the counter
// behind $UNIQUE_NUM, and the nesting of the rewriting passes (conditions
// of conditional demodulators are rewritten by passes of their own).
#pragma once

namespace tolvar {

struct imd_tree;

struct DemodState {
  imd_tree* imd_root = nullptr;
  bool limit_warned = false;
  int unique_num = 0;
  int nesting = 0;       // levels of the passes now running, all passes
  int cond_nesting = 0;  // conditions being rewritten inside each other
};

}  // namespace tolvar
