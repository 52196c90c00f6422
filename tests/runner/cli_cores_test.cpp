// The tolvar command line on a TPTP problem: without --cores it runs the
// portfolio on the cores it may use, with --cores 1 (or on one core, or
// with options that ask for one strategy) the single strategy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "runner/portfolio.h"
#include "runner_helpers.h"

namespace tolvar::runner {
namespace {

using runner_test::ScratchDir;

struct CliRun {
  int exit = -1;
  std::string out;
};

// Starts the real tolvar in `dir` with `args`, its output in dir/stdout;
// with one_cpu it may run on the first CPU of this process's affinity mask
// only, as `taskset -c` would.
pid_t start_tolvar(const ScratchDir& dir, const std::vector<std::string>& args, bool one_cpu) {
  const std::string out = dir.file("stdout");
  pid_t pid = fork();
  if (pid == 0) {
    if (one_cpu) {
      cpu_set_t mask;
      CPU_ZERO(&mask);
      sched_getaffinity(0, sizeof mask, &mask);
      int first = 0;
      while (!CPU_ISSET(first, &mask)) ++first;
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(first, &one);
      if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(126);
    }
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    if (fd < 0 || null < 0) _exit(126);
    dup2(fd, 1);
    dup2(null, 2);
    std::vector<char*> argv{const_cast<char*>(TOLVAR_CLI)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TOLVAR_CLI, argv.data());
    _exit(127);
  }
  return pid;
}

CliRun finish_tolvar(const ScratchDir& dir, pid_t pid) {
  CliRun r;
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = runner_test::read_file(dir.file("stdout"));
  return r;
}

CliRun run_tolvar(const ScratchDir& dir, const std::vector<std::string>& args, bool one_cpu = false) {
  return finish_tolvar(dir, start_tolvar(dir, args, one_cpu));
}

constexpr const char* kWinner = "% Portfolio: strategy ";
constexpr const char* kProblem = "cnf(a, axiom, p(X) | q).\ncnf(b, axiom, ~p(a)).\ncnf(c, axiom, ~q).\n";

// The single strategy's answer, with no portfolio line.
TEST(CommandLineCores, OneCoreAndOneStrategyOptionsRunTheSingleStrategy) {
  ScratchDir dir;
  runner_test::write_file(dir.file("p.p"), kProblem);
  const CliRun single = run_tolvar(dir, {"--cores=1", "--proof=none", "p.p"});
  EXPECT_EQ(single.exit, 0);
  EXPECT_EQ(single.out, "% SZS status Unsatisfiable for p\n");
  // Asking for one strategy's run chooses the single strategy by itself.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--strategy", "binary", "--proof=none", "p.p"},
        std::vector<std::string>{"--strategy", "auto", "--proof=none", "p.p"},
        std::vector<std::string>{"--proof=none", "--report", "full.out", "p.p"},
        std::vector<std::string>{"--proof=none", "p.p", "report.out"}}) {
    const CliRun r = run_tolvar(dir, args);
    EXPECT_EQ(r.exit, 0) << args[0];
    EXPECT_EQ(r.out, "% SZS status Unsatisfiable for p\n") << args[0];
  }
  // A machine (or a taskset) with one core runs what --cores 1 runs.
  const CliRun one_cpu = run_tolvar(dir, {"--proof=none", "p.p"}, /*one_cpu=*/true);
  EXPECT_EQ(one_cpu.exit, single.exit);
  EXPECT_EQ(one_cpu.out, single.out);
  // With the portfolio asked for explicitly, one-strategy options are an error.
  for (const char* option : {"--strategy=binary", "--options=opts.in", "--proof=dot"}) {
    const CliRun r = run_tolvar(dir, {"--cores=2", option, "p.p"});
    EXPECT_EQ(r.exit, 2) << option;
    EXPECT_EQ(r.out, "") << option;
  }
}

