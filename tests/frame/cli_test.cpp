// The command-line program: exit statuses and messages, the report streamed
// to standard output, stopping on a signal, input errors on standard error
// and the command-line errors.  Every test runs the real `tolvar` program.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/job_fixture.h"
#include "support/report_text.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

CliResult run_cli(const std::string& args) {
  std::string dir = temp_dir();
  std::string o = dir + "/out", e = dir + "/err";
  std::string cmd = std::string(TOLVAR_CLI) + " " + args + " >" + o + " 2>" + e;
  int rc = std::system(cmd.c_str());
  CliResult r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(o), read_file(e)};
  std::remove(o.c_str());
  std::remove(e.c_str());
  std::remove(dir.c_str());
  return r;
}

// The names in a folder, without "." and "..".
std::set<std::string> entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
        names.insert(e->d_name);
      }
    }
    closedir(d);
  }
  return names;
}

void remove_tree(const std::string& dir) {
  std::string cmd = "rm -rf '" + dir + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// A job folder with files that are removed with it.
struct Folder {
  std::string dir = temp_dir();
  ~Folder() { remove_tree(dir); }
  std::string put(const std::string& name, const std::string& text) {
    write_file(dir + "/" + name, text);
    return dir + "/" + name;
  }
};

TEST(Cli, MissingJobFileExitsOneNamingTheFile) {
  CliResult r = run_cli("/nonexistent/job.in");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/nonexistent/job.in"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("exit code -1"), std::string::npos) << r.err;
}

TEST(Cli, UnwritableReportExitsOne) {
  std::string dir = temp_dir();
  write_file(dir + "/job.in", "");
  CliResult r = run_cli(dir + "/job.in /nonexistent/dir/report.out");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exit code -2"), std::string::npos) << r.err;
  std::remove((dir + "/job.in").c_str());
  std::remove(dir.c_str());
}

// tolvar J J: the job file is left as it was, and the message says why
// the report was not written.
TEST(Cli, ReportNamingTheJobLeavesTheJobAndExitsOne) {
  std::string dir = temp_dir();
  const std::string job = dir + "/job.in";
  const std::string text = "set(binary_res).\nlist(sos).\np(a).\n-p(x).\nend_of_list.\n";
  write_file(job, text);
  CliResult r = run_cli(job + " " + job);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(job), text);
  EXPECT_NE(r.err.find("tolvar: cannot write report file \"" + job + "\"\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(std::string("exit code -2: ") +
                       TolvarCodeMeaning(TOLVAR_CANNOT_WRITE_REPORT) + "\n"),
            std::string::npos)
      << r.err;
  std::remove(job.c_str());
  std::remove(dir.c_str());
}

TEST(Cli, AFullReportDeviceExitsOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::string dir = temp_dir();
  write_file(dir + "/job.in", "set(binary_res).\nlist(sos).\np(a).\n-p(x).\nend_of_list.\n");
  CliResult r = run_cli(dir + "/job.in /dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exit code -2"), std::string::npos) << r.err;
  std::remove((dir + "/job.in").c_str());
  std::remove(dir.c_str());
}

TEST(Cli, ReportGoesToStandardOutputByDefault) {
  std::string dir = temp_dir();
  write_file(dir + "/job.in", "list(sos).\nend_of_list.\n");
  CliResult r = run_cli(dir + "/job.in");
  EXPECT_EQ(r.out.rfind("----- Tolvar 3.0.4, August 1995 -----\n", 0), 0u) << r.out;
  EXPECT_NE(r.err.find("exit code"), std::string::npos);
  std::remove((dir + "/job.in").c_str());
  std::remove(dir.c_str());
}

TEST(Cli, HelpAndVersion) {
  CliResult h = run_cli("--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_NE(h.out.find("usage: tolvar JOB [REPORT]"), std::string::npos);
  CliResult v = run_cli("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "Tolvar 3.0.4, August 1995\n");
  EXPECT_EQ(run_cli("").status, 2);
}

// A report without its dates and times, which differ between two runs:
// the lines that show them are dropped, times within a line ("at 0.02
// sec") are blanked.
std::string without_times(const std::string& report) {
  static const std::regex seconds("[0-9]+\\.[0-9]+ sec");
  std::istringstream in(report);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("The job was started by", 0) == 0 || line.rfind("The job finished", 0) == 0 ||
        line.find("time") != std::string::npos || line.find("Time") != std::string::npos) {
      continue;
    }
    out += std::regex_replace(line, seconds, "T sec") + "\n";
  }
  return out;
}

