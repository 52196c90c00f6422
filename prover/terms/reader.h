// The term reader and the operator table.
#pragma once

#include <cstdio>
#include <string>

#include "terms/types.h"

namespace tolvar {

// Entries of one token sequence.
inline constexpr int MAX_SEQUENCE = 1000;
// Nesting of parentheses, braces, lists and argument lists in one term.
inline constexpr int MAX_READ_DEPTH = 500;

// Operator types.
inline constexpr int XFX = 1;
inline constexpr int XFY = 2;
inline constexpr int YFX = 3;
inline constexpr int FX = 4;
inline constexpr int FY = 5;
inline constexpr int XF = 6;
inline constexpr int YF = 7;

struct ReadResult {
  term* t;     // null at the end of the stream or after an error
  int status;  // 1 ok (or end of stream), 0 after an error
};

// The next term of the stream, period-terminated, with the fix-ups applied.
// Errors are written to the report.  After an abnormal end of read_buf
// (buffer limit, unterminated quote) the status is 0 and job_over() holds.
ReadResult read_next_term(std::FILE* fp);
// The text of the next term, up to and including its period; empty at the
// end of the stream.  0 after an error (or an abnormal end).
int read_buf(std::FILE* fp, std::string& buf);
// Parses the term that starts at *pos and ends before the next stop
// character; *pos is left at that character.  Null after an error.
term* parse_term(const std::string& buf, int* pos, int in_list);
void skip_blanks(const std::string& buf, int* pos);
void show_error_position(std::FILE* fp, const std::string& buf, int pos);
term* input_fixups(term* t);

void init_default_operators();
int define_operator(int prec, int type, const char* name);
int op_command(term* t);

// Whether the name is an integer: an optional sign and decimal digits.
bool str_is_integer(const char* s);

}  // namespace tolvar
