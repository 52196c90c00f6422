// The given-clause search and the per-job set-up of the subsystems.
#pragma once

#include "process/search_limits.h"
#include "terms/types.h"

namespace tolvar {

// Initialises, in order, the operator table, the user-defined evaluable
// functions, the float format and the empty indexes.
void initialize_subsystems();

// The given-clause loop; returns 104 to 108, or 0 after a recorded code.
int given_clause_loop();
// A clause of sos (still in it), or null when sos is empty.
clause* select_given_clause();
// The first clause of sos with the smallest pick weight, or null.
clause* lightest_in_sos();
// The same among the clauses derived by the gL rule, or null.
clause* lightest_geometric_in_sos();
// Applies the enabled inference rules, in their fixed order, to the given
// clause (already in usable), post-processing sos after each rule.
void apply_inference_rules(clause* given);
// True when clause number `id` exists and is in some list.
bool clause_still_present(int id);
void report_progress();
void adjust_weight_limit();
void interaction_hook();

// The operations apply_inference_rules and the loop call, in the order of
// the rule table (binary_res, hyper_res, neg_hyper_res, ur_res, para_into,
// para_from, linked_ur_res, linked_hyper_res, demod_inf, geometric_rule).
inline constexpr int RULE_COUNT = 10;
struct InferenceOps {
  void (*rule[RULE_COUNT])(clause* given);
  void (*post_process_list)(clause* mark, int input, list* l);
  void (*index_usable_clause)(clause* cl);
};
// The subsystems' operations.
const InferenceOps& default_inference_ops();
// Test seam (process-wide, no job state): null restores the defaults.
void set_inference_ops(const InferenceOps* ops);

}  // namespace tolvar
