#include "option_names.h"

namespace tolvar::editor {

// The flag and parameter names the prover knows, in the order of its
// option tables (prover/options/option_table.cpp: kFlagDefaults and
// kParmDefaults).  Kept here until the library hands out the list; a new
// option there must be added here as well (test_editor_highlighter
// compares the two lists).
const char* const FLAG_NAMES[] = {
    "sos_queue", "sos_stack", "input_sos_first", "interactive_given", "print_given",
    "print_lists_at_end", "binary_res", "hyper_res", "neg_hyper_res", "ur_res", "para_into",
    "para_from", "demod_inf", "para_from_left", "para_from_right", "para_into_left",
    "para_into_right", "para_from_vars", "para_into_vars", "para_from_units_only",
    "para_into_units_only", "para_skip_skolem", "para_ones_rule", "para_all", "detailed_history",
    "order_history", "very_verbose", "unit_deletion", "delete_identical_nested_skolem",
    "sort_literals", "for_sub", "print_kept", "print_proofs", "print_new_demod", "back_sub",
    "print_back_sub", "print_back_demod", "factor", "demod_history", "order_eq",
    "eq_units_both_ways", "demod_linear", "demod_out_in", "dynamic_demod", "dynamic_demod_all",
    "dynamic_demod_lex_dep", "back_demod", "knuth_bendix", "lrpo", "lex_order_vars",
    "symbol_elim", "for_sub_fpa", "no_fapl", "no_fanl", "check_arity", "display_terms",
    "prolog_style_variables", "process_input", "simplify_fol", "echo_included_files",
    "pretty_print", "control_memory", "order_hyper", "propositional", "really_delete_clauses",
    "atom_wt_max_args", "term_wt_max_args", "free_all_mem", "auto", "ancestor_subsume",
    "input_sequent", "output_sequent", "geometric_rule", "linked_ur_res", "linked_ur_trace",
    "linked_sub_unit_usable", "linked_sub_unit_sos", "index_for_back_demod", "linked_unit_del",
    "linked_target_all", "linked_hyper_res", "prog_synthesis", "bird_print", "dp_transform",
    "build_proof_object", "log_for_x_show", "geometric_rewrite_before", "geometric_rewrite_after",
    "formula_history", "keep_hint_subsumers", "proof_weight", "hyper_symmetry_kludge", "gl_demod",
    "dp_int_domain",
};
const int FLAG_NAME_COUNT = int(sizeof FLAG_NAMES / sizeof FLAG_NAMES[0]);

const char* const PARAMETER_NAMES[] = {
    "report", "max_seconds", "max_gen", "max_kept", "max_given", "max_mem", "max_literals",
    "max_weight", "max_distinct_vars", "fpa_literals", "fpa_terms", "pick_given_ratio",
    "interrupt_given", "demod_limit", "max_proofs", "min_bit_width", "neg_weight", "stats_level",
    "change_limit_after", "new_max_weight", "geo_given_ratio", "pretty_print_indent",
    "max_ur_depth", "max_ur_deduction_size", "heat", "dynamic_heat_weight", "max_answers",
    "debug_first", "debug_last", "fsub_hint_add_wt", "bsub_hint_add_wt", "equiv_hint_add_wt",
    "verbose_demod_skip", "fsub_hint_wt", "bsub_hint_wt", "equiv_hint_wt", "dynamic_demod_depth",
    "dynamic_demod_rhs", "age_factor", "distinct_vars_factor", "new_symbol_lex_position",
};
const int PARAMETER_NAME_COUNT = int(sizeof PARAMETER_NAMES / sizeof PARAMETER_NAMES[0]);

}  // namespace tolvar::editor
