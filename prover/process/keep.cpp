// Keeping new clauses and back-processing with the kept ones.
#include "process/keep.h"
#include "terms/derivation.h"

#include <climits>
#include <cstdio>

#include "index/fpa.h"
#include "terms/writer.h"
#include "infer/rules.h"
#include "simplify/demod.h"
#include "infer/factor.h"
#include "process/hints.h"
#include "index/index_state.h"
#include "process/hot.h"
#include "proofs/proofs.h"
#include "orderings/lex.h"
#include "process/pre_process.h"
#include "simplify/subsume.h"
#include "base/timed.h"
#include "orderings/weight.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

int saturate(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void print_timed(const clause* cl) {
  Timed t(CLOCK_PRINT_CL);
  print_clause(out(), cl);
}

literal* first_non_answer(const clause* c) {
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (!is_answer_literal(l)) return l;
  }
  return nullptr;
}


// Keeps a clause that survived pre_process: numbered, shared, indexed,
// appended and weighed.
void keep_clause(clause* cl, list* l) {
  Timed t(CLOCK_KEEP_CL);
  cl_integrate(cl);
  if (job_over()) return;
  index_kept_clause(cl);
  if (l == terms_state().usable) index_usable_clause(cl);
  append_clause(l, cl);
  compute_pick_weight(cl);
  stat(CLAUSES_KEPT)++;
  if (cl->heat_level > 0) stat(HOT_KEPT)++;
}

void dynamic_demodulator(clause* cl, int input) {
  int kind;
  clause* demod = nullptr;
  {
    Timed t(CLOCK_NEW_DEMOD);
    kind = dynamic_demod_kind(cl);
    if (kind != 0) demod = make_new_demodulator(cl, kind);
  }
  if (demod && !job_over() && (flag(PRINT_NEW_DEMOD) || input)) {
    std::fprintf(out(), "---> New Demodulator: ");
    if (kind == 2) std::fprintf(out(), "(lex-dependent) ");
    print_timed(demod);
  }
}

// The copy b = a of a kept unit equality a = b (eq_units_both_ways).
// True when cl's history is the one flipped_copy gives: copy, n, flip.
bool is_flipped_copy(const clause* cl) {
  const int_ptr* p = cl->parents;
  return p && p->i == rule_code(Rule::Copy) && p->next && p->next->next && p->next->next->i == rule_code(Rule::Flip);
}

void flipped_copy(clause* cl, int input, list* l) {
  clause* c2 = copy_clause(cl);
  push_history_front(c2, 1);
  push_history_front(c2, position_marker(1));
  push_history_front(c2, rule_code(Rule::Flip));
  push_history_front(c2, cl->id);
  push_history_front(c2, rule_code(Rule::Copy));
  term* atom = first_non_answer(c2)->atom;
  rel* a = atom->first_arg;
  rel* b = a->next_arg;
  term* tmp = a->arg;
  a->arg = b->arg;
  b->arg = tmp;
  Paused post_process_clock(CLOCK_POST_PROCESS);
  process_new_clause(c2, input, l);
}

void remove_back_subsumed(clause* cl, clause* d, int input) {
  TermsState& ts = terms_state();
  stat(CLAUSES_BACK_SUBSUMED)++;
  if (flag(PRINT_BACK_SUB) || input) std::fprintf(out(), "%d back subsumes %d.\n", cl->id, d->id);
  {
    Timed t(CLOCK_UNINDEX);
    unindex_kept_clause(d);
    if (ts.usable && d->container == ts.usable) unindex_usable_clause(d);
  }
  remove_from_list(d);
  mark_for_deletion(d);
}

