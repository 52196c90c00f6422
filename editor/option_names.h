// Names of the prover's flags and parameters, for the job highlighter.
#pragma once

#include <QStringList>

namespace tolvar::editor {

// The names as the library's option table lists them (TolvarOptionInfo),
// in its order: flags in flag_names, parameters in parameter_names.
QStringList flag_names();
QStringList parameter_names();

}  // namespace tolvar::editor
