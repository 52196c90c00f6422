// The prover library's message boxes (its version box) shown through the
// editor's dialogs.
#pragma once

#include "dialogs.h"

namespace tolvar::editor {

// Installs `dialogs` as the handler of the library's message boxes; null
// gives the library its default handler back.
void install_library_box(Dialogs* dialogs);

}  // namespace tolvar::editor
