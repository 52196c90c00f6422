// The portfolio: which worker wins, what the others get, what each worker
// is given, and what is left after the parent is interrupted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <set>

#include "runner/portfolio.h"
#include "runner/szs.h"
#include "runner_helpers.h"

extern char** environ;

namespace tolvar::runner {
namespace {

using runner_test::ScratchDir;

// The check that shares add up to 100 is switched off here. A schedule that does not parse fails
// the test and yields an empty Schedule, so the missing optional is not dereferenced.
Schedule schedule_of(const std::string& text) {
  std::string error;
  auto s = parse_schedule(text, "test", &error, /*check_total=*/false);
  EXPECT_TRUE(s) << error;
  return s ? *s : Schedule{};
}

// The problem path matters for its file name: PUZ001-1 is what the workers' SZS lines are expected
// to carry.
PortfolioConfig config_for(int cores, double seconds) {
  PortfolioConfig c;
  c.worker = {runner_test::fake_tolvar()};
  c.problem = "/problems/PUZ001-1.p";
  c.cores = cores;
  c.time_limit = seconds;
  c.grace_seconds = 0.5;
  return c;
}

// The reference points into r, so r must outlive it. For an unknown name the test is marked failed
// and a static empty result is returned, since a reference to a local one would dangle.
const WorkerResult& worker(const PortfolioResult& r, const std::string& name) {
  for (const WorkerResult& w : r.workers)
    if (w.name == name) return w;
  static WorkerResult none;
  ADD_FAILURE() << "no worker " << name;
  return none;
}

// "quitter" ends first, but GaveUp settles nothing, so the run goes on until "model" answers after
// 0.6 s. "slow" would need 20 s and is cut short.
TEST(Portfolio, FirstDefiniteAnswerWinsAndTheOthersAreStopped) {
  PortfolioResult r = run_portfolio(
      schedule_of("name=slow share=40 options=fake(sleep, 20). fake(status, Theorem).\n"
                  "name=quitter share=30 options=fake(sleep, 0.1). fake(status, GaveUp).\n"
                  "name=model share=30 options=fake(sleep, 0.6). fake(status, CounterSatisfiable).\n"),
      config_for(3, 30));
  // This must stop the test on failure: winner is -1 when nobody wins, and as a size_t it would
  // index far outside workers.
  ASSERT_GE(r.winner, 0);
  EXPECT_EQ(r.winner_name, "model");
  EXPECT_EQ(r.status, "CounterSatisfiable");
  // The lower bound leaves 0.1 s of slack below the 0.6 s sleep. The upper one shows that the
  // portfolio did not wait for "slow".
  EXPECT_GE(r.winner_time, 0.5);
  EXPECT_LT(r.winner_time, 10);
  EXPECT_EQ(r.workers[size_t(r.winner)].output, "% SZS status CounterSatisfiable for PUZ001-1\n");
  ASSERT_EQ(r.workers.size(), 3u);
  // A worker stopped because another one won reports "User", which keeps it apart from one that
  // gave up or ran out of time.
  EXPECT_EQ(worker(r, "slow").status(), "User");
  EXPECT_TRUE(worker(r, "slow").stopped);
  EXPECT_EQ(worker(r, "quitter").status(), "GaveUp");
  EXPECT_FALSE(worker(r, "quitter").stopped);
}

// Each case pits two outcomes against each other: Timeout and MemoryOut both outrank GaveUp, and
// GaveUp outranks a crash. Error is reported when a crash is all there is.
TEST(Portfolio, WithoutAWinnerTheMostTellingStatusIsReported) {
  struct Case {
    const char* schedule;
    const char* status;
  } cases[] = {
      {"name=a share=50 options=fake(status, GaveUp).\n"
       "name=b share=50 options=fake(sleep, 30).\n",  // runs out of time
       "Timeout"},
      {"name=a share=50 options=fake(status, GaveUp).\nname=b share=50 options=fake(crash, 1).\n",
       "GaveUp"},
      {"name=a share=50 options=fake(status, GaveUp).\n"
       "name=b share=50 options=fake(status, MemoryOut).\n",
       "MemoryOut"},
      {"name=a share=100 options=fake(crash, 1).\n", "Error"},
  };
  for (const Case& c : cases) {
    // Two slots let both strategies of a case start at once, and the limit of one second turns the
    // 30 s sleep into a timeout.
    PortfolioResult r = run_portfolio(schedule_of(c.schedule), config_for(2, 1));
    EXPECT_EQ(r.winner, -1) << c.schedule;
    EXPECT_EQ(r.status, c.status) << c.schedule;
  }
}

// The crash comes well before the answer at 0.3 s, so the portfolio has to outlive a dead worker
// to find the winner.
TEST(Portfolio, CrashedWorkerDoesNotStopTheOthers) {
  PortfolioResult r = run_portfolio(
      schedule_of("name=crash share=50 options=fake(crash, 1).\n"
                  "name=prover share=50 options=fake(sleep, 0.3). fake(status, Theorem). fake(proof, 4).\n"),
      config_for(2, 20));
  EXPECT_EQ(r.winner_name, "prover");
  EXPECT_EQ(worker(r, "crash").status(), "Error");
  EXPECT_EQ(proof_steps(r.workers[size_t(r.winner)].output), 4);
}

// A syntax error lies in the problem, which all strategies share, so it ends the run like a
// definite answer and its worker is named the winner.
TEST(Portfolio, InputErrorEndsThePortfolio) {
  PortfolioResult r = run_portfolio(
      schedule_of("name=a share=50 options=fake(sleep, 30). fake(status, Theorem).\n"
                  "name=b share=50 options=fake(status, SyntaxError).\n"),
      config_for(2, 60));
  EXPECT_EQ(r.status, "SyntaxError");
  EXPECT_EQ(r.winner_name, "b");
  EXPECT_EQ(worker(r, "a").status(), "User");
}

TEST(Portfolio, OneCoreRunsTheStrategiesInTurn) {
  PortfolioResult r = run_portfolio(
      schedule_of("name=first share=40 options=fake(sleep, 0.2). fake(status, GaveUp).\n"
                  "name=second share=40 options=fake(status, Theorem).\n"
                  "name=third share=20 options=fake(status, Theorem).\n"),
      config_for(1, 20));
  EXPECT_EQ(r.winner_name, "second");
  // A strategy that was not started has no entry in workers, so the count itself shows that
  // "third" was skipped.
  ASSERT_EQ(r.workers.size(), 2u);  // the third never started
  // With one slot the runs may not overlap: the second starts no earlier than the first ends.
  EXPECT_GE(worker(r, "second").start_time, worker(r, "first").end_time);
}

TEST(Portfolio, NextStrategyTakesAFreedSlot) {
  // Two slots; when "short" gives up, "third" starts while "long" still runs.
  PortfolioResult r = run_portfolio(
      schedule_of("name=long share=40 options=fake(sleep, 1.5). fake(status, Theorem).\n"
                  "name=short share=30 options=fake(status, GaveUp).\n"
                  "name=third share=30 options=fake(sleep, 0.3). fake(status, Unsatisfiable).\n"),
      config_for(2, 20));
  // "third" starts almost at once and needs 0.3 s, so it answers long before "long" wakes at 1.5
  // s.
  EXPECT_EQ(r.winner_name, "third");
  EXPECT_LT(worker(r, "third").start_time, worker(r, "long").end_time);
  EXPECT_EQ(worker(r, "long").status(), "User");
}

TEST(Portfolio, WorkersGetTheirShareOfTimeAndMemory) {
  ScratchDir dir;
  PortfolioConfig config = config_for(2, 10);
  config.memory_mb = 1000;
  config.proof = "tstp";
  config.report_dir = dir.file("reports");
  // Two slots, three strategies: "c" waits for a slot while "a" and "b"
  // run, so they get their shares of 2 x 10 s; "c" starts when "a" gives
  // up, with nobody behind it, and gets all the time that is left.
  PortfolioResult r = run_portfolio(
      schedule_of("name=a share=25 options=fake(args, " + dir.file("a.args") + "). fake(options, " +
                  dir.file("a.options") + "). assign(max_mem, @MAX_MEM_KB@). fake(status, GaveUp).\n"
                  "name=b share=30 options=fake(args, " + dir.file("b.args") + "). fake(sleep, 0.5). "
                  "fake(status, GaveUp).\n"
                  "name=c share=45 options=fake(args, " + dir.file("c.args") + "). fake(status, GaveUp).\n"),
      config);
  EXPECT_EQ(r.status, "GaveUp");
  // With 2 x 10 s to share out, 25 percent gives "a" 5 s. The 1000 MB are split evenly over the
  // two slots, which gives 500 for each worker.
  std::vector<std::string> a = runner_test::read_lines(dir.file("a.args"));
  // The built-in strategy "none": the worker runs the options alone.
  std::vector<std::string> expected_a{"--cores=1", "--strategy", "none", "--options", "/dev/fd/3",
                                      "--time-limit=5", "--cpu-limit=5", "--memory-limit=500",
                                      "--report", dir.file("reports") + "/a.report", "--proof=tstp",
                                      "/problems/PUZ001-1.p"};
  EXPECT_EQ(a, expected_a);
  std::vector<std::string> b = runner_test::read_lines(dir.file("b.args"));
  // The fixed arguments come first, so the time limit is at index 5 and the CPU limit at index 6.
  // The size is asserted before either is read.
  ASSERT_GE(b.size(), 7u);
  // 30 percent of 20 s is 6 s.
  EXPECT_EQ(b[5], "--time-limit=6");
  EXPECT_EQ(b[6], "--cpu-limit=6");
  std::vector<std::string> c = runner_test::read_lines(dir.file("c.args"));
  ASSERT_GE(c.size(), 7u);
  // The plain share would be 45 percent of 20 s, or 9 s. Seeing 10 proves that the last strategy
  // gets the time left; "a" gave up almost at once, so that rounds to the full 10 s.
  EXPECT_EQ(c[5], "--time-limit=10");
  EXPECT_EQ(c[6], "--cpu-limit=10");
  // The worker's copy of its options shows the placeholder filled in and the rest passed on
  // unchanged. The worker's 500 MB are 512000 KB, and max_mem is three quarters of that, 384000.
  EXPECT_EQ(runner_test::read_file(dir.file("a.options")),
            "fake(args, " + dir.file("a.args") + "). fake(options, " + dir.file("a.options") +
                "). assign(max_mem, 384000). fake(status, GaveUp).");
  // --report keeps every worker's output and a summary.
  EXPECT_EQ(runner_test::read_file(dir.file("reports/b.stdout")), "% SZS status GaveUp for PUZ001-1\n");
  std::vector<std::string> summary = runner_test::read_lines(dir.file("reports/summary.tsv"));
  // One header line and one line for each of the three strategies.
  ASSERT_EQ(summary.size(), 4u);
  EXPECT_EQ(summary[0], "strategy\tstatus\tended\tcpu_s\twall_s\tmax_rss_kb");
  // The first 16 characters end at the tab after "exit 0". The columns behind it are measured
  // times and memory, which differ from run to run.
  EXPECT_EQ(summary[1].substr(0, 16), "a\tGaveUp\texit 0\t");
}

// With a slot for every strategy nobody waits, so whatever the shares,
// every strategy runs for the whole time from the start.
TEST(Portfolio, EnoughCoresGiveEveryStrategyTheWholeTime) {
  ScratchDir dir;
  std::string text;
  for (const char* name : {"a", "b", "c"}) {
    // Very uneven shares, 80 against 10 and 10, would show up in the time limits if they were
    // still applied.
    text += std::string("name=") + name + " share=" + (name[0] == 'a' ? "80" : "10") +
            " options=fake(args, " + dir.file(std::string(name) + ".args") + "). fake(status, GaveUp).\n";
  }
  PortfolioResult r = run_portfolio(schedule_of(text), config_for(8, 12));
  ASSERT_EQ(r.workers.size(), 3u);
  for (const char* name : {"a", "b", "c"}) {
    // A start within half a second means that no strategy waited for another to end.
    EXPECT_LT(worker(r, name).start_time, 0.5) << name;
    std::vector<std::string> args = runner_test::read_lines(dir.file(std::string(name) + ".args"));
    ASSERT_GE(args.size(), 6u) << name;
    EXPECT_EQ(args[5], "--time-limit=12") << name;
  }
}

TEST(Portfolio, CpuLimitCapsEveryWorker) {
  ScratchDir dir;
  PortfolioConfig config = config_for(1, 10);
  // The CPU limit is set below the wall-clock limit on purpose, so that the two can be told apart:
  // the time limit stays at 10 and only the CPU limit drops to 3.
  config.cpu_limit = 3;
  run_portfolio(schedule_of("name=a share=100 options=fake(args, " + dir.file("args") + ").\n"), config);
  std::vector<std::string> args = runner_test::read_lines(dir.file("args"));
  ASSERT_GE(args.size(), 7u);
  EXPECT_EQ(args[5], "--time-limit=10");
  EXPECT_EQ(args[6], "--cpu-limit=3");
}

TEST(Portfolio, ProblemNamesDropDirectoryAndExtension) {
  EXPECT_EQ(problem_name("/a/b/PUZ001-1.p"), "PUZ001-1");
  EXPECT_EQ(problem_name("x.tptp"), "x");
  // Only a known problem extension is dropped; ".in" stays part of the name.
  EXPECT_EQ(problem_name("dir/job.in"), "job.in");
}

// Runs the portfolio program as a child with its output in a file.
pid_t spawn_portfolio(const std::vector<std::string>& args, const std::string& out) {
  std::vector<char*> argv;
  std::string tool = TOLVAR_PORTFOLIO_TOOL;
  argv.push_back(tool.data());
  // The arguments are copied because argv needs mutable pointers. The copy and tool must live
  // until posix_spawn returns, as argv points into them.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Errors go to a file of their own, named after the output file with ".err" added, so that tests
  // can check standard output exactly.
  posix_spawn_file_actions_addopen(&actions, 2, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST(Portfolio, SignalToTheParentLeavesNoProcessBehind) {
  for (int sig : {SIGINT, SIGTERM}) {
    ScratchDir dir;
    std::string pids = dir.file("pids");
    runner_test::write_file(
        dir.file("schedule.txt"),
        "name=a share=40 options=fake(pidfile, " + pids + "). fake(child, 1). fake(sleep, 60).\n"
        "name=b share=30 options=fake(pidfile, " + pids + "). fake(ignore_term, 1). fake(child, 1). fake(sleep, 60).\n"
        "name=c share=30 options=fake(pidfile, " + pids + "). fake(sleep, 60).\n");
    runner_test::write_file(dir.file("p.p"), "cnf(a, axiom, p).\n");
    pid_t pid = spawn_portfolio({"--cores=3", "--time-limit=120", "--schedule=" + dir.file("schedule.txt"),
                                 "--worker=" + runner_test::fake_tolvar(), dir.file("p.p")},
                                dir.file("out"));
    ASSERT_GT(pid, 0);
    // The signal may be sent only when all five processes exist; sent earlier, it could find
    // nothing to clean up and the test would prove little.
    ASSERT_TRUE(runner_test::wait_for_pids(pids, 5, 20));
    std::vector<pid_t> before = runner_test::read_pids(pids);
    std::set<pid_t> groups;
    // A process whose group id equals its own id leads its group. The children belong to their
    // worker's group and are left out, which leaves three.
    for (pid_t p : before)
      if (getpgid(p) == p) groups.insert(p);
    EXPECT_EQ(groups.size(), 3u);  // every worker leads its own group
    ASSERT_EQ(kill(pid, sig), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The parent must die of the signal itself and not just exit with a status, so that whoever
    // started it can see that it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(runner_test::read_file(dir.file("out")), "% SZS status User for p\n");
    for (pid_t p : before) EXPECT_FALSE(runner_test::process_exists(p)) << p;
    // Searching by group also finds processes that did not write their id to the file.
    EXPECT_TRUE(runner_test::processes_in_groups(groups).empty());
  }
}

// Reaps the child, and gives 128 plus the signal number if it did not exit by itself.
int wait_exit(pid_t pid) {
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(PortfolioProgram, PrintsTheWinnerAndOneLinePerWorker) {
  ScratchDir dir;
  runner_test::write_file(dir.file("s.txt"),
                          "name=fails share=50 options=fake(status, GaveUp).\n"
                          "name=proves share=50 options=fake(sleep, 0.2). fake(status, Theorem). fake(proof, 2).\n");
  pid_t pid = spawn_portfolio({"--cores=2", "--time-limit=20", "--schedule=" + dir.file("s.txt"),
                               "--worker=" + runner_test::fake_tolvar(), "/x/GRP001-1.p"},
                              dir.file("out"));
  EXPECT_EQ(wait_exit(pid), 0);
  std::vector<std::string> out = runner_test::read_lines(dir.file("out"));
  // Six lines: the portfolio comment, the status, the start of the proof, its two steps, and the
  // end at index 5.
  ASSERT_EQ(out.size(), 6u) << runner_test::read_file(dir.file("out"));
  // The winner sleeps 0.2 s, so its time begins with "0."; the digits after that vary.
  EXPECT_TRUE(out[0].starts_with("% Portfolio: strategy proves won at 0.")) << out[0];
  EXPECT_EQ(out[1], "% SZS status Theorem for GRP001-1");
  EXPECT_EQ(out[2], "% SZS output start CNFRefutation for GRP001-1");
  EXPECT_EQ(out[5], "% SZS output end CNFRefutation for GRP001-1");
  std::vector<std::string> err = runner_test::read_lines(dir.file("out.err"));
  // The workers' lines go to standard error, one for each, and leave the output to the answer.
  ASSERT_EQ(err.size(), 2u);
  EXPECT_TRUE(err[0].starts_with("% worker fails: GaveUp, exit 0, cpu ")) << err[0];
  EXPECT_TRUE(err[1].starts_with("% worker proves: Theorem, exit 0, cpu ")) << err[1];
}

// The program's exit status is that of a single TPTP run with the same
// answer, so scripts read a portfolio run as they read one strategy's.
TEST(PortfolioProgram, ExitStatusFollowsTheAnswer) {
  struct Case {
    const char* options;
    int exit;
  } cases[] = {
      {"fake(status, Theorem).", 0},
      {"fake(status, CounterSatisfiable).", 1},
      {"fake(status, GaveUp).", 3},
      {"fake(status, ResourceOut).", 4},
      {"fake(status, MemoryOut).", 6},
      {"fake(status, SyntaxError).", 8},
      {"fake(status, Inappropriate).", 9},
      {"fake(crash, 1).", 10},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case keeps one run's files from being read as another's.
    ScratchDir dir;
    runner_test::write_file(dir.file("s.txt"), std::string("name=only share=100 options=") + c.options + "\n");
    pid_t pid = spawn_portfolio({"--cores=2", "--time-limit=20", "--schedule=" + dir.file("s.txt"),
                                 "--worker=" + runner_test::fake_tolvar(), "/x/GRP001-1.p"},
                                dir.file("out"));
    EXPECT_EQ(wait_exit(pid), c.exit) << c.options;
  }
  ScratchDir dir;
  // The timeout stands outside the table because it needs a time limit of one second, where the
  // table's cases have 20.
  runner_test::write_file(dir.file("s.txt"), "name=slow share=100 options=fake(sleep, 30).\n");
  pid_t pid = spawn_portfolio({"--cores=2", "--time-limit=1", "--schedule=" + dir.file("s.txt"),
                               "--worker=" + runner_test::fake_tolvar(), "/x/GRP001-1.p"},
                              dir.file("out"));
  EXPECT_EQ(wait_exit(pid), 5);
  EXPECT_EQ(runner_test::read_file(dir.file("out")), "% SZS status Timeout for GRP001-1\n");
}

TEST(PortfolioProgram, RefusesBadSchedulesAndArguments) {
  ScratchDir dir;
  // The shares add up to 60. The program checks the total, unlike schedule_of() above.
  runner_test::write_file(dir.file("bad.txt"), "name=a share=60 options=\n");
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string error_start;
  } cases[] = {
      {{"--cores=2", "--schedule=" + dir.file("bad.txt"), "p.p"}, 1,
       dir.file("bad.txt") + ": the shares add up to 60, not 100"},
      {{"--cores=0", "p.p"}, 2, "tolvar: --cores needs a positive count: --cores=0"},
      {{"--time-limit", "soon", "p.p"}, 2, "tolvar: --time-limit needs seconds: --time-limit"},
      {{"--proof=pdf", "p.p"}, 2, "tolvar: --proof is tstp, native or none: --proof=pdf"},
      {{"--colour", "p.p"}, 2, "tolvar: unknown option: --colour"},
      {{"a.p", "b.p"}, 2, "tolvar: more than one problem: b.p"},
      {{"--cores=2"}, 2, "usage: tolvar"},
  };
  // A bad schedule ends with 1 and bad arguments with 2. Each spawn truncates both output files,
  // so a case sees only its own messages even though the directory is shared.
  for (const Case& c : cases) {
    EXPECT_EQ(wait_exit(spawn_portfolio(c.args, dir.file("out"))), c.exit) << c.error_start;
    EXPECT_TRUE(runner_test::read_file(dir.file("out.err")).starts_with(c.error_start))
        << runner_test::read_file(dir.file("out.err"));
    // Standard output stays empty, so a script that looks there for a status line finds none.
    EXPECT_EQ(runner_test::read_file(dir.file("out")), "");
  }
}

}  // namespace
}  // namespace tolvar::runner
