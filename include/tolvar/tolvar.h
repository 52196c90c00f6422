/* Tolvar prover library: the public interface.
 *
 * RunTOLVAR runs one job: it reads the job file, searches, writes the
 * report file and returns one of the codes of enum TolvarCode.
 * TolvarRunEx runs one job with the extras a host program needs: the
 * report through a callback, a stop request, progress and diagnostics
 * callbacks, host limits and a result record.
 * TOLVARver shows the version box and returns 300.
 *
 * The version box is shown through a message-box handler.  A host program
 * with a user interface installs its own with TolvarSetMessageBox; without
 * one the caption and the text go to standard error.
 *
 * Threads: several jobs may run at once on different threads of one
 * process; each has its own state.  A second job on a thread that is
 * already running one (for example from one of the callbacks below) is
 * refused with TOLVAR_BUSY.
 */
#ifndef TOLVAR_TOLVAR_H
#define TOLVAR_TOLVAR_H

#include <signal.h>
#include <stddef.h>

#if defined(_WIN32)
#  if defined(TOLVAR_BUILDING_LIBRARY)
#    define TOLVAR_API __declspec(dllexport)
#  else
#    define TOLVAR_API __declspec(dllimport)
#  endif
#else
#  define TOLVAR_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the interface below; it grows when fields are added. */
#define TOLVAR_API_VERSION 1

/* Every code a job can end with.  TolvarCodeMeaning gives the text. */
enum TolvarCode {
  TOLVAR_CANNOT_OPEN_JOB = -1,      /* the job file cannot be opened */
  TOLVAR_CANNOT_WRITE_REPORT = -2,  /* the report cannot be opened or written */
  TOLVAR_BUSY = -3,                 /* this thread is already running a job */
  TOLVAR_BAD_REQUEST = -4,          /* TolvarRunEx: the request is not valid */
  TOLVAR_INPUT_ERRORS = 101,
  TOLVAR_ABNORMAL_END = 102,
  TOLVAR_MAX_PROOFS = 103,          /* proof(s) found, stopped by max_proofs */
  TOLVAR_SOS_EMPTY = 104,
  TOLVAR_MAX_GIVEN = 105,
  TOLVAR_MAX_SECONDS = 106,         /* also the host's CPU and wall limits */
  TOLVAR_MAX_GEN = 107,
  TOLVAR_MAX_KEPT = 108,
  TOLVAR_MAX_MEM = 109,             /* also the host's memory limit */
  TOLVAR_OUT_OF_MEMORY = 110,
  TOLVAR_STOPPED = 111,             /* search stopped on request */
  TOLVAR_DP_TRANSFORM = -10000      /* model-finder input written, no search */
};

/* The meaning of `code` as a short English phrase ("search stopped by
 * max_gen"); "unknown code" for a value outside the enum.  The text is
 * static and never freed. */
TOLVAR_API const char* TolvarCodeMeaning(int code);

/* Runs the job in file `job`, writing the report to file `report`.
 *
 * The job file, and every file it includes, must be a regular file; the
 * job file is only ever read.  Otherwise (a directory, a FIFO, a device,
 * a missing file) the result is -1 and no report file is touched; such an
 * include is an input error shown in the report.
 *
 * The result is -2 when the report could not be written completely:
 *  - the report file cannot be opened: nothing is written;
 *  - the report path names the job file or a file the job includes (by
 *    any name: a hard link or a symbolic link counts as the same file):
 *    every file is left as it was (a report file the call created is
 *    removed again);
 *  - a write, flush or close of the report failed (a full disk, a file
 *    size limit, a device such as /dev/full): the search ends at the next
 *    given clause, and the file holds whatever part of the report reached
 *    it.  It is not a complete report and must not be read as one; the
 *    job's own outcome is lost.
 * The report of a regular file is written once the job file (with its
 * includes) has been read, and from then on flushed at every given-clause
 * line and, after a given clause, whenever the last flush is two seconds
 * old, so that the file of a run that is killed holds the report up to
 * about that point. */
