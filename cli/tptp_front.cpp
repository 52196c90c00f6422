#include "tptp_front.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "proof_picture.h"
#include "tolvar/tolvar.h"
#include "tptp/tptp.h"

namespace tolvar::cli {

namespace {

struct Capture {
  std::string text;
};

// The job's errors with their places, as "FILE:LINE:COLUMN: error: MESSAGE".
void collect_diagnostic(const TolvarDiagnostic* d, void* user) {
  if (d->severity != TOLVAR_ERROR) return;
  std::string line = d->file && *d->file ? d->file : "(problem)";
  if (d->line > 0) line += ":" + std::to_string(d->line) + ":" + std::to_string(d->column);
  line += ": error: ";
  line += d->message ? d->message : "";
  static_cast<std::vector<std::string>*>(user)->push_back(line);
}

size_t capture(const char* data, size_t len, void* user) {
  static_cast<Capture*>(user)->text.append(data, len);
  return len;
}

std::string problem_name(const std::string& path) {
  std::string n = path;
  if (size_t slash = n.rfind('/'); slash != std::string::npos) n = n.substr(slash + 1);
  if (n.size() > 2 && n.compare(n.size() - 2, 2, ".p") == 0) n.resize(n.size() - 2);
  return n;
}

// The part of the report from the line that starts with `from` to the end
// of the line that starts with `to`, or "" when there is none.
std::string section(const std::string& report, const std::string& from, const std::string& to) {
  size_t a = report.find(from);
  if (a == std::string::npos) return "";
  size_t b = report.find(to, a);
  if (b == std::string::npos) return "";
  size_t end = report.find('\n', b);
  return report.substr(a, end == std::string::npos ? std::string::npos : end + 1 - a);
}

}  // namespace

bool looks_like_tptp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text(65536, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      i++;
    } else if (c == '%') {
      while (i < text.size() && text[i] != '\n') i++;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t e = text.find("*/", i + 2);
      if (e == std::string::npos) return false;
      i = e + 2;
    } else {
      break;
    }
  }
  size_t j = i;
  while (j < text.size() && ((text[j] >= 'a' && text[j] <= 'z'))) j++;
  const std::string word = text.substr(i, j - i);
  size_t k = j;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n')) k++;
  if (k >= text.size() || text[k] != '(') return false;
  for (const char* w : {"cnf", "fof", "tff", "thf", "tcf", "tpi", "include"}) {
    if (word == w) return true;
  }
  return false;
}

std::string szs_status(int code, long proofs, bool conjecture, bool saturated) {
  if (proofs > 0) return conjecture ? "Theorem" : "Unsatisfiable";
  switch (code) {
    case TOLVAR_INPUT_ERRORS: return "InputError";
    case TOLVAR_ABNORMAL_END: return "Error";
    case TOLVAR_MAX_PROOFS: return conjecture ? "Theorem" : "Unsatisfiable";
    // sos ran empty: only a saturation that the strategy proves complete
    // (nothing deleted by a limit) shows a model; the other strategies
    // are not refutationally complete with their limits.
    case TOLVAR_SOS_EMPTY:
      if (saturated) return conjecture ? "CounterSatisfiable" : "Satisfiable";
      return "GaveUp";
    case TOLVAR_MAX_GIVEN:
    case TOLVAR_MAX_GEN:
    case TOLVAR_MAX_KEPT: return "ResourceOut";
    case TOLVAR_MAX_SECONDS: return "Timeout";
    case TOLVAR_MAX_MEM:
    case TOLVAR_OUT_OF_MEMORY: return "MemoryOut";
    case TOLVAR_STOPPED: return "User";
    default: return "Error";
  }
}

const char* szs_exit_table() {
  return "Exit status of a TPTP problem (job files exit with the job's code):\n"
         "  0  Theorem, Unsatisfiable\n"
         "  1  Satisfiable, CounterSatisfiable\n"
         "  2  wrong command line\n"
         "  3  GaveUp\n"
         "  4  ResourceOut\n"
         "  5  Timeout\n"
         "  6  MemoryOut\n"
         "  7  User (stopped by a signal)\n"
         "  8  InputError, SyntaxError\n"
         "  9  Inappropriate\n"
         " 10  Error\n"
         " 12  --proof-picture: no proof, or Graphviz's dot missing or failing (job files too)\n";
}

