// Names of the prover's flags and parameters, for the job highlighter.
#pragma once

namespace tolvar::editor {

extern const char* const FLAG_NAMES[];
extern const int FLAG_NAME_COUNT;
extern const char* const PARAMETER_NAMES[];
extern const int PARAMETER_NAME_COUNT;

}  // namespace tolvar::editor
