// Batch runs: many problems, each through one worker command, N at a time.
//
// The results go to OUT/results.csv and OUT/results.jsonl (one JSON object
// per line), one row per problem, appended as each problem ends, so an
// interrupted batch keeps what it finished.  Run again with the same OUT,
// a batch skips the problems that already have a row.  Fields: problem,
// status, wall_s, cpu_s, max_rss_kb (the worker's peak resident memory),
// strategy (the winning strategy, when the worker names it), proof_steps,
// ended ("exit N" or "signal NAME").
#pragma once

#include <string>
#include <vector>

namespace tolvar::runner {

struct BatchRow {
  std::string problem;
  std::string status;
  double wall_s = 0;
  double cpu_s = 0;
  long max_rss_kb = 0;
  std::string strategy;
  int proof_steps = 0;
  std::string ended;
};

struct BatchConfig {
  std::vector<std::string> problems;
  std::vector<std::string> worker;  // the problem's path is appended
  int jobs = 1;
  double time_limit = 60;       // the worker's own limit
  double kill_margin = 10;      // the worker is stopped at time_limit + kill_margin
  double grace_seconds = 2.0;
  std::string out_dir = "batch-out";
  bool progress = false;        // a progress line on standard error
};

struct BatchSummary {
  int total = 0;    // problems in the batch
  int skipped = 0;  // already in the results file
  int solved = 0;   // definite answers in this run
  int failed = 0;   // other answers in this run
  int interrupt_signal = 0;
};

// The problems of a list file (one path per line, '#' comments; relative
// paths are taken from the list's directory) or of a directory (every .p
// and .tptp file below it, sorted).
std::vector<std::string> batch_problems(const std::string& list_or_dir, std::string* error);

BatchSummary run_batch(const BatchConfig& config, std::string* error);

// The CSV header, one CSV line and one JSON line (each with its newline).
std::string csv_header();
std::string csv_line(const BatchRow& row);
std::string json_line(const BatchRow& row);
// The rows of a results CSV (a header line, then rows); an unfinished last
// line is ignored.  False when the text is not a results file.
bool parse_results_csv(const std::string& text, std::vector<BatchRow>* rows);

// `tolvar batch LIST|DIR [--jobs=N] [--time-limit=S] [--out=DIR] [--cores=C]
// [--memory-limit=MB] [--tolvar=PROGRAM] [-- WORKER ARGS...]`.  Without a
// worker after "--", each problem runs as `tolvar --time-limit=S
// --cores=C [--memory-limit=MB/N] PROBLEM`, with C = cores / N by default.
// `tolvar batch plot ...` draws a cactus plot instead (runner/cactus.h).
// Returns 0 when the batch ran to its end, 1 on errors, 2 for a bad
// command line; ends with the signal after SIGINT, SIGTERM or SIGHUP.
int batch_main(int argc, char** argv);

}  // namespace tolvar::runner
