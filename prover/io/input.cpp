// The input phase of a job: the six lists, the command loop over the job
// file, the after-input steps and the end-of-input line.
#include "io/input.h"

#include <cstring>

#include "io/after_input_hooks.h"
#include "io/writer.h"
#include "options/options.h"
#include "run/exit.h"
#include "run/job.h"
#include "run/stats.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

InputState& input_state() { return job().io.input; }

void init_float_format() { std::strcpy(input_state().float_format, "%.12f"); }

const char* float_format() { return input_state().float_format; }

bool valid_float_format(const char* fmt) {
  int conversions = 0;
  for (const char* p = fmt; *p; p++) {
    if (*p != '%') continue;
    p++;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) p++;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      p++;
      digits++;
    }
    if (digits > 2) return false;
    if (*p == '.') {
      p++;
      digits = 0;
      while (*p >= '0' && *p <= '9') {
        p++;
        digits++;
      }
      if (digits > 2) return false;
    }
    if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
    conversions++;
  }
  return conversions == 1;
}

void zap_term_list(term_ptr* tl) {
  while (tl) {
    term_ptr* n = tl->next;
    if (tl->t) zap_term(tl->t);
    free_term_ptr(tl);
    tl = n;
  }
}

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

// The steps that prepare the search, run only after an input without
// errors.  Each returns at once when a step records an exit code.
void after_input_steps() {
  TermsState& ts = job().terms;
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
    if (job_over()) return;
  }
  if (ts.hot->first_cl) {
    input_init_hot_list();
    if (job_over()) return;
  }
  input_prepare_hints();
  if (job_over()) return;

  if (flag(PROCESS_INPUT)) {
    CLOCK_START(CLOCK_PROCESS_INPUT);
    input_process_clauses();
    CLOCK_STOP(CLOCK_PROCESS_INPUT);
    if (job_over()) return;
  } else {
    for (clause* c = ts.usable->first_cl; c; c = c->next_cl) {
      input_index_usable(c);
      if (job_over()) return;
    }
    for (clause* c = ts.sos->first_cl; c; c = c->next_cl) {
      input_index_sos(c);
      if (job_over()) return;
    }
  }

  for (clause* c = ts.sos->first_cl; c; c = c->next_cl) {
    c->pick_weight = flag(INPUT_SOS_FIRST) ? -2147483647 : input_sos_pick_weight(c);
    if (job_over()) return;
  }
}

}  // namespace

void read_and_process_input() {
  TermsState& ts = job().terms;
  list** lists[] = {&ts.usable, &ts.sos, &ts.demodulators, &ts.passive, &ts.hot, &ts.hints};
  for (list** l : lists) {
    if (!*l) *l = get_list();
  }

  CLOCK_START(CLOCK_INPUT);
  read_commands(job().run.in, out());
  CLOCK_STOP(CLOCK_INPUT);
  if (job_over()) return;

  if (stat(INPUT_ERRORS) == 0) {
    after_input_steps();
    if (job_over()) return;
  }
  std::fprintf(out(), "\n======= end of input processing =======\n");
  std::fflush(out());
}

}  // namespace tolvar
