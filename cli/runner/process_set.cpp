/*
 * Runs child processes from a single-threaded poll loop and turns each ending into a result. A
 * successful start appends a worker to a shared list, while a failed one goes to a second list
 * that the next wait hands out at once. Each round of waiting reads the pipes, applies deadlines
 * and grace periods, then looks for ended children, and the finishing step reaps them and fills in
 * times and exit data. The caught signal and the saved signal settings are globals, so they are
 * shared by the whole process. Times are seconds on a monotonic clock, counted from the set's
 * construction.
 */
#include "runner/process_set.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runner/szs.h"

extern char** environ;

namespace tolvar::runner {

namespace {

// Written by the handler, which can run while ppoll has the signals unblocked, and cleared when a
// new set is made. The type is one that a handler may write while normal code reads it.
volatile sig_atomic_t g_caught = 0;
constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_old_actions[3];
sigset_t g_old_mask;

void on_signal(int sig) { g_caught = sig; }

// Changes of the system's date do not move this clock, so deadlines and durations stay right.
double monotonic() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Moves a descriptor to a number of at least 10 (close-on-exec), so that
// the child's dup2 calls onto 0..3 never overwrite a source descriptor.
int high_fd(int fd) {
  // A negative descriptor passes through and a failed move gives -1, so start() can check all of
  // its descriptors in one place afterwards.
  if (fd < 0) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
  close(fd);
  return moved;
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Runs in the parent because it allocates memory, which the child must not do between fork and
// exec. A name with '/' is returned unchecked; if it is wrong, execve reports the error. An empty
// result means that nothing executable was found.
std::string find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t pos = 0;
  // The test is <= so that an empty last entry still counts: with "/bin:" the position 5 equals
  // the size, and the empty entry there becomes ".".
  while (pos <= dirs.size()) {
    size_t end = dirs.find(':', pos);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(pos, end - pos);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    pos = end + 1;
  }
  return "";
}

const char* signal_name(int sig) {
  switch (sig) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGQUIT: return "SIGQUIT";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGKILL: return "SIGKILL";
    case SIGSEGV: return "SIGSEGV";
    case SIGPIPE: return "SIGPIPE";
    case SIGALRM: return "SIGALRM";
    case SIGTERM: return "SIGTERM";
    case SIGXCPU: return "SIGXCPU";
    case SIGXFSZ: return "SIGXFSZ";
    default: return nullptr;
  }
}

double seconds_of(const timeval& tv) { return double(tv.tv_sec) + double(tv.tv_usec) * 1e-6; }

}  // namespace

std::string WorkerResult::how_ended() const {
  if (!spawn_error.empty()) return "not started";
  if (exited) return "exit " + std::to_string(exit_code);
  const char* name = signal_name(term_signal);
  // The temporary string from to_string lives until the end of the full expression, so its c_str()
  // is still valid while it is appended.
  return std::string("signal ") + (name ? name : std::to_string(term_signal).c_str());
}

// A printed status outranks the way the process ended, so a worker that answers and then crashes
// keeps its answer. The rest goes from specific to general. For the SIGKILL case with a CPU limit
// of 10, 5 counted seconds or more give Timeout and 4 give Error.
std::string WorkerResult::status() const {
  std::string printed = szs_status(output);
  // A worker stopped at its deadline answers its stop request with User;
  // for the run that is the time running out.
  if (printed == "User" && timed_out) return "Timeout";
  if (!printed.empty()) return printed;
  if (!spawn_error.empty()) return "Error";
  if (timed_out || term_signal == SIGXCPU) return "Timeout";
  // SIGKILL at the hard CPU limit (one second past the soft one); the
  // rusage figures may lag the kernel's check a little.
  if (term_signal == SIGKILL && !stopped && cpu_limit > 0 && cpu_seconds >= 0.5 * cpu_limit)
    return "Timeout";
  if (stopped) return "User";
  return "Error";
}

// Owned through the raw pointers in workers_: start() creates it once exec has succeeded, and
// check_exits() deletes it after finish().
struct ProcessSet::Worker {
  WorkerResult result;
  pid_t pid = -1;
  // Both descriptors become -1 once closed, which keeps them out of the next poll.
  int out_fd = -1;
  int err_fd = -1;
  double deadline = 0;     // 0: none
  // Negative means not asked to stop, since 0 is a valid time on this clock.
  double stop_time = -1;   // when SIGTERM was sent
  bool killed = false;     // SIGKILL sent
};

ProcessSet::ProcessSet() : ProcessSet(Options{}) {}

