/* Runs a job file: the report streams to standard output, Ctrl-C stops
 * the search, input errors are shown with their place. */
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <tolvar/tolvar.h>

/* Runs one job through a single blocking call, with main filling the options and the run calling
   back into write_report and show_diagnostic. The options carry the address of this flag, which
   on_signal sets on an interrupt, and the code in the result becomes the exit status. */
static volatile sig_atomic_t stop;

static void on_signal(int sig) {
  (void)sig;
  stop = 1;
}

static size_t write_report(const char* data, size_t len, void* user) {
  (void)user;
  return fwrite(data, 1, len, stdout);
}

static void show_diagnostic(const TolvarDiagnostic* d, void* user) {
  (void)user;
  fprintf(stderr, "%s:%d:%d: %s\n", d->file, d->line, d->column, d->message);
}

int main(int argc, char** argv) {
  TolvarRunOptions options;
  TolvarResult result;
  if (argc != 2) return 2;
  signal(SIGINT, on_signal);

  /* Zeroing leaves each option not set here zero or null. The size goes in afterwards, since the
     memset would wipe it. */
  memset(&options, 0, sizeof options);
  options.size = sizeof options;
  options.job_path = argv[1];
  options.report_write = write_report;
  options.stop = &stop;
  options.diagnostic = show_diagnostic;

  memset(&result, 0, sizeof result);
  result.size = sizeof result;
  TolvarRunEx(&options, &result);
  fflush(stdout);
  fprintf(stderr, "tolvar finished: %d (%s), %ld proof(s), %ld clauses given\n",
          result.code, TolvarCodeMeaning(result.code), result.proofs, result.given);
  return result.code;
}