int run_tptp(const TptpRun& run, volatile sig_atomic_t* stop) {
  const std::string name = problem_name(run.problem);
  auto say = [&](const std::string& status) {
    std::printf("%% SZS status %s for %s\n", status.c_str(), name.c_str());
    std::fflush(stdout);
    return szs_exit_status(status);
  };
  // The reader runs here first, so that the kind of input error (syntax,
  // input, typed logic) shows in the status.
  tptp::ReadResult read = tptp::read_problem_file(run.problem);
  if (!read.ok()) {
    std::fprintf(stderr, "tolvar: %s\n", read.error.describe().c_str());
    return say(tptp::status_name(read.status));
  }
  // Only a formula with role conjecture makes a refutation a Theorem (and
  // a saturation CounterSatisfiable); negated_conjecture clauses are
  // already part of the clause set, whose refutation is Unsatisfiable, as
  // the field's provers and the TPTP library answer for CNF problems.
  const bool conjecture = read.problem.has_conjecture;

  Capture report;
  TolvarRunOptions o = {};
  o.size = sizeof o;
  o.job_format = TOLVAR_FORMAT_TPTP;
  o.tptp_path = run.problem.c_str();
  o.job_path = run.options.empty() ? nullptr : run.options.c_str();
  o.strategy = run.strategy.c_str();
  o.report_path = run.report.empty() ? "(memory)" : run.report.c_str();
  // Without --report only the status, the proof and the errors are read
  // from the report.
  o.quiet_search = run.report.empty() ? 1 : 0;
  o.report_write = capture;
  o.report_user = &report;
  o.stop = stop;
  std::vector<std::string> errors;
  o.diagnostic = collect_diagnostic;
  o.diagnostic_user = &errors;
  o.host_cpu_seconds = run.cpu_limit;
  o.host_wall_seconds = run.time_limit;
  o.host_memory_mb = run.memory_mb;
  ProofGraphs graphs;
  if (run.proof == "dot" || !run.picture.empty()) graphs.attach(&o);
  TolvarResult result = {};
  result.size = sizeof result;
  const int code = TolvarRunEx(&o, &result);

  if (!run.report.empty()) {
    std::ofstream out(run.report, std::ios::binary);
    out << report.text;
    if (!out.flush()) std::fprintf(stderr, "tolvar: cannot write report file \"%s\"\n", run.report.c_str());
  }
  if (code == TOLVAR_CANNOT_OPEN_JOB) {
    std::fprintf(stderr, "tolvar: cannot open the options file \"%s\"\n", run.options.c_str());
    return say("InputError");
  }
  if (code == TOLVAR_BAD_REQUEST) {
    std::fprintf(stderr, "tolvar: unknown strategy \"%s\"\n", run.strategy.c_str());
    return say("InputError");
  }
  if (code == TOLVAR_INPUT_ERRORS || code == TOLVAR_ABNORMAL_END) {
    // What was wrong and where: the errors with a place, else the
    // report's error lines or its abnormal-end message.
    for (const std::string& e : errors) std::fprintf(stderr, "tolvar: %s\n", e.c_str());
    if (errors.empty()) {
      std::istringstream lines(report.text);
      bool abnormal = false;
      for (std::string line; std::getline(lines, line);) {
        if (code == TOLVAR_INPUT_ERRORS && line.rfind("ERROR", 0) == 0)
          std::fprintf(stderr, "tolvar: %s\n", line.c_str());
        if (abnormal && line.rfind("********** ", 0) == 0) {
          std::fprintf(stderr, "tolvar: abnormal end: %s\n", line.substr(11).c_str());
          abnormal = false;
        }
        if (line == "********** ABNORMAL END **********") abnormal = true;
      }
    }
  }
  const bool saturated = report.text.find(kSaturatedLine) != std::string::npos;
  const std::string status = szs_status(code, result.proofs, conjecture, saturated);
  const int exit = say(status);
  if (result.proofs > 0 && run.proof == "dot") {
    if (!graphs.graphs.empty()) std::fputs(graphs.graphs.front().c_str(), stdout);
  } else if (result.proofs > 0 && run.proof != "none") {
    std::string proof = run.proof == "native"
        ? section(report.text, "---------------- PROOF", "------------ end of proof")
        : section(report.text, "% SZS output start", "% SZS output end");
    std::fputs(proof.c_str(), stdout);
  }
  if (!run.quiet) std::fprintf(stderr, "tolvar: exit code %d: %s\n", code, TolvarCodeMeaning(code));
  if (!run.picture.empty() && draw_proof_picture(graphs, run.picture) != 0) return kPictureExit;
  return exit;
}

}  // namespace tolvar::cli
