// Reads TPTP problems and writes one line per file: what was read, or the
// outcome and the error.  Each problem that reads is also written back as
// TPTP and read again, to check that the text gives the same formulas.
//
//   tolvar_tptp_parse [--tptp DIR] [--print] FILE...
//
// --tptp DIR  the root for includes (default: the TPTP environment variable)
// --print     write the formulas read, as TPTP, after each file's line
//
// Exit code: 0 when every file reads, 1 when some does not, 2 on misuse.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tptp/tptp.h"

namespace {

using namespace tolvar::tptp;

bool same(const AnnotatedFormula& a, const AnnotatedFormula& b) {
  return a.name == b.name && a.language == b.language && a.role_name == b.role_name &&
         a.formula == b.formula;
}

// Empty when the problem's text reads back to the same formulas.
std::string round_trip(const Problem& p) {
  std::string text;
  for (const AnnotatedFormula& f : p.formulas) text += to_tptp(f) + "\n";
  const ReadResult again = read_problem_text(text, "<written back>");
  if (!again.ok()) return again.error.describe();
  if (again.problem.formulas.size() != p.formulas.size()) return "another number of formulas";
  for (std::size_t i = 0; i < p.formulas.size(); ++i)
    if (!same(p.formulas[i], again.problem.formulas[i]))
      return "formula '" + p.formulas[i].name + "' reads back differently";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  ReadOptions options;
  bool print = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tptp") == 0 && i + 1 < argc) {
      options.tptp_root = argv[++i];
    } else if (std::strcmp(argv[i], "--print") == 0) {
      print = true;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "usage: %s [--tptp DIR] [--print] FILE...\n", argv[0]);
      return 2;
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [--tptp DIR] [--print] FILE...\n", argv[0]);
    return 2;
  }
  int refused = 0;
  for (const std::string& file : files) {
    const ReadResult r = read_problem_file(file, options);
    if (!r.ok()) {
      ++refused;
      std::string why = r.error.describe();
      for (char& c : why)
        if (c == '\n') c = ' ';
      std::printf("%s\t%s\t%s\n", file.c_str(), status_name(r.status), why.c_str());
      continue;
    }
    std::size_t cnf = 0, fof = 0, conjectures = 0;
    for (const AnnotatedFormula& f : r.problem.formulas) {
      (f.language == Language::Cnf ? cnf : fof)++;
      if (f.role == Role::Conjecture) ++conjectures;
    }
    const std::string back = round_trip(r.problem);
    if (!back.empty()) {
      ++refused;
      std::printf("%s\tRoundTripFailed\t%s\n", file.c_str(), back.c_str());
      continue;
    }
    std::printf("%s\tparsed\t%zu formulas (%zu cnf, %zu fof), %zu conjectures, %zu distinct objects\n",
                file.c_str(), r.problem.formulas.size(), cnf, fof, conjectures,
                r.problem.distinct_objects.size());
    if (print)
      for (const AnnotatedFormula& f : r.problem.formulas) std::printf("%s\n", to_tptp(f).c_str());
  }
  return refused ? 1 : 0;
}
