/*
 * Passes caption and text through one handler pointer shared by every job in the process; the
 * version box takes the same path.
 */
#include "base/message_box.h"

#include <cstdio>

#include "base/services.h"

namespace tolvar {

namespace {

void stderr_box(const char* caption, const char* text) {
  std::fprintf(stderr, "%s\n%s\n", caption, text);
}

}  // namespace

void set_message_box(TolvarMessageBox box) { services().message_box = box; }

void show_message_box(const char* caption, const char* text) {
  // Read once, so the null test and the call use the same pointer even if another thread changes
  // it.
  TolvarMessageBox box = services().message_box;
  (box ? box : stderr_box)(caption, text);
}

const char* version_box_caption() { return "TOLVAR"; }

const char* version_box_text() {
  return "Tolvar 3.0.4, August 1995\n"
         "A saturation prover for first-order logic with equality.\n"
         "Built " __DATE__ ".";
}

void show_version_box() { show_message_box(version_box_caption(), version_box_text()); }

}  // namespace tolvar
