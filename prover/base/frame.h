// The job frame: how every layer reaches its part of the running job.
//
// All mutable state of a job lives in one Job (control/job.h), made of one
// part per subsystem.  A subsystem reaches its own part through its own
// accessor (terms_state(), index_state(), ...), which reads the part bound
// for the job running on this thread; control's JobScope binds every part
// when a job starts and unbinds them when it ends.  Jobs on different
// threads therefore never share state, and no layer needs to know the
// parts of the layers above it.
#pragma once

#include <cassert>
#include <cstdio>

#include "base/options_state.h"
#include "base/run_state.h"
#include "base/stats_state.h"

namespace tolvar {

// The part of type Part of the job running on this thread, or null.
template <class Part>
inline thread_local Part* bound_part [[gnu::tls_model("initial-exec")]] = nullptr;

template <class Part>
inline Part& running_part() {
  assert(bound_part<Part> != nullptr && "no job is running on this thread");
  return *bound_part<Part>;
}

// Binds one part for the lifetime of the binding (used by JobScope).
template <class Part>
class PartBinding {
 public:
  explicit PartBinding(Part& p) : previous_(bound_part<Part>) { bound_part<Part> = &p; }
  ~PartBinding() { bound_part<Part> = previous_; }
  PartBinding(const PartBinding&) = delete;
  PartBinding& operator=(const PartBinding&) = delete;

 private:
  Part* previous_;
};

// The base layer's parts: streams and exit code, counters and clocks, and
// the option tables.
inline RunState& run_state() { return running_part<RunState>(); }
inline StatsState& stats_state() { return running_part<StatsState>(); }
inline OptionsState& options_state() { return running_part<OptionsState>(); }

// Shorthands for the tables every part reads.
inline int& flag(int i) { return options_state().flags[i].val; }
inline int& parm(int i) { return options_state().parms[i].val; }
inline long& stat(int i) { return stats_state().counters[i]; }
inline std::FILE* out() { return run_state().out; }

}  // namespace tolvar
