// The batch's progress line: shown on a terminal, absent otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runner_helpers.h"

// Runs the batch program on three small problems and reads what it writes to standard error. One
// test gives it a pseudo-terminal and expects the progress line; the other gives it a plain file
// and expects only the summary. Both start it through spawn_batch() and close their own copy of
// the descriptor afterwards.
extern char** environ;

namespace {

using runner_test::ScratchDir;

// Runs tolvar-batch on three fake problems with standard error on `err_fd`.
pid_t spawn_batch(const ScratchDir& dir, int err_fd) {
  runner_test::write_file(dir.file("a.p"), "% fake(status, Theorem).\n");
  runner_test::write_file(dir.file("b.p"), "% fake(sleep, 0.2). fake(status, Unsatisfiable).\n");
  runner_test::write_file(dir.file("c.p"), "% fake(status, GaveUp).\n");
  // The names are relative to the list's own directory, not to the one the test runs in.
  runner_test::write_file(dir.file("list"), "a.p\nb.p\nc.p\n");
  std::vector<std::string> args{TOLVAR_BATCH_TOOL, dir.file("list"), "--jobs=2", "--out=" + dir.file("out"),
                                "--", runner_test::fake_tolvar()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

TEST(BatchProgress, ShownOnATerminal) {
  ScratchDir dir;
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  pid_t pid = spawn_batch(dir, slave);
  // While this copy is open the terminal still has a writer, and the loop below would end only by
  // its timeout of 20 s.
  close(slave);
  std::string seen;
  char buf[4096];
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) break;
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the last writer has gone
    seen.append(buf, size_t(n));
  }
  int status = 0;
  // Waiting comes after reading, as a child blocked on a full terminal buffer would not exit.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
  // Theorem and Unsatisfiable count as solved, GaveUp as failed.
  EXPECT_NE(seen.find("\r\033[Ksolved 2 | failed 1 | running 0 | 3/3 | elapsed 0:00 | remaining ~0:00"),
            std::string::npos)
      << seen;
  // Two jobs fill both slots before the first result.
  EXPECT_NE(seen.find("running 2 | 0/3"), std::string::npos) << seen;
}

TEST(BatchProgress, AbsentWithoutATerminal) {
  ScratchDir dir;
  int fd = open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  pid_t pid = spawn_batch(dir, fd);
  close(fd);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::string err = runner_test::read_file(dir.file("err"));
  // Without carriage returns, no line was redrawn in place.
  EXPECT_EQ(err.find('\r'), std::string::npos) << err;
  EXPECT_NE(err.find("3 problems, 0 already done, 2 solved, 1 not solved"), std::string::npos) << err;
}

}  // namespace
