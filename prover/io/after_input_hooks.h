// Calls from the input phase into the subsystems that act on the input:
// each is called at its place in the input commands or the after-input
// steps and defined by its subsystem.
#pragma once

#include <cstdio>

#include "terms/types.h"

namespace tolvar {

// After-input step 1, when dp_transform is set: writes the model-finder
// input and records its exit code.
void input_model_finder_output();
// Step 3, when auto is set: automatic mode.
void input_auto_mode();
// Step 5: 1 when cl is accepted as a demodulator, 0 otherwise.
int input_demodulator_ok(clause* cl);
// Step 5, for each accepted demodulator when demod_linear is clear.
void input_index_demodulator(clause* cl);
// Step 6: index one passive clause.
void input_index_passive(clause* cl);
// Step 7, when hot is not empty: hot-list initialisation and indexing.
void input_init_hot_list();
// Step 8: prepare every clause of hints.
void input_prepare_hints();
// Step 9, when process_input is set: the input processing of the usable
// and sos clauses (may record an exit code).
void input_process_clauses();
// Step 9, when process_input is clear: index one usable / sos clause.
void input_index_usable(clause* cl);
void input_index_sos(clause* cl);
// Step 10, when input_sos_first is clear: the pick weight of an sos clause
// (clause weight with the pick index, then the hint adjustment).
int input_sos_pick_weight(clause* cl);

// list(usable): the linked-inference tags of one clause; the number of
// tag errors (each already written).
int input_linked_tags(clause* cl);
// list(hints): writes the hints list.
void input_print_hint_list(std::FILE* fp, const list* l);
// weight_list(...): the template checks and the weight index of a list
// for one role (WEIGHT_* of io/input.h); the number of errors (written).
int input_weight_templates(int role, term_ptr* templates);

}  // namespace tolvar
