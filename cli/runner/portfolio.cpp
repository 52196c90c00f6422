/*
 * Runs one problem through a schedule of strategies, each in its own worker process, and reports
 * the first definite answer. The command line is turned into a config, with gaps filled from the
 * machine (cores, memory, worker program, schedule file), and run_portfolio then works from that
 * config and the loaded schedule. Inside it a single ProcessSet starts, waits for and stops the
 * workers, while one loop refills free slots until an answer, a signal or the end of time or
 * strategies. Results are gathered in the order the workers end and sorted back into start order
 * before the winner's index, the status and the report files are derived from them.
 */
#include "runner/portfolio.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runner/args.h"
#include "runner/szs.h"

#ifndef TOLVAR_DEFAULT_SCHEDULE
// A relative path, so this default is looked up from the current directory.
#define TOLVAR_DEFAULT_SCHEDULE "strategies/schedule.txt"
#endif

namespace tolvar::runner {

namespace fs = std::filesystem;

namespace {

// Whole seconds for a worker's command line, rounded up and at least 1, so that a short budget
// never becomes a limit of 0: 0.4 gives "1" and 7.5 gives "8".
std::string seconds_arg(double s) { return std::to_string(std::max(1LL, (long long)std::ceil(s))); }

std::string fixed(double x, int digits = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", digits, x);
  return buf;
}

bool write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

}  // namespace

double worker_cpu(const PortfolioConfig& config, double seconds) {
  return config.cpu_limit > 0 ? std::min(seconds, config.cpu_limit) : seconds;
}

// The problem goes last, after all the options. The seconds and memory are this worker's share as
// worked out by run_portfolio, not the portfolio's totals.
std::vector<std::string> strategy_arguments(const Strategy& s, const PortfolioConfig& config,
                                            double seconds, long long memory_mb) {
  std::vector<std::string> args{"--cores=1"};
  if (!s.options.empty()) {
    // The built-in strategy "none" adds no commands, so the worker runs the
    // strategy's options alone (the default strategy would apply set(auto)
    // first, and the automatic mode's choices would override them).
    args.push_back("--strategy");
    args.push_back("none");
    args.push_back("--options");
    // The worker reads the strategy's options from this path; run_portfolio supplies the text as
    // extra_file under the same test of s.options, so the two conditions must stay alike.
    args.push_back(kExtraFilePath);
  }
  args.push_back("--time-limit=" + seconds_arg(seconds));
  args.push_back("--cpu-limit=" + seconds_arg(worker_cpu(config, seconds)));
  if (memory_mb > 0) args.push_back("--memory-limit=" + std::to_string(memory_mb));
  if (!config.report_dir.empty()) {
    args.push_back("--report");
    args.push_back((fs::path(config.report_dir) / (s.name + ".report")).string());
  }
  if (!config.proof.empty()) args.push_back("--proof=" + config.proof);
  args.push_back(config.problem);
  return args;
}

// Takes the first status in kOrder that some worker reported, however many reported another:
// GaveUp, Error and Timeout together give Timeout.
std::string fallback_status(const std::vector<WorkerResult>& workers) {
  static const char* const kOrder[] = {"Timeout",       "MemoryOut", "ResourceOut", "GaveUp",
                                       "Inappropriate", "Error"};
  std::vector<std::string> seen;
  for (const WorkerResult& w : workers) seen.push_back(w.status());
  for (const char* status : kOrder)
    if (std::find(seen.begin(), seen.end(), status) != seen.end()) return status;
  // Reached when no worker has a listed status: the first worker's own status stands, and a
  // portfolio that ran no worker is an Error.
  return seen.empty() ? "Error" : seen.front();
}

// Drops at most one extension, and only when something is left before it: "a.p" gives "a", but a
// file called ".p" keeps its name.
std::string problem_name(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  for (const char* ext : {".p", ".tptp"}) {
    std::string e = ext;
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
      return name.substr(0, name.size() - e.size());
  }
  return name;
}

// Returns 0 when neither source gives a figure, which the callers treat as no limit.
long long host_memory_mb() {
  long long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  long long mb = pages > 0 && page > 0 ? pages * page / (1024 * 1024) : 0;
  std::ifstream cg("/sys/fs/cgroup/memory.max");
  std::string limit;
  // A missing file or the word "max" means the cgroup sets no limit, and the physical figure
  // stands.
  if (cg >> limit && limit != "max") {
    long long bytes = std::atoll(limit.c_str());
    if (bytes > 0 && (mb == 0 || bytes / (1024 * 1024) < mb)) mb = bytes / (1024 * 1024);
  }
  return mb;
}

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // Used when the affinity mask can't be read; hardware_concurrency may return 0, hence the floor
  // of 1.
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

std::string default_tolvar() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    if (self.filename() == "tolvar") return self.string();
    // The regular file test is needed as well, because a directory called tolvar also passes
    // access with X_OK.
    for (fs::path candidate : {self.parent_path() / "tolvar", self.parent_path().parent_path() / "tolvar"})
      if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, ec))
        return candidate.string();
  }
  return "tolvar";
}

