// Batch runs: problem lists, the results files, resuming, interruption.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>

#include "runner/batch.h"
#include "runner_helpers.h"

// Passed to posix_spawn below, so the batch tool inherits this test's environment.
extern char** environ;

namespace tolvar::runner {
namespace {

using runner_test::ScratchDir;

// A reader of our own for the results: CSV records (quotes doubled inside
// quoted fields) and flat JSON objects of strings and numbers.
std::vector<std::string> csv_fields(const std::string& line) {
  // Starts with one empty field, so a line with n separating commas gives n + 1 fields, empty ones
  // included. The line "a ""b"", c",x gives two: a "b", c and then x.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Must be tested before the single quote below; otherwise a doubled quote would close and
    // reopen the field and its character would be lost.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      out.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Reads one object from left to right with a single position that the two lambdas share and move.
// A malformed line is reported as a test failure along the way, and a repeated key keeps its last
// value.
std::map<std::string, std::string> json_object(const std::string& line) {
  std::map<std::string, std::string> out;
  size_t i = 0;
  auto skip = [&] {
    while (i < line.size() && line[i] == ' ') ++i;
  };
  // Expects the position on the opening quote and leaves it just after the closing one.
  auto string_at = [&] {
    std::string s;
    EXPECT_EQ(line[i], '"') << line;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\') {
        ++i;
        // Only the escape for a newline is translated; after any other backslash the next
        // character stands for itself, which covers quotes and backslashes.
        s += line[i] == 'n' ? '\n' : line[i];
      } else {
        s += line[i];
      }
    }
    ++i;
    return s;
  };
  skip();
  EXPECT_EQ(line[i++], '{') << line;
  while (i < line.size() && line[i] != '}') {
    skip();
    std::string key = string_at();
    skip();
    EXPECT_EQ(line[i++], ':') << line;
    skip();
    std::string value;
    if (line[i] == '"') {
      value = string_at();
    } else {
      // A bare value reaches up to the next comma or closing brace, and the checks below admit
      // only number characters, so true or null would fail.
      size_t end = line.find_first_of(",}", i);
      value = line.substr(i, end - i);
      EXPECT_NE(value.find_first_not_of("0123456789.-"), 0u) << value;
      EXPECT_EQ(value.find_first_not_of("0123456789.-"), std::string::npos) << value;
      i = end;
    }
    out[key] = value;
    skip();
    if (line[i] == ',') ++i;
  }
  // The closing brace has to be the last character of the line.
  EXPECT_EQ(line.substr(i), "}") << line;
  return out;
}

// Writes a small problem whose first line, a TPTP comment, tells the fake worker how to behave.
// Missing parent folders are created, so a name may contain a path such as set/sub/c.tptp.
std::string problem(const ScratchDir& dir, const std::string& name, const std::string& behaviour) {
  std::string path = dir.file(name);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  runner_test::write_file(path, "% " + behaviour + "\ncnf(a, axiom, p).\n");
  return path;
}

// The output folder depends only on the scratch folder, so two configurations made for the same
// one share their results files. The resume tests rely on that.
BatchConfig config_for(const ScratchDir& dir, std::vector<std::string> problems) {
  BatchConfig c;
  c.problems = std::move(problems);
  c.worker = {runner_test::fake_tolvar(), "--time-limit=5"};
  c.jobs = 3;
  c.time_limit = 5;
  c.kill_margin = 1;
  c.grace_seconds = 0.3;
  c.out_dir = dir.file("out");
  return c;
}

// b.p is created before a.p, so the expected order shows sorting and not creation order. The
// subfolder is searched too, and notes.txt is left out.
TEST(Batch, ProblemsFromAListOrADirectory) {
  ScratchDir dir;
  problem(dir, "set/b.p", "");
  problem(dir, "set/a.p", "");
  problem(dir, "set/sub/c.tptp", "");
  runner_test::write_file(dir.file("set/notes.txt"), "");
  std::string error;
  EXPECT_EQ(batch_problems(dir.file("set"), &error),
            (std::vector<std::string>{dir.file("set/a.p"), dir.file("set/b.p"), dir.file("set/sub/c.tptp")}));
  // Covers a comment, a blank line, surrounding blanks and a Windows line end. A relative name is
  // resolved against the folder of the list, while an absolute one is kept even though no such
  // file exists.
  runner_test::write_file(dir.file("list.txt"), "# two problems\nset/b.p\n\n  /abs/x.p  \r\n");
  EXPECT_EQ(batch_problems(dir.file("list.txt"), &error),
            (std::vector<std::string>{dir.file("set/b.p"), "/abs/x.p"}));
  EXPECT_TRUE(batch_problems(dir.file("missing.txt"), &error).empty());
  EXPECT_EQ(error, dir.file("missing.txt") + ": cannot be read");
}

TEST(Batch, WritesOneRowPerProblemInBothFiles) {
  ScratchDir dir;
  std::vector<std::string> problems{
      problem(dir, "p1.p", "fake(status, Theorem). fake(proof, 5)."),
      problem(dir, "p2.p", "fake(status, GaveUp)."),
      problem(dir, "p3.p", "fake(crash, 1)."),
      problem(dir, "odd, \"name\".p", "fake(say, % Portfolio: strategy hyper won at 0.10 s). fake(status, Satisfiable)."),
  };
  std::string error;
  BatchSummary s = run_batch(config_for(dir, problems), &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.total, 4);
  // Theorem and Satisfiable count as solved; GaveUp and the crash both count as failed.
  EXPECT_EQ(s.solved, 2);
  EXPECT_EQ(s.failed, 2);

  std::vector<std::string> csv = runner_test::read_lines(dir.file("out/results.csv"));
  std::vector<std::string> json = runner_test::read_lines(dir.file("out/results.jsonl"));
  ASSERT_EQ(csv.size(), 5u);
  ASSERT_EQ(json.size(), 4u);
  EXPECT_EQ(csv[0], "problem,status,wall_s,cpu_s,max_rss_kb,strategy,proof_steps,ended");
  // Keyed by problem name because three workers run at once and rows may be written in another
  // order than the list's.
  std::map<std::string, std::vector<std::string>> by_problem;
  for (size_t i = 1; i < csv.size(); ++i) {
    std::vector<std::string> f = csv_fields(csv[i]);
    ASSERT_EQ(f.size(), 8u) << csv[i];
    by_problem[f[0]] = f;
    // The JSON line of the same row says the same.
    std::map<std::string, std::string> j = json_object(json[i - 1]);
    // Counted before the lookups below, because indexing the map with a missing key would add it.
    EXPECT_EQ(j.size(), 8u) << json[i - 1];
    EXPECT_EQ(j["problem"], f[0]);
    EXPECT_EQ(j["status"], f[1]);
    EXPECT_EQ(j["wall_s"], f[2]);
    EXPECT_EQ(j["max_rss_kb"], f[4]);
    EXPECT_EQ(j["strategy"], f[5]);
    EXPECT_EQ(j["proof_steps"], f[6]);
    EXPECT_EQ(j["ended"], f[7]);
  }
  ASSERT_EQ(by_problem.size(), 4u);
  EXPECT_EQ(by_problem[problems[0]][1], "Theorem");
  EXPECT_EQ(by_problem[problems[0]][6], "5");
  EXPECT_EQ(by_problem[problems[0]][7], "exit 0");
  EXPECT_GT(std::stol(by_problem[problems[0]][4]), 0);
  EXPECT_EQ(by_problem[problems[1]][1], "GaveUp");
  EXPECT_EQ(by_problem[problems[2]][1], "Error");
  EXPECT_EQ(by_problem[problems[2]][7], "signal SIGSEGV");
  EXPECT_EQ(by_problem[problems[3]][1], "Satisfiable");
  // Taken from the portfolio line that the fake worker was told to print.
  EXPECT_EQ(by_problem[problems[3]][5], "hyper");

  std::vector<BatchRow> rows;
  ASSERT_TRUE(parse_results_csv(runner_test::read_file(dir.file("out/results.csv")), &rows));
  EXPECT_EQ(rows.size(), 4u);
}

TEST(Batch, ResumeSkipsProblemsAlreadyDone) {
  ScratchDir dir;
  // Workers add their process ids here, so the number of ids tells how many runs really took
  // place.
  std::string log = dir.file("ran");
  std::vector<std::string> problems;
  for (int i = 0; i < 4; ++i)
    problems.push_back(problem(dir, "p" + std::to_string(i) + ".p",
                               "fake(pidfile, " + log + "). fake(status, Theorem)."));
  std::string error;
  BatchConfig first = config_for(dir, {problems[0], problems[1]});
  run_batch(first, &error);
  ASSERT_EQ(runner_test::read_pids(log).size(), 2u);
  // An interrupted write leaves an unfinished last line; it is dropped.
  {
    int fd = open(dir.file("out/results.csv").c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    // Has no line end and names p2. If it were taken for a finished row, p2 would be skipped and
    // the counts below would be wrong.
    std::string partial = problems[2] + ",Theo";
    ASSERT_EQ(write(fd, partial.data(), partial.size()), ssize_t(partial.size()));
    close(fd);
  }
  BatchSummary s = run_batch(config_for(dir, problems), &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.skipped, 2);
  // Counts this run's results only; the two Theorem rows from the first run appear under skipped.
  EXPECT_EQ(s.solved, 2);
  EXPECT_EQ(runner_test::read_pids(log).size(), 4u);  // only p2 and p3 ran again
  std::vector<BatchRow> rows;
  ASSERT_TRUE(parse_results_csv(runner_test::read_file(dir.file("out/results.csv")), &rows));
  std::vector<std::string> names;
  for (const BatchRow& r : rows) names.push_back(r.problem);
  // p2 and p3 run side by side and may finish in either order, while problems is already in sorted
  // order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, problems);
  EXPECT_EQ(runner_test::read_lines(dir.file("out/results.jsonl")).size(), 4u);
  // A third run has nothing left to do.
  s = run_batch(config_for(dir, problems), &error);
  EXPECT_EQ(s.skipped, 4);
  EXPECT_EQ(runner_test::read_pids(log).size(), 4u);
}

// The header does not match, so the run must stop with an error and leave the foreign file exactly
// as it was.
TEST(Batch, RefusesAResultsFileOfAnotherKind) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("out"));
  runner_test::write_file(dir.file("out/results.csv"), "name,answer\nx,y\n");
  std::string error;
  run_batch(config_for(dir, {problem(dir, "p.p", "fake(status, Theorem).")}), &error);
  EXPECT_EQ(error, dir.file("out/results.csv") + ": not a results file of this program");
  EXPECT_EQ(runner_test::read_file(dir.file("out/results.csv")), "name,answer\nx,y\n");
}

