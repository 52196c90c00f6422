// The services a job takes from its host: clocks, system memory, the
// message box, the terminal and the inference operations.  They are the
// only process-wide settings; each has a default for normal runs and can
// be replaced by a host program (the message box) or a test (the rest).
// They hold no job state: every job still starts from a fresh Job.
#pragma once

#include <cstddef>

#include "tolvar/tolvar.h"

namespace tolvar {

struct TimeSource;
struct TerminalDevice;
struct InferenceOps;

struct Services {
  const TimeSource* time;
  void* (*system_alloc)(std::size_t bytes);
  TolvarMessageBox message_box;
  const TerminalDevice* terminal;
  const InferenceOps* inference;
};

Services& services();

}  // namespace tolvar
