#include "control/run_ex.h"

#include <string>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/exit.h"
#include "base/job_files.h"
#include "control/job.h"
#include "control/run_job.h"
#include "base/stop_points.h"
#include "frontend/frontend.h"

namespace tolvar {

const char* code_meaning(int code) {
  switch (code) {
    case TOLVAR_CANNOT_OPEN_JOB: return "the job file cannot be opened";
    case TOLVAR_CANNOT_WRITE_REPORT: return "the report cannot be written";
    case TOLVAR_BUSY: return "a job is already running on this thread";
    case TOLVAR_BAD_REQUEST: return "the job request is not valid";
    case TOLVAR_INPUT_ERRORS: return "input errors were found";
    case TOLVAR_ABNORMAL_END: return "abnormal end";
    case TOLVAR_MAX_PROOFS: return "proof(s) found, search stopped by max_proofs";
    case TOLVAR_SOS_EMPTY: return "search stopped because sos is empty";
    case TOLVAR_MAX_GIVEN: return "search stopped by max_given";
    case TOLVAR_MAX_SECONDS: return "search stopped by max_seconds";
    case TOLVAR_MAX_GEN: return "search stopped by max_gen";
    case TOLVAR_MAX_KEPT: return "search stopped by max_kept";
    case TOLVAR_MAX_MEM: return "search stopped by max_mem";
    case TOLVAR_OUT_OF_MEMORY: return "out of memory";
    case TOLVAR_STOPPED: return "search stopped on request";
    case TOLVAR_DP_TRANSFORM: return "model-finder input written, no search";
    default: return "unknown code";
  }
}

namespace {

// The report of a request with a write callback: a stream whose every
// write goes to the callback.  Line buffering passes each line on as soon
// as it is complete, so nothing is held back to the end.
struct ReportSink {
  TolvarWriteFn write;
  void* user;
  bool failed = false;
};

ssize_t sink_write(void* cookie, const char* data, size_t len) {
  auto* s = static_cast<ReportSink*>(cookie);
  if (s->failed) return -1;
  const size_t n = s->write(data, len, s->user);
  if (n < len) {
    s->failed = true;
    return -1;
  }
  return static_cast<ssize_t>(len);
}

std::FILE* open_sink(ReportSink* s) {
  cookie_io_functions_t io{};
  io.write = sink_write;
  std::FILE* fp = fopencookie(s, "w", io);
  if (fp) std::setvbuf(fp, nullptr, _IOLBF, 1 << 16);
  return fp;
}

// The job file for reading; null when it cannot be opened or is not a
// regular file (a directory, a FIFO, a device).  It is opened without
// waiting, so that a FIFO does not block.
std::FILE* open_job_file(const char* path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* fp = fdopen(fd, "r");
  if (!fp) close(fd);
  return fp;
}

void fill_result(TolvarResult* result, int code, const TolvarProgress& last, double cpu) {
  if (!result || result->size < sizeof(size_t)) return;
  TolvarResult r{};
  r.size = result->size;
  r.code = code;
  r.proofs = last.proofs;
  r.given = last.given;
  r.generated = last.generated;
  r.kept = last.kept;
  r.cpu_seconds = cpu;
  // A caller built against an older, shorter record gets its fields only.
  std::memcpy(result, &r, std::min(result->size, sizeof r));
}

// Keeps the last counters of the job for the result and passes progress
// on to the host's callback.
struct ProgressTap {
  TolvarProgressFn host = nullptr;
  void* host_user = nullptr;
  TolvarProgress last{};
};

void tap_progress(const TolvarProgress* p, void* user) {
  auto* t = static_cast<ProgressTap*>(user);
  t->last = *p;
  // The final call is made by run_ex once the code is known.
  if (t->host && !p->final) t->host(p, t->host_user);
}

}  // namespace

int run_ex(const TolvarRunOptions* options, TolvarResult* result) {
  TolvarProgress none{};
  if (job_active()) {
    fill_result(result, EXIT_BUSY, none, 0);
    return EXIT_BUSY;
  }
  // Read the caller's request up to its own size; later fields stay 0.
  TolvarRunOptions o{};
  if (!options || options->size < offsetof(TolvarRunOptions, report_user) + sizeof(void*)) {
    fill_result(result, EXIT_BAD_REQUEST, none, 0);
    return EXIT_BAD_REQUEST;
  }
  std::memcpy(&o, options, std::min(options->size, sizeof o));
  const bool has_report = o.report_write || (o.report_path && *o.report_path);
  const bool tptp = o.job_format == TOLVAR_FORMAT_TPTP;
  const frontend::Strategy* strategy = nullptr;
  if (tptp) {
    strategy = frontend::find_strategy(o.strategy ? o.strategy : "auto");
    if (!strategy || !o.tptp_path || !*o.tptp_path || !has_report) {
      fill_result(result, EXIT_BAD_REQUEST, none, 0);
      return EXIT_BAD_REQUEST;
    }
  }
  if ((o.job_format != TOLVAR_FORMAT_JOB && !tptp) || (!o.job_path && !tptp) || !has_report ||
      o.progress_interval_ms < 0 || o.host_cpu_seconds < 0 || o.host_wall_seconds < 0 ||
      o.host_memory_mb < 0) {
    fill_result(result, EXIT_BAD_REQUEST, none, 0);
    return EXIT_BAD_REQUEST;
  }

  // A report file is opened as RunTOLVAR opens it (never on top of the
  // job or an include, every write checked); a report for the callback
  // needs only the job file, which must be a regular file.
  JobFiles files;
  ReportSink sink{o.report_write, o.report_user};
  std::FILE* in = nullptr;
  std::FILE* fp = nullptr;
  // A TPTP job without options reads an empty job; its report file is
  // written as given.
  static char empty_job[] = "\n";
  bool own_report = false;
  if (tptp && !o.job_path) {
    in = fmemopen(empty_job, 1, "r");
    fp = o.report_write ? open_sink(&sink) : std::fopen(o.report_path, "w");
    own_report = !o.report_write;
    if (!in || !fp) {
      if (in) std::fclose(in);
      if (fp) std::fclose(fp);
      const int code = in ? EXIT_CANNOT_OPEN_OUTPUT : EXIT_CANNOT_OPEN_INPUT;
      fill_result(result, code, none, 0);
      return code;
    }
  } else if (o.report_write) {
    in = open_job_file(o.job_path);
    if (!in) {
      fill_result(result, EXIT_CANNOT_OPEN_INPUT, none, 0);
      return EXIT_CANNOT_OPEN_INPUT;
    }
    fp = open_sink(&sink);
    if (!fp) {
      std::fclose(in);
      fill_result(result, EXIT_CANNOT_OPEN_OUTPUT, none, 0);
      return EXIT_CANNOT_OPEN_OUTPUT;
    }
  } else {
    const int opened = files.open(o.job_path, o.report_path);
    if (opened != 0) {
      fill_result(result, opened, none, 0);
      return opened;
    }
    in = files.input();
    fp = files.report();
  }

  ProgressTap tap{o.progress, o.progress_user, {}};
  HostControls host;
  host.stop = o.stop;
  host.progress = tap_progress;
  host.progress_user = &tap;
  // Without a host callback the tap still collects the last counters, but
  // only at the end.
  host.progress_interval_ms = o.progress ? o.progress_interval_ms : 0;
  host.next_progress_ms = o.progress ? 0 : (1LL << 62);
  host.diagnostic = o.diagnostic;
  host.diagnostic_user = o.diagnostic_user;
  host.cpu_seconds = o.host_cpu_seconds;
  host.wall_seconds = o.host_wall_seconds;
  host.memory_mb = o.host_memory_mb;
  host.proof_dot = o.proof_dot;
  host.proof_dot_user = o.proof_dot_user;
  host.cpu_start_ns = thread_cpu_ns();

  const char* shown = o.report_path ? o.report_path : "";
  std::string commands = strategy ? strategy->commands : "";
  if (tptp && o.quiet_search)
    commands += "clear(print_given).\nclear(print_kept).\nclear(print_new_demod).\nclear(print_back_sub).\n"
                "clear(print_back_demod).\n";
  TptpJob tj{tptp ? o.tptp_path : nullptr, strategy ? commands.c_str() : nullptr};
  int code = run_job_on(in, fp, o.report_write ? nullptr : &files, tptp ? o.tptp_path : o.job_path,
                        shown, &host, tj);
  const double cpu = static_cast<double>(thread_cpu_ns() - host.cpu_start_ns) / 1e9;
  if (own_report) {
    std::fclose(in);
    const bool write_failed = std::ferror(fp) != 0;
    if (std::fclose(fp) != 0 || write_failed) code = EXIT_CANNOT_OPEN_OUTPUT;
  } else if (o.report_write) {
    std::fclose(in);
    const bool write_failed = std::ferror(fp) != 0;
    const bool close_failed = std::fclose(fp) != 0;
    if (write_failed || close_failed || sink.failed) code = EXIT_CANNOT_OPEN_OUTPUT;
  } else if (files.close() != 0) {
    code = EXIT_CANNOT_OPEN_OUTPUT;
  }
  tap.last.final = 1;
  if (o.progress) o.progress(&tap.last, o.progress_user);
  fill_result(result, code, tap.last, cpu);
  return code;
}

}  // namespace tolvar
