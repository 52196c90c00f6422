// Forward subsumption cost per new clause against 1k, 10k and 100k kept
// clauses (units and two-literal clauses), through the discrimination tree
// and through the FPA index.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "index/fpa.h"
#include "input/input.h"
#include "terms/reader.h"
#include "options/options.h"
#include "simplify/subsume.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {
namespace {

// Terms over constants c0..c19, f/1 and g/2; kept clauses have a
// variable at about one deep position in ten, new clauses are ground, so
// that most new clauses are not subsumed and the search runs to the end.
void random_term(std::mt19937& rng, int depth, bool vars, std::string* out) {
  // The top two levels are always complex, variables come only below.
  const int k = depth >= 2 ? 4 + static_cast<int>(rng() % 6) : static_cast<int>(rng() % 10);
  if (vars && k == 0) {
    out->push_back("xyz"[rng() % 3]);
  } else if (depth == 0 || k < 4) {
    out->append("c").append(std::to_string(rng() % 20));
  } else if (k < 7) {
    out->append("f(");
    random_term(rng, depth - 1, vars, out);
    out->push_back(')');
  } else {
    out->append("g(");
    random_term(rng, depth - 1, vars, out);
    out->push_back(',');
    random_term(rng, depth - 1, vars, out);
    out->push_back(')');
  }
}

std::string random_clause(std::mt19937& rng, bool vars) {
  std::string s = "P";
  s.append(std::to_string(rng() % 5)).append("(");
  random_term(rng, 3, vars, &s);
  s.push_back(',');
  random_term(rng, 3, vars, &s);
  s.push_back(')');
  if (rng() % 2) {
    s.append(" | -Q").append(std::to_string(rng() % 5)).append("(");
    random_term(rng, 3, vars, &s);
    s.push_back(')');
  }
  s.append(".\n");
  return s;
}

clause* read_one(const std::string& text) {
  std::FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ClauseRead r = read_clause(fp);
  std::fclose(fp);
  return r.cl;
}

void BM_ForwardSubsume(benchmark::State& state) {
  JobScope scope;
  Job& j = scope.get();
  j.run.out = std::fopen("/dev/null", "w");
  j.run.sink = j.run.out;
  init_options();
  init_attributes();
  init_builtin_symbols();
  init_default_operators();
  init_indexes();
  flag(FOR_SUB_FPA) = static_cast<int>(state.range(1));
  TermsState& ts = j.terms;
  ts.usable = get_list();
  ts.sos = get_list();
  ts.passive = get_list();
  ts.demodulators = get_list();

  std::mt19937 rng(42);
  for (int64_t i = 0; i < state.range(0); i++) {
    clause* c = read_one(random_clause(rng, true));
    cl_integrate(c);
    index_kept_clause(c);
    append_clause(ts.sos, c);
  }
  std::vector<clause*> fresh;
  for (int i = 0; i < 256; i++) fresh.push_back(read_one(random_clause(rng, false)));

  size_t n = 0;
  int64_t subsumed = 0;
  for (auto _ : state) {
    clause* d = forward_subsume(fresh[n++ % fresh.size()]);
    subsumed += d != nullptr;
    benchmark::DoNotOptimize(d);
  }
  state.counters["subsumed"] =
      benchmark::Counter(static_cast<double>(subsumed), benchmark::Counter::kAvgIterations);
  for (clause* c : fresh) cl_del_unshared(c);
  std::fclose(j.run.out);
}

BENCHMARK(BM_ForwardSubsume)
    ->ArgNames({"kept", "fpa"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tolvar

BENCHMARK_MAIN();
