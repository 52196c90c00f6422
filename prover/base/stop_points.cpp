#include "base/stop_points.h"

#include <time.h>

#include <cstdio>

#include "base/exit.h"
#include "base/option_index.h"
#include "base/stat_index.h"
#include "base/stats.h"
#include "base/timing.h"

namespace tolvar {

namespace {

bool stop_requested(const HostControls* h) {
  // The host stores to the flag from another thread or a signal handler;
  // an atomic load keeps the read well defined for both.
  return h && h->stop && __atomic_load_n(h->stop, __ATOMIC_RELAXED) != 0;
}

const char* limit_name(int code) {
  switch (code) {
    case EXIT_MAX_SECONDS: return "max_seconds";
    case EXIT_MAX_GEN: return "max_gen";
    default: return "max_kept";
  }
}

// The time limits: the job's max_seconds (elapsed whole seconds, as the
// loop tests it), the host's wall-clock and CPU limits.
bool time_is_up(const HostControls* h) {
  if (parm(MAX_SECONDS) != -1 && elapsed_ms() / 1000 >= parm(MAX_SECONDS)) return true;
  if (!h) return false;
  if (h->wall_seconds > 0 && static_cast<double>(elapsed_ms()) >= h->wall_seconds * 1000.0) {
    return true;
  }
  if (h->cpu_seconds > 0 &&
      static_cast<double>(thread_cpu_ns() - h->cpu_start_ns) >= h->cpu_seconds * 1e9) {
    return true;
  }
  return false;
}

void check_now() {
  RunState& r = run_state();
  r.stop_countdown = STOP_POINT_PERIOD;
  // Once a code is recorded the job is already ending on its own path.
  if (r.stop_phase == PHASE_NONE || r.exit_code != 0) return;
  HostControls* h = r.host;
  if (stop_requested(h)) stop_job(EXIT_STOPPED);
  if (time_is_up(h)) stop_job(EXIT_MAX_SECONDS);
  if (h && h->progress && monotonic_ms() >= h->next_progress_ms) report_host_progress(false);
}

}  // namespace

long long thread_cpu_ns() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void stop_point_due() { check_now(); }

void between_given_point() { check_now(); }

void generation_point() {
  const RunState& r = run_state();
  if (r.stop_phase == PHASE_SEARCH && r.exit_code == 0) {
    if (parm(MAX_GEN) != -1 && stat(CLAUSES_GENERATED) >= parm(MAX_GEN)) stop_job(EXIT_MAX_GEN);
    if (parm(MAX_KEPT) != -1 && stat(CLAUSES_KEPT) >= parm(MAX_KEPT)) stop_job(EXIT_MAX_KEPT);
  }
  stop_point();
}

void set_stop_phase(int phase) {
  RunState& r = run_state();
  r.stop_phase = phase;
  // The first stop point of a phase looks at once, so that a stop asked
  // for before the job began ends it at the start.
  r.stop_countdown = 0;
}

bool memory_limit_exceeded(long long kbytes) {
  if (parm(MAX_MEM) != -1 && kbytes > parm(MAX_MEM)) return true;
  const HostControls* h = run_state().host;
  return h && h->memory_mb > 0 && kbytes > h->memory_mb * 1024LL;
}

void stop_job(int code) {
  RunState& r = run_state();
  std::FILE* fp = out();
  const bool input = r.stop_phase == PHASE_INPUT;
  // No stop point acts while the job writes its last report.
  r.stop_phase = PHASE_NONE;
  if (code == EXIT_STOPPED) {
    std::fputs(input ? "\nInput processing stopped on request.\n" : "\nSearch stopped on request.\n",
               fp);
  } else {
    std::fprintf(fp, input ? "\nInput processing stopped by %s option.\n"
                           : "\nSearch stopped by %s option.\n",
                 limit_name(code));
  }
  write_end_of_search();
  std::fflush(fp);
  set_exit_code(code);
  throw JobEnded{code};
}

void report_host_progress(bool final) {
  HostControls* h = run_state().host;
  if (!h || !h->progress) return;
  TolvarProgress p{};
  p.given = stat(CLAUSES_GIVEN);
  p.generated = stat(CLAUSES_GENERATED);
  p.kept = stat(CLAUSES_KEPT);
  p.sos_size = stat(SOS_SIZE);
  p.proofs = stat(EMPTY_CLAUSES);
  p.elapsed_ms = elapsed_ms();
  p.final = final ? 1 : 0;
  const long long every = h->progress_interval_ms > 0 ? h->progress_interval_ms : 0;
  h->next_progress_ms = monotonic_ms() + every;
  h->progress(&p, h->progress_user);
}

}  // namespace tolvar