std::string default_schedule() {
  std::error_code ec;
  if (fs::exists(TOLVAR_DEFAULT_SCHEDULE, ec)) return TOLVAR_DEFAULT_SCHEDULE;
  // An installed program reads the copy in share/tolvar.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  fs::path installed = self.parent_path().parent_path() / "share/tolvar/schedule.txt";
  // The first test still sees the error of read_symlink. Without it a failed link would leave self
  // empty, and the relative path share/tolvar/schedule.txt would be tried in the current
  // directory. A program at /usr/bin/tolvar looks for /usr/share/tolvar/schedule.txt.
  if (!ec && fs::exists(installed, ec)) return installed.string();
  return TOLVAR_DEFAULT_SCHEDULE;
}

PortfolioResult run_portfolio(const Schedule& schedule, const PortfolioConfig& config) {
  PortfolioResult result;
  const std::vector<Strategy>& list = schedule.strategies;
  // An empty schedule gives 0 slots: nothing starts, and the status falls back to Error.
  const int slots = int(std::min<size_t>(size_t(std::max(1, config.cores)), list.size()));
  const long long memory = config.memory_mb > 0 ? config.memory_mb / std::max(1, slots) : 0;
  std::vector<WorkerResult> finished;

  ProcessSet::Options options;
  options.grace_seconds = config.grace_seconds;
  ProcessSet set(options);
  size_t next = 0;
  // Starts the next strategy in schedule order, or returns false when none is left or under 0.05 s
  // remain. Callers must first check that a slot is free, since the unsigned subtraction for
  // nobody_waits would wrap with all slots taken.
  auto start_next = [&] {
    double elapsed = set.now();
    if (next >= list.size() || config.time_limit - elapsed < 0.05) return false;
    const Strategy& s = list[next];
    // Nobody waits for this slot when every later strategy has a free slot.
    const bool nobody_waits = list.size() - next - 1 <= size_t(slots) - set.running() - 1;
    // With 5 strategies on 4 slots, the first start sees 4 strategies to come and 3 other free
    // slots, so it is held to its share. The fifth, taking over a freed slot, sees 0 and 0 and
    // gets the remaining time.
    double budget = strategy_budget(s.share, slots, config.time_limit, elapsed, nobody_waits);
    WorkerCommand command;
    command.name = s.name;
    command.argv = config.worker;
    for (std::string& a : strategy_arguments(s, config, budget, memory)) command.argv.push_back(a);
    command.limits.wall_seconds = budget;
    // The extra second keeps this limit at or above the rounded one the worker is given, so the
    // worker can stop by itself first: for 7.5 s it is told 8 and the limit here is 8.5.
    command.limits.cpu_seconds = worker_cpu(config, budget) + 1;
    command.limits.memory_mb = memory;
    if (!s.options.empty()) command.extra_file = expand_options(s.options, memory);
    set.start(command);
    ++next;
    return true;
  };
  if (!config.report_dir.empty()) {
    std::error_code ec;
    fs::create_directories(config.report_dir, ec);
  }
  while (int(set.running()) < slots && start_next()) {
  }
  bool decided = false;
  while (set.running() > 0) {
    for (WorkerResult& r : set.wait(1.0)) {
      std::string status = r.status();
      // Only the first deciding result counts. Workers that end after stop_all are still
      // collected, but even a definite answer from one of them can't replace the winner.
      if (!decided && (is_definite(status) || is_input_failure(status))) {
        decided = true;
        // Holds the worker's id for now; it becomes an index once the results are sorted.
        result.winner = r.id;
        set.stop_all();
      }
      finished.push_back(std::move(r));
    }
    if (set.interrupt_signal()) {
      result.interrupt_signal = set.interrupt_signal();
      break;
    }
    // Several workers may have ended in one wait, so this fills every free slot. If nothing can be
    // started, the outer loop goes on until the running workers have ended.
    while (!decided && int(set.running()) < slots && start_next()) {
    }
  }
  // After an interrupt this collects the workers that the break left running, so they too appear
  // in the results.
  for (WorkerResult& r : set.stop_and_reap_all()) finished.push_back(std::move(r));
  // Catches a signal that arrived after the loop's last check.
  if (!result.interrupt_signal) result.interrupt_signal = set.interrupt_signal();

  std::sort(finished.begin(), finished.end(),
            [](const WorkerResult& a, const WorkerResult& b) { return a.id < b.id; });
  // The id is put aside and winner reset to -1, so that it ends as a position in the sorted list
  // or stays -1.
  int winner_id = result.winner;
  result.winner = -1;
  for (size_t i = 0; i < finished.size(); ++i) {
    if (finished[i].id == winner_id) {
      result.winner = int(i);
      result.winner_name = finished[i].name;
      result.winner_time = finished[i].end_time;
      result.status = finished[i].status();
    }
  }
  result.workers = std::move(finished);
  // An interrupt gives the status User only without a winner; a winner's status is kept even if a
  // signal came later.
  if (result.winner < 0)
    result.status = result.interrupt_signal ? "User" : fallback_status(result.workers);
  if (!config.report_dir.empty()) {
    std::string summary = "strategy\tstatus\tended\tcpu_s\twall_s\tmax_rss_kb\n";
    for (const WorkerResult& w : result.workers) {
      fs::path dir(config.report_dir);
      // Files are named after the strategy, so names in a schedule must differ for each worker to
      // keep its own. A failed write doesn't change the result.
      write_file(dir / (w.name + ".stdout"), w.output);
      write_file(dir / (w.name + ".stderr"), w.errors + w.spawn_error);
      summary += w.name + "\t" + w.status() + "\t" + w.how_ended() + "\t" + fixed(w.cpu_seconds) +
                 "\t" + fixed(w.wall_seconds()) + "\t" + std::to_string(w.max_rss_kb) + "\n";
    }
    write_file(fs::path(config.report_dir) / "summary.tsv", summary);
  }
  return result;
}

