// The supervisor's process handling: limits, stopping, reaping, capture.
#include <gtest/gtest.h>
#include <signal.h>

#include <set>

#include "runner/process_set.h"
#include "runner_helpers.h"

namespace tolvar::runner {
namespace {

using runner_test::ScratchDir;

// A fake worker that does what `behaviour` (fake(...) commands) says.
WorkerCommand fake(const std::string& name, const std::string& behaviour, Limits limits = {}) {
  WorkerCommand c;
  c.name = name;
  // The behaviour travels as the extra file, and kExtraFilePath tells the worker where to read it.
  // The problem path is built from the name, so worker "p1" reports its status for p1.
  c.argv = {runner_test::fake_tolvar(), "--options", kExtraFilePath, "/problems/" + name + ".p"};
  c.limits = limits;
  c.extra_file = behaviour;
  return c;
}

std::vector<WorkerResult> run_all(ProcessSet& set, double seconds = 30) {
  std::vector<WorkerResult> all;
  // One deadline covers the whole loop, and each wait gets only what is left of it. If it passes,
  // the results gathered so far are returned, which is why callers check the size first.
  double until = set.now() + seconds;
  while (set.running() > 0 && set.now() < until)
    for (WorkerResult& r : set.wait(until - set.now())) all.push_back(std::move(r));
  return all;
}

const WorkerResult& by_name(const std::vector<WorkerResult>& all, const std::string& name) {
  for (const WorkerResult& r : all)
    if (r.name == name) return r;
  // Static, so that the returned reference stays valid after the call.
  static WorkerResult none;
  ADD_FAILURE() << "no result for " << name;
  return none;
}

TEST(ProcessSet, CapturesOutputAndExitStatus) {
  ProcessSet set;
  // The exit code 3 goes with a Theorem on purpose: the status comes from the SZS line in the
  // output, not from the code.
  set.start(fake("p1", "fake(status, Theorem). fake(proof, 2). fake(exit, 3)."));
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 1u);
  const WorkerResult& r = all[0];
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.how_ended(), "exit 3");
  EXPECT_EQ(r.status(), "Theorem");
  EXPECT_NE(r.output.find("% SZS status Theorem for p1\n% SZS output start CNFRefutation for p1\n"),
            std::string::npos)
      << r.output;
  EXPECT_GT(r.max_rss_kb, 0);
  EXPECT_GE(r.wall_seconds(), 0);
}

TEST(ProcessSet, ExtraFileIsReadableOnDescriptorThree) {
  ScratchDir dir;
  ProcessSet set;
  // The text behind the command and the final newline show that the file arrives complete and
  // unaltered.
  std::string text = "fake(options, " + dir.file("copy") + "). % the rest of the options\n";
  set.start(fake("w", text));
  run_all(set);
  EXPECT_EQ(runner_test::read_file(dir.file("copy")), text);
}

TEST(ProcessSet, CrashIsAnErrorAndTheOthersGoOn) {
  ProcessSet set;
  set.start(fake("crash", "fake(crash, 1)."));
  set.start(fake("later", "fake(sleep, 0.5). fake(status, Satisfiable)."));
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(by_name(all, "crash").status(), "Error");
  EXPECT_EQ(by_name(all, "crash").how_ended(), "signal SIGSEGV");
  EXPECT_EQ(by_name(all, "later").status(), "Satisfiable");
  EXPECT_FALSE(by_name(all, "later").stopped);
}

TEST(ProcessSet, ExitWithoutAnAnswerIsAnError) {
  ProcessSet set;
  // Exit code 0 alone does not count as success: without a status line the result is an error.
  set.start(fake("quiet", "fake(exit, 0)."));
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].status(), "Error");
}

// At the soft limit the kernel sends SIGXCPU. A worker that ignores it runs on to the hard limit
// and gets SIGKILL, and both endings have to be read as Timeout.
TEST(ProcessSet, CpuLimitEndsAWorkerAsTimeout) {
  struct Case {
    const char* behaviour;
    const char* ended;
  } cases[] = {
      {"fake(spin, 0).", "signal SIGXCPU"},                       // the soft limit
      {"fake(ignore_xcpu, 1). fake(spin, 0).", "signal SIGKILL"},  // the hard limit
  };
  for (const Case& c : cases) {
    ProcessSet set;
    Limits limits;
    limits.cpu_seconds = 1;
    set.start(fake("spin", c.behaviour, limits));
    auto all = run_all(set);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].how_ended(), c.ended) << c.behaviour;
    EXPECT_EQ(all[0].status(), "Timeout") << c.behaviour;
    // The kernel ended the worker, not a call to stop(), so the flag stays clear.
    EXPECT_FALSE(all[0].stopped);
    // The rusage figures lag the kernel's limit check a little on a busy machine.
    EXPECT_GT(all[0].cpu_seconds, 0.5) << c.behaviour;
  }
}

TEST(ProcessSet, WallDeadlineStopsAWorkerAsTimeout) {
  ProcessSet set;
  Limits limits;
  // A sleeping worker uses hardly any CPU time, so only the wall-clock deadline can end it.
  limits.wall_seconds = 0.3;
  set.start(fake("sleepy", "fake(sleep, 30).", limits));
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(all[0].timed_out);
  EXPECT_EQ(all[0].status(), "Timeout");
  EXPECT_LT(all[0].wall_seconds(), 5);
}

