#include "control/run_job.h"

#include <locale.h>

#include <cstdio>

#include "process/hints.h"
#include "process/hot.h"
#include "formulas/formulas.h"
#include "index/fpa.h"
#include "input/input.h"
#include "terms/writer.h"
#include "simplify/demod.h"
#include "orderings/weight.h"
#include "options/options.h"
#include "base/exit.h"
#include "control/job.h"
#include "control/report.h"
#include "control/search.h"
#include "base/stats.h"
#include "base/timing.h"
#include "base/stop_points.h"
#include "base/job_files.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

void print_banner(const char* job_path, const char* report_path) {
  std::FILE* fp = out();
  std::fprintf(fp, "----- Tolvar 3.0.4, August 1995 -----\n");
  std::fprintf(fp, "The job was started by %s on %s, %s", "WinUser", "Windows32",
               date_text().c_str());
  std::fprintf(fp, "Input file was \"%s\", Output file was \"%s\".\n\n", job_path, report_path);
}

void initialize_run() {
  Job& j = job();
  stat(START_WALL_SECONDS) = static_cast<long>(calendar_seconds());
  j.run.start_ms = monotonic_ms();
  reset_clocks();
  init_options();
  init_attributes();
#if defined(_WIN32)
  j.run.sink = std::fopen("NUL", "w");
#else
  j.run.sink = std::fopen("/dev/null", "w");
#endif
  init_builtin_symbols();
  initialize_subsystems();
}

namespace {

// Takes every clause off `l` (last first), removes it from the indexes it
// is in and releases it; then releases the list header.
void release_list(list*& l, bool usable_index, bool kept_index) {
  if (!l) return;
  while (clause* c = l->last_cl) {
    remove_from_list(c);
    if (usable_index) unindex_usable_clause(c);
    if (kept_index) unindex_kept_clause(c);
    if (c->id == 0) {
      // After input errors a list may hold clauses that were never
      // numbered and integrated.
      cl_del_unshared(c);
    } else {
      cl_del_int(c);
    }
  }
  free_list(l);
  l = nullptr;
}

void release_hot_list(list*& l) {
  if (!l) return;
  while (clause* c = l->last_cl) {
    remove_from_list(c);
    if (c->id == 0) {
      cl_del_unshared(c);
    } else {
      cl_del_hot(c);
    }
  }
  free_list(l);
  l = nullptr;
}

// The job runs its thread in the C locale and gives the caller's locale
// back at the end.  A host program may have chosen the user's locale (a Qt
// program does so at start), and in it printf would write decimal commas
// and the calendar text local day and month names into the report, and
// the reader would take numbers in the local form.
class CLocaleScope {
 public:
  CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
    if (c_) previous_ = uselocale(c_);
  }
  ~CLocaleScope() {
    if (!c_) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace

void free_all_mem() {
  TermsState& ts = terms_state();
  // After input errors no clause was ever indexed.
  const bool indexed = stat(INPUT_ERRORS) == 0;
  release_list(ts.usable, indexed, indexed);
  release_list(ts.sos, false, indexed);
  release_list(ts.passive, false, indexed);
  release_list(ts.demodulators, false, false);
  release_demod_index();
  release_hot_list(ts.hot);
  // A hints clause keeps its hint-weight record where other clauses keep
  // their history.
  release_hint_records(ts.hints);
  release_list(ts.hints, false, false);
  free_weight_indexes();
  free_input_lists();
  release_hot_indexes();
  release_indexes();
  free_hidden_clauses();
  delete_marked();
  free_symbol_table();
}

int run_job_on(std::FILE* in, std::FILE* fp, JobFiles* files, const char* job_path,
               const char* report_path, HostControls* host, TptpJob tptp) {
  int result = 0;
  CLocaleScope c_locale;
  JobScope scope;
  Job& j = scope.get();
  j.run.in = in;
  j.run.out = fp;
  j.run.files = files;
  j.run.exit_code = 0;
  j.run.host = host;
  j.run.tptp_path = tptp.path;
  j.run.strategy_commands = tptp.strategy_commands;
  bool unwound = false;
  try {
    result = search(job_path, report_path);
  } catch (const JobEnded&) {
    // tp_alloc, an abnormal end or a stop point has recorded the code and
    // written its report.
    unwound = true;
  }
  set_stop_phase(PHASE_NONE);
  // The host's last look at the counters, before the lists are released.
  if (host) report_host_progress(true);
  // After an unwinding end the records may be half-linked; the blocks
  // go back to the system with the job either way.
  if (!unwound && flag(FREE_ALL_MEM)) {
    try {
      free_all_mem();
    } catch (const JobEnded&) {
    }
  }
  const int code = j.run.exit_code;
  if (j.run.sink) std::fclose(j.run.sink);
  return code != 0 ? code : result;
}

int run_job(const char* job_path, const char* report_path) {
  // A job started from inside a running one (a host callback) would
  // truncate files and share nothing sound with it: refused before any
  // file is touched.
  if (job_active()) return EXIT_BUSY;
  JobFiles files;
  const int opened = files.open(job_path, report_path);
  if (opened != 0) return opened;
  const int code = run_job_on(files.input(), files.report(), &files, job_path, report_path,
                              nullptr);
  // A report that could not be written completely (or that was refused)
  // outweighs every other outcome: the caller must not read it as the
  // report of the job.
  if (files.close() != 0) return EXIT_CANNOT_OPEN_OUTPUT;
  return code;
}

}  // namespace tolvar
