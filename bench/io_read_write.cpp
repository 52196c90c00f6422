// Reading and writing speed of terms: a generated job of N clause terms is
// read with read_next_term and written back with the term writer.  The two
// sizes are a factor 10 apart, so the times show that reading grows
// linearly with the input (terms per second stay the same).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "terms/reader.h"
#include "terms/writer.h"
#include "options/options.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace {

using namespace tolvar;

// A job of its own for one benchmark, with the report discarded.
class BenchJob {
 public:
  BenchJob() {
    Job& j = scope_.get();
    j.run.out = std::fopen("/dev/null", "w");
    j.run.sink = std::fopen("/dev/null", "w");
    init_options();
    init_attributes();
    init_builtin_symbols();
    init_default_operators();
  }
  ~BenchJob() {
    std::fclose(scope_.get().run.out);
    std::fclose(scope_.get().run.sink);
  }

 private:
  JobScope scope_;
};

// n clause terms over a fixed vocabulary, with operators, lists, quoted
// names and comments.
std::string generated_job(int n) {
  static const char* const kShapes[] = {
      "p(f(x%d),g(a,b)) | -q(x%d,c) | x%d = h(c,[a,b|y%d]) + d * e.\n",
      "-(f(x%d,y%d) = f(y%d,x%d)) | 'quoted name'(x%d) != k(x%d). %% comment\n",
      "all x%d exists y%d (r(x%d,y%d) -> s(y%d) & -t([x%d]) | u).\n",
      "w(x%d, [a,b,c], -(3), x%d * (y%d + z%d) - m(x%d mod y%d)).\n",
  };
  std::string s;
  char line[256];
  for (int i = 0; i < n; i++) {
    const int v = i % 7;
    std::snprintf(line, sizeof line, kShapes[i % 4], v, v, v, v, v, v);
    s += line;
  }
  return s;
}

std::FILE* stream_of(const std::string& text) {
  std::FILE* fp = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), fp);
  return fp;
}

void BM_ReadTerms(benchmark::State& state) {
  BenchJob job;
  const int n = static_cast<int>(state.range(0));
  const std::string text = generated_job(n);
  std::FILE* fp = stream_of(text);
  for (auto _ : state) {
    std::rewind(fp);
    int read = 0;
    for (;;) {
      ReadResult r = read_next_term(fp);
      if (!r.t) break;
      read++;
      zap_term(r.t);
    }
    if (read != n) state.SkipWithError("a generated term was refused");
  }
  std::fclose(fp);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_ReadTerms)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteTerms(benchmark::State& state) {
  BenchJob job;
  const int n = static_cast<int>(state.range(0));
  std::FILE* fp = stream_of(generated_job(n));
  std::rewind(fp);
  std::vector<term*> terms;
  for (;;) {
    ReadResult r = read_next_term(fp);
    if (!r.t) break;
    terms.push_back(r.t);
  }
  std::fclose(fp);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const term* t : terms) bytes += term_string(t).size();
    benchmark::DoNotOptimize(bytes);
  }
  for (term* t : terms) zap_term(t);
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(terms.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(bytes));
}
BENCHMARK(BM_WriteTerms)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