void back_subsumption(clause* cl, int input) {
  clause_ptr* subsumed;
  {
    Timed t(CLOCK_BACK_SUBSUME);
    subsumed = back_subsume(cl);
  }
  list* passive = terms_state().passive;
  while (subsumed) {
    clause_ptr* cell = subsumed;
    subsumed = cell->next;
    clause* d = cell->cl;
    free_clause_ptr(cell);
    if (job_over()) continue;
    if (d->container == nullptr || (passive && d->container == passive)) continue;
    remove_back_subsumed(cl, d, input);
  }
}

bool unit_equality(const clause* cl) {
  if (literal_count(cl) != 1) return false;
  return is_eq_literal(first_non_answer(cl)) != 0;
}

void input_list(list** slot, int size_counter, const char* header) {
  std::fprintf(out(), "%s", header);
  list* old = *slot;
  *slot = get_list();
  stat(size_counter) = 0;
  // A list read while process_input was still clear was numbered and
  // integrated then (an option is in force only for the commands after
  // it).  Its clauses are not processed again, since their terms are
  // shared now: they go first, in order, and are indexed as without
  // process_input; post-processing starts after them.
  const bool usable = slot == &terms_state().usable;
  for (clause* c = old ? old->first_cl : nullptr; c;) {
    clause* next = c->next_cl;
    if (c->id != 0) {
      remove_from_list(c);
      append_clause(*slot, c);
      if (usable) index_usable_clause(c);
      index_kept_clause(c);
    }
    c = next;
  }
  clause* integrated = (*slot)->last_cl;
  while (old && old->first_cl) {
    clause* c = old->first_cl;
    remove_from_list(c);
    if (job_over()) {
      // The job has ended: what was not processed is released unkept.
      cl_del_unshared(c);
      continue;
    }
    for (literal* l = c->first_lit; l; l = l->next_lit) clear_var_names(l->atom);
    process_new_clause(c, 1, *slot);
  }
  if (old) free_list(old);
  if (job_over()) return;
  post_process_list(integrated, 1, *slot);
}

}  // namespace

void compute_pick_weight(clause* cl) {
  cl->pick_weight = clause_weight(cl, pick_index());
  {
    Timed t(CLOCK_HINTS);
    adjust_pick_weight_by_hints(cl);
  }
  long long w = cl->pick_weight;
  if (parm(AGE_FACTOR) != 0) w += stat(CLAUSES_GIVEN) / parm(AGE_FACTOR);
  if (parm(DISTINCT_VARS_FACTOR) != 0) {
    w += static_cast<long long>(distinct_variables(cl)) * parm(DISTINCT_VARS_FACTOR);
  }
  cl->pick_weight = saturate(w);
}

void process_new_clause(clause* cl, int input, list* l) {
  Timed pre_process_clock(CLOCK_PRE_PROCESS);
  if (hot_indexes_active()) stat(HOT_GENERATED)++;
  // An input clause keeps its input form in a copy, numbered only when
  // pre_process changes the clause with a recorded step.
  clause* p = cl->parents == nullptr ? copy_clause(cl) : nullptr;
  if (!pre_process(cl, input)) {
    Timed t(CLOCK_DELETE_CL);
    cl_del_unshared(cl);
    if (p) cl_del_unshared(p);
    return;
  }
  if (p) {
    if (cl->parents) {
      cl_integrate(p);
      mark_for_deletion(p);
      push_history_front(cl, p->id);
      push_history_front(cl, rule_code(Rule::Copy));
    } else {
      cl_del_unshared(p);
    }
  }
  if (!job_over()) keep_clause(cl, l);
  if (job_over()) return;
  if (input || flag(PRINT_KEPT)) {
    std::fprintf(out(), "** KEPT (pick-wt=%d): ", cl->pick_weight);
    print_timed(cl);
  }
  if (flag(DYNAMIC_DEMOD) && num_all_literals(cl) == 1 && is_pos_eq_literal(cl->first_lit)) {
    dynamic_demodulator(cl, input);
    if (job_over()) return;
  }
  {
    Timed t(CLOCK_CONFLICT);
    detect_proof(cl);
  }
  if (job_over()) return;
  // The job ends "with proofs found" only once there is one: max_proofs 0
  // would otherwise stop it at the first kept clause.
  if (parm(MAX_PROOFS) != -1 && stat(EMPTY_CLAUSES) > 0 &&
      stat(EMPTY_CLAUSES) >= parm(MAX_PROOFS)) {
    pre_process_clock.stop();
    std::fprintf(out(), "\nSearch stopped by max_proofs option.\n");
    write_end_of_search();
    set_exit_code(EXIT_MAX_PROOFS);
    return;
  }
  if (!input && parm(DYNAMIC_HEAT_WEIGHT) >= cl->pick_weight) add_to_hot_list(cl);
}