ProcessSet::ProcessSet(Options options) : options_(options), origin_(monotonic()) {
  g_caught = 0;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sigset_t block;
  sigemptyset(&block);
  for (int i = 0; i < 3; ++i) {
    sigaddset(&block, kCaughtSignals[i]);
    sigaction(kCaughtSignals[i], &sa, &g_old_actions[i]);
  }
  // With the signals blocked here and let in by ppoll alone, one that arrives between two waits
  // stays pending and ends the next wait, so it cannot slip in unseen just before the sleep.
  sigprocmask(SIG_BLOCK, &block, &g_old_mask);
  // Orphaned descendants of a worker are re-parented to this process, so
  // that they can be reaped with their group.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ProcessSet::~ProcessSet() {
  stop_and_reap_all();
  // A signal that came after the last wait stays pending and reaches the
  // previous handler when it is unblocked, now that nothing is left running.
  for (int i = 0; i < 3; ++i) sigaction(kCaughtSignals[i], &g_old_actions[i], nullptr);
  sigprocmask(SIG_SETMASK, &g_old_mask, nullptr);
}

double ProcessSet::now() const { return monotonic() - origin_; }

int ProcessSet::interrupt_signal() const { return g_caught; }

// Failed starts count too, so a caller that loops until this is 0 still collects them.
size_t ProcessSet::running() const { return workers_.size() + failed_starts_.size(); }

