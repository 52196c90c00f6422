// The services a job takes from its host: clocks, system memory, the
// message box, the terminal and the inference operations.  They are the
// only process-wide settings; each has a default for normal runs and can
// be replaced by a host program (the message box) or a test (the rest).
// They hold no job state: every job still starts from a fresh Job, and
// jobs on different threads share only these settings.
#pragma once

#include <atomic>
#include <cstddef>

#include "tolvar/tolvar.h"

namespace tolvar {

struct TimeSource;
struct TerminalDevice;
struct InferenceOps;

// Jobs on other threads may read a setting while it is changed, so each
// one is an atomic pointer.
struct Services {
  std::atomic<const TimeSource*> time;
  std::atomic<void* (*)(std::size_t bytes)> system_alloc;
  std::atomic<TolvarMessageBox> message_box;
  std::atomic<const TerminalDevice*> terminal;
  std::atomic<const InferenceOps*> inference;
};

Services& services();

}  // namespace tolvar