TEST(ProcessSet, MemoryLimitContainsAHungryWorker) {
  ProcessSet set;
  Limits small;
  small.memory_mb = 64;
  set.start(fake("hog", "fake(say, started). fake(hog, 500). fake(status, Theorem).", small));
  set.start(fake("modest", "fake(status, GaveUp)."));
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 2u);
  // The shell cannot hold 500 MB under a 64 MB address-space limit.
  EXPECT_EQ(by_name(all, "hog").output.substr(0, 8), "started\n");
  // The exact ending is left open; what matters is that the worker did not get as far as its
  // answer.
  EXPECT_NE(by_name(all, "hog").status(), "Theorem");
  EXPECT_EQ(by_name(all, "modest").status(), "GaveUp");
}

TEST(ProcessSet, WorkerThatIgnoresTermIsKilledAfterTheGrace) {
  ScratchDir dir;
  ProcessSet::Options options;
  options.grace_seconds = 0.5;
  ProcessSet set(options);
  int id = set.start(fake("stubborn", "fake(pidfile, " + dir.file("pids") +
                                          "). fake(ignore_term, 1). fake(child, 1). fake(sleep, 60)."));
  // The second id comes from the child, which is started after SIGTERM is ignored. Waiting for
  // both ids therefore makes sure that stop() meets a worker that is already stubborn.
  ASSERT_TRUE(runner_test::wait_for_pids(dir.file("pids"), 2, 10));
  set.stop(id);
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(all[0].stopped);
  // SIGTERM has no effect here, so the worker lasts until SIGKILL follows at the end of the grace
  // of 0.5 s. The wall time is checked against 0.4 to leave some slack.
  EXPECT_EQ(all[0].how_ended(), "signal SIGKILL");
  EXPECT_EQ(all[0].status(), "User");
  EXPECT_GE(all[0].wall_seconds(), 0.4);
  // The worker and the child it left behind are gone, zombies included.
  std::vector<pid_t> pids = runner_test::read_pids(dir.file("pids"));
  for (pid_t pid : pids) EXPECT_FALSE(runner_test::process_exists(pid)) << pid;
  // The worker writes its id before it starts the child, so pids[0] is the worker and also the id
  // of its group.
  EXPECT_TRUE(runner_test::processes_in_groups({pids[0]}).empty());
}

// The worker answers and exits while its child is still alive. By the time the result has been
// collected, the child must be gone as well.
TEST(ProcessSet, ChildrenLeftByAFinishedWorkerAreReaped) {
  ScratchDir dir;
  ProcessSet set;
  set.start(fake("leaver", "fake(pidfile, " + dir.file("pids") + "). fake(child, 1). fake(status, Theorem)."));
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].status(), "Theorem");
  std::vector<pid_t> pids = runner_test::read_pids(dir.file("pids"));
  // Without this check an empty id file would let the loop below pass without testing anything.
  ASSERT_EQ(pids.size(), 2u);
  for (pid_t pid : pids) EXPECT_FALSE(runner_test::process_exists(pid)) << pid;
}

TEST(ProcessSet, ProgramThatCannotStartIsReportedAsError) {
  ProcessSet set;
  WorkerCommand c;
  c.name = "missing";
  c.argv = {"/nonexistent/tolvar", "x.p"};
  // A failed start is not reported by start() here but arrives through wait() as a result, like
  // any other ending. One command names a path that does not exist, the other a bare name that has
  // to be searched for.
  set.start(c);
  WorkerCommand d = c;
  d.name = "not-in-path";
  d.argv = {"tolvar-no-such-program-anywhere"};
  set.start(d);
  auto all = run_all(set);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(by_name(all, "missing").status(), "Error");
  EXPECT_NE(by_name(all, "missing").spawn_error.find("No such file"), std::string::npos)
      << by_name(all, "missing").spawn_error;
  EXPECT_EQ(by_name(all, "not-in-path").spawn_error,
            "program not found: tolvar-no-such-program-anywhere");
  EXPECT_EQ(by_name(all, "missing").how_ended(), "not started");
}

TEST(ProcessSet, DestructorStopsAndReapsWhatIsStillRunning) {
  ScratchDir dir;
  {
    // The set lives in an inner block, so its destructor runs before the ids are checked. The
    // scratch directory is declared outside and keeps the id file readable afterwards.
    ProcessSet::Options options;
    options.grace_seconds = 0.3;
    ProcessSet set(options);
    set.start(fake("a", "fake(pidfile, " + dir.file("pids") + "). fake(child, 1). fake(sleep, 60)."));
    set.start(fake("b", "fake(pidfile, " + dir.file("pids") + "). fake(ignore_term, 1). fake(sleep, 60)."));
    // Three ids: "a", its child, and "b".
    ASSERT_TRUE(runner_test::wait_for_pids(dir.file("pids"), 3, 10));
  }
  for (pid_t pid : runner_test::read_pids(dir.file("pids")))
    EXPECT_FALSE(runner_test::process_exists(pid)) << pid;
}

}  // namespace
}  // namespace tolvar::runner