// Forks and execs the command, then blocks until exec has succeeded or failed, so a bad program is
// known before this returns. The id is used up even when the start fails.
int ProcessSet::start(const WorkerCommand& command) {
  WorkerResult r;
  r.id = next_id_++;
  r.name = command.name;
  r.cpu_limit = command.limits.cpu_seconds;
  r.start_time = r.end_time = now();
  auto fail = [&](std::string why) {
    r.spawn_error = std::move(why);
    failed_starts_.push_back(r);
    return r.id;
  };
  if (command.argv.empty()) return fail("empty command");
  std::string path = find_program(command.argv[0]);
  if (path.empty()) return fail("program not found: " + command.argv[0]);

  // The report pipe carries the child's errno if execve fails. All the pipes are close-on-exec, so
  // a worker started later does not inherit another's write end and delay its end of file.
  int out[2], err[2], report[2];
  if (pipe2(out, O_CLOEXEC) != 0) return fail(std::strerror(errno));
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return fail(std::strerror(errno));
  }
  if (pipe2(report, O_CLOEXEC) != 0) {
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    return fail(std::strerror(errno));
  }
  for (int* fd : {&out[0], &out[1], &err[0], &err[1], &report[0], &report[1]}) *fd = high_fd(*fd);
  int null_fd = high_fd(open("/dev/null", O_RDONLY | O_CLOEXEC));
  int extra_fd = -1;
  if (command.extra_file) {
    extra_fd = high_fd(memfd_create("tolvar-worker-file", MFD_CLOEXEC));
    const std::string& text = *command.extra_file;
    size_t done = 0;
    while (extra_fd >= 0 && done < text.size()) {
      ssize_t n = write(extra_fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    // The writes left the offset at the end, and descriptor 3 in the child shares it. Without the
    // rewind, a direct read there would find nothing.
    if (extra_fd >= 0) lseek(extra_fd, 0, SEEK_SET);
  }
  auto close_all = [&] {
    for (int fd : {out[0], out[1], err[0], err[1], report[0], report[1], null_fd, extra_fd})
      if (fd >= 0) close(fd);
  };
  if (out[0] < 0 || out[1] < 0 || err[0] < 0 || err[1] < 0 || report[0] < 0 || report[1] < 0 ||
      null_fd < 0 || (command.extra_file && extra_fd < 0)) {
    close_all();
    return fail("cannot set up the worker's descriptors");
  }

  // Everything the child needs is prepared before fork: between fork and
  // exec it only makes async-signal-safe calls.
  std::vector<char*> argv;
  for (const std::string& a : command.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const Limits& lim = command.limits;
  // RLIMIT_CPU counts whole seconds, so fractions round up: 2.3 becomes 3, and 0.2 becomes 1
  // rather than 0, which means no limit here.
  rlim_t cpu = lim.cpu_seconds > 0 ? rlim_t(std::ceil(lim.cpu_seconds)) : 0;
  rlim_t mem = lim.memory_mb > 0 ? rlim_t(lim.memory_mb) * 1024 * 1024 : 0;
  pid_t parent = getpid();
  sigset_t empty;
  sigemptyset(&empty);

  pid_t pid = fork();
  if (pid < 0) {
    close_all();
    return fail(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the prctl call, its death signal will never come; the changed
    // parent id reveals that.
    if (getppid() != parent) _exit(127);
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    // Exec resets handlers but keeps ignored signals ignored, so every signal is put back to its
    // default. SIGKILL and SIGSTOP cannot be changed.
    for (int sig = 1; sig < NSIG; ++sig)
      if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
    // The blocked mask survives exec. Without this the worker would start with SIGTERM blocked,
    // and a stop request would have to wait for SIGKILL.
    sigprocmask(SIG_SETMASK, &empty, nullptr);
    // dup2 leaves the new descriptor without close-on-exec, so 0 to 3 survive exec while their
    // sources close.
    dup2(null_fd, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (extra_fd >= 0) dup2(extra_fd, 3);
    if (cpu > 0) {
      // The soft limit raises SIGXCPU, which a worker may catch to print a last status; the hard
      // limit kills. A limit of 10 gives 10 and 11.
      rlimit rl{cpu, cpu + 1};
      setrlimit(RLIMIT_CPU, &rl);
    }
    if (mem > 0) {
      rlimit rl{mem, mem};
      setrlimit(RLIMIT_AS, &rl);
    }
    execve(path.c_str(), argv.data(), environ);
    int e = errno;
    // Reached only when execve failed. _exit is used so that the parent's buffered output, copied
    // by fork, is not flushed twice.
    ssize_t ignored = write(report[1], &e, sizeof e);
    (void)ignored;
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that the group exists before any kill
  // The parent must drop its write ends: otherwise the read below would never see end of file
  // after a successful exec, and neither would the output pipes.
  for (int fd : {out[1], err[1], report[1], null_fd, extra_fd})
    if (fd >= 0) close(fd);
  int child_errno = 0;
  ssize_t n;
  // A successful exec closes the write end and gives 0 bytes; a failed one delivers its errno, and
  // the child is then reaped here because it never enters workers_.
  do {
    n = read(report[0], &child_errno, sizeof child_errno);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == ssize_t(sizeof child_errno)) {
    close(out[0]);
    close(err[0]);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return fail("cannot run " + path + ": " + std::strerror(child_errno));
  }
  set_nonblocking(out[0]);
  set_nonblocking(err[0]);
  auto* w = new Worker;
  w->result = r;
  w->pid = pid;
  w->out_fd = out[0];
  w->err_fd = err[0];
  w->result.start_time = now();
  if (lim.wall_seconds > 0) w->deadline = w->result.start_time + lim.wall_seconds;
  workers_.push_back(w);
  return r.id;
}

// An unknown id does nothing, and a repeated call is ignored so that the grace period still runs
// from the first request. The negative pid addresses the whole group.
void ProcessSet::stop(int id) {
  for (Worker* w : workers_) {
    if (w->result.id != id || w->stop_time >= 0) continue;
    w->result.stopped = true;
    w->stop_time = now();
    kill(-w->pid, SIGTERM);
  }
}

void ProcessSet::stop_all() {
  for (Worker* w : workers_) stop(w->result.id);
}

namespace {

// Reads what is available; false at end of file or on an error.
bool drain(int fd, std::string* into, size_t limit) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      // Output past the limit is still read and thrown away, as a full pipe would block the
      // worker. With a limit of 100 and 90 held, a read of 30 appends 10.
      size_t room = into->size() < limit ? limit - into->size() : 0;
      into->append(buf, std::min(room, size_t(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
}

}  // namespace

// One round: sleeps until output, a signal, the nearest deadline or the cap, then reads and
// applies the time limits. It sends signals but does not reap; check_exits() does that.
void ProcessSet::poll_once(double max_seconds) {
  double t = now();
  double wake = t + std::max(0.0, max_seconds);
  for (Worker* w : workers_) {
    if (w->deadline > 0 && w->stop_time < 0) wake = std::min(wake, w->deadline);
    if (w->stop_time >= 0 && !w->killed) wake = std::min(wake, w->stop_time + options_.grace_seconds);
  }
  // Exits are seen through the end of the pipes; a short cap also catches
  // workers whose descendants keep the pipes open.
  double wait_s = std::clamp(wake - t, 0.0, 0.1);
  std::vector<pollfd> fds;
  std::vector<std::pair<Worker*, bool>> owners;  // worker, standard output?
  for (Worker* w : workers_) {
    if (w->out_fd >= 0) {
      fds.push_back({w->out_fd, POLLIN, 0});
      owners.push_back({w, true});
    }
    if (w->err_fd >= 0) {
      fds.push_back({w->err_fd, POLLIN, 0});
      owners.push_back({w, false});
    }
  }
  timespec ts;
  ts.tv_sec = time_t(wait_s);
  ts.tv_nsec = long((wait_s - double(ts.tv_sec)) * 1e9);
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  // ppoll swaps the mask and sleeps in one atomic step, and the blocked mask is back when it
  // returns.
  for (int sig : kCaughtSignals) sigdelset(&mask, sig);
  int n = ppoll(fds.data(), fds.size(), &ts, &mask);
  if (n > 0) {
    for (size_t i = 0; i < fds.size(); ++i) {
      // A closed pipe shows up as POLLHUP even though only POLLIN was asked for, so drain() gets
      // to see the end of file.
      if (!fds[i].revents) continue;
      Worker* w = owners[i].first;
      int& fd = owners[i].second ? w->out_fd : w->err_fd;
      std::string& into = owners[i].second ? w->result.output : w->result.errors;
      if (!drain(fd, &into, options_.capture_limit)) {
        close(fd);
        fd = -1;
      }
    }
  }
  t = now();
  for (Worker* w : workers_) {
    // Sets timed_out rather than stopped, which is how status() tells the two apart. A worker
    // already asked to stop is not marked as timed out later.
    if (w->deadline > 0 && w->stop_time < 0 && t >= w->deadline) {
      w->result.timed_out = true;
      w->stop_time = t;
      kill(-w->pid, SIGTERM);
    }
    // With a grace of 2 seconds, a SIGTERM at 10 is followed by SIGKILL at 12. The killed flag
    // keeps it from being sent again each round.
    if (w->stop_time >= 0 && !w->killed && t >= w->stop_time + options_.grace_seconds) {
      w->killed = true;
      kill(-w->pid, SIGKILL);
    }
  }
}

void ProcessSet::finish(Worker& w, std::vector<WorkerResult>* done) {
  // The worker has ended but is not reaped yet, so its group id cannot be
  // reused: what is left of the group is killed, then everything reaped.
  kill(-w.pid, SIGKILL);
  int status = 0;
  rusage ru;
  std::memset(&ru, 0, sizeof ru);
  while (wait4(w.pid, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  double cpu = seconds_of(ru.ru_utime) + seconds_of(ru.ru_stime);
  long rss = ru.ru_maxrss;
  // Collects the rest of the group, including orphans re-parented here, until wait4 finds no child
  // left in it. CPU times add up, while memory keeps the largest single peak.
  for (;;) {
    rusage more;
    pid_t p = wait4(-w.pid, nullptr, 0, &more);
    if (p > 0) {
      cpu += seconds_of(more.ru_utime) + seconds_of(more.ru_stime);
      rss = std::max(rss, long(more.ru_maxrss));
      continue;
    }
    if (p < 0 && errno == EINTR) continue;
    break;
  }
  // Picks up what was written just before the end. The pipes are non-blocking, so a descendant
  // that left the group and still holds one cannot stall this.
  for (int* fd : {&w.out_fd, &w.err_fd}) {
    if (*fd < 0) continue;
    drain(*fd, fd == &w.out_fd ? &w.result.output : &w.result.errors, options_.capture_limit);
    close(*fd);
    *fd = -1;
  }
  WorkerResult& r = w.result;
  r.end_time = now();
  r.cpu_seconds = cpu;
  r.max_rss_kb = rss;
  if (WIFEXITED(status)) {
    r.exited = true;
    r.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.term_signal = WTERMSIG(status);
  }
  done->push_back(std::move(r));
}

void ProcessSet::check_exits(std::vector<WorkerResult>* done) {
  for (size_t i = 0; i < workers_.size();) {
    Worker* w = workers_[i];
    siginfo_t si;
    std::memset(&si, 0, sizeof si);
    // WNOWAIT leaves the ended worker unreaped, as finish() requires. When nothing has ended
    // waitid also returns 0, so the zeroed si_pid is what tells the cases apart.
    if (waitid(P_PID, id_t(w->pid), &si, WEXITED | WNOHANG | WNOWAIT) == 0 && si.si_pid == w->pid) {
      finish(*w, done);
      delete w;
      workers_.erase(workers_.begin() + long(i));
      continue;
    }
    ++i;
  }
}

// Makes at least one round even when max_seconds is 0 or less. Once a signal has been caught it
// stays recorded, so later calls return after a single round.
std::vector<WorkerResult> ProcessSet::wait(double max_seconds) {
  std::vector<WorkerResult> done;
  done.swap(failed_starts_);
  if (!done.empty() || workers_.empty()) return done;
  // (failed starts are reported at once, without waiting)
  double until = now() + std::max(0.0, max_seconds);
  for (;;) {
    poll_once(until - now());
    check_exits(&done);
    if (!done.empty() || g_caught || workers_.empty() || now() >= until) break;
  }
  return done;
}

// Unlike wait(), this goes on after a caught signal, since it must not return while a worker is
// left. The destructor relies on that and drops the results.
std::vector<WorkerResult> ProcessSet::stop_and_reap_all() {
  std::vector<WorkerResult> done;
  done.swap(failed_starts_);
  stop_all();
  while (!workers_.empty()) {
    poll_once(0.1);
    check_exits(&done);
  }
  return done;
}

// The default action must be in place before the signal is unblocked, because a pending one is
// delivered at that moment. If the process survives raise(), it exits with 128 plus the number,
// such as 143 for SIGTERM.
void reraise(int sig) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

}  // namespace tolvar::runner