namespace {

void portfolio_usage(std::FILE* fp) {
  std::fprintf(fp,
               "usage: tolvar [--cores=N] [--time-limit=S] [--cpu-limit=S] [--memory-limit=MB]\n"
               "              [--schedule=FILE] [--report=DIR] [--proof=tstp|native|none]\n"
               "              [--worker=PROGRAM [--worker-arg=ARG]...] PROBLEM\n"
               "Runs the strategies of the schedule on PROBLEM in parallel worker processes;\n"
               "the first definite answer wins.  --cores 1 runs the default strategy alone.\n");
}

}  // namespace

int portfolio_main(int argc, char** argv) {
  PortfolioConfig config;
  config.cores = usable_cores();
  std::string schedule_file, program;
  std::vector<std::string> worker_args;
  bool have_time = false, have_schedule = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool missing = false;
    auto bad = [&](const char* what) {
      std::fprintf(stderr, "tolvar: %s: %s\n", what, arg.c_str());
      portfolio_usage(stderr);
      return 2;
    };
    if (arg == "--help") {
      portfolio_usage(stdout);
      return 0;
    }
    if (take_option("--cores", argc, argv, &i, &value, &missing)) {
      long long n;
      if (missing || !parse_count(value, &n)) return bad("--cores needs a positive count");
      // The cap keeps the conversion to int in range.
      config.cores = int(std::min(n, 4096LL));
    } else if (take_option("--time-limit", argc, argv, &i, &value, &missing)) {
      if (missing || !parse_positive(value, &config.time_limit)) return bad("--time-limit needs seconds");
      have_time = true;
    } else if (take_option("--cpu-limit", argc, argv, &i, &value, &missing)) {
      if (missing || !parse_positive(value, &config.cpu_limit)) return bad("--cpu-limit needs seconds");
    } else if (take_option("--memory-limit", argc, argv, &i, &value, &missing)) {
      if (missing || !parse_count(value, &config.memory_mb)) return bad("--memory-limit needs megabytes");
    } else if (take_option("--schedule", argc, argv, &i, &value, &missing)) {
      if (missing) return bad("--schedule needs a file");
      schedule_file = value;
      have_schedule = true;
    } else if (take_option("--report", argc, argv, &i, &value, &missing)) {
      if (missing) return bad("--report needs a directory");
      config.report_dir = value;
    } else if (take_option("--proof", argc, argv, &i, &value, &missing)) {
      if (missing || (value != "tstp" && value != "native" && value != "none"))
        return bad("--proof is tstp, native or none");
      config.proof = value;
    } else if (take_option("--worker-arg", argc, argv, &i, &value, &missing)) {
      if (missing) return bad("--worker-arg needs a value");
      worker_args.push_back(value);
    } else if (take_option("--worker", argc, argv, &i, &value, &missing)) {
      if (missing) return bad("--worker needs a program");
      program = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A single "-" is not taken as an option and falls through to the problem name.
      return bad("unknown option");
    } else if (config.problem.empty()) {
      config.problem = arg;
    } else {
      return bad("more than one problem");
    }
  }
  if (config.problem.empty()) {
    portfolio_usage(stderr);
    return 2;
  }
  // Done after the loop because the options may come in any order: --cpu-limit=60 alone also sets
  // 60 s of wall time.
  if (!have_time && config.cpu_limit > 0) config.time_limit = config.cpu_limit;
  if (config.memory_mb == 0) config.memory_mb = host_memory_mb();
  config.worker.push_back(program.empty() ? default_tolvar() : program);
  for (std::string& a : worker_args) config.worker.push_back(a);

  Schedule schedule;
  if (config.cores == 1 && !have_schedule) {
    // One core: the prover's own default strategy with all the limits.
    schedule.strategies.push_back(Strategy{"default", 100, "", 0});
  } else {
    std::string error;
    if (!have_schedule) schedule_file = default_schedule();
    auto loaded = load_schedule(schedule_file, &error);
    if (!loaded) {
      std::fputs(error.c_str(), stderr);
      return 1;
    }
    schedule = std::move(*loaded);
  }

  PortfolioResult r = run_portfolio(schedule, config);
  // The summaries go to standard error, so standard output holds just the answer.
  for (const WorkerResult& w : r.workers) {
    std::fprintf(stderr, "%% worker %s: %s, %s, cpu %.2f s, wall %.2f s%s%s\n", w.name.c_str(),
                 w.status().c_str(), w.how_ended().c_str(), w.cpu_seconds, w.wall_seconds(),
                 w.spawn_error.empty() ? "" : ", ", w.spawn_error.c_str());
  }
  if (r.winner >= 0) {
    std::printf("%s\n", winner_line(r.winner_name, r.winner_time).c_str());
    std::fwrite(r.workers[size_t(r.winner)].output.data(), 1, r.workers[size_t(r.winner)].output.size(),
                stdout);
  } else {
    std::printf("%% SZS status %s for %s\n", r.status.c_str(), problem_name(config.problem).c_str());
  }
  // Must come before reraise, since a process killed by a signal doesn't flush its stdio buffers.
  std::fflush(stdout);
  if (r.interrupt_signal) reraise(r.interrupt_signal);
  return szs_exit_status(r.status);
}

}  // namespace tolvar::runner
