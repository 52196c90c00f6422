// The input phase of a job: the six lists, the command loop over the job
// file, the after-input steps and the end-of-input line.
#include "input/input.h"

#include <cstring>
#include <memory>
#include <utility>

#include "frontend/frontend.h"

#include "simplify/demod.h"
#include "process/hints.h"
#include "process/hot.h"
#include "control/model_finder.h"
#include "options/auto_mode.h"
#include "control/input_steps.h"
#include "terms/writer.h"
#include "options/options.h"
#include "base/exit.h"
#include "control/job.h"
#include "base/stats.h"
#include "base/timed.h"
#include "base/job_files.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "terms/diagnostics.h"

namespace tolvar {


void free_input_lists() {
  InputState& s = input_state();
  if (s.purge_weights && s.purge_weights == s.pick_weights) s.pick_weights = nullptr;
  zap_term_list(s.purge_weights);
  zap_term_list(s.pick_weights);
  zap_term_list(s.term_weights);
  s.purge_weights = s.pick_weights = s.term_weights = nullptr;
  if (s.overbeek_terms) zap_term(s.overbeek_terms);
  s.overbeek_terms = nullptr;
}

namespace {

// How far the after-input steps have indexed one of the lists usable, sos
// and passive.
struct IndexMark {
  bool done = false;
  clause* last = nullptr;  // the last clause indexed so far; null: none
};

struct IndexProgress {
  IndexMark passive, usable, sos;
};

void release_clause(clause* c) {
  remove_from_list(c);
  if (c->id == 0) cl_del_unshared(c); else cl_del_int(c);
}

// The clauses of l that the after-input steps did not index.
void release_unindexed(list* l, const IndexMark& m) {
  if (!l || m.done) return;
  clause* c = m.last ? m.last->next_cl : l->first_cl;
  while (c) {
    clause* next = c->next_cl;
    release_clause(c);
    c = next;
  }
}

// Input processing keeps what it has processed in fresh lists; a list it
// did not reach still holds its input clauses, none of them indexed: the
// unnumbered ones and those integrated while read because process_input
// was set only later.  In a list it reached only the unnumbered ones are
// not indexed.
void release_unprocessed(list* l, bool reached) {
  clause* c = l ? l->first_cl : nullptr;
  while (c) {
    clause* next = c->next_cl;
    if (!reached || c->id == 0) release_clause(c);
    c = next;
  }
}

// The release at the end of the job takes every clause of usable, sos and
// passive out of its indexes unless input errors were counted.  A job that
// ends during the input phase (an abnormal end while reading, the
// model-finder output, a proof found by input processing) can leave
// clauses there that were never indexed; they are released here, so that
// only indexed clauses remain.
void release_unindexed_input(const IndexProgress& p) {
  TermsState& ts = terms_state();
  release_unindexed(ts.usable, p.usable);
  release_unindexed(ts.sos, p.sos);
  release_unindexed(ts.passive, p.passive);
}

// The steps that prepare the search, run only after an input without
// errors.  Each returns at once when a step records an exit code.
void after_input_steps(IndexProgress& progress) {
  TermsState& ts = terms_state();
  if (flag(DP_TRANSFORM)) {
    input_model_finder_output();
    if (job_over()) return;
  }
  if (!input_state().lex_given) {
    auto_lex_order();
    if (job_over()) return;
  }
  if (flag(AUTO)) {
    input_auto_mode();
    if (job_over()) return;
  }
  check_option_consistency();

  // Every demodulator is checked before any is indexed: a bad one makes
  // the job end with input errors, and such a job has nothing in its
  // indexes.
  for (clause* c = ts.demodulators->first_cl; c; c = c->next_cl) {
    if (!input_demodulator_ok(c)) {
      stat(INPUT_ERRORS)++;
      input_error("bad demodulator");
      std::fprintf(out(), "ERROR, bad demodulator: ");
      print_clause(out(), c);
    }
    if (job_over()) return;
  }
  if (stat(INPUT_ERRORS) != 0) return;
  if (!flag(DEMOD_LINEAR)) {
    for (clause* c = ts.demodulators->first_cl; c; c = c->next_cl) {
      input_index_demodulator(c);
      if (job_over()) return;
    }
  }

  for (clause* c = ts.passive->first_cl; c; c = c->next_cl) {
    input_index_passive(c);
    progress.passive.last = c;
    if (job_over()) return;
  }
  progress.passive.done = true;
  if (ts.hot->first_cl) {
    input_init_hot_list();
    if (job_over()) return;
  }
  input_prepare_hints();
  if (job_over()) return;

  if (flag(PROCESS_INPUT)) {
    // Input processing replaces each list it reaches by a fresh one.
    const list* const unreached_usable = ts.usable;
    const list* const unreached_sos = ts.sos;
    {
      Timed process_input_clock(CLOCK_PROCESS_INPUT);
      input_process_clauses();
    }
    progress.usable.done = progress.sos.done = true;
    if (job_over()) {
      release_unprocessed(ts.usable, ts.usable != unreached_usable);
      release_unprocessed(ts.sos, ts.sos != unreached_sos);
      return;
    }
  } else {
    // A list read while process_input was set left its clauses unnumbered
    // and unshared for input processing; the flag was cleared later, so
    // they are numbered and integrated now, in list order.
    for (list* l : {ts.usable, ts.sos}) {
      for (clause* c = l->first_cl; c; c = c->next_cl) {
        if (c->id == 0) cl_integrate(c);
        if (job_over()) return;
      }
    }
    for (clause* c = ts.usable->first_cl; c; c = c->next_cl) {
      input_index_usable(c);
      progress.usable.last = c;
      if (job_over()) return;
    }
    progress.usable.done = true;
    for (clause* c = ts.sos->first_cl; c; c = c->next_cl) {
      input_index_sos(c);
      progress.sos.last = c;
      if (job_over()) return;
    }
    progress.sos.done = true;
  }

  for (clause* c = ts.sos->first_cl; c; c = c->next_cl) {
    c->pick_weight = flag(INPUT_SOS_FIRST) ? -2147483647 : input_sos_pick_weight(c);
    if (job_over()) return;
  }
}

// A TPTP job: the strategy's commands, echoed like the job's own.
void read_tptp_strategy() {
  const char* commands = run_state().strategy_commands;
  if (!run_state().tptp_path || !commands) return;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
      fmemopen(const_cast<char*>(commands), std::strlen(commands), "r"), std::fclose);
  if (!in) return;
  read_commands(in.get(), out());
}

// A TPTP job: the problem's clauses, shown as the lists they went to.
void read_tptp_problem() {
  TermsState& ts = terms_state();
  const long errors_before = stat(INPUT_ERRORS);
  frontend::load_problem(run_state().tptp_path);
  if (job_over() || stat(INPUT_ERRORS) != errors_before) return;
  for (auto [name, l] : {std::pair{"usable", ts.usable}, std::pair{"sos", ts.sos}}) {
    if (!l->first_cl) continue;
    std::fprintf(out(), "list(%s).\n", name);
    for (clause* c = l->first_cl; c; c = c->next_cl) print_clause(out(), c);
    std::fprintf(out(), "end_of_list.\n");
  }
}

}  // namespace

void read_and_process_input() {
  TermsState& ts = terms_state();
  list** lists[] = {&ts.usable, &ts.sos, &ts.demodulators, &ts.passive, &ts.hot, &ts.hints};
  for (list** l : lists) {
    if (!*l) *l = get_list();
  }

  IndexProgress progress;
  {
    Timed input_clock(CLOCK_INPUT);
    read_tptp_strategy();
    if (!job_over()) read_commands(run_state().in, out());
    if (!job_over() && run_state().tptp_path) read_tptp_problem();
  }
  // Every file the job reads is open by now: the report may be written.
  job_input_read();
  if (job_over()) {
    release_unindexed_input(progress);
    return;
  }

  if (stat(INPUT_ERRORS) == 0) {
    after_input_steps(progress);
    if (job_over()) {
      release_unindexed_input(progress);
      return;
    }
  }
  std::fprintf(out(), "\n======= end of input processing =======\n");
  std::fflush(out());
}

}  // namespace tolvar
