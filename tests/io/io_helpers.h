// Helpers of the reader and writer tests: terms built from a plain prefix
// notation (so that writer tests do not depend on the reader), text fed to
// the reader through a stream, and what the writer functions write.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "support/report_text.h"
#include "terms/types.h"

namespace tolvar::testing {

// Builds a term from prefix notation: name(arg,...,arg).  A name is any run
// of characters other than "(", ")" and ","; quoted names keep their quotes
// and may hold those characters.  "?n" is the anonymous variable number n.
term* build_term(const std::string& prefix);

// A stream holding the text (NUL bytes included), positioned at its start.
std::FILE* text_stream(const std::string& text);

// What a writer function writes to a stream: captured() of
// support/report_text.h.

// The prefix form (display_term) of a term.
std::string prefix_form(const term* t);

// Structural identity: kind, symbol, variable number and arguments.
bool same_term(const term* a, const term* b);

}  // namespace tolvar::testing
