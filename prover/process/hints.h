// Hints: clauses of the list `hints` that change the pick weight of the
// kept clauses they subsume, that subsume them, or that are equivalent to
// them.  Each hint carries a hint record with its weights in the `parents`
// field (a hint has no history).
#pragma once

#include <cstdio>

#include "input/hint_data.h"
#include "terms/types.h"

namespace tolvar {

// The record of a prepared hint, or null (not prepared, or not a hint).
hint_data* hint_record(const clause* hint);

// Attaches the record to one hint (from the hint parameters and the
// hint's own weight attributes) and warns when the hint has no weight.
void prepare_hint(clause* hint);
// The pick-weight change of a clause being kept by the first hint that
// applies to it, and that hint's label.
void adjust_pick_weight_by_hints(clause* cl);
// True when cl subsumes some hint.
bool subsumes_some_hint(clause* cl);

void print_hint(std::FILE* fp, const clause* hint);
void print_hint_list(std::FILE* fp, const list* hints);

// Detaches the hint records from the clauses of `hints` and frees them, so
// that the clauses can be released like other integrated clauses.  Must
// run before the hints list is released at the end of a job.
void release_hint_records(list* hints);

// The input phase: prepares every clause of hints.
void input_prepare_hints();

}  // namespace tolvar