void post_process(clause* cl, int input, list* l) {
  // 1. The flipped copy of a unit equality.  The flip of a flipped copy is
  // its parent again: forward subsumption deletes it, but without for_sub
  // the two would be copied into each other for ever, so a flipped copy
  // gets no copy of its own then.
  if (flag(EQ_UNITS_BOTH_WAYS) && unit_equality(cl) &&
      (!flag(ORDER_EQ) || !(first_non_answer(cl)->atom->bits & ORIENTED_MARK)) &&
      (flag(FOR_SUB) || !is_flipped_copy(cl))) {
    flipped_copy(cl, input, l);
    if (job_over()) return;
  }
  // 2. Back demodulation with the demodulator made from cl (numbered
  // right after it).
  if (flag(BACK_DEMOD) && literal_count(cl) == 1) {
    term* atom = first_non_answer(cl)->atom;
    if (atom->bits & FLIP_MARK) {
      atom->bits &= static_cast<std::uint8_t>(~FLIP_MARK);
      const int demod_id = cl->id + 1;
      if (flag(PRINT_BACK_DEMOD) || input) {
        std::fprintf(out(), ">>>> Starting back demodulation with %d.\n", demod_id);
      }
      if (clause* demod = clause_by_id(demod_id)) {
        Timed t(CLOCK_BACK_DEMOD);
        back_demodulate(demod, cl, input, l);
      }
      if (job_over()) return;
    }
  }
  // 3. Back subsumption.
  if (flag(BACK_SUB)) {
    back_subsumption(cl, input);
    if (job_over()) return;
  }
  // 4. Factoring.
  if (flag(FACTOR)) {
    {
      Timed t(CLOCK_FACTOR);
      all_factors(cl, l);
    }
    if (job_over()) return;
  }
  // 5.
  if (flag(GL_DEMOD)) {
    gl_demod_copy(cl, l);
    if (job_over()) return;
  }
  // 6. The hot-list rule.
  const list* hot = terms_state().hot;
  if (!input && hot && hot->first_cl) {
    Paused post_process_clock(CLOCK_POST_PROCESS);
    hot_list_rule(cl);
  }
}

void post_process_list(clause* mark, int input, list* l) {
  Timed post_process_clock(CLOCK_POST_PROCESS);
  clause* cl = mark ? mark->next_cl : l->first_cl;
  while (cl) {
    clause* prev = cl->prev_cl;
    post_process(cl, input, l);
    if (job_over()) return;
    // The clause that now follows cl, clauses appended meanwhile included.
    // Should cl itself have left the list, its old predecessor (when still
    // there) shows the place.
    clause* next;
    if (cl->container == l) {
      next = cl->next_cl;
    } else if (prev && prev->container == l) {
      next = prev->next_cl;
    } else {
      next = nullptr;
    }
    if (flag(REALLY_DELETE_CLAUSES)) delete_marked();
    cl = next;
  }
}

void process_input_lists() {
  TermsState& ts = terms_state();
  input_list(&ts.usable, USABLE_SIZE, "\n------------> process usable:\n");
  if (job_over()) return;
  input_list(&ts.sos, SOS_SIZE, "\n------------> process sos:\n");
}

}  // namespace tolvar
