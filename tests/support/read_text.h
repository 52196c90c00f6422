// Terms and clauses read from text in the job-file syntax through the
// reader, for unit tests that work on a TestJob, and clauses written back
// as the writer prints them.
#pragma once

#include <string>

#include "terms/types.h"

namespace tolvar::testing {

// `text` ending with a period and a newline (trailing spaces and newlines
// dropped, the period added when missing), as the reader wants a term or
// clause.
std::string with_period(const std::string& text);

// A term read from text (the period is optional), variables numbered;
// nullptr, and a test failure, when it cannot be read.
term* read_term_text(const std::string& text);

// A new clause read from text (the period is optional): unnumbered,
// unshared, in no list; nullptr, and a test failure, when it cannot be read.
clause* read_clause_text(const std::string& text);

// The clause as print_clause writes it.
std::string printed_clause_text(const clause* c);

// Gives the job empty usable, sos, passive, demodulators, hot and hints
// lists.
void make_empty_lists();

}  // namespace tolvar::testing
