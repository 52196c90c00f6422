// The portfolio's schedule: strategies with their share of the time and
// their options, read from a small text file (strategies/schedule.txt).
//
// One strategy per line, as key=value fields:
//
//   name=auto_nocap share=25 options=set(auto). assign(max_mem, @MAX_MEM_KB@).
//
// - name: letters, digits, '_', '-' and '.'; unique in the file.
// - share: the strategy's percentage of the portfolio's time, a positive
//   number; the shares of a schedule add up to 100.
// - options: job-file commands applied before the problem; this field comes
//   last and takes the rest of the line.  They are the whole strategy (the
//   worker runs the built-in strategy "none" with them); empty, the worker
//   runs the front end's default strategy.  @MAX_MEM_KB@ stands for the
//   worker's memory in kilobytes.
//
// Lines that are empty or start with '#' are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::runner {

struct Strategy {
  std::string name;
  double share = 0;  // percent
  std::string options;
  int line = 0;
};

struct Schedule {
  std::vector<Strategy> strategies;
};

// Parses a schedule.  On errors returns nothing and sets *error to one
// "FILE:LINE: what is wrong" line per error.  check_total = false accepts
// shares that do not add up to 100 (a list of candidates).
std::optional<Schedule> parse_schedule(std::string_view text, const std::string& file,
                                       std::string* error, bool check_total = true);
std::optional<Schedule> load_schedule(const std::string& path, std::string* error,
                                      bool check_total = true);

// The options with @MAX_MEM_KB@ replaced: three quarters of memory_mb (the
// rest is left for what the prover takes outside its pools), or -1 (no
// limit) when memory_mb is 0.
std::string expand_options(const std::string& options, long long memory_mb);

// How long a strategy may run: its share of slots * total seconds, but
// never past the end of the portfolio's time; with nobody_waits (no later
// strategy is left waiting for a slot) it gets all the time that is left.
double strategy_budget(double share, int slots, double total, double elapsed, bool nobody_waits);

}  // namespace tolvar::runner
