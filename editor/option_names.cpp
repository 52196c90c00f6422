/*
 * Collects option names by walking the library's option table and keeping the entries of one kind;
 * every call reads the table anew.
 */
#include "option_names.h"

#include "tolvar/tolvar.h"

namespace tolvar::editor {

namespace {

QStringList names_of_kind(int kind) {
  QStringList names;
  const int n = TolvarOptionCount();
  for (int i = 0; i < n; ++i) {
    TolvarOption o{};
    o.size = sizeof o;
    // Entries that fail to load or have no name are skipped.
    if (TolvarOptionInfo(i, &o) == 0 && o.kind == kind && o.name != nullptr)
      names << QString::fromLatin1(o.name);
  }
  return names;
}

}  // namespace

QStringList flag_names() { return names_of_kind(TOLVAR_OPTION_FLAG); }
QStringList parameter_names() { return names_of_kind(TOLVAR_OPTION_PARAMETER); }

}  // namespace tolvar::editor