// Without --cores, a machine with more than one usable core runs the
// portfolio: its line names the winning strategy before the winner's
// answer and proof.  The workers run under an address-space limit, which
// an AddressSanitizer build cannot start in, so this runs in the other
// builds only.
TEST(CommandLineCores, DefaultRunsThePortfolioOnTheUsableCores) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "portfolio workers cannot start under AddressSanitizer";
#else
  if (usable_cores() < 2) GTEST_SKIP() << "this machine lets the test use one core only";
  ScratchDir dir;
  runner_test::write_file(dir.file("p.p"), kProblem);
  const CliRun r = run_tolvar(dir, {"p.p"});
  EXPECT_EQ(r.exit, 0) << r.out;
  ASSERT_TRUE(r.out.starts_with(kWinner)) << r.out;
  const std::string rest = r.out.substr(r.out.find('\n') + 1);
  EXPECT_TRUE(rest.starts_with("% SZS status Unsatisfiable for p\n% SZS output start CNFRefutation for p\n"))
      << r.out;
  EXPECT_NE(rest.find("% SZS output end CNFRefutation for p\n"), std::string::npos) << r.out;
#endif
}

// With --cores above 1, --report names a folder that keeps every worker's
// output and the summary, and the winner's native report with its proof.
TEST(CommandLineCores, ReportFolderOfThePortfolio) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "portfolio workers cannot start under AddressSanitizer";
#else
  ScratchDir dir;
  runner_test::write_file(dir.file("p.p"), kProblem);
  const CliRun r = run_tolvar(dir, {"--cores=2", "--report", "reports", "--proof=none", "p.p"});
  EXPECT_EQ(r.exit, 0) << r.out;
  ASSERT_TRUE(r.out.starts_with(kWinner)) << r.out;
  const std::string winner = r.out.substr(std::string(kWinner).size(), r.out.find(' ', std::string(kWinner).size()) -
                                                                          std::string(kWinner).size());
  const std::string summary = runner_test::read_file(dir.file("reports/summary.tsv"));
  EXPECT_NE(summary.find(winner), std::string::npos) << summary;
  EXPECT_EQ(runner_test::read_file(dir.file("reports/" + winner + ".stdout")),
            r.out.substr(r.out.find('\n') + 1));
  EXPECT_NE(runner_test::read_file(dir.file("reports/" + winner + ".report")).find("PROOF"), std::string::npos);
#endif
}

// SIGINT or SIGTERM to a default run stops and reaps every worker (and
// what they started) before tolvar ends with the signal.  The schedule is
// the test's own: two binary-resolution strategies, which search on for
// ever on this satisfiable problem (a strategy of the shipped schedule may
// well saturate it and answer Satisfiable at once).
TEST(CommandLineCores, SignalToTheDefaultRunLeavesNoWorker) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "portfolio workers cannot start under AddressSanitizer";
#else
  if (usable_cores() < 2) GTEST_SKIP() << "this machine lets the test use one core only";
  for (int sig : {SIGINT, SIGTERM}) {
    ScratchDir dir;
    runner_test::write_file(
        dir.file("p.p"),
        "cnf(a, axiom, p(a)).\ncnf(a2, axiom, p(b)).\ncnf(b, axiom, ~p(X) | ~p(Y) | p(h(X, Y))).\n");
    runner_test::write_file(dir.file("two.txt"),
                            "name=bin1 share=50 options=set(binary_res). set(factor).\n"
                            "name=bin2 share=50 options=set(binary_res). set(factor). assign(pick_given_ratio, 2).\n");
    pid_t pid = start_tolvar(dir, {"--time-limit=60", "--schedule=two.txt", "p.p"}, false);
    std::vector<pid_t> workers;
    for (int i = 0; i < 200 && workers.size() < 2; ++i) {
      usleep(10000);
      workers = runner_test::children_of(pid);
    }
    ASSERT_GE(workers.size(), 2u) << "no portfolio workers";
    usleep(300000);  // the workers are searching
    const std::set<pid_t> groups(workers.begin(), workers.end());
    ASSERT_EQ(kill(pid, sig), 0);
    const CliRun r = finish_tolvar(dir, pid);
    EXPECT_EQ(r.exit, 128 + sig);
    EXPECT_EQ(r.out, "% SZS status User for p\n");
    for (pid_t w : workers) EXPECT_FALSE(runner_test::process_exists(w)) << w;
    EXPECT_TRUE(runner_test::processes_in_groups(groups).empty());
  }
#endif
}

}  // namespace
}  // namespace tolvar::runner
