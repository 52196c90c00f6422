// The given-clause loop: selection, the rule dispatcher, the limits and
// the progress and memory-control steps between given clauses.
#include <cstdio>

#include "terms/writer.h"
#include "terms/derivation.h"
#include "options/options.h"
#include "base/exit.h"
#include "infer/rules.h"
#include "index/fpa.h"
#include "process/keep.h"
#include "control/job.h"
#include "base/services.h"
#include "control/report.h"
#include "control/search.h"
#include "base/stats.h"
#include "base/timed.h"
#include "control/terminal.h"
#include "base/timing.h"
#include "base/stop_points.h"
#include "base/job_files.h"
#include "terms/clauses.h"
#include "base/pools.h"

namespace tolvar {

namespace {

// History codes of the gL rule.
// A history entry at or below this value is followed by -v - 1000
// positions.

// Linked UR-resolution runs under its clock, started here; the rule pauses
// it around the new clauses it hands on.
void run_linked_ur(clause* given) {
  Timed linked_ur_clock(CLOCK_LINKED_UR);
  linked_ur_resolution(given);
}

void run_linked_hyper(clause* given) {
  std::fprintf(out(), "linked hyper not implemented yet.\n");
}

const InferenceOps kDefaultOps = {
    {binary_resolution, hyper_resolution, neg_hyper_resolution, ur_resolution, paramodulate_into,
     paramodulate_from, run_linked_ur, run_linked_hyper, demod_inf, geometric_rule},
    post_process_list,
    index_usable_clause,
};

const InferenceOps& ops_now() {
  const InferenceOps* o = services().inference;
  return o ? *o : kDefaultOps;
}

// The rule table: the order is the order in which the rules are applied.
struct RuleEntry {
  int flag;
  bool check_after_rule;  // exit code tested right after the rule itself
};

constexpr RuleEntry kRules[RULE_COUNT] = {
    {BINARY_RES, true},      {HYPER_RES, true},        {NEG_HYPER_RES, true},
    {UR_RES, false},         {PARA_INTO, true},        {PARA_FROM, false},
    {LINKED_UR_RES, true},   {LINKED_HYPER_RES, true}, {DEMOD_INF, true},
    {GEOMETRIC_RULE, false},
};

list* sos_list() { return terms_state().sos; }

bool derived_by_gl_rule(const clause* c) {
  return history_has_rule(c->parents, Rule::Gl) || history_has_rule(c->parents, Rule::GlId);
}

// The first clause of sos with the smallest pick weight among those that
// pass `keep`; ties go to the clause nearer the front.
template <class Keep>
clause* lightest_where(Keep keep) {
  list* sos = sos_list();
  if (!sos) return nullptr;
  clause* best = nullptr;
  for (clause* c = sos->first_cl; c; c = c->next_cl) {
    if (!keep(c)) continue;
    if (!best || c->pick_weight < best->pick_weight) best = c;
  }
  return best;
}

// g mod (r + 1) == 0, computed without overflow for r up to INT_MAX.
bool ratio_turn(long g, int r) { return g % (static_cast<long>(r) + 1) == 0; }

// Selects the next given clause and takes it out of sos.
clause* take_given_clause() {
  clause* c = select_given_clause();
  if (c) remove_from_list(c);
  return c;
}

// The count log, closed however the loop ends.
struct CountLog {
  CountLog() {
    if (!flag(LOG_FOR_X_SHOW)) return;
    std::FILE* fp = std::fopen("Xlog_0", "w");
    if (!fp) std::fprintf(stderr, "WARNING, cannot open the count log Xlog_0.\n");
    stats_state().loop.count_log = fp;
  }
  ~CountLog() {
    SearchLoopState& ls = stats_state().loop;
    if (ls.count_log) std::fclose(ls.count_log);
    ls.count_log = nullptr;
  }
  CountLog(const CountLog&) = delete;
  CountLog& operator=(const CountLog&) = delete;
};

const char* limit_name(int status) {
  switch (status) {
    case EXIT_MAX_GIVEN: return "max_given";
    case EXIT_MAX_SECONDS: return "max_seconds";
    case EXIT_MAX_GEN: return "max_gen";
    default: return "max_kept";
  }
}

}  // namespace

const InferenceOps& default_inference_ops() { return kDefaultOps; }

void set_inference_ops(const InferenceOps* o) { services().inference = o; }

clause* lightest_in_sos() {
  return lightest_where([](const clause*) { return true; });
}

clause* lightest_geometric_in_sos() { return lightest_where(derived_by_gl_rule); }

clause* select_given_clause() {
  if (flag(INTERACTIVE_GIVEN)) {
    if (clause* c = ask_given_clause()) return c;
  }
  list* sos = sos_list();
  if (!sos || !sos->first_cl) return nullptr;
  if (flag(SOS_QUEUE)) return sos->first_cl;
  if (flag(SOS_STACK)) return sos->last_cl;
  const long g = stat(CLAUSES_GIVEN);
  const int r = parm(PICK_GIVEN_RATIO);
  const int q = parm(GEO_GIVEN_RATIO);
  if (r != -1 && ratio_turn(g, r)) return sos->first_cl;
  if (q != -1 && ratio_turn(g, q)) {
    if (clause* c = lightest_geometric_in_sos()) return c;
  }
  return lightest_in_sos();
}

bool clause_still_present(int id) {
  if (id <= 0) return false;
  const clause* c = clause_by_id(id);
  return c != nullptr && c->container != nullptr;
}

void apply_inference_rules(clause* given) {
  if (flag(CONTROL_MEMORY)) adjust_weight_limit();
  const int n = given->id;
  for (int i = 0; i < RULE_COUNT; i++) {
    const RuleEntry& rule = kRules[i];
    if (!flag(rule.flag)) continue;
    // Post-processing of earlier results may have deleted the given
    // clause; from then on the pointer is not used.
    if (i > 0 && !clause_still_present(n)) continue;
    list* sos = sos_list();
    clause* mark = sos ? sos->last_cl : nullptr;
    ops_now().rule[i](given);
    if (rule.check_after_rule && job_over()) return;
    sos = sos_list();
    if (sos) ops_now().post_process_list(mark, 0, sos);
    if (job_over()) return;
  }
}

void interaction_hook() {}

void report_progress() {
  SearchLoopState& ls = stats_state().loop;
  const int every = parm(REPORT);
  if (every <= 0) return;
  if (ls.next_report_time == 0) ls.next_report_time = every;
  const float s = static_cast<float>(elapsed_ms()) / 1000.0f;
  if (static_cast<float>(ls.next_report_time) > s) return;
  std::fprintf(out(), "\n----- report at %9.2f seconds ----- %s", static_cast<double>(s),
               date_text().c_str());
  print_report(out(), parm(STATS_LEVEL));
  std::fflush(out());
  while (static_cast<float>(ls.next_report_time) <= s) ls.next_report_time += every;
}

void adjust_weight_limit() {
  SearchLoopState& ls = stats_state().loop;
  const long long m = static_cast<long long>(memory_kbytes());
  const int max_mem = parm(MAX_MEM);
  if (max_mem == 0 || 3 * m <= max_mem) return;
  if (ls.next_control_point != 0 && ls.next_control_point != stat(CLAUSES_GIVEN)) return;
  ls.next_control_point = static_cast<int>(stat(CLAUSES_GIVEN) + 20);

  constexpr int CELLS = 500;
  long hist[CELLS] = {};
  long size = 0;
  if (list* sos = sos_list()) {
    for (const clause* c = sos->first_cl; c; c = c->next_cl) {
      int w = c->pick_weight;
      if (w < 0) w = 0;
      if (w >= CELLS) w = CELLS - 1;
      hist[w]++;
      size++;
    }
  }
  long total = 0;
  int i = 0;
  while (i < CELLS && 20 * total <= size) total += hist[i++];
  const int w = i - 1;
  if (w < parm(MAX_WEIGHT) || parm(MAX_WEIGHT) == 0) {
    parm(MAX_WEIGHT) = w;
    std::fprintf(out(), "\nResetting weight limit to %d.\n\n", w);
    std::fprintf(out(), "sos_size=%d\n", static_cast<int>(size));
    std::fflush(out());
  }
}

int given_clause_loop() {
  SearchLoopState& ls = stats_state().loop;
  int status = search_status();
  // The first clause is taken out of sos only when the search will use
  // it, so that a limit reached at once loses no sos clause.
  clause* given = status == STATUS_CONTINUE ? take_given_clause() : nullptr;
  CountLog count_log;
  std::fprintf(out(), "\n=========== start of search ===========\n");
  std::fflush(out());
  set_stop_phase(PHASE_SEARCH);

  while (given && status == STATUS_CONTINUE) {
    if (flag(SOS_QUEUE) && given->id >= ls.level_boundary) {
      ls.level++;
      ls.level_boundary = next_clause_number();
      std::fprintf(out(), "\nStarting on level %d, last kept clause of level %d is %d.\n\n",
                   ls.level, ls.level - 1, ls.level_boundary - 1);
    }
    if (ls.count_log) write_count_log(ls.count_log);
    stat(CLAUSES_GIVEN)++;
    if (flag(PRINT_GIVEN)) {
      std::fprintf(out(), "\ngiven clause #%ld: ", stat(CLAUSES_GIVEN));
      std::fprintf(out(), "(wt=%d) ", given->pick_weight);
      print_clause(out(), given);
      std::fflush(out());
    }
    ops_now().index_usable_clause(given);
    if (job_over()) return 0;
    append_clause(usable_list(), given);
    apply_inference_rules(given);
    if (job_over()) return 0;
    report_checkpoint();
    if (job_over()) return 0;
    const int every = parm(INTERRUPT_GIVEN);
    if (every > 0 && stat(CLAUSES_GIVEN) % every == 0) interaction_hook();
    status = search_status();
    if (status == STATUS_CONTINUE) {
      between_given_point();
      if (parm(CHANGE_LIMIT_AFTER) == stat(CLAUSES_GIVEN)) {
        parm(MAX_WEIGHT) = parm(NEW_MAX_WEIGHT);
        std::fprintf(out(), "\nreducing weight limit to %d.\n", parm(MAX_WEIGHT));
      }
      given = take_given_clause();
    }
    if (status == STATUS_CONTINUE && given && parm(REPORT) > 0) report_progress();
  }

  if (status == STATUS_CONTINUE) {
    status = EXIT_SOS_EMPTY;
    std::fprintf(out(), "\nSearch stopped because sos empty.\n");
  } else {
    std::fprintf(out(), "\nSearch stopped by %s option.\n", limit_name(status));
  }
  end_of_search();
  return status;
}

}  // namespace tolvar
