// The TPTP side of the command line: telling a TPTP problem from a job
// file, the SZS status of a job's outcome and the exit status for it.
#pragma once

#include <csignal>
#include <string>

#include "runner/szs.h"

namespace tolvar::cli {

// Whether the file reads as TPTP: its first word after comments and
// blanks is cnf(, fof(, tff(, thf(, tcf(, tpi( or include(.
bool looks_like_tptp(const std::string& path);

// The SZS status of a finished TPTP job: its code, the proofs it found,
// whether the problem has a conjecture, and whether the report says that
// a refutationally complete search saturated with no clause deleted by a
// limit (the superposition strategy's "Saturated set: satisfiable.").
std::string szs_status(int code, long proofs, bool conjecture, bool saturated = false);

// The report line of a saturation that shows the clauses satisfiable.
inline constexpr const char* kSaturatedLine = "\nSaturated set: satisfiable.\n";

// The exit status of a TPTP run for an SZS status (the table of --help);
// the portfolio answers with the same table.
using runner::szs_exit_status;

// The table of exit statuses, as --help lists it.
const char* szs_exit_table();

struct TptpRun {
  std::string problem;
  std::string report;       // the native report's file, empty: none
  std::string options;      // a job file of options, empty: none
  std::string strategy = "auto";
  std::string proof = "tstp";  // tstp, native, dot or none
  std::string picture;         // the proof picture's file (.svg, .png), empty: none
  double cpu_limit = 0;
  double time_limit = 0;
  long memory_mb = 0;
  bool quiet = false;
};

// Runs the problem and prints its SZS status (and proof) on standard
// output; returns the exit status.
int run_tptp(const TptpRun& run, volatile sig_atomic_t* stop);

}  // namespace tolvar::cli
