// The cluster scripts: the batch over GNU parallel with the local host as
// its only login, and the merge of results files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

#include "runner/batch.h"
#include "runner_helpers.h"

// Runs the cluster shell scripts as child processes and checks the files and messages they leave
// behind. Each test lays out its input in a scratch directory, starts bash through run(), and then
// reads the merged results back. The expected text comes from csv_header(), csv_line() and
// json_line(), so the merge script has to agree with the runner library byte for byte. Rows from
// the parallel run are compared after sorting, because chunks may finish in any order.
extern char** environ;

namespace tolvar::runner {
namespace {

using runner_test::ScratchDir;

// Runs a program with its standard output and error in `log`; the exit status.
int run(std::vector<std::string> args, const std::string& log) {
  // argv points into the strings of args, which is taken by value so that data() gives the mutable
  // pointers posix_spawnp wants. Both must stay alive and unchanged until the spawn returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Descriptor 1 has to be opened before it is duplicated onto 2. Sharing one open file also
  // shares the offset, so output and errors do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // -1 lies outside the exit statuses 0 to 255, so a failed start cannot be mistaken for one.
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by signal n is given as 128 + n, the shell's convention: SIGKILL, 9, becomes 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string script(const char* name) { return std::string(TOLVAR_SOURCE_DIR) + "/scripts/cluster/" + name; }

std::vector<BatchRow> rows_of(const std::string& csv) {
  std::vector<BatchRow> rows;
  EXPECT_TRUE(parse_results_csv(runner_test::read_file(csv), &rows)) << csv;
  std::sort(rows.begin(), rows.end(), [](const BatchRow& a, const BatchRow& b) { return a.problem < b.problem; });
  return rows;
}

TEST(Cluster, GnuParallelOnTheLocalHostRunsEveryChunk) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("set/sub"));
  std::vector<std::string> expected;
  for (int i = 1; i <= 5; ++i) {
    std::string p = dir.file("set/p" + std::to_string(i) + ".p");
    // Problem i claims a proof of i steps, which ties each result row to its own problem.
    runner_test::write_file(p, "% fake(status, Theorem). fake(proof, " + std::to_string(i) + ").\n");
    expected.push_back(p);
  }
  // The problem in a subdirectory is found only if the set is searched recursively.
  runner_test::write_file(dir.file("set/sub/g.p"), "% fake(status, GaveUp).\n");
  expected.push_back(dir.file("set/sub/g.p"));
  std::sort(expected.begin(), expected.end());
  // A lone colon is GNU parallel's name for the local host, reached without ssh.
  runner_test::write_file(dir.file("logins"), ":\n");
  std::vector<std::string> args{"bash", script("parallel.sh"), "--sshloginfile", dir.file("logins"),
                                "--chunk", "2", "--jobs", "2", "--time-limit", "10", "--batch",
                                TOLVAR_BATCH_TOOL, "--out", dir.file("out"), dir.file("set"), "--",
                                runner_test::fake_tolvar()};
  ASSERT_EQ(run(args, dir.file("log")), 0) << runner_test::read_file(dir.file("log"));
  // Six problems in chunks of two make three chunks, so the last is number 3.
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/parts/chunk-0003/results.csv")));
  std::vector<BatchRow> rows = rows_of(dir.file("out/results.csv"));
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].problem, expected[i]);
    EXPECT_EQ(rows[i].status, rows[i].problem.ends_with("g.p") ? "GaveUp" : "Theorem");
  }
  // "p1.p" to "p5.p" sort before "sub/g.p", so index 2 is p3.p with its three steps.
  EXPECT_EQ(rows[2].proof_steps, 3);
  EXPECT_EQ(runner_test::read_lines(dir.file("out/results.jsonl")).size(), expected.size());

  // Run again: every chunk resumes and nothing runs twice.
  ASSERT_EQ(run(args, dir.file("log")), 0);
  // The count is per chunk: each holds two problems, both finished in the first run.
  EXPECT_NE(runner_test::read_file(dir.file("log")).find("2 problems, 2 already done"), std::string::npos)
      << runner_test::read_file(dir.file("log"));
  EXPECT_EQ(rows_of(dir.file("out/results.csv")).size(), expected.size());
}

TEST(Cluster, MergeKeepsOneHeaderAndDropsUnfinishedLines) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("a"));
  std::filesystem::create_directories(dir.file("b"));
  BatchRow r1{"/p/one.p", "Theorem", 1.5, 1.25, 2048, "auto", 7, "exit 0"};
  // The comma and the quotes in this name force CSV quoting, which the merge must carry through
  // unchanged.
  BatchRow r2{"/p/two, \"quoted\".p", "GaveUp", 2, 2, 1024, "", 0, "exit 0"};
  BatchRow r3{"/p/three.p", "Timeout", 10, 9.5, 4096, "", 0, "signal SIGKILL"};
  runner_test::write_file(dir.file("a/results.csv"), csv_header() + csv_line(r1) + csv_line(r2));
  runner_test::write_file(dir.file("a/results.jsonl"), json_line(r1) + json_line(r2));
  // b repeats r1 and was cut off in the middle of a row.
  runner_test::write_file(dir.file("b/results.csv"), csv_header() + csv_line(r3) + csv_line(r1) + "/p/four.p,The");
  runner_test::write_file(dir.file("b/results.jsonl"), json_line(r3) + json_line(r1) + "{\"problem\":\"/p/fo");
  // The directory "missing" was not created, and the merge must still succeed without it. Rows
  // keep the order of first appearance: r1 and r2 from a, then r3 from b, with the second r1
  // dropped.
  ASSERT_EQ(run({"bash", script("merge-results.sh"), dir.file("out"), dir.file("a"), dir.file("b"),
                 dir.file("missing")},
                dir.file("log")),
            0)
      << runner_test::read_file(dir.file("log"));
  EXPECT_EQ(runner_test::read_file(dir.file("out/results.csv")),
            csv_header() + csv_line(r1) + csv_line(r2) + csv_line(r3));
  EXPECT_EQ(runner_test::read_file(dir.file("out/results.jsonl")), json_line(r1) + json_line(r2) + json_line(r3));
}

TEST(Cluster, MergeRefusesAForeignFile) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("a"));
  runner_test::write_file(dir.file("a/results.csv"), "x,y\n1,2\n");
  EXPECT_EQ(run({"bash", script("merge-results.sh"), dir.file("out"), dir.file("a")}, dir.file("log")), 1);
  EXPECT_NE(runner_test::read_file(dir.file("log")).find("is not a batch results file"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::runner
