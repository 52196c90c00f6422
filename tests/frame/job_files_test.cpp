// The job's files: the report is never opened on top of the job file or
// of an included file, a report that cannot be written completely gives
// -2, only regular files are read, and the report reaches its file while
// the job runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "base/job_files.h"
#include "support/job_fixture.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

namespace fs = std::filesystem;

// A temporary directory, removed with everything in it.
struct Dir {
  std::string path = temp_dir();
  ~Dir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Every entry of the directory (recursively) with its kind and contents,
// so that a comparison shows any file created, removed or changed.
std::map<std::string, std::string> snapshot(const Dir& d) {
  std::map<std::string, std::string> m;
  for (const auto& e : fs::recursive_directory_iterator(d.path)) {
    const std::string name = e.path().string();
    if (e.is_symlink()) {
      m[name] = "link to " + fs::read_symlink(e.path()).string();
    } else if (e.is_regular_file()) {
      m[name] = "file: " + read_file(name);
    } else {
      m[name] = "other";
    }
  }
  return m;
}

const char* const kProofJob =
    "set(binary_res).\n"
    "list(usable).\n-p(x) | q(x).\n-q(x) | r(x).\nend_of_list.\n"
    "list(sos).\np(a).\n-r(a).\nend_of_list.\n";

// A search that never ends by itself: every given clause makes one more.
const char* const kEndlessJob =
    "set(binary_res).\nassign(max_seconds, 120).\n"
    "list(usable).\n-p(x) | p(f(x)).\nend_of_list.\n"
    "list(sos).\np(a).\nend_of_list.\n";

// The result of RunTOLVAR in a child process, or nullopt when it did not
// end within `seconds` (the child is then killed).  `before` runs in the
// child first.
std::optional<int> run_in_child(const std::string& job, const std::string& report, int seconds,
                                const std::function<void()>& before = [] {}) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    before();
    const int code = RunTOLVAR(job.c_str(), report.c_str());
    _exit(code & 0xff);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status)) return -1000 - (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return static_cast<signed char>(WEXITSTATUS(status));
}

// ---- The report never on top of the job or an include ----

