// interactive_given: the terminal dialogue that picks the next given clause.
#include "control/terminal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "terms/writer.h"
#include "options/options.h"
#include "control/job.h"
#include "base/services.h"
#include "terms/clauses.h"

namespace tolvar {

namespace {

std::FILE* open_tty_read() { return std::fopen("/dev/tty", "r"); }
std::FILE* open_tty_write() { return std::fopen("/dev/tty", "w"); }

const TerminalDevice kTty = {open_tty_read, open_tty_write};


// unique_ptr calls its deleter only for a non-null pointer, so a device that failed to open never
// reaches fclose.
struct FileCloser {
  void operator()(std::FILE* fp) const { std::fclose(fp); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An optional sign followed by at least one digit, and nothing else,
// whose value fits an int.
bool parse_integer(const char* word, int* value) {
  const char* p = word;
  if (*p == '+' || *p == '-') p++;
  if (*p < '0' || *p > '9') return false;
  // Every character is checked before the conversion, because strtoll would stop at the first bad
  // one and read "12x" as 12.
  for (const char* d = p; *d; d++) {
    if (*d < '0' || *d > '9') return false;
  }
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number. A value such as 3000000000 fits a long long and is caught by the int limits
  // instead.
  errno = 0;
  long long v = std::strtoll(word, nullptr, 10);
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

void set_terminal_device(const TerminalDevice* dev) { services().terminal = dev; }

clause* ask_given_clause() {
  const TerminalDevice* device = services().terminal;
  if (!device) device = &kTty;
  File rd(device->open_read());
  File wr(device->open_write());
  // The failure message can be shown only if the write side did open. INTERACTIVE_GIVEN stays set
  // on this path, unlike after an answer of 0.
  if (!rd || !wr) {
    if (wr) {
      std::fprintf(wr.get(), "interaction failure: cannot find tty.\n");
      std::fflush(wr.get());
    }
    return nullptr;
  }
  std::FILE* w = wr.get();
  for (;;) {
    std::fprintf(w,
                 "\nEnter clause number of next given clause, or 0 to terminate\n"
                 "interactive_given mode, or -1 to print list sos.\n? ");
    std::fflush(w);
    // The width 255 leaves one byte for the terminating null. The rest of a longer word stays in
    // the stream and is read as the next answer.
    char word[256];
    int k = 0;
    // The end of the terminal's input counts as 0, so the dialogue always
    // ends.
    if (std::fscanf(rd.get(), "%255s", word) != 1) {
      k = 0;
    } else if (!parse_integer(word, &k)) {
      std::fprintf(w, "\a\nNot an integer: \"%s\", try again.\n", word);
      continue;
    }
    if (k == 0) {
      std::fprintf(stdout, "\nTurning off interactive_given mode.\n");
      std::fprintf(w, "\nTurning off interactive_given mode.\n");
      std::fflush(w);
      flag(INTERACTIVE_GIVEN) = 0;
      return nullptr;
    }
    const list* sos = terms_state().sos;
    if (k == -1) {
      if (sos) {
        for (const clause* c = sos->first_cl; c; c = c->next_cl) print_clause(w, c);
      }
      continue;
    }
    // Negative numbers other than -1 skip the lookup, so -5 is answered with "not found" and the
    // question is asked again.
    clause* c = k > 0 ? clause_by_id(k) : nullptr;
    if (!c) {
      std::fprintf(w, "\a\nClause %d not found.\n", k);
    } else if (!sos || c->container != sos) {
      std::fprintf(w, "\a\nClause %d not in sos.\n", k);
    } else {
      std::fprintf(w, "\nOk, clause %d will be given.\n", k);
      std::fflush(w);
      // The clause is returned still linked into sos; nothing here takes it off the list.
      return c;
    }
  }
}

}  // namespace tolvar
