// The built-in strategies of TPTP jobs.  A new one is one more row.
#include "frontend/frontend.h"

namespace tolvar::frontend {

const std::vector<Strategy>& strategies() {
  static const std::vector<Strategy> table = {
      // The automatic mode caps memory at 12 MB, and its memory control
      // (which raises the weight limit as memory fills) works from that
      // cap; a TPTP run gets 1 GB, and --memory-limit on top.
      {"auto", "the automatic mode", "set(auto).\nassign(max_mem, 1000000).\n"},
      {"binary", "binary resolution with factoring",
       "set(binary_res).\nset(process_input).\n"},  // binary_res sets factor
      {"hyper", "hyperresolution with factoring",
       "set(hyper_res).\nset(factor).\nset(process_input).\n"},
      // No commands of its own: the prover's defaults and whatever the
      // options file (tolvar --options) sets; the portfolio's workers run
      // their strategy's options this way.
      {"none", "the options file alone", ""},
      {"kb", "Knuth-Bendix completion with paramodulation",
       "set(knuth_bendix).\nset(process_input).\n"},
      // Ordered superposition (prover/super): the reduction ordering, the
      // literal selection function and the clause selection differ (the
      // first four are sup_sel5_goal, sup_sel5_goal_gd_dv_unf, sup_lrpo_sel1 and sup_sel2 of
      // bench/super/strategies.txt, with destructive equality resolution
      // and, in KBO, predicates below functions; super_nosel is the plain
      // calculus).
      {"super", "superposition, KBO, a ground or most unbalanced negative literal selected, goal queue",
       "set(superposition).\nassign(ordering, kbo).\nassign(selection, 5).\n"
       "assign(pick_given_ratio, 2).\nassign(goal_ratio, 3).\nset(destructive_er).\n"
       "assign(kbo_predicates, below).\n"},
      // sup_sel5_goal_gd_dv_unf_lazy_ls: the goal queue takes the goal's
      // descendants first, each distinct variable adds 2 to the pick
      // weight, constants defined by ground units are unfolded, and a
      // passive clause is rewritten, and subsumes and is subsumed, when
      // it is picked (a passive one of two or more literals not before).
      {"super_goal",
       "superposition, KBO, as super with the goal's descendants first, variables weighed, "
       "definitions unfolded and passive clauses simplified when picked",
       "set(superposition).\nassign(ordering, kbo).\nassign(selection, 5).\n"
       "assign(pick_given_ratio, 2).\nassign(goal_ratio, 3).\nset(destructive_er).\n"
       "assign(kbo_predicates, below).\nset(goal_descendants).\nassign(distinct_vars_factor, 2).\n"
       "set(kbo_unfold).\nset(lazy_rewrite).\nset(lazy_back_sub).\nset(lazy_subsume).\n"},
      {"super_lrpo", "superposition, LRPO, the heaviest negative literal selected",
       "set(superposition).\nassign(ordering, lrpo).\nassign(selection, 1).\n"
       "assign(pick_given_ratio, 3).\nassign(goal_ratio, 1).\nset(destructive_er).\n"},
      {"super_neg", "superposition, KBO, all negative literals of non-Horn clauses selected",
       "set(superposition).\nassign(ordering, kbo).\nassign(selection, 2).\n"
       "assign(pick_given_ratio, 4).\nset(destructive_er).\nassign(kbo_predicates, below).\n"},
      {"super_nosel", "superposition, KBO, no literal selection",
       "set(superposition).\nassign(ordering, kbo).\nassign(selection, 0).\n"
       "assign(pick_given_ratio, 4).\n"},
  };
  return table;
}

const Strategy* find_strategy(const std::string& name) {
  for (const Strategy& s : strategies()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

}  // namespace tolvar::frontend
