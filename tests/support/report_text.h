// Text helpers for tests that check reports: the fixed section lines of a
// report, pieces of a report between two marks, line-by-line comparison,
// and jobs run with the clocks fixed so that their reports are the same on
// every machine.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tolvar::testing {

// The fixed lines that separate the parts of a report.
inline constexpr const char* kEndOfInput = "\n======= end of input processing =======\n";
inline constexpr const char* kStartOfSearch = "\n=========== start of search ===========\n";
inline constexpr const char* kEndOfSearch = "\n============ end of search ============\n";
inline constexpr const char* kStatsHeader = "\n-------------- statistics -------------\n";
inline constexpr const char* kProcessUsable = "\n------------> process usable:\n";
inline constexpr const char* kProcessSos = "\n------------> process sos:\n";
inline constexpr const char* kProofHead = "\n---------------- PROOF ----------------\n\n";
inline constexpr const char* kProofTail = "\n------------ end of proof -------------\n\n";
inline constexpr const char* kMaxProofs = "\nSearch stopped by max_proofs option.\n";
inline constexpr const char* kSosEmpty = "\nSearch stopped because sos empty.\n";
// The last line of a job run under FixedClock.
inline constexpr const char* kFinish = "\nThe job finished        Mon Dec 21 03:06:50 2026\n";
// The end of input processing followed by the start of the search.
inline constexpr const char* kInputEnd =
    "\n======= end of input processing =======\n"
    "\n=========== start of search ===========\n";
// The end of the search followed by the last line under FixedClock.
inline constexpr const char* kSearchEnd =
    "\n============ end of search ============\n"
    "\nThe job finished        Mon Dec 21 03:06:50 2026\n";
// The banner of a job run by run_fixed_job, the paths shown as JOB and
// REPORT.
inline constexpr const char* kBanner =
    "----- Tolvar 3.0.4, August 1995 -----\n"
    "The job was started by WinUser on Windows32, Mon Dec 21 03:06:50 2026\n"
    "Input file was \"JOB\", Output file was \"REPORT\".\n"
    "\n";

// What set(auto) writes when it is read: the command and its dependents.
inline constexpr const char* kAutoEcho =
    "set(auto).\n"
    "   dependent: set(process_input).\n"
    "   dependent: clear(print_kept).\n"
    "   dependent: clear(print_new_demod).\n"
    "   dependent: clear(print_back_demod).\n"
    "   dependent: clear(print_back_sub).\n"
    "   dependent: set(control_memory).\n"
    "   dependent: assign(max_mem, 12000).\n"
    "   dependent: assign(pick_given_ratio, 4).\n"
    "   dependent: assign(stats_level, 1).\n"
    "   dependent: assign(max_seconds, 10800).\n";
// The dependent lines of knuth_bendix set by automatic mode, once auto has
// set process_input.
inline constexpr const char* kAutoKnuthBendix =
    "   dependent: set(knuth_bendix).\n"
    "   dependent: set(para_from).\n"
    "   dependent: set(para_into).\n"
    "   dependent: clear(para_from_right).\n"
    "   dependent: clear(para_into_right).\n"
    "   dependent: set(para_from_vars).\n"
    "   dependent: set(eq_units_both_ways).\n"
    "   dependent: set(dynamic_demod_all).\n"
    "   dependent: set(dynamic_demod).\n"
    "   dependent: set(order_eq).\n"
    "   dependent: set(back_demod).\n"
    "   dependent: set(lrpo).\n";

// `s` with every `from` replaced by `to`.
std::string replace_all(std::string s, const std::string& from, const std::string& to);

// The text of `report` from the first `from` up to (not including) the
// first `to` after it; "" when `from` is missing, the rest when `to` is
// missing or empty.
std::string between(const std::string& report, const std::string& from, const std::string& to);

// The line the search writes when it gives a clause: "\ngiven clause #N:
// (wt=W) CLAUSE\n", CLAUSE as the writer prints it without its newline.
std::string given_line(int n, int wt, const std::string& clause);

// The lines of `text` without their newlines.
std::vector<std::string> lines_of(const std::string& text);

// The lines of `report` that begin with `prefix`.
std::vector<std::string> lines_with(const std::string& report, const std::string& prefix);

// Expects `actual` to equal `expected`; on a difference the first line that
// differs is named, then the whole texts are compared (which also catches a
// missing final newline).
void expect_lines(const std::string& actual, const std::string& expected);

// What `write` puts into a stream (NUL bytes included).
std::string captured(const std::function<void(std::FILE*)>& write);

// A job run with the clocks fixed.
struct FixedRun {
  int code;
  std::string report;
  std::string out, err;  // what the job wrote to standard output and error
};

// Runs the job text with the clocks fixed; in the report the job and report
// paths show as "JOB" and "REPORT".  Standard output and error are not
// captured.
FixedRun run_fixed_job(const std::string& job_text);

// Runs the job text by run_fixed_job and expects its exit code and, line by
// line, its report.
void expect_fixed_report(const std::string& job_text, int code, const std::string& expected);

// Runs the job text with the clocks fixed and standard output and error
// captured (so that option and clock warnings can be checked and do not
// mix with the test output).
FixedRun run_captured_job(const std::string& job_text);

}  // namespace tolvar::testing
