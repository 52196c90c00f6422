// Stop points: the cheap checks, placed in the prover's long inner loops,
// by which a job notices its time limits, the host's stop request and the
// host's limits while one given clause, one subsumption test or one
// clausification runs, and not only between given clauses.
//
// stop_point() only decrements a counter; every STOP_POINT_PERIOD calls it
// looks at the stop request and the clocks.  generation_point() is called
// where a new clause is about to be counted as generated and also tests the
// count limits max_gen and max_kept.  When a stop is due the job writes the
// stop line and the end-of-search report, exactly as the given-clause loop
// does for that limit, records the code and unwinds to the job's entry
// point by JobEnded (base/exit.h).
#pragma once

#include <signal.h>

#include "base/frame.h"
#include "tolvar/tolvar.h"

namespace tolvar {

inline constexpr int STOP_POINT_PERIOD = 256;

// Phases of RunState::stop_phase.
inline constexpr int PHASE_NONE = 0;
inline constexpr int PHASE_INPUT = 1;
inline constexpr int PHASE_SEARCH = 2;

// What a TolvarRunEx request adds to a job, and the state that goes with
// it.  Owned by the entry point, for the job's lifetime.
struct HostControls {
  const volatile sig_atomic_t* stop = nullptr;
  TolvarProgressFn progress = nullptr;
  void* progress_user = nullptr;
  int progress_interval_ms = 0;
  TolvarDiagnosticFn diagnostic = nullptr;
  void* diagnostic_user = nullptr;
  double cpu_seconds = 0;   // 0: no limit
  double wall_seconds = 0;  // 0: no limit
  long memory_mb = 0;       // 0: no limit
  TolvarWriteFn proof_dot = nullptr;  // each proof as a DOT graph
  void* proof_dot_user = nullptr;

  long long cpu_start_ns = 0;      // the job thread's CPU time at the start
  long long next_progress_ms = 0;  // monotonic time of the next progress call
};

// The slow half of stop_point: looks at the request and the clocks.
void stop_point_due();

inline void stop_point() {
  RunState& r = run_state();
  if (--r.stop_countdown <= 0) stop_point_due();
}

// Before a new clause is counted in clauses_generated: ends the search when
// max_gen or max_kept is reached, then acts as a stop point.
void generation_point();

// Between given clauses: the same checks as a stop point, made at once.
void between_given_point();

// Sets the phase; the stop points act only in the input and search phases.
void set_stop_phase(int phase);

// Holds the stop points for its lifetime, for output that must be written
// whole (a proof): a stop that falls due meanwhile comes at the next stop
// point after it.
class StopPointsHeld {
 public:
  StopPointsHeld() : phase_(run_state().stop_phase) { run_state().stop_phase = PHASE_NONE; }
  ~StopPointsHeld() { run_state().stop_phase = phase_; }
  StopPointsHeld(const StopPointsHeld&) = delete;
  StopPointsHeld& operator=(const StopPointsHeld&) = delete;

 private:
  int phase_;
};

// Whether taking memory up to `kbytes` in all would break max_mem or the
// host's memory limit.
bool memory_limit_exceeded(long long kbytes);

// Ends the job with `code` (106 to 108 or 111): stop line, end-of-search
// report, the code recorded, JobEnded thrown.
[[noreturn]] void stop_job(int code);

// The CPU time of the calling thread in nanoseconds.
long long thread_cpu_ns();

// A progress call with the job's counters now (final: the job has ended).
void report_host_progress(bool final);

}  // namespace tolvar