TOLVAR_API int RunTOLVAR(const char* job, const char* report);

/* ---- TolvarRunEx ------------------------------------------------------ */

/* Which kind of problem the request names. */
enum TolvarJobFormat {
  TOLVAR_FORMAT_JOB = 0,  /* job_path: a job file in the prover's language */
  TOLVAR_FORMAT_TPTP = 1  /* tptp_path: a TPTP problem (cnf, fof); job_path,
                             when given, is a job file of options applied
                             before the problem */
};

/* Receives the report as it is written, in pieces of any size, on the
 * job's thread.  Returns the number of bytes it took; fewer than `len`
 * marks the report as failed (the job then ends with
 * TOLVAR_CANNOT_WRITE_REPORT). */
typedef size_t (*TolvarWriteFn)(const char* data, size_t len, void* user);

/* The counters of a running job, given to the progress callback. */
typedef struct TolvarProgress {
  long given;      /* clauses given */
  long generated;  /* clauses generated */
  long kept;       /* clauses kept */
  long sos_size;   /* clauses in sos */
  long proofs;     /* proofs found so far */
  long long elapsed_ms;  /* wall time since the job started */
  int final;       /* 1 on the last call, made when the job has ended */
} TolvarProgress;

typedef void (*TolvarProgressFn)(const TolvarProgress* progress, void* user);

enum TolvarSeverity { TOLVAR_ERROR = 0, TOLVAR_WARNING = 1 };

/* One input error or warning.  `file` is the job file's path as given, or
 * the included file's path for text read from an include; `line` and
 * `column` (1-based) point at the start of the offending term or token.
 * The strings are valid only during the call. */
typedef struct TolvarDiagnostic {
  int severity;  /* enum TolvarSeverity */
  const char* file;
  int line;
  int column;
  const char* message;
} TolvarDiagnostic;

typedef void (*TolvarDiagnosticFn)(const TolvarDiagnostic* diagnostic, void* user);

/* A job request.  Zero every field (memset or `= {0}`), set `size` to
 * sizeof(TolvarRunOptions), then the fields you need: a zero field means
 * "not used".  Later versions only append fields, and a request from an
 * older caller (smaller size) is read up to its size. */
typedef struct TolvarRunOptions {
  size_t size;

  /* The job. */
  int job_format;          /* enum TolvarJobFormat */
  const char* job_path;    /* TOLVAR_FORMAT_JOB */
  const char* tptp_path;   /* TOLVAR_FORMAT_TPTP */

  /* The report: with report_write set, the report streams through it and
   * report_path, when given, is only the name shown in the report's
   * banner; otherwise the report is written to the file report_path. */
  const char* report_path;
  TolvarWriteFn report_write;
  void* report_user;

  /* A stop request: when the host sets *stop to a nonzero value (from any
   * thread, or from a signal handler), the job ends its search at the next
   * check point with the end-of-search report and TOLVAR_STOPPED.  From
   * another thread, store to it atomically (C11 atomic_store on an
   * atomic_int, __atomic_store_n, or std::atomic_ref<int>). */
  volatile sig_atomic_t* stop;

  /* Progress, at most once every progress_interval_ms milliseconds (0: at
   * every check point), on the job's thread. */
  TolvarProgressFn progress;
  void* progress_user;
  int progress_interval_ms;

  /* Each input error and warning, on the job's thread, as it is found.
   * The report's own error lines are written as always.  For a TPTP
   * problem, a formula the prover cannot take (a clause of it with more
   * than 64 distinct variables, which ends the job with code 102) comes
   * here too, as an error at the formula's place. */
  TolvarDiagnosticFn diagnostic;
  void* diagnostic_user;

  /* Limits of the host on top of the job's own; 0 means none.  The CPU and
   * wall limits end the search like max_seconds (code 106), the memory
   * limit (megabytes of prover memory) like max_mem (code 109). */
  double host_cpu_seconds;
  double host_wall_seconds;
  long host_memory_mb;

  /* TOLVAR_FORMAT_TPTP: the built-in strategy by name (NULL: "auto"); an
   * unknown name makes the request TOLVAR_BAD_REQUEST.  Its commands come
   * before those of job_path. */
  const char* strategy;

  /* After each proof, the proof as a Graphviz DOT graph, whole in one call,
   * on the job's thread: a node per line of the proof block (input clauses
   * and the empty clause drawn apart), an edge per parent reference.  The
   * report is the same with or without it. */
  TolvarWriteFn proof_dot;
  void* proof_dot_user;

  /* TOLVAR_FORMAT_TPTP: nonzero when the host keeps no report and reads
   * only its status, proof and error lines (as the command line does
   * without --report).  The search then writes no given, kept, new
   * demodulator, back-subsumed or back-demodulated clauses, which on a long
   * search take about a quarter of its time: the strategy's commands are
   * followed by clear(print_given). clear(print_kept). clear(print_new_demod).
   * clear(print_back_sub). clear(print_back_demod). (an options file can
   * set them again). */
  int quiet_search;
} TolvarRunOptions;

