// Demodulation's part of the job state: the root of the demodulator index,
// the once-per-job marker of the long demod_limit warning and the counter
// behind $UNIQUE_NUM.
#pragma once

namespace tolvar {

struct imd_tree;

struct DemodState {
  imd_tree* imd_root = nullptr;
  bool limit_warned = false;
  int unique_num = 0;
};

}  // namespace tolvar
