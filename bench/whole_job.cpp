// Whole jobs of binary resolution and factoring, run through the job frame
// as the command-line program runs them.  Each benchmark reports the given,
// generated and kept clauses per CPU second and the memory the job took
// (its pool blocks, which are only returned when the job ends, so this is
// also its peak), so that later changes can be compared as ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "control/run_job.h"

namespace {

// Pigeons p0..p(n-1) into holes h0..h(n-2); the first pigeon's clause is
// the set of support.
std::string pigeonhole(int n) {
  std::ostringstream o;
  o << "set(binary_res).\nassign(stats_level, 1).\nlist(usable).\n";
  for (int i = 1; i < n; i++) {
    for (int j = 0; j < n - 1; j++) o << (j ? " | " : "") << "in(p" << i << ",h" << j << ")";
    o << ".\n";
  }
  for (int j = 0; j < n - 1; j++)
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++)
        o << "-in(p" << a << ",h" << j << ") | -in(p" << b << ",h" << j << ").\n";
  o << "end_of_list.\nlist(sos).\n";
  for (int j = 0; j < n - 1; j++) o << (j ? " | " : "") << "in(p0,h" << j << ")";
  o << ".\nend_of_list.\n";
  return o.str();
}

// n people in n colours, no two alike; clues fix everybody but the last,
// whose colour is the goal.
std::string colours(int n) {
  std::ostringstream o;
  o << "set(binary_res).\nassign(stats_level, 1).\nlist(usable).\n";
  for (int p = 0; p < n; p++) {
    for (int c = 0; c < n; c++) o << (c ? " | " : "") << "wears(p" << p << ",c" << c << ")";
    o << ".\n";
  }
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) o << "-wears(x,c" << a << ") | -wears(x,c" << b << ").\n";
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) o << "-wears(p" << a << ",y) | -wears(p" << b << ",y).\n";
  // Person p wears colour p; clue: p does not wear any colour above p.
  for (int p = 0; p < n - 1; p++)
    for (int c = p + 1; c < n; c++) o << "-wears(p" << p << ",c" << c << ").\n";
  o << "end_of_list.\nlist(sos).\n-wears(p" << n - 1 << ",c" << n - 1 << ").\nend_of_list.\n";
  return o.str();
}

// Paths in a chain of n edges; the search for a cycle never ends, so the
// job is cut off after `given` given clauses.
std::string paths(int n, int given) {
  std::ostringstream o;
  o << "set(binary_res).\nassign(stats_level, 1).\nassign(max_given, " << given << ").\n"
    << "list(usable).\n-edge(x,y) | path(x,y).\n-path(x,y) | -path(y,z) | path(x,z).\n";
  for (int i = 0; i < n; i++) o << "edge(n" << i << ",n" << i + 1 << ").\n";
  o << "end_of_list.\nlist(sos).\n-path(n0,n0).\nend_of_list.\n";
  return o.str();
}

long stat_line(const std::string& report, const std::string& label) {
  size_t at = report.rfind("\n" + label);
  if (at == std::string::npos) return 0;
  return std::atol(report.c_str() + at + 1 + label.size());
}

void run_whole_job(benchmark::State& state, const std::string& text) {
  char dir[] = "/tmp/tolvar-bench-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no scratch directory");
    return;
  }
  std::string job = std::string(dir) + "/job.in";
  std::string rep = std::string(dir) + "/job.out";
  std::ofstream(job) << text;
  long given = 0, generated = 0, kept = 0, kbytes = 0;
  for (auto _ : state) {
    int code = tolvar::run_job(job.c_str(), rep.c_str());
    benchmark::DoNotOptimize(code);
    state.PauseTiming();
    std::ifstream in(rep);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string report = ss.str();
    given += stat_line(report, "clauses given");
    generated += stat_line(report, "clauses generated");
    kept += stat_line(report, "clauses kept");
    kbytes = stat_line(report, "Kbytes malloced");
    state.ResumeTiming();
  }
  using benchmark::Counter;
  state.counters["given/s"] = Counter(static_cast<double>(given), Counter::kIsRate);
  state.counters["generated/s"] = Counter(static_cast<double>(generated), Counter::kIsRate);
  state.counters["kept/s"] = Counter(static_cast<double>(kept), Counter::kIsRate);
  state.counters["peak_KB"] = Counter(static_cast<double>(kbytes));
  std::remove(job.c_str());
  std::remove(rep.c_str());
  rmdir(dir);
}

void BM_Pigeonhole4(benchmark::State& s) { run_whole_job(s, pigeonhole(4)); }
void BM_Pigeonhole5(benchmark::State& s) { run_whole_job(s, pigeonhole(5)); }
void BM_Colours6(benchmark::State& s) { run_whole_job(s, colours(6)); }
void BM_Paths(benchmark::State& s) { run_whole_job(s, paths(12, 400)); }

BENCHMARK(BM_Pigeonhole4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pigeonhole5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Colours6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paths)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
