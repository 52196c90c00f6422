// A set of worker processes run side by side under one supervisor.
//
// Each worker is started with fork/exec in its own process group, with its
// standard input on /dev/null, its standard output and standard error
// captured through pipes, and its limits set in the child before exec:
// RLIMIT_CPU for the CPU time, RLIMIT_AS for the memory.  The wall-clock
// deadline is kept by the parent.  Stopping a worker sends SIGTERM to its
// group and SIGKILL after a grace period.  When a worker ends, what is left
// of its group is killed and reaped as well (the supervisor makes itself the
// subreaper of its descendants), so no zombie and no orphan remains.
//
// While a ProcessSet exists, SIGINT, SIGTERM and SIGHUP are blocked except
// inside its wait loop, where they end the wait and are reported by
// interrupt_signal(); the caller then stops everything (the destructor
// does), and can end with that signal through reraise().  Only one
// ProcessSet may exist at a time.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tolvar::runner {

struct Limits {
  double wall_seconds = 0;  // 0: no deadline
  double cpu_seconds = 0;   // 0: no CPU limit
  long long memory_mb = 0;  // 0: no address-space limit
};

// The path under which a worker reads its extra_file.
inline constexpr const char* kExtraFilePath = "/dev/fd/3";

struct WorkerCommand {
  std::string name;
  // argv[0] is the program; a name without '/' is looked up in PATH.
  std::vector<std::string> argv;
  Limits limits;
  // When set, an in-memory file with this text is open on descriptor 3 of
  // the worker (kExtraFilePath); nothing is written to disk.
  std::optional<std::string> extra_file;
};

struct WorkerResult {
  int id = -1;
  std::string name;
  bool exited = false;     // exited normally with exit_code
  int exit_code = -1;
  int term_signal = 0;     // the signal that ended it, 0 when it exited
  bool stopped = false;    // the supervisor asked it to stop
  bool timed_out = false;  // it passed its wall deadline
  double start_time = 0;   // seconds since the ProcessSet was made
  double end_time = 0;
  double cpu_seconds = 0;  // user + system time of the worker and its reaped descendants
  long max_rss_kb = 0;
  double cpu_limit = 0;
  std::string output;        // captured standard output
  std::string errors;        // captured standard error
  std::string spawn_error;   // why it could not be started, "" when it was

  double wall_seconds() const { return end_time - start_time; }
  // "exit N", "signal NAME" or "not started".
  std::string how_ended() const;
  // The worker's status: the SZS status it printed; otherwise Timeout after
  // its wall deadline or CPU limit, User when it was stopped, Error for a
  // crash, an exit without an answer or a start that failed.
  std::string status() const;
};

class ProcessSet {
 public:
  struct Options {
    double grace_seconds = 2.0;             // SIGTERM to SIGKILL
    size_t capture_limit = size_t(64) << 20;  // per stream; the rest is discarded
  };
  ProcessSet();
  explicit ProcessSet(Options options);
  ~ProcessSet();
  ProcessSet(const ProcessSet&) = delete;
  ProcessSet& operator=(const ProcessSet&) = delete;

  // Starts a worker and returns its id.  A worker that cannot be started is
  // reported as finished by the next wait().
  int start(const WorkerCommand& command);

  // Waits at most max_seconds for workers to end and returns those that
  // ended (empty after a timeout or an interruption).
  std::vector<WorkerResult> wait(double max_seconds);

  // SIGTERM to the worker's group now, SIGKILL after the grace period.
  void stop(int id);
  void stop_all();
  // Stops every worker and waits until all have ended.
  std::vector<WorkerResult> stop_and_reap_all();

  // Workers started and not yet returned by wait().
  size_t running() const;
  double now() const;  // seconds since the ProcessSet was made
  // SIGINT, SIGTERM or SIGHUP caught while waiting, else 0.
  int interrupt_signal() const;

 private:
  struct Worker;
  void poll_once(double max_seconds);
  void check_exits(std::vector<WorkerResult>* done);
  void finish(Worker& w, std::vector<WorkerResult>* done);

  Options options_;
  std::vector<Worker*> workers_;
  std::vector<WorkerResult> failed_starts_;
  int next_id_ = 0;
  double origin_ = 0;
};

// Ends the process with the given signal (default action), as if it had
// not been caught.
[[noreturn]] void reraise(int sig);

}  // namespace tolvar::runner
