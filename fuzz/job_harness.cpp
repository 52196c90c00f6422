#include "job_harness.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "control/terminal.h"
#include "tolvar/tolvar.h"

namespace tolvar::fuzz {

// Small limits: every search stops after at most 100 given clauses, 2000
// generated or 500 kept clauses, one term is rewritten at most 100 times,
// and the pools may take 2 MB.  The search checks the count limits only
// between given clauses, so they bound the work of one given clause (back
// demodulation that keeps feeding itself, for instance) only loosely;
// max_mem is checked on every pool block and ends such a run within about
// a second.  The fuzzer's own timeout catches the rest.
const char kLimits[] =
    "assign(max_seconds, 1). assign(max_gen, 2000). assign(max_kept, 500). "
    "assign(max_given, 100). assign(max_mem, 2000). assign(demod_limit, 100).\n";

const char* const kLimitNames[] = {"max_seconds", "max_gen",  "max_kept",
                                   "max_given",   "max_mem", "demod_limit"};
const int kLimitNameCount = sizeof kLimitNames / sizeof kLimitNames[0];

const char kNeutralParameter[] = "interrupt_given";

const char kIncludeFile[] = "sub.in";
const char kSelfIncludeFile[] = "loop.in";

namespace {

// What the interactive_given dialogue reads: a word that is not a number,
// a request for the sos list, a clause number (given if it is in sos), and
// 0, which ends the dialogue.  No run ever waits for a real terminal.
const char kTerminalAnswers[] = "x\n-1\n2\n0\n";

std::FILE* open_answers() {
  return fmemopen(const_cast<char*>(kTerminalAnswers), sizeof kTerminalAnswers - 1, "r");
}
std::FILE* open_discard() { return std::fopen("/dev/null", "w"); }
const TerminalDevice kScriptedTerminal = {open_answers, open_discard};

void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The private folder, made once per process and removed at exit.
struct Workspace {
  std::string dir;
  std::string job;
  std::string report;
  bool ready = false;

  Workspace() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tolvar-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    dir = std::filesystem::absolute(pattern).string();
    std::string job_pattern = dir + "/job-XXXXXX";
    int fd = mkstemp(job_pattern.data());
    if (fd < 0) return;
    close(fd);
    job = job_pattern;
    report = dir + "/report.out";
    write_text(dir + "/" + kIncludeFile,
               "% included by the fuzzed job\n"
               "list(usable).\n-p(x) | q(f(x)).\nend_of_list.\n");
    write_text(dir + "/" + kSelfIncludeFile, std::string("include('") + kSelfIncludeFile + "').\n");
    set_terminal_device(&kScriptedTerminal);
    ready = true;
  }
  ~Workspace() {
    set_terminal_device(nullptr);
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
};

Workspace& workspace() {
  static Workspace w;
  if (!w.ready) {
    std::fprintf(stderr, "job harness: cannot make a private temporary folder\n");
    std::abort();
  }
  return w;
}

// The working directory is the private folder while a job runs, and the
// caller's again afterwards.
struct InFolder {
  int back = -1;
  explicit InFolder(const std::string& dir) {
    back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (back < 0 || chdir(dir.c_str()) != 0) std::abort();
  }
  ~InFolder() {
    if (fchdir(back) != 0) std::abort();
    close(back);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
};

}  // namespace

std::string guarded_job(std::string_view input) {
  std::string text(input);
  for (int i = 0; i < kLimitNameCount; i++) {
    const std::string name = kLimitNames[i];
    for (std::size_t at = text.find(name); at != std::string::npos;
         at = text.find(name, at + std::strlen(kNeutralParameter))) {
      text.replace(at, name.size(), kNeutralParameter);
    }
  }
  return kLimits + text;
}

int run_guarded_job(std::string_view input, std::string* report) {
  Workspace& w = workspace();
  write_text(w.job, guarded_job(input));
  const char* out = report ? w.report.c_str() : "/dev/null";
  int code;
  {
    InFolder in(w.dir);
    code = RunTOLVAR(w.job.c_str(), out);
  }
  if (report) {
    std::ifstream f(w.report, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    *report = s.str();
  }
  return code;
}

bool is_job_result(int code) { return (code >= 101 && code <= 110) || code == -10000; }

}  // namespace tolvar::fuzz
