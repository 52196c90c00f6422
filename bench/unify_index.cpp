// Unification, matching and the retrieval indexes.
//
// The retrieval benchmarks index N "noise" terms that share no query path
// below the top symbol, plus K "hit" terms that every query returns, and
// run one retrieval per iteration.  Comparing rows with the same K and
// growing N shows the cost of an index that grows without the answer;
// rows with the same N and growing K show the cost per candidate.  The
// counters give the pool records taken per retrieval.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "index/fpa.h"
#include "index/fsub_tree.h"
#include "options/options.h"
#include "control/job.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {
namespace {

term* var(int n) {
  term* t = get_term();
  t->type = VARIABLE;
  t->varnum = static_cast<std::uint16_t>(n);
  return t;
}

term* name(int sym) { return make_name_term(sym); }

term* app(int sym, std::initializer_list<term*> args) {
  term* t = get_term();
  t->type = COMPLEX;
  t->sym_num = static_cast<std::uint16_t>(sym);
  rel** link = &t->first_arg;
  for (term* a : args) {
    rel* r = get_rel();
    r->arg = a;
    *link = r;
    link = &r->next_arg;
  }
  return t;
}

// One job holding the indexed terms of one (N, K) shape.
struct World {
  JobScope scope;
  int f = 0, g = 0, p = 0, a = 0, b = 0, d = 0;
  int noise[100] = {};
  fpa_index* idx = nullptr;
  is_tree* root = nullptr;
  long n = -1, k = -1;

  World() {
    job().run.out = std::fopen("/dev/null", "w");
    init_options();
    init_builtin_symbols();
    f = symbol_number("f", 2);
    g = symbol_number("g", 2);
    p = symbol_number("P", 2);
    a = symbol_number("a", 0);
    b = symbol_number("b", 0);
    d = symbol_number("d", 0);
    // Noise constants whose low bytes differ from those of a, b and d.
    int made = 0;
    for (int i = 0; made < 100; i++) {
      const int s = symbol_number(("c" + std::to_string(i)).c_str(), 0);
      const int low = s & 0xff;
      if (low == (a & 0xff) || low == (b & 0xff) || low == (d & 0xff)) continue;
      noise[made++] = s;
    }
  }
  ~World() { std::fclose(job().run.out); }

