#include "library_box.h"

#include "tolvar/tolvar.h"

namespace tolvar::editor {

namespace {

// The library's handler is a plain function without a context argument,
// so the dialogs it shows through are kept here while installed.
Dialogs* box_dialogs = nullptr;

void show_library_box(const char* caption, const char* text) {
  if (!box_dialogs) return;
  box_dialogs->message(nullptr, QString::fromUtf8(caption ? caption : ""),
                       QString::fromUtf8(text ? text : ""));
}

}  // namespace

void install_library_box(Dialogs* dialogs) {
  box_dialogs = dialogs;
  TolvarSetMessageBox(dialogs ? show_library_box : nullptr);
}

}  // namespace tolvar::editor
