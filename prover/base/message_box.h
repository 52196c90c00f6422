// The message box of the version call.  The library has no user interface
// of its own: a host program installs a handler; without one the box goes
// to standard error.
#pragma once

#include "tolvar/tolvar.h"

namespace tolvar {

void set_message_box(TolvarMessageBox box);
void show_message_box(const char* caption, const char* text);
// The version box of TOLVARver.
void show_version_box();
// The texts of the version box.
const char* version_box_caption();
const char* version_box_text();

}  // namespace tolvar
