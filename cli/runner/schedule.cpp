/*
 * Turns schedule text into a checked list of strategies, and works out the options and running
 * time each one gets. Parsing goes line by line: a line is split into fields, the fields are
 * checked, and a strategy is added only if nothing was wrong with it. Errors are gathered in one
 * string instead of ending the parse, and a single error makes the whole result empty. The two
 * helpers at the end keep no state and work on plain values.
 */
#include "runner/schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace tolvar::runner {

namespace {

// Spaces are excluded, which also matters outside this file: winning_strategy() cuts the name out
// of the winner line at the first space.
bool valid_name(std::string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

// Counting '\r' as space lets files with CRLF line ends parse.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::string format_number(double x) {
  std::ostringstream os;
  os << x;
  return os.str();
}

}  // namespace

std::optional<Schedule> parse_schedule(std::string_view text, const std::string& file,
                                       std::string* error, bool check_total) {
  Schedule schedule;
  std::string errors;
  // Holds accepted strategies only, so a name from a rejected line does not make a later use of it
  // a duplicate.
  std::map<std::string, int> first_line;
  auto complain = [&](int line, const std::string& what) {
    errors += file + ":" + std::to_string(line) + ": " + what + "\n";
  };
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;

    std::map<std::string, std::string> fields;
    bool bad = false;
    while (!line.empty()) {
      size_t eq = line.find('=');
      size_t space = line.find_first_of(" \t");
      // A space before the first '=' means the leading word has no value: in "foo name=a" the
      // space is at 3 and the '=' at 8, so 'foo' is reported.
      if (eq == std::string_view::npos || (space != std::string_view::npos && space < eq)) {
        complain(number, "expected key=value, found '" +
                             std::string(line.substr(0, std::min(space, line.size()))) + "'");
        bad = true;
        break;
      }
      std::string key(line.substr(0, eq));
      if (key != "name" && key != "share" && key != "options") {
        complain(number, "unknown key '" + key + "' (the keys are name, share and options)");
        bad = true;
        break;
      }
      if (fields.count(key)) {
        complain(number, "key '" + key + "' given twice");
        bad = true;
        break;
      }
      line.remove_prefix(eq + 1);
      // Options contain spaces and may contain '=', so they take the rest of the line unsplit. A
      // key written after them becomes part of their text.
      if (key == "options") {
        fields[key] = std::string(trim(line));
        line = {};
        break;
      }
      // For the last field stop is npos; the min() below then removes exactly what is left instead
      // of running past the end.
      size_t stop = line.find_first_of(" \t");
      fields[key] = std::string(line.substr(0, stop));
      line = trim(line.substr(std::min(stop, line.size())));
    }
    if (bad) continue;
    for (const char* key : {"name", "share", "options"}) {
      if (!fields.count(key)) {
        complain(number, std::string("missing field '") + key + "'");
        bad = true;
      }
    }
    if (bad) continue;

    Strategy s;
    s.line = number;
    s.name = fields["name"];
    s.options = fields["options"];
    // From here a fault sets bad without leaving the line, so a wrong name, share and options are
    // all reported together.
    if (!valid_name(s.name)) {
      complain(number, "bad strategy name '" + s.name +
                           "' (use letters, digits, '_', '-' and '.')");
      bad = true;
    } else if (auto it = first_line.find(s.name); it != first_line.end()) {
      complain(number, "duplicate strategy name '" + s.name + "' (first on line " +
                           std::to_string(it->second) + ")");
      bad = true;
    }
    const std::string& share = fields["share"];
    char* rest = nullptr;
    double value = share.empty() ? 0 : std::strtod(share.c_str(), &rest);
    // The empty test must come first, since rest is still null then. "25%" fails because strtod
    // stops at the '%', and "inf" or "nan" fail the finite test.
    if (share.empty() || *rest != '\0' || !std::isfinite(value) || value <= 0) {
      complain(number, "share must be a positive number of percent, found '" + share + "'");
      bad = true;
    } else if (value > 100) {
      complain(number, "share " + share + " is more than 100 percent");
      bad = true;
    }
    if (!s.options.empty() && s.options.back() != '.') {
      complain(number, "options must be job-file commands, each ended by '.'");
      bad = true;
    }
    if (bad) continue;
    s.share = value;
    first_line[s.name] = number;
    schedule.strategies.push_back(std::move(s));
  }
  // The total is checked only when every line was good, as a rejected line would be missing from
  // the sum and cause a second, misleading error.
  if (errors.empty()) {
    if (schedule.strategies.empty()) {
      errors = file + ": no strategies\n";
    } else if (check_total) {
      double total = 0;
      for (const Strategy& s : schedule.strategies) total += s.share;
      // The tolerance allows for rounded shares: three times 33.333 gives 99.999 and passes, while
      // three times 33.3 gives 99.9 and fails.
      if (std::fabs(total - 100) > 0.01)
        errors = file + ": the shares add up to " + format_number(total) + ", not 100\n";
    }
  }
  if (!errors.empty()) {
    if (error) *error = errors;
    return std::nullopt;
  }
  return schedule;
}

std::optional<Schedule> load_schedule(const std::string& path, std::string* error,
                                      bool check_total) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read\n";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse_schedule(text.str(), path, error, check_total);
}

std::string expand_options(const std::string& options, long long memory_mb) {
  static const std::string kMarker = "@MAX_MEM_KB@";
  // Multiplying before dividing keeps the integer result exact: 1024 MB gives 786432.
  std::string kb = memory_mb > 0 ? std::to_string(memory_mb * 1024 * 3 / 4) : "-1";
  std::string out = options;
  // The search resumes behind the inserted number, so replaced text is not scanned again.
  for (size_t at = out.find(kMarker); at != std::string::npos; at = out.find(kMarker, at + kb.size()))
    out.replace(at, kMarker.size(), kb);
  return out;
}

// With share 10, 2 slots and 100 seconds in total, a strategy gets 20 seconds, but only 10 if it
// starts at 90. Fewer than 1 slot counts as 1, and once the total has passed the result is 0.
double strategy_budget(double share, int slots, double total, double elapsed, bool nobody_waits) {
  double left = std::max(0.0, total - elapsed);
  if (nobody_waits) return left;
  return std::min(left, share / 100.0 * double(std::max(1, slots)) * total);
}

}  // namespace tolvar::runner
