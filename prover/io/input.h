// Reading the whole job file: commands, lists and the steps after input.
#pragma once

namespace tolvar {

// Reads and processes the job file from the job's input stream.
void read_and_process_input();
// Sets the float output format to its default (start of every job).
void init_float_format();

}  // namespace tolvar