// The worker ignores the polite request to stop and would sleep for 60 seconds, so only SIGKILL
// can end it. The shortened limits keep the test quick, and the row must say Timeout as well as
// name the signal.
TEST(Batch, HungWorkerIsStoppedAfterTheTimeLimit) {
  ScratchDir dir;
  BatchConfig c = config_for(dir, {problem(dir, "hang.p", "fake(ignore_term, 1). fake(sleep, 60).")});
  c.time_limit = 0.5;
  c.kill_margin = 0.2;
  std::string error;
  run_batch(c, &error);
  std::vector<BatchRow> rows;
  ASSERT_TRUE(parse_results_csv(runner_test::read_file(dir.file("out/results.csv")), &rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].status, "Timeout");
  EXPECT_EQ(rows[0].ended, "signal SIGKILL");
}

TEST(Batch, InterruptedBatchKeepsFinishedRowsAndResumes) {
  ScratchDir dir;
  std::string log = dir.file("ran");
  std::vector<std::string> problems{
      problem(dir, "quick.p", "fake(status, Theorem)."),
      problem(dir, "slow1.p", "fake(pidfile, " + log + "). fake(child, 1). fake(sleep, 60)."),
      problem(dir, "slow2.p", "fake(pidfile, " + log + "). fake(sleep, 60)."),
  };
  runner_test::write_file(dir.file("list.txt"), problems[0] + "\n" + problems[1] + "\n" + problems[2] + "\n");
  // The tool runs as a process of its own because the test interrupts it and then looks at how it
  // died. These strings must outlive the spawn call, as argv points into them.
  std::string tool = TOLVAR_BATCH_TOOL, list = dir.file("list.txt"), out = "--out=" + dir.file("out"),
              fake = runner_test::fake_tolvar(), jobs = "--jobs=3", dash = "--";
  // What follows the double dash is the worker command.
  std::vector<char*> argv{tool.data(), list.data(), jobs.data(), out.data(), dash.data(), fake.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Three ids are due: slow1, the child it starts, and slow2. The quick problem logs none.
  ASSERT_TRUE(runner_test::wait_for_pids(log, 3, 20));
  // The quick problem's row is written as soon as it ends.
  for (int i = 0; i < 200 && runner_test::read_lines(dir.file("out/results.csv")).size() < 2; ++i)
    usleep(20000);
  // Read before the signal is sent, so that the processes can still be looked for once the tool
  // has gone.
  std::vector<pid_t> workers = runner_test::read_pids(log);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The tool has to die from SIGINT itself, not exit with a code, so that its caller can see the
  // interruption.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  // Includes the child of slow1, which the tool did not start directly.
  for (pid_t p : workers) EXPECT_FALSE(runner_test::process_exists(p)) << p;

  std::vector<BatchRow> rows;
  ASSERT_TRUE(parse_results_csv(runner_test::read_file(dir.file("out/results.csv")), &rows));
  // The two problems cut off must leave no row, or the resumed run would take them for done.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].problem, problems[0]);

  // Resumed with quick answers for the two that were cut off.
  runner_test::write_file(problems[1], "% fake(status, Theorem).\n");
  // The paths stay the same and only the behaviour changes, as finished problems are recognised by
  // name.
  runner_test::write_file(problems[2], "% fake(status, GaveUp).\n");
  std::string error;
  BatchConfig again = config_for(dir, problems);
  BatchSummary s = run_batch(again, &error);
  EXPECT_EQ(s.skipped, 1);
  EXPECT_EQ(s.solved, 1);
  EXPECT_EQ(s.failed, 1);
  // The vector still holds the row from before, so the count of 3 also requires the parser to
  // replace old contents.
  ASSERT_TRUE(parse_results_csv(runner_test::read_file(dir.file("out/results.csv")), &rows));
  EXPECT_EQ(rows.size(), 3u);
}

}  // namespace
}  // namespace tolvar::runner
