// The terminal used by interactive_given.  The device is opened through a
// replaceable pair of functions so that tests never touch a real terminal.
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

struct TerminalDevice {
  std::FILE* (*open_read)();   // null when there is no terminal
  std::FILE* (*open_write)();  // null when there is no terminal
};

// Test seam (process-wide, no job state): null restores "/dev/tty".
void set_terminal_device(const TerminalDevice* dev);

// Asks on the terminal for the number of the next given clause.  Returns
// the chosen sos clause, or null for the normal choice: after 0 (or the
// end of the terminal's input, which counts as 0 and clears
// interactive_given) or when no terminal can be opened.
clause* ask_given_clause();

}  // namespace tolvar
