// Binary resolution.
#include "infer/rules.h"
#include "index/index_state.h"
#include "simplify/sink.h"

#include "index/fpa.h"
#include "base/option_index.h"
#include "simplify/resolvent.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "base/timed.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

// Each non-answer literal of the given clause is unified with indexed atoms of the opposite sign.
// A resolvent is handed on before the next candidate is fetched, so the retrieval stays open while
// the new clause is processed.
void binary_resolution(clause* given) {
  Timed binary_res_clock(CLOCK_BINARY_RES);
  context* c1 = alloc_context();
  context* c2 = alloc_context();
  c1->multiplier = 0;
  c2->multiplier = 1;  // keeps a second occurrence of the given clause apart
  bool for_hot_list = hot_indexes_active();

  for (literal* l = given->first_lit; l && !job_over(); l = l->next_lit) {
    if (is_answer_literal(l)) continue;
    // A positive literal looks among the negative ones and the reverse. During the hot-list rule
    // these same slots hold the hot list's indexes.
    fpa_index* index = fpa_idx(l->sign ? FPA_NEG_LITS : FPA_POS_LITS);
    FpaCursor tree(build_tree(l->atom, UNIFY, parm(FPA_LITERALS), index));
    if (!tree) continue;
    // Candidates come newest first; a tree that returned null is gone.
    while (term* a = tree.next()) {
      trail* tr = nullptr;
      if (!unify(l->atom, c1, a, c2, &tr)) continue;
      clause* r = build_resolvent(l->atom, c1, a, c2);
      // Undone before the null test, so both contexts are free of bindings for the next candidate
      // and, when the loop breaks, for their release.
      undo_trail(tr);
      if (!r) {  // the job has ended
        break;
      }
      generation_point();
      stat(CLAUSES_GENERATED)++;
      stat(BINARY_RES_GENERATED)++;
      // Stops at 255: a given clause at 254 yields 255, and one already at 255 sets nothing here.
      if (for_hot_list && given->heat_level < 255) r->heat_level = given->heat_level + 1;
      {
        // Keeps the time spent processing the new clause off this rule's clock.
        Paused paused(CLOCK_BINARY_RES);
        hand_new_clause(r, 0, terms_state().sos);
      }
      if (job_over()) {
        break;
      }
    }
  }
  release_context(c1);
  release_context(c2);
}

}  // namespace tolvar
