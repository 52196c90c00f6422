#include "terms/diagnostics.h"

#include <cstdlib>
#include <cstring>

#include "base/stop_points.h"
#include "terms/io_state.h"
#include "terms/writer.h"

namespace tolvar {

namespace {

SourceState& src() { return io_state().source; }

SourceFile* file_of(std::FILE* fp) {
  auto& files = src().files;
  for (size_t i = files.size(); i-- > 0;) {
    if (files[i].fp == fp) return &files[i];
  }
  return nullptr;
}

const HostControls* host() { return run_state().host; }

// The report's wording without its frame: no leading newlines, arrows or
// "ERROR"/"WARNING" word, no trailing colon, semicolon or blanks.
std::string plain_message(const char* text) {
  std::string m(text ? text : "");
  size_t b = m.find_first_not_of("\n\a ");
  m.erase(0, b == std::string::npos ? m.size() : b);
  if (m.rfind("---->", 0) == 0) m.erase(0, 5);
  b = m.find_first_not_of(' ');
  m.erase(0, b == std::string::npos ? m.size() : b);
  for (const char* word : {"ERROR", "WARNING"}) {
    const size_t n = std::strlen(word);
    if (m.compare(0, n, word) == 0) {
      m.erase(0, n);
      if (!m.empty() && (m[0] == ',' || m[0] == ':')) m.erase(0, 1);
      if (!m.empty() && m[0] == ' ') m.erase(0, 1);
      break;
    }
  }
  while (!m.empty() && std::strchr("\n :;.", m.back())) m.pop_back();
  for (char& c : m) {
    if (c == '\n') c = ' ';
  }
  return m;
}

std::string term_text(const term* t) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* fp = open_memstream(&data, &size);
  if (!fp) return {};
  print_term(fp, t);
  std::fclose(fp);
  std::string s(data, size);
  std::free(data);
  return s;
}

// Line and column of offset `pos` in the current term's text.
void position_in_term(const SourceState& s, const std::string& buf, int pos, int* line,
                      int* column) {
  int l = s.term_line, c = s.term_column;
  const int end = std::min(pos, static_cast<int>(buf.size()));
  for (int i = 0; i < end; i++) {
    if (buf[i] == '\n') {
      l++;
      c = 1;
    } else {
      c++;
    }
  }
  *line = l;
  *column = c;
}

// The first character of the term that is not white space.
// The first offset from `from` on that is neither white space nor inside a
// % comment: where the text of a term or token really starts.  A position
// at the start of a term's text often stands on the white space and
// comments left after the previous period.
int skip_blank(const std::string& buf, int from) {
  int i = from;
  const int n = static_cast<int>(buf.size());
  while (i < n) {
    const char c = buf[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      i++;
    } else if (c == '%') {
      while (i < n && buf[i] != '\n') i++;
    } else {
      break;
    }
  }
  return i < n ? i : from;
}

int term_start_offset(const std::string& buf) { return skip_blank(buf, 0); }

void send(int severity, const char* message, const term* cmd, const std::string* buf, int pos) {
  const HostControls* h = host();
  if (!h || !h->diagnostic) return;
  const SourceState& s = src();
  std::string text = plain_message(message);
  if (cmd) {
    text += text.empty() ? "" : ": ";
    text += term_text(cmd);
  }
  TolvarDiagnostic d{};
  d.severity = severity;
  d.message = text.c_str();
  d.file = s.term_path.c_str();
  d.line = d.column = 0;
  if (s.term_line > 0) {
    const std::string& b = s.term_text;
    const int at = (buf && pos >= 0 && *buf == b) ? skip_blank(b, pos) : term_start_offset(b);
    position_in_term(s, b, at, &d.line, &d.column);
  } else if (!s.files.empty()) {
    d.file = s.files.back().path.c_str();
    d.line = s.files.back().line;
    d.column = s.files.back().column;
  }
  h->diagnostic(&d, h->diagnostic_user);
}

}  // namespace

void enter_source(std::FILE* fp, const char* path) {
  SourceFile f;
  f.fp = fp;
  f.path = path ? path : "";
  src().files.push_back(std::move(f));
}

void leave_source(std::FILE* fp) {
  auto& files = src().files;
  if (!files.empty() && files.back().fp == fp) files.pop_back();
}

int read_char(std::FILE* fp) {
  const int c = std::getc(fp);
  SourceFile* f = file_of(fp);
  if (!f || c == EOF) return c;
  SourceState& s = src();
  s.last_line = f->line;
  s.last_column = f->column;
  if (c == '\n') {
    f->line++;
    f->column = 1;
  } else {
    f->column++;
  }
  return c;
}

void note_term_start() {
  SourceState& s = src();
  s.term_text.clear();
  s.term_line = s.last_line;
  s.term_column = s.last_column;
  // The file is the innermost one open: read_buf reads from it.
  s.term_path = s.files.empty() ? std::string() : s.files.back().path;
}

void note_term_text(const std::string& buf) {
  const HostControls* h = host();
  if (h && h->diagnostic) src().term_text = buf;
}

void input_error(const char* message, const term* cmd, const std::string* buf, int pos) {
  send(TOLVAR_ERROR, message, cmd, buf, pos);
}

void input_warning(const char* message, const term* cmd) {
  send(TOLVAR_WARNING, message, cmd, nullptr, -1);
}

void error_at(const std::string& file, int line, int column, const std::string& message) {
  const HostControls* h = host();
  if (!h || !h->diagnostic) return;
  TolvarDiagnostic d{};
  d.severity = TOLVAR_ERROR;
  d.file = file.c_str();
  d.line = line;
  d.column = column;
  d.message = message.c_str();
  h->diagnostic(&d, h->diagnostic_user);
}

}  // namespace tolvar