  void build(long n_terms, long hits, bool tree) {
    idx = alloc_fpa_index();
    root = get_is_tree();
    std::mt19937 rng(42);
    auto c = [&] { return name(noise[rng() % 100]); };
    for (long i = 0; i < n_terms; i++) {
      term* t = app(tree ? p : f, {c(), app(g, {c(), c()})});
      set_atom_kind(t, NORM_ATOM);
      if (tree)
        is_insert(t, root);
      else
        fpa_insert(t, 8, idx);
    }
    for (long i = 0; i < hits; i++) {
      term* t = app(tree ? p : f, {name(a), app(g, {name(b), var(0)})});
      set_atom_kind(t, NORM_ATOM);
      if (tree)
        is_insert(t, root);
      else
        fpa_insert(t, 8, idx);
    }
    n = n_terms;
    k = hits;
  }
};

std::unique_ptr<World> world;
bool world_is_tree = false;

World& world_for(long n, long k, bool tree) {
  if (!world || world->n != n || world->k != k || world_is_tree != tree) {
    world.reset();
    world = std::make_unique<World>();
    world->build(n, k, tree);
    world_is_tree = tree;
  }
  return *world;
}

long gets(PoolId id) { return pool_state().pools[id].gets; }

void report_allocations(benchmark::State& state, long trees, long terms, long cells) {
  const double it = static_cast<double>(state.iterations());
  state.counters["tree_nodes"] = static_cast<double>(trees) / it;
  state.counters["terms"] = static_cast<double>(terms) / it;
  state.counters["term_ptrs"] = static_cast<double>(cells) / it;
}

void fpa_retrieval(benchmark::State& state, int type) {
  World& w = world_for(state.range(0), state.range(1), false);
  // Unify: f(a, g(b, z)); instance: the same; generalization: f(a, g(b, d)).
  term* q = type == MORE_GEN ? app(w.f, {name(w.a), app(w.g, {name(w.b), name(w.d)})})
                             : app(w.f, {name(w.a), app(w.g, {name(w.b), var(2)})});
  set_atom_kind(q, NORM_ATOM);
  const long t0 = gets(POOL_FPA_TREE), m0 = gets(POOL_TERM), c0 = gets(POOL_TERM_PTR);
  long found = 0;
  for (auto _ : state) {
    fpa_tree* tree = build_tree(q, type, 8, w.idx);
    while (term* t = next_term(tree, 0)) {
      benchmark::DoNotOptimize(t);
      found++;
    }
  }
  report_allocations(state, gets(POOL_FPA_TREE) - t0, gets(POOL_TERM) - m0, gets(POOL_TERM_PTR) - c0);
  state.counters["candidates"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  zap_term(q);
}

void BM_FpaUnify(benchmark::State& state) { fpa_retrieval(state, UNIFY); }
void BM_FpaInstance(benchmark::State& state) { fpa_retrieval(state, INSTANCE); }
void BM_FpaGeneralization(benchmark::State& state) { fpa_retrieval(state, MORE_GEN); }

void BM_FsubRetrieve(benchmark::State& state) {
  World& w = world_for(state.range(0), state.range(1), true);
  term* q = app(w.p, {name(w.a), app(w.g, {name(w.b), name(w.d)})});
  set_atom_kind(q, NORM_ATOM);
  context* ctx = alloc_context();
  const long t0 = gets(POOL_IS_POS) + gets(POOL_FSUB_POS), m0 = gets(POOL_TERM),
             c0 = gets(POOL_TERM_PTR);
  long found = 0;
  for (auto _ : state) {
    fsub_pos* pos = nullptr;
    for (term* t = fsub_retrieve(q, ctx, w.root, &pos); t; t = fsub_retrieve(nullptr, ctx, w.root, &pos)) {
      benchmark::DoNotOptimize(t);
      found++;
    }
  }
  report_allocations(state, gets(POOL_IS_POS) + gets(POOL_FSUB_POS) - t0, gets(POOL_TERM) - m0,
                     gets(POOL_TERM_PTR) - c0);
  state.counters["candidates"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  release_context(ctx);
  zap_term(q);
}

void shapes(benchmark::internal::Benchmark* b) {
  for (long n : {1000L, 10000L, 100000L, 1000000L}) b->Args({n, 10});
  for (long k : {100L, 1000L}) b->Args({1000L, k});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FpaUnify)->Apply(shapes);
BENCHMARK(BM_FpaInstance)->Apply(shapes);
BENCHMARK(BM_FpaGeneralization)->Apply(shapes);
BENCHMARK(BM_FsubRetrieve)->Apply(shapes);

// Unify and match on fixed pairs: f(x, g(y, h(z)), x) against
// f(h(a), g(b, h(c)), h(a)), undone each time.
void BM_UnifyMatch(benchmark::State& state) {
  World& w = world_for(0, 0, false);
  const int h = symbol_number("h", 1);
  term* pattern = app(w.f, {var(0), app(w.g, {var(1), app(h, {var(2)})})});
  term* inst = app(w.f, {app(h, {name(w.a)}), app(w.g, {name(w.b), app(h, {name(w.d)})})});
  context* c1 = alloc_context();
  context* c2 = alloc_context();
  c1->multiplier = 0;
  c2->multiplier = 1;
  const bool use_match = state.range(0) == 1;
  const long m0 = gets(POOL_TERM), tr0 = gets(POOL_TRAIL);
  for (auto _ : state) {
    trail* tr = nullptr;
    const int ok = use_match ? match(pattern, c1, inst, &tr) : unify(pattern, c1, inst, c2, &tr);
    benchmark::DoNotOptimize(ok);
    undo_trail(tr);
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["terms"] = static_cast<double>(gets(POOL_TERM) - m0) / it;
  state.counters["trails"] = static_cast<double>(gets(POOL_TRAIL) - tr0) / it;
  release_context(c1);
  release_context(c2);
  zap_term(pattern);
  zap_term(inst);
}
BENCHMARK(BM_UnifyMatch)->Arg(0)->Arg(1);

}  // namespace
}  // namespace tolvar

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tolvar::world.reset();
  benchmark::Shutdown();
  return 0;
}