struct SameFileCase {
  const char* name;
  // Makes the report path from the directory and the job path.
  std::function<std::string(const Dir&, const std::string&)> report;
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class ReportIsTheJob : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(ReportIsTheJob, GivesMinusTwoAndChangesNothing) {
  Dir d;
  const std::string job = d / "job.in";
  write_file(job, kProofJob);
  const std::string rep = GetParam().report(d, job);
  const auto before = snapshot(d);
  EXPECT_EQ(RunTOLVAR(job.c_str(), rep.c_str()), -2);
  EXPECT_EQ(snapshot(d), before);
  EXPECT_EQ(read_file(job), kProofJob);
}

const SameFileCase kSameFileCases[] = {
    {"same_name", [](const Dir&, const std::string& job) { return job; }},
    {"other_spelling", [](const Dir& d, const std::string&) { return d.path + "/./job.in"; }},
    {"hard_link",
     [](const Dir& d, const std::string& job) {
       const std::string l = d / "hard.out";
       EXPECT_EQ(link(job.c_str(), l.c_str()), 0);
       return l;
     }},
    {"symbolic_link",
     [](const Dir& d, const std::string& job) {
       const std::string l = d / "sym.out";
       EXPECT_EQ(symlink(job.c_str(), l.c_str()), 0);
       return l;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportIsTheJob, ::testing::ValuesIn(kSameFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct IncludeCase {
  const char* name;
  // Writes the job and its includes into the directory; gives the report
  // path.
  std::function<std::string(const Dir&)> setup;
};

void PrintTo(const IncludeCase& c, std::ostream* os) { *os << c.name; }

class ReportIsAnInclude : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(ReportIsAnInclude, GivesMinusTwoAndChangesNothing) {
  Dir d;
  const std::string rep = GetParam().setup(d);
  const auto before = snapshot(d);
  EXPECT_EQ(RunTOLVAR((d / "job.in").c_str(), rep.c_str()), -2);
  EXPECT_EQ(snapshot(d), before);
}

std::string include_of(const std::string& path) { return "include('" + path + "').\n"; }

const IncludeCase kIncludeCases[] = {
    {"include_named_as_the_report",
     [](const Dir& d) {
       write_file(d / "job.in", "set(binary_res).\n" + include_of(d / "lemmas.in"));
       write_file(d / "lemmas.in", "list(sos).\np(a).\nend_of_list.\n");
       return d / "lemmas.in";
     }},
    {"report_is_a_link_to_the_include",
     [](const Dir& d) {
       write_file(d / "job.in", include_of(d / "lemmas.in"));
       write_file(d / "lemmas.in", "list(sos).\np(a).\nend_of_list.\n");
       EXPECT_EQ(symlink((d / "lemmas.in").c_str(), (d / "report.out").c_str()), 0);
       return d / "report.out";
     }},
    {"include_of_an_include",
     [](const Dir& d) {
       write_file(d / "job.in", include_of(d / "mid.in") + "set(binary_res).\n");
       write_file(d / "mid.in", "set(hyper_res).\n" + include_of(d / "deep.in"));
       write_file(d / "deep.in", "assign(max_given, 3).\n");
       return d / "deep.in";
     }},
    {"include_after_a_proof_list",
     [](const Dir& d) {
       write_file(d / "job.in", std::string(kProofJob) + include_of(d / "late.in"));
       write_file(d / "late.in", "% nothing but a comment\n");
       return d / "late.in";
     }},
    // The report file does not exist before the job; the job creates it,
    // includes it, and the file goes again.
    {"include_of_the_new_report",
     [](const Dir& d) {
       write_file(d / "job.in", include_of(d / "new.out"));
       return d / "new.out";
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportIsAnInclude, ::testing::ValuesIn(kIncludeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JobFiles, AnIncludeOtherThanTheReportIsRead) {
  Dir d;
  write_file(d / "job.in", include_of(d / "lists.in"));
  write_file(d / "lists.in", kProofJob);
  EXPECT_EQ(RunTOLVAR((d / "job.in").c_str(), (d / "report.out").c_str()), 103);
  EXPECT_EQ(read_file(d / "lists.in"), kProofJob);
  EXPECT_NE(read_file(d / "report.out").find("---------------- PROOF ----------------"),
            std::string::npos);
}

// ---- Checked writes ----

TEST(JobFiles, AReportOnAFullDeviceGivesMinusTwo) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Dir d;
  write_file(d / "job.in", kProofJob);
  EXPECT_EQ(RunTOLVAR((d / "job.in").c_str(), "/dev/full"), -2);
}

// A search that would run for minutes ends soon after its report has
// failed.
TEST(JobFiles, AFailedReportEndsALongSearch) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Dir d;
  write_file(d / "job.in", kEndlessJob);
  EXPECT_EQ(run_in_child(d / "job.in", "/dev/full", 60), std::optional<int>(-2));
}

// A regular report file that can take only `limit` bytes: the writes fail
// with the file size limit.
std::optional<int> run_with_file_limit(const std::string& job, const std::string& rep,
                                       long limit) {
  return run_in_child(job, rep, 60, [limit] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    setrlimit(RLIMIT_FSIZE, &rl);
  });
}

TEST(JobFiles, AReportCutShortByTheFileSizeLimitGivesMinusTwo) {
  FixedClock clock;  // the same report text in every run
  Dir d;
  const std::string job = d / "job.in";
  const std::string rep = d / "report.out";
  // Many kept clauses, so that the search writes far more than the input.
  write_file(job,
             "set(binary_res).\nassign(max_given, 30).\n"
             "list(usable).\n-p(x) | p(f(x)).\nend_of_list.\n"
             "list(sos).\np(a).\nend_of_list.\n");
  ASSERT_EQ(RunTOLVAR(job.c_str(), rep.c_str()), 105);
  const std::string full = read_file(rep);
  const size_t search = full.find("=========== start of search ===========");
  ASSERT_NE(search, std::string::npos);
  ASSERT_GT(full.size(), search + 1000);
  // Cut inside the input echo (written when the job file has been read)
  // and inside the search.
  for (long limit : {100L, static_cast<long>(search + 500)}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(run_with_file_limit(job, rep, limit), std::optional<int>(-2));
    EXPECT_EQ(read_file(rep), full.substr(0, static_cast<size_t>(limit)))
        << "the file holds the report up to the limit";
  }
}

// ---- Only regular files are read ----

struct NotRegularCase {
  const char* name;
  // Makes the path in the directory.
  std::function<std::string(const Dir&)> make;
};

void PrintTo(const NotRegularCase& c, std::ostream* os) { *os << c.name; }

const NotRegularCase kNotRegularCases[] = {
    {"directory",
     [](const Dir& d) {
       fs::create_directory(d / "sub");
       return d / "sub";
     }},
    {"fifo",
     [](const Dir& d) {
       EXPECT_EQ(mkfifo((d / "fifo").c_str(), 0600), 0);
       return d / "fifo";
     }},
    {"device", [](const Dir&) { return std::string("/dev/null"); }},
    {"link_to_a_directory",
     [](const Dir& d) {
       fs::create_directory(d / "sub");
       EXPECT_EQ(symlink((d / "sub").c_str(), (d / "link").c_str()), 0);
       return d / "link";
     }},
};

class JobIsNotRegular : public ::testing::TestWithParam<NotRegularCase> {};

TEST_P(JobIsNotRegular, GivesMinusOneWithoutWaitingOrWriting) {
  Dir d;
  const std::string job = GetParam().make(d);
  const std::string rep = d / "report.out";
  EXPECT_EQ(run_in_child(job, rep, 20), std::optional<int>(-1));
  EXPECT_FALSE(fs::exists(rep));
}

INSTANTIATE_TEST_SUITE_P(Cases, JobIsNotRegular, ::testing::ValuesIn(kNotRegularCases),
                         [](const auto& info) { return std::string(info.param.name); });

class IncludeIsNotRegular : public ::testing::TestWithParam<NotRegularCase> {};

TEST_P(IncludeIsNotRegular, IsAnInputErrorWithoutWaiting) {
  Dir d;
  const std::string inc = GetParam().make(d);
  const std::string job = d / "job.in";
  const std::string rep = d / "report.out";
  write_file(job, "assign(max_given, 3).\n" + include_of(inc));
  EXPECT_EQ(run_in_child(job, rep, 20), std::optional<int>(101));
  const std::string text = read_file(rep);
  const size_t body = text.find("\n\n");
  ASSERT_NE(body, std::string::npos) << text;
  EXPECT_EQ(text.substr(body + 2),
            "assign(max_given,3).\n"
            "ERROR, cannot open file " + inc + ".\n"
            "\n======= end of input processing =======\n"
            "1 input errors were found.\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, IncludeIsNotRegular, ::testing::ValuesIn(kNotRegularCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The report reaches its file while the job runs ----

TEST(JobFiles, TheReportIsHeldBackUntilReleasedThenFlushedEveryFewSeconds) {
  FixedClock clock;
  Dir d;
  const std::string job = d / "job.in";
  const std::string rep = d / "report.out";
  write_file(job, "");
  write_file(rep, "the report of the last job\n");
  JobFiles files;
  ASSERT_EQ(files.open(job.c_str(), rep.c_str()), 0);
  std::fputs("echo of the input\n", files.report());
  std::fflush(files.report());
  EXPECT_EQ(read_file(rep), "the report of the last job\n") << "nothing written while held";
  ASSERT_TRUE(files.release());
  EXPECT_EQ(read_file(rep), "echo of the input\n");
  std::fputs("more\n", files.report());
  FixedClock::wall_ms = 1999;
  EXPECT_TRUE(files.checkpoint());
  EXPECT_EQ(read_file(rep), "echo of the input\n") << "flushed too early";
  FixedClock::wall_ms = 2000;
  EXPECT_TRUE(files.checkpoint());
  EXPECT_EQ(read_file(rep), "echo of the input\nmore\n");
  std::fputs("end\n", files.report());
  EXPECT_EQ(files.close(), 0);
  EXPECT_EQ(read_file(rep), "echo of the input\nmore\nend\n");
}

// A run that is killed leaves a report that can be read up to its last
// given clause.
TEST(JobFiles, AKilledRunLeavesTheReportUpToItsLastGivenClause) {
  Dir d;
  const std::string job = d / "job.in";
  const std::string rep = d / "report.out";
  write_file(job, kEndlessJob);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(RunTOLVAR(job.c_str(), rep.c_str()) & 0xff);
  std::string text;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (text.find("given clause #3:") == std::string::npos &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    text = read_file(rep);
  }
  int status = 0;
  const bool still_running = waitpid(pid, &status, WNOHANG) == 0;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  EXPECT_TRUE(still_running) << "the endless job ended";
  EXPECT_EQ(text.rfind("----- Tolvar 3.0.4, August 1995 -----\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n======= end of input processing =======\n"), std::string::npos);
  EXPECT_NE(text.find("\n=========== start of search ===========\n"), std::string::npos);
  EXPECT_NE(text.find("given clause #3: (wt=4) 4 [binary,3.1,1.1] p(f(f(a))).\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace tolvar::testing
