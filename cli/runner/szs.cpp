/*
 * Extracts answers from a prover's printed text and maps a status to an exit code. The readers
 * split the output into lines and take the first line or block that matches, giving an empty
 * string or 0 when there is none. The winner line is written and read back here through one shared
 * prefix, so both sides must keep the same layout.
 */
#include "runner/szs.h"

#include <cstdio>
#include <vector>

namespace tolvar::runner {

namespace {

// The views point into text, which must outlive them. A last line without a newline is included,
// and a final newline adds no empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The words after "% SZS <keyword> " when the line has that form.
bool szs_line(std::string_view line, std::string_view keyword, std::string_view* rest) {
  // Spaces around the '%' are optional, so "%SZS status" matches too. rest is left unset when the
  // result is false.
  line = trim(line);
  if (line.empty() || line.front() != '%') return false;
  line = trim(line.substr(1));
  if (line.substr(0, 4) != "SZS ") return false;
  line = trim(line.substr(4));
  if (line.substr(0, keyword.size()) != keyword) return false;
  line = line.substr(keyword.size());
  // The keyword must be a whole word, so "statusX" does not pass for "status".
  if (!line.empty() && line.front() != ' ' && line.front() != '\t') return false;
  *rest = trim(line);
  return true;
}

constexpr std::string_view kWinnerPrefix = "% Portfolio: strategy ";

}  // namespace

std::string szs_status(std::string_view output) {
  for (std::string_view line : lines_of(output)) {
    std::string_view rest;
    if (!szs_line(line, "status", &rest)) continue;
    // Without a space end is npos and the whole rest is the status. A line with no status word is
    // passed over and the search goes on.
    size_t end = rest.find_first_of(" \t");
    std::string_view status = rest.substr(0, end);
    if (!status.empty()) return std::string(status);
  }
  return "";
}

bool is_definite(std::string_view status) {
  return status == "Theorem" || status == "Unsatisfiable" || status == "CounterSatisfiable" ||
         status == "Satisfiable";
}

bool is_input_failure(std::string_view status) {
  return status == "InputError" || status == "SyntaxError";
}

// Counts the first block only, and up to the end of the text if its end marker never comes. A
// record spread over three lines adds 1 to records but 3 to plain, so plain is used only when no
// record was seen.
int proof_steps(std::string_view output) {
  bool inside = false, found = false;
  int records = 0, plain = 0;
  for (std::string_view line : lines_of(output)) {
    std::string_view rest;
    if (!inside) {
      if (szs_line(line, "output", &rest) && rest.substr(0, 6) == "start ") inside = found = true;
      continue;
    }
    if (szs_line(line, "output", &rest) && rest.substr(0, 4) == "end ") break;
    std::string_view t = trim(line);
    if (t.empty() || t.front() == '%') continue;
    ++plain;
    if (t.starts_with("cnf(") || t.starts_with("fof(") || t.starts_with("tff(") ||
        t.starts_with("thf("))
      ++records;
  }
  if (!found) return 0;
  return records > 0 ? records : plain;
}

std::string winner_line(std::string_view strategy, double seconds) {
  char when[64];
  std::snprintf(when, sizeof when, "%.2f", seconds);
  return std::string(kWinnerPrefix) + std::string(strategy) + " won at " + when + " s";
}

// Reads "% Portfolio: strategy auto won at 1.23 s" as "auto". This relies on names having no
// spaces, which the schedule parser enforces.
std::string winning_strategy(std::string_view output) {
  for (std::string_view line : lines_of(output)) {
    if (!line.starts_with(kWinnerPrefix)) continue;
    std::string_view rest = line.substr(kWinnerPrefix.size());
    size_t end = rest.find(' ');
    return std::string(rest.substr(0, end));
  }
  return "";
}

// Case matters and the match is exact. The final 10 also covers "Error", which
// WorkerResult::status() gives for a crash.
int szs_exit_status(std::string_view s) {
  if (s == "Theorem" || s == "Unsatisfiable") return 0;
  if (s == "Satisfiable" || s == "CounterSatisfiable") return 1;
  if (s == "GaveUp") return 3;
  if (s == "ResourceOut") return 4;
  if (s == "Timeout") return 5;
  if (s == "MemoryOut") return 6;
  if (s == "User") return 7;
  if (s == "InputError" || s == "SyntaxError") return 8;
  if (s == "Inappropriate") return 9;
  return 10;
}

}  // namespace tolvar::runner