// The report streamed to standard output is the whole report: the same
// text as the library writes to a file, apart from the file name in the
// banner and the times.  The jobs end in different ways.
TEST(Cli, StreamedReportIsTheLibrarysReport) {
  const char* jobs[] = {"prove_puzzle.in", "para_group.in", "hyper_ur.in", "formulas.in"};
  for (const char* name : jobs) {
    SCOPED_TRACE(name);
    std::string job = std::string(TOLVAR_SOURCE_DIR) + "/examples/" + name;
    CliResult streamed = run_cli(job);
    Folder f;
    std::string report = f.dir + "/report.out";
    int code = RunTOLVAR(job.c_str(), report.c_str());
    EXPECT_EQ(streamed.status, code);
    std::string expected = replace_all(read_file(report), "Output file was \"" + report + "\"",
                                       "Output file was \"/dev/stdout\"");
    EXPECT_EQ(without_times(streamed.out), without_times(expected));
    ASSERT_GT(expected.size(), 1000u);
  }
}

// Exit statuses: the job's own code for the ends of a search, 0 for the
// model-finder output; the meaning on standard error is the header's.
TEST(Cli, ExitStatusIsTheJobsCode) {
  struct Case {
    const char* job;
    int status;
    int code;
  };
  const Case cases[] = {
      {"list(sos).\nend_of_list.\n", 104, TOLVAR_SOS_EMPTY},
      {"set(binary_res).\nlist(sos).\np.\n-p.\nend_of_list.\n", 103, TOLVAR_MAX_PROOFS},
      {"frobnicate(x).\n", 101, TOLVAR_INPUT_ERRORS},
      {"set(binary_res).\nassign(max_given, 1).\nlist(usable).\n-p(x) | p(f(x)).\n"
       "end_of_list.\nlist(sos).\np(a).\nend_of_list.\n",
       105, TOLVAR_MAX_GIVEN},
      {"set(dp_transform).\nlist(usable).\np(a).\nend_of_list.\n", 0, TOLVAR_DP_TRANSFORM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    Folder f;
    CliResult r = run_cli(f.put("job.in", c.job));
    EXPECT_EQ(r.status, c.status) << r.err;
    std::string line = "tolvar: exit code " + std::to_string(c.code) + ": " +
                       TolvarCodeMeaning(c.code) + "\n";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  }
}

// Input errors and warnings also go to standard error as
// FILE:LINE:COLUMN: error: MESSAGE, the position being that of the start
// of the offending command; errors in an included file name that file.
TEST(Cli, InputErrorsOnStandardErrorWithTheirPlace) {
  Folder f;
  std::string inc = f.put("inc.in", "% included\n\nlist(sos).\np.\nend_of_list.\n   bogus(1).\n");
  std::string job = f.put("job.in",
                          "% A job with mistakes.\n"
                          "set(binary_res).\n"
                          "  frobnicate(x).\n"
                          "include('" + inc + "').\n"
                          "set(no_such_flag).\n");
  CliResult r = run_cli(job);
  EXPECT_EQ(r.status, 101) << r.err;
  std::vector<std::string> errors = lines_with(r.err, f.dir);
  ASSERT_EQ(errors.size(), 3u) << r.err;
  EXPECT_EQ(errors[0].rfind(job + ":3:3: error: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("frobnicate"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1].rfind(inc + ":6:4: error: ", 0), 0u) << errors[1];
  EXPECT_NE(errors[1].find("bogus"), std::string::npos) << errors[1];
  EXPECT_EQ(errors[2].rfind(job + ":5:1: error: ", 0), 0u) << errors[2];
  EXPECT_NE(errors[2].find("no_such_flag"), std::string::npos) << errors[2];
  // The report keeps its own error lines.
  EXPECT_NE(r.out.find("ERROR, command not found: frobnicate(x)."), std::string::npos) << r.out;
}

TEST(Cli, InputWarningsOnStandardError) {
  Folder f;
  std::string job = f.put("job.in", "set(binary_res).\nset(binary_res).\nlist(sos).\nend_of_list.\n");
  CliResult r = run_cli(job);
  EXPECT_EQ(r.status, 104) << r.err;
  std::vector<std::string> lines = lines_with(r.err, job);
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_EQ(lines[0].rfind(job + ":2:1: warning: ", 0), 0u) << lines[0];
}

// A wrong command line exits with 2 and names what is wrong.
TEST(Cli, CommandLineErrorsNameTheArgument) {
  struct Case {
    const char* args;
    const char* named;
  };
  const Case cases[] = {
      {"--frobnicate JOB", "unknown option --frobnicate"},
      {"-q JOB", "unknown option -q"},
      {"JOB --cpu=3", "unknown option --cpu=3"},
      {"JOB REPORT extra", "unexpected argument extra"},
      {"", "no job file given"},
  };
  Folder f;
  std::string job = f.put("job.in", "list(sos).\nend_of_list.\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string args = replace_all(replace_all(c.args, "JOB", job), "REPORT", f.dir + "/rep");
    CliResult r = run_cli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: tolvar JOB [REPORT]"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(entries(f.dir), std::set<std::string>{"job.in"}) << "no report is written";
  }
}

// Standard output that cannot take the report: the job ends with -2, the
// message says where the report was going, and the exit status is 1.
TEST(Cli, StreamingToAFullDeviceExitsOne) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Folder f;
  std::string job = f.put("job.in", "set(binary_res).\nlist(sos).\np(a).\n-p(x).\nend_of_list.\n");
  std::string err = f.dir + "/err";
  int rc = std::system((std::string(TOLVAR_CLI) + " " + job + " >/dev/full 2>" + err).c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  std::string text = read_file(err);
  EXPECT_NE(text.find("tolvar: cannot write the report to standard output\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("exit code -2"), std::string::npos) << text;
}

// Files the program opens for writing, other than the null device, as
// the system-call trace shows them.
std::vector<std::string> files_written(const std::string& trace) {
  std::vector<std::string> written;
  for (const std::string& line : lines_of(trace)) {
    bool opens = line.find("open") != std::string::npos || line.find("creat(") != std::string::npos;
    bool writes = line.find("O_WRONLY") != std::string::npos ||
                  line.find("O_RDWR") != std::string::npos ||
                  line.find("O_CREAT") != std::string::npos ||
                  line.find("creat(") != std::string::npos;
    bool made = line.find("mkdir") != std::string::npos || line.find("rename") != std::string::npos ||
                line.find("link(") != std::string::npos;
    if (((opens && writes) || made) && line.find("\"/dev/null\"") == std::string::npos) {
      written.push_back(line);
    }
  }
  return written;
}

// With the report on standard output the program creates no file at all:
// the report streams through the library's write callback.
TEST(Cli, StreamingCreatesNoFile) {
  Folder f;
  std::string job = f.put("job.in", read_file(std::string(TOLVAR_SOURCE_DIR) +
                                              "/examples/prove_puzzle.in"));
  std::string trace = f.dir + "/trace";
  // The leak checker of a sanitizer build cannot run under a tracer.
  std::string cmd = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
                    "strace -f -qq -e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,"
                    "renameat2,link,linkat -o " + trace + " " + TOLVAR_CLI + " " + job +
                    " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  ASSERT_EQ(WEXITSTATUS(rc), 103) << read_file(trace);
  std::string text = read_file(trace);
  ASSERT_NE(text.find(job), std::string::npos) << "the trace shows the job being read";
  EXPECT_EQ(files_written(text), std::vector<std::string>{});
}

// A `tolvar` process running a long job.  Its standard output and error
// are pipes that the test reads while the job runs.
class LongJob {
 public:
  LongJob(const std::string& job, const std::string& cwd, const std::string& report) {
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      close(out[0]), close(out[1]), close(err[0]), close(err[1]);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      setenv("TMPDIR", cwd.c_str(), 1);
      std::vector<const char*> argv{TOLVAR_CLI, job.c_str()};
      if (!report.empty()) argv.push_back(report.c_str());
      argv.push_back(nullptr);
      execv(TOLVAR_CLI, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~LongJob() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
  }

  // Reads from both pipes until standard output holds `text`, the pipes
  // are closed or a minute has passed.  True when `text` was seen.
  bool read_until(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (out.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!read_some(1000)) return out.find(text) != std::string::npos;
    }
    return true;
  }
  bool running() {
    if (reaped_) return false;
    int status;
    return waitpid(pid_, &status, WNOHANG) == 0;
  }
  void signal(int sig) { kill(pid_, sig); }
  // Reads to the end of both pipes and returns the exit status (-1 when
  // the program did not exit normally).
  int finish() {
    read_until("\x01never\x01");
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string out, err;

 private:
  // One poll and read of what is there; false once both pipes are closed.
  bool read_some(int timeout_ms) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    int open = (out_ >= 0) + (err_ >= 0);
    if (open == 0) return false;
    if (poll(fds, 2, timeout_ms) < 0) return false;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? out : err).append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        (i == 0 ? out_ : err_) = -1;
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  bool reaped_ = false;
};

// Paramodulation in a group that is not commutative: the search goes on
// for minutes, writing given clauses all the while.  max_seconds is only
// there to end it should the stop never come.
const char* kLongJob =
    "set(para_into).\nset(para_from).\nassign(max_seconds, 300).\n"
    "list(usable).\nx = x.\nend_of_list.\n"
    "list(sos).\ne * x = x.\ng(x) * x = e.\n(x * y) * z = x * (y * z).\na * b != b * a.\n"
    "end_of_list.\n";

// The entries of /tmp that a run of the program could have left: files
// (not the tests' folders) whose names start with "tolvar".
std::set<std::string> tolvar_files_in_tmp() {
  std::set<std::string> names;
  for (const std::string& n : entries("/tmp")) {
    struct stat st {};
    if (n.rfind("tolvar", 0) == 0 && lstat(("/tmp/" + n).c_str(), &st) == 0 &&
        !S_ISDIR(st.st_mode)) {
      names.insert(n);
    }
  }
  return names;
}

struct StopCase {
  int sig;
  bool to_file;
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << (c.sig == SIGINT ? "SIGINT" : "SIGTERM") << (c.to_file ? ", report file" : ", stdout");
}

class CliStop : public ::testing::TestWithParam<StopCase> {};

// SIGINT and SIGTERM stop the search: the given clauses stream out while
// the job runs, and after the signal the report ends with the stop line
// and the whole end-of-search block, the exit status is 111, and nothing
// is left behind.
TEST_P(CliStop, SignalEndsTheReportProperly) {
  const StopCase& c = GetParam();
  Folder jobs, cwd;
  std::string job = jobs.put("long.in", kLongJob);
  std::string report = c.to_file ? jobs.dir + "/report.out" : "";
  std::set<std::string> tmp_before = tolvar_files_in_tmp();

  LongJob run(job, cwd.dir, report);
  if (!c.to_file) {
    // The report streams: the first given clauses are on standard output
    // while the job is still running.
    ASSERT_TRUE(run.read_until("given clause #3:")) << run.out << run.err;
    ASSERT_TRUE(run.running());
    ASSERT_EQ(run.out.find(kEndOfSearch), std::string::npos);
  } else {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (read_file(report).find("given clause #3:") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      usleep(10000);
    }
    ASSERT_NE(read_file(report).find("given clause #3:"), std::string::npos);
    ASSERT_TRUE(run.running());
  }
  run.signal(c.sig);
  int status = run.finish();
  std::string text = c.to_file ? read_file(report) : run.out;

  EXPECT_EQ(status, 111) << run.err;
  EXPECT_NE(run.err.find("tolvar: exit code 111: search stopped on request\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(text.rfind("----- Tolvar 3.0.4, August 1995 -----\n", 0), 0u);
  size_t end = text.find(kEndOfSearch);
  ASSERT_NE(end, std::string::npos) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
  EXPECT_NE(text.find(std::string("\nSearch stopped on request.\n") + kEndOfSearch),
            std::string::npos)
      << "the stop line";
  EXPECT_NE(text.find(kStatsHeader, end), std::string::npos);
  EXPECT_EQ(text.find("max_seconds option"), std::string::npos);
  std::vector<std::string> lines = lines_of(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("The job finished", 0), 0u) << lines.back();
  EXPECT_EQ(text.back(), '\n');
  if (c.to_file) {
    EXPECT_EQ(run.out, "");
  }

  EXPECT_EQ(entries(cwd.dir), std::set<std::string>{}) << "nothing left in the working folder";
  std::set<std::string> left;
  for (const std::string& n : tolvar_files_in_tmp()) {
    if (!tmp_before.count(n)) left.insert(n);
  }
  EXPECT_EQ(left, std::set<std::string>{}) << "nothing left in /tmp";
}

INSTANTIATE_TEST_SUITE_P(Signals, CliStop,
                         ::testing::Values(StopCase{SIGINT, false}, StopCase{SIGTERM, false},
                                           StopCase{SIGINT, true}),
                         [](const ::testing::TestParamInfo<StopCase>& i) {
                           return std::string(i.param.sig == SIGINT ? "Sigint" : "Sigterm") +
                                  (i.param.to_file ? "ReportFile" : "Stdout");
                         });

}  // namespace
}  // namespace tolvar::testing
