// The cost of the given-clause loop itself on a large sos with no rules:
// the lightest-clause scan makes each choice linear in the size of sos, so
// giving every clause is quadratic; sos_queue chooses in constant time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "input/input.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "options/options.h"
#include "control/job.h"
#include "control/search.h"
#include "base/stats.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace {

using namespace tolvar;

void no_rule(clause*) {}
void no_post(clause*, int, list*) {}
void no_index(clause*) {}

// The loop alone: no rules, no indexing, no post-processing.
const InferenceOps kLoopOnly = {
    {no_rule, no_rule, no_rule, no_rule, no_rule, no_rule, no_rule, no_rule, no_rule, no_rule},
    no_post,
    no_index,
};

// A job whose report is discarded, with `n` unit clauses of random pick
// weights in sos.
class LoopJob {
 public:
  explicit LoopJob(int n) {
    Job& j = scope_.get();
    j.run.out = std::fopen("/dev/null", "w");
    j.run.sink = std::fopen("/dev/null", "w");
    init_options();
    init_attributes();
    init_builtin_symbols();
    init_default_operators();
    init_float_format();
    reset_clocks();
    flag(PRINT_GIVEN) = 0;
    parm(STATS_LEVEL) = 0;
    TermsState& ts = j.terms;
    ts.usable = get_list();
    ts.sos = get_list();
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> weight(1, 50);
    const int p = symbol_number("p", 0);
    for (int i = 0; i < n; i++) {
      clause* c = get_clause();
      literal* l = get_literal();
      l->sign = 1;
      l->cont_cl = c;
      l->atom = make_name_term(p);
      l->atom->container = l;
      classify_atom(l);
      c->first_lit = l;
      cl_integrate(c);
      c->pick_weight = weight(rng);
      append_clause(ts.sos, c);
    }
  }
  ~LoopJob() {
    Job& j = scope_.get();
    std::fclose(j.run.out);
    std::fclose(j.run.sink);
  }
  // Puts the given clauses back into sos and forgets the search.
  void restore() {
    TermsState& ts = scope_.get().terms;
    while (clause* c = ts.usable->first_cl) {
      remove_from_list(c);
      append_clause(ts.sos, c);
    }
    stat(CLAUSES_GIVEN) = 0;
  }

 private:
  JobScope scope_;
};

// Gives `given` clauses from an sos of state.range(0) clauses.
void run_loop(benchmark::State& state, int given, bool queue) {
  set_inference_ops(&kLoopOnly);
  LoopJob job(static_cast<int>(state.range(0)));
  flag(SOS_QUEUE) = queue ? 1 : 0;
  parm(MAX_GIVEN) = given;
  for (auto _ : state) {
    benchmark::DoNotOptimize(given_clause_loop());
    state.PauseTiming();
    job.restore();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * given);
  set_inference_ops(nullptr);
}

// 1000 choices by weight: the time per choice grows with the size of sos.
void BM_LightestFirst1000Given(benchmark::State& state) { run_loop(state, 1000, false); }
BENCHMARK(BM_LightestFirst1000Given)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1000 choices from the front of sos: independent of its size.
void BM_SosQueue1000Given(benchmark::State& state) { run_loop(state, 1000, true); }
BENCHMARK(BM_SosQueue1000Given)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every clause given by weight: quadratic in the size of sos.
void BM_LightestFirstAllGiven(benchmark::State& state) {
  run_loop(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(BM_LightestFirstAllGiven)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every clause given in sos order, for 10 k and 100 k clauses.
void BM_SosQueueAllGiven(benchmark::State& state) {
  run_loop(state, static_cast<int>(state.range(0)), true);
}
BENCHMARK(BM_SosQueueAllGiven)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
