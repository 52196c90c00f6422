/*
 * Builds the option table in two passes: the first turns the library's options into rows of
 * strings, the second measures the columns and pads them, since no width is known before the last
 * row exists.
 */
#include "option_list.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "tolvar/tolvar.h"

namespace tolvar::cli {

namespace {

std::string pad(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

}  // namespace

std::string option_list() {
  struct Row {
    std::string kind, name, value, range, meaning;
  };
  std::vector<Row> rows;
  // The heading is an ordinary row, so it is measured too and no column gets narrower than its
  // title.
  rows.push_back({"kind", "name", "default", "range", "meaning"});
  const int n = TolvarOptionCount();
  for (int i = 0; i < n; ++i) {
    TolvarOption o{};
    o.size = sizeof o;
    if (TolvarOptionInfo(i, &o) != 0) continue;
    Row r;
    if (o.kind == TOLVAR_OPTION_FLAG) {
      r.kind = "flag";
      r.value = o.default_value ? "set" : "clear";
      r.range = "set/clear";
    } else {
      r.kind = "parameter";
      r.value = std::to_string(o.default_value);
      r.range = std::to_string(o.minimum) + ".." + std::to_string(o.maximum);
    }
    r.name = o.name ? o.name : "";
    r.meaning = o.meaning ? o.meaning : "";
    rows.push_back(std::move(r));
  }
  // Four widths for five columns: the meaning comes last and is not padded.
  std::size_t w[4] = {0, 0, 0, 0};
  for (const Row& r : rows) {
    w[0] = std::max(w[0], r.kind.size());
    w[1] = std::max(w[1], r.name.size());
    w[2] = std::max(w[2], r.value.size());
    w[3] = std::max(w[3], r.range.size());
  }
  std::string out;
  for (const Row& r : rows) {
    // With "parameter" (9) as the widest kind, "flag" is padded to 11.
    out += pad(r.kind, w[0] + 2) + pad(r.name, w[1] + 2) + pad(r.value, w[2] + 2) +
           pad(r.range, w[3] + 2) + r.meaning + "\n";
  }
  return out;
}

}  // namespace tolvar::cli
