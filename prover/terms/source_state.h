// Where the reader is in each file it reads: line and column of the last
// character taken, and where the text of the last term began, so that an
// input error can be given to the host with its position.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tolvar {

struct SourceFile {
  std::FILE* fp = nullptr;
  std::string path;
  int line = 1;  // of the next character
  int column = 1;
};

struct SourceState {
  std::vector<SourceFile> files;  // the job file, then the open includes
  // The position of the character read_char took last, and of the first
  // character of the last term's text (read_buf's buffer) in the file of
  // that term; the text itself is kept only for a host that takes
  // diagnostics.
  int last_line = 0, last_column = 0;
  std::string term_text;
  std::string term_path;
  int term_line = 0, term_column = 0;
};

}  // namespace tolvar
