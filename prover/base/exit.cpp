/*
 * Keeps the job's exit code and report hooks in the thread's bound RunState; without installed
 * hooks, the report writers do nothing.
 */
#include "base/exit.h"

#include "base/frame.h"

namespace tolvar {

int set_exit_code(int code) {
  run_state().exit_code = code;
  return code;
}

// Zero means still running, so negative codes such as -2 count too.
bool job_over() { return run_state().exit_code != 0; }

void install_end_reports(const EndReports& reports) { run_state().end_reports = reports; }

void write_report(std::FILE* fp, int level) {
  if (run_state().end_reports.report) run_state().end_reports.report(fp, level);
}

void write_end_of_search() {
  if (run_state().end_reports.end_of_search) run_state().end_reports.end_of_search();
}

void abnormal_end(const char* msg) {
  std::FILE* fp = out();
  write_report(fp, 3);
  std::fprintf(fp, "\n********** ABNORMAL END **********\n\n");
  std::fprintf(fp, "********** %s\n", msg);
  std::fflush(fp);
  // Recorded before the throw, so job_over() already holds during unwinding.
  set_exit_code(EXIT_ABNORMAL_END);
  throw JobEnded{EXIT_ABNORMAL_END};
}

}  // namespace tolvar
