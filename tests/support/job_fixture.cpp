/*
 * Gives tests a job that reports into memory, a clock they can set, and whole jobs run through
 * run_job on files in temporary directories. run_job_text writes its text to a file and passes it
 * to run_job_file, which makes a second directory for the report and reads it back.
 */
#include "support/job_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "input/input.h"
#include "terms/reader.h"
#include "options/options.h"
#include "control/run_job.h"
#include "control/search.h"
#include "base/timing.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {

TestJob::TestJob() {
  Job& j = scope_.get();
  j.run.out = open_memstream(&buf_, &len_);
  j.run.sink = std::fopen("/dev/null", "w");
  init_options();
  init_attributes();
  init_builtin_symbols();
  initialize_subsystems();
}

TestJob::~TestJob() {
  Job& j = scope_.get();
  // Closing the memory stream flushes it and may still move the buffer, so buf_ is freed only
  // afterwards.
  std::fclose(j.run.out);
  std::fclose(j.run.sink);
  std::free(buf_);
}

std::string TestJob::report() {
  // The stream brings buf_ and len_ up to date only when flushed or closed; without this the text
  // could be stale.
  std::fflush(scope_.get().run.out);
  return std::string(buf_, len_);
}

long long FixedClock::calendar = 1797830810;  // Mon Dec 21 03:06:50 2026 UTC
long long FixedClock::wall_ms = 0;
long long FixedClock::user_us = 0;
long long FixedClock::system_us = 0;

namespace {
const TimeSource kFixed = {
    [] { return std::string("Mon Dec 21 03:06:50 2026\n"); },
    [] { return FixedClock::calendar; },
    [] { return FixedClock::wall_ms; },
    [](long long* u, long long* s) {
      *u = FixedClock::user_us;
      *s = FixedClock::system_us;
    },
};
}  // namespace

FixedClock::FixedClock() {
  // The values are static and shared by all clocks, so a new one sets them back from whatever an
  // earlier test left.
  calendar = 1797830810;
  wall_ms = 0;
  user_us = 0;
  system_us = 0;
  set_time_source(&kFixed);
}

FixedClock::~FixedClock() { set_time_source(nullptr); }

term* complex_term(const std::string& name, const std::vector<term*>& args) {
  const int n = static_cast<int>(args.size());
  term* t = make_complex_term(symbol_number(name.c_str(), n), n);
  // The argument cells are already chained by make_complex_term; the loop walks them and hangs in
  // the given terms themselves.
  rel* r = t->first_arg;
  for (term* a : args) {
    r->arg = a;
    r = r->next_arg;
  }
  return t;
}

long in_use(PoolId id) {
  const PoolCounters& pc = pool_state().pools[id];
  return pc.gets - pc.frees;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream o(path, std::ios::binary);
  o << text;
}

std::string temp_dir() {
  // mkdtemp writes the generated name over the X characters, so this must be a writable array.
  char tmpl[] = "/tmp/tolvar-test-XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? std::string(d) : std::string("/tmp");
}

JobRun run_job_file(const std::string& job_path) {
  std::string dir = temp_dir();
  std::string rep = dir + "/report.out";
  int code = run_job(job_path.c_str(), rep.c_str());
  JobRun r{code, read_file(rep)};
  // rmdir removes only an empty directory, so the report file goes first.
  std::remove(rep.c_str());
  rmdir(dir.c_str());
  return r;
}

JobRun run_job_text(const std::string& job_text) {
  std::string dir = temp_dir();
  std::string in = dir + "/job.in";
  write_file(in, job_text);
  JobRun r = run_job_file(in);
  std::remove(in.c_str());
  rmdir(dir.c_str());
  return r;
}

}  // namespace tolvar::testing
