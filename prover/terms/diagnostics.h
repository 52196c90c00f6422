// Input errors and warnings for the host: each one goes, with its file,
// line and column, to the diagnostics callback of a TolvarRunEx request.
// The report's own error lines are written by their callers as always;
// without a callback these functions only keep the reader's position.
#pragma once

#include <cstdio>
#include <string>

#include "terms/types.h"

namespace tolvar {

// The files the reader takes text from: the job file for the whole input
// phase, an included file while it is read.
void enter_source(std::FILE* fp, const char* path);
void leave_source(std::FILE* fp);

// getc on `fp`, keeping the line and column of the file.
int read_char(std::FILE* fp);
// read_buf calls this when it puts the first character of a term's text
// into its buffer: the character read_char took last.
void note_term_start();
// The whole text of the term read_buf has just read.
void note_term_text(const std::string& buf);

// An input error or warning.  `message` is the report's text (a leading
// "ERROR, " and the like are dropped); `cmd`, when given, is appended in
// output form.  The position is that of `pos` in `buf` when `buf` holds the
// reader's text of the current term, and otherwise the start of that term.
void input_error(const char* message, const term* cmd = nullptr, const std::string* buf = nullptr,
                 int pos = -1);
void input_warning(const char* message, const term* cmd = nullptr);
// An error at a place the caller knows (a formula of a TPTP problem):
// `file`, `line` and `column` (1-based) go to the callback as they are.
void error_at(const std::string& file, int line, int column, const std::string& message);

}  // namespace tolvar
