// The strategy portfolio: one problem, a schedule of strategies, each run
// by a worker process; the first definite answer wins.
//
// Policy.  With N cores and T seconds, slots = min(N, number of
// strategies).  The strategies start in schedule order: the first `slots`
// at once, and whenever a worker ends without a definite answer the next
// strategy starts in its slot.  The schedule lists its strategies in the
// order of a greedy choice (each one the strategy that adds the most
// problems per second to those before it), so the strategies that run side
// by side from the start are the ones that complement each other best, on
// any number of cores.  A strategy may run share/100 * slots * T seconds
// (wall and CPU), never past T; a strategy after which no strategy is left
// waiting for a slot gets all the time left, so with at least as many
// cores as strategies every strategy runs for the whole time.  Each
// worker's memory is the host's memory divided by slots.
// The first definite answer (Theorem, Unsatisfiable, CounterSatisfiable,
// Satisfiable) wins and the others are stopped; InputError and
// SyntaxError end the portfolio as well, since every strategy reads the
// same input.  Without a winner the result is the most telling status
// among the workers: Timeout, MemoryOut, ResourceOut, GaveUp,
// Inappropriate, Error, in that order.
#pragma once

#include <string>
#include <vector>

#include "runner/process_set.h"
#include "runner/schedule.h"

namespace tolvar::runner {

struct PortfolioConfig {
  // The worker program and its first arguments; the strategy's arguments
  // and the problem follow.
  std::vector<std::string> worker;
  std::string problem;
  int cores = 1;
  double time_limit = 300;     // seconds of wall time
  double cpu_limit = 0;        // when set, no worker gets more CPU seconds than this
  long long memory_mb = 0;     // the host's memory for all workers, 0: no limit
  std::string report_dir;      // when set, every worker's report and output are kept there
  std::string proof;           // --proof=VALUE passed on, when set
  double grace_seconds = 2.0;  // SIGTERM to SIGKILL
};

struct PortfolioResult {
  std::string status;           // the portfolio's SZS status
  int winner = -1;              // index into workers, -1 without a winner
  std::string winner_name;
  double winner_time = 0;       // seconds since the portfolio started
  std::vector<WorkerResult> workers;  // in start order
  int interrupt_signal = 0;     // the signal that stopped the portfolio, 0 when none
};

// The arguments that follow the worker program for one strategy.
std::vector<std::string> strategy_arguments(const Strategy& s, const PortfolioConfig& config,
                                            double seconds, long long memory_mb);

PortfolioResult run_portfolio(const Schedule& schedule, const PortfolioConfig& config);

// The status without a winner (see the policy above).
std::string fallback_status(const std::vector<WorkerResult>& workers);

// The problem's name in SZS lines: the file name without its directory and
// without .p or .tptp.
std::string problem_name(const std::string& path);

// The host's memory in MB: the smaller of the physical memory and the
// cgroup limit.
long long host_memory_mb();

// The cores this process may run on (its CPU affinity mask, as taskset
// sets it), at least 1.
int usable_cores();

// The schedule used without --schedule: strategies/schedule.txt of the
// source tree, else share/tolvar/schedule.txt beside an installed program.
std::string default_schedule();

// The tolvar program to run as a worker: this program when it is tolvar,
// else a tolvar beside it or one level up, else "tolvar" from PATH.
std::string default_tolvar();

// `tolvar [--cores=N] [--time-limit=S] [--cpu-limit=S] [--memory-limit=MB]
// [--schedule=FILE] [--report=DIR] [--proof=tstp|native|none]
// [--worker=PROGRAM [--worker-arg=ARG]...] PROBLEM`.  The cores default to
// usable_cores(), the time limit to the CPU limit or else 300 s, the memory
// to host_memory_mb(), the schedule to default_schedule().  Prints the winner's
// output after a line that names the strategy and the time, or an SZS
// status line of its own; one summary line per worker goes to standard
// error.  Returns the status's szs_exit_status (0 for a proof), 1 for a bad
// schedule as well, 2 for a bad command line; after
// SIGINT, SIGTERM or SIGHUP it stops and reaps the workers and ends with
// that signal.
int portfolio_main(int argc, char** argv);

}  // namespace tolvar::runner
