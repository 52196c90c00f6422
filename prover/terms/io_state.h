// The io subsystem's part of the job state.
#pragma once

#include "base/frame.h"

#include <cstdint>
#include <vector>

#include "terms/input_state.h"
#include "terms/source_state.h"

namespace tolvar {

struct IoState {
  // Nesting of parse_term calls right now (parentheses, braces, lists and
  // argument lists), bounded so that deep input cannot exhaust the stack.
  int read_depth = 0;
  // Symbols declared as operators in this job, so that the reader finds
  // the operator readings of a name without scanning the symbol table.
  std::vector<int> op_syms;
  // The first characters of those symbols' names, one bit each, so that
  // the writer passes most names by without looking them up.
  std::uint64_t op_first_chars[4] = {0, 0, 0, 0};
  // By symbol number of an operator symbol: the operator symbol of the same
  // name and the other arity (unary for binary and back), or 0.
  std::vector<int> op_partner;
  // The settings made by the input commands (lists, weight lists, symbol
  // declarations, the float format).
  InputState input;
  // The reader's position in the files it reads.
  SourceState source;
};

// The io part of the job running on this thread.
inline IoState& io_state() { return running_part<IoState>(); }

// The settings left by the input commands.
inline InputState& input_state() { return io_state().input; }

}  // namespace tolvar
