// Qt's own Czech translations (standard buttons, file and font dialogs,
// context menus of text fields), so that no English is left in TolvarEd's
// windows.
#pragma once

class QCoreApplication;

namespace tolvar::editor {

// Loads Qt's Czech translations into the application once and makes Czech
// the default locale.  Returns false when the translation files are
// missing (the windows then keep Qt's English texts).
bool install_czech_translations();

}  // namespace tolvar::editor
