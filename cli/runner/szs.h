// Reading a worker's answer from its standard output: the SZS status line,
// the proof between the SZS output markers, and the portfolio's line that
// names the winning strategy.
#pragma once

#include <string>
#include <string_view>

namespace tolvar::runner {

// The status of the first "% SZS status STATUS for NAME" line, or "" when
// the text has none.
std::string szs_status(std::string_view output);

// A definite answer ends a portfolio: Theorem, Unsatisfiable,
// CounterSatisfiable, Satisfiable.
bool is_definite(std::string_view status);

// InputError and SyntaxError: every strategy reads the same input, so one
// such answer settles the problem as well.
bool is_input_failure(std::string_view status);

// The number of proof steps between "% SZS output start" and "% SZS output
// end": the TSTP records (cnf(, fof(, tff(, thf() when there are any, else
// the non-empty lines that are not comments.  0 without a proof block.
int proof_steps(std::string_view output);

// The exit status of a TPTP run that ends in this status, as `tolvar
// --help` lists it: 0 Theorem, Unsatisfiable; 1 Satisfiable,
// CounterSatisfiable; 3 GaveUp; 4 ResourceOut; 5 Timeout; 6 MemoryOut;
// 7 User; 8 InputError, SyntaxError; 9 Inappropriate; 10 anything else.
int szs_exit_status(std::string_view status);

// The line the portfolio writes before the winner's output.
std::string winner_line(std::string_view strategy, double seconds);
// The strategy named by a winner line in the output, or "".
std::string winning_strategy(std::string_view output);

}  // namespace tolvar::runner