/* What a job did. */
typedef struct TolvarResult {
  size_t size;         /* set by the caller to sizeof(TolvarResult) */
  int code;            /* enum TolvarCode, the same as TolvarRunEx returns */
  long proofs;         /* proofs found */
  long given;          /* clauses given */
  long generated;      /* clauses generated */
  long kept;           /* clauses kept */
  double cpu_seconds;  /* CPU time of the job's thread */
} TolvarResult;

/* Runs the job that `options` describes.  Fills `result` (when not NULL;
 * its `size` must be set) and returns the code.  RunTOLVAR(job, report)
 * is the same as a request with only job_path and report_path. */
TOLVAR_API int TolvarRunEx(const TolvarRunOptions* options, TolvarResult* result);

/* ---- the option table ------------------------------------------------ */

/* The kind of an option: a flag (set/clear) or a parameter (assign). */
enum TolvarOptionKind { TOLVAR_OPTION_FLAG = 0, TOLVAR_OPTION_PARAMETER = 1 };

/* One flag or parameter of the job language with its default.  A flag's
 * values are 0 (clear) and 1 (set).  Set `size` to sizeof(TolvarOption)
 * before the call; later versions only append fields. */
typedef struct TolvarOption {
  size_t size;
  int kind;               /* enum TolvarOptionKind */
  const char* name;       /* as written in set(...) or assign(...) */
  int default_value;
  int minimum;
  int maximum;
  const char* meaning;    /* one short English line */
} TolvarOption;

/* The number of flags and parameters: the flags come first, then the
 * parameters, each in the order of the report's options block, and last
 * the flags and parameters of the superposition strategy (superposition,
 * kbo_zero_unary, selection, ordering, goal_ratio), in the order of their
 * lines of the options block.  A parameter whose values are words (ordering: kbo,
 * lrpo) counts them from 0; its meaning names them. */
TOLVAR_API int TolvarOptionCount(void);

/* Fills `out` with option `i` (0 <= i < TolvarOptionCount()) and returns
 * 0; returns -1 and leaves `out` alone when `i` is out of range, `out` is
 * NULL or out->size is too small.  The strings are static. */
TOLVAR_API int TolvarOptionInfo(int i, TolvarOption* out);

/* ---- the version box -------------------------------------------------- */

/* Shows the version box; returns 300 once it is closed. */
TOLVAR_API int TOLVARver(void);

/* A message box: shows `text` under `caption` and returns when closed. */
typedef void (*TolvarMessageBox)(const char* caption, const char* text);

/* Installs `box` as the message-box handler (NULL restores the default,
 * which writes to standard error).  Set it before jobs start. */
TOLVAR_API void TolvarSetMessageBox(TolvarMessageBox box);

#ifdef __cplusplus
}
#endif

#endif
