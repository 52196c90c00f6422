// The model-finder input transformation (flag dp_transform).
#pragma once

namespace tolvar {

// Writes the job's clauses, joined into usable, as model-finder input to
// the report stream and records exit code -10000; a refusal ends the job
// abnormally instead (check job_over()).
void dp_transform();

// A name made of an optional "+" and decimal digits.
bool mf_nonneg_integer_name(const char* s);
// A name made of an optional sign and decimal digits whose value fits an
// int; the value goes to *value.
bool mf_integer_name(const char* s, int* value);

// The input phase, when dp_transform is set: writes the model-finder
// input and records its exit code.
void input_model_finder_output();

}  // namespace tolvar
