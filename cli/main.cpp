// tolvar: runs one job file through the prover library.
//
//   tolvar JOB [REPORT]
//
// The report goes to REPORT, or streams to standard output while the job
// runs when REPORT is omitted.  Input errors and warnings are also written
// to standard error as FILE:LINE:COLUMN: error: MESSAGE.  SIGINT and
// SIGTERM stop the search: the report ends with the normal end-of-search
// block and the exit status is 111.  The outcome's code and meaning are
// written to standard error, and the exit status is the job's code (see
// exit_status below), 2 for a wrong command line.  --proof=dot writes the
// proofs as Graphviz DOT graphs instead of streaming the report, and
// --proof-picture FILE draws the first one with Graphviz (proof_picture.h);
// when it cannot be drawn the exit status is 12.
//
// The program is a CLI11 application.  Options of a run belong in
// add_run_options and RunSettings; commands of their own (such as a batch
// of jobs) become CLI11 subcommands added in main next to the run.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "option_list.h"
#include "proof_picture.h"
#include "runner/batch.h"
#include "runner/portfolio.h"
#include "tptp_front.h"
#include "tolvar/tolvar.h"

namespace {

constexpr const char* kVersion = "Tolvar 3.0.4, August 1995";

// ---- stopping on a signal ---------------------------------------------

// Set by the signal handler; the library reads it between given clauses
// and in its long inner loops.
volatile sig_atomic_t stop_requested = 0;

extern "C" void request_stop(int) { stop_requested = 1; }

// SIGINT and SIGTERM ask the running job to stop.  The handler is reset to
// the default once it has run, so a second signal ends the program at
// once should the job not come to a check point.
void stop_on_signals() {
  struct sigaction sa {};
  sa.sa_handler = request_stop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// ---- the library's callbacks ----------------------------------------

// Writes report text straight to standard output, unbuffered, so a reader
// of the pipe sees each piece as soon as the library hands it over.
size_t write_stdout(const char* data, size_t len, void*) {
  size_t done = 0;
  while (done < len) {
    ssize_t n = ::write(STDOUT_FILENO, data + done, len - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

// Input errors and warnings in the form that editors and build tools
// recognise: FILE:LINE:COLUMN: error: MESSAGE.
void print_diagnostic(const TolvarDiagnostic* d, void*) {
  std::fprintf(stderr, "%s:%d:%d: %s: %s\n", d->file ? d->file : "?", d->line, d->column,
               d->severity == TOLVAR_WARNING ? "warning" : "error",
               d->message ? d->message : "");
}

// ---- running a job ----------------------------------------------------

// What the command line asks of one run.  Options of a run (the problem's
// format, host limits, what the report shows, ...) are fields here, added
// to the command line in add_run_options and passed on to the request in
// run().
struct RunSettings {
  std::string job;
  std::string report;  // empty: standard output
  std::string format;  // tptp, job; empty: by the file's content
  tolvar::cli::TptpRun tptp;
  int cores = 0;         // worker processes; 0: not given (the usable cores, or 1, in main)
  std::string schedule;  // the portfolio's schedule, empty: the installed one
};

void add_run_options(CLI::App& app, RunSettings& run) {
  app.add_option("JOB", run.job, "the job file, or a TPTP problem (PROBLEM.p)")->type_name("");
  app.add_option("REPORT", run.report, "the report file (default: standard output)")
      ->type_name("");
  app.add_option("--format", run.format, "tptp or job (default: by the file's content)")
      ->check(CLI::IsMember({"tptp", "job"}));
  app.add_option("--strategy", run.tptp.strategy,
                 "TPTP: the built-in strategy: auto, binary, hyper, none (only the --options file), "
                 "kb, super, super_goal, super_lrpo, super_neg, super_nosel (default auto; implies --cores 1)");
  app.add_option("--options", run.tptp.options,
                 "TPTP: a job file of options applied before the problem");
  app.add_option("--cpu-limit", run.tptp.cpu_limit, "TPTP: CPU seconds")->check(CLI::NonNegativeNumber);
  app.add_option("--time-limit", run.tptp.time_limit, "TPTP: wall-clock seconds")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--memory-limit", run.tptp.memory_mb, "TPTP: megabytes of prover memory")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--proof", run.tptp.proof,
                 "TPTP: proof form tstp, native, dot or none (default tstp); a job file with dot: "
                 "the proofs as Graphviz DOT on standard output, the report only to REPORT")
      ->check(CLI::IsMember({"tstp", "native", "dot", "none"}));
  app.add_option("--proof-picture", run.tptp.picture,
                 "draw the first proof with Graphviz into FILE.svg or FILE.png")
      ->type_name("FILE")
      ->check([](const std::string& f) {
        return tolvar::cli::picture_format(f).empty() ? "the picture file must end in .svg or .png"
                                                      : std::string();
      });
  app.add_option("--report", run.tptp.report,
                 "TPTP: also write the full native report to FILE; with --cores above 1, keep "
                 "every worker's report, output and a summary.tsv in the folder FILE");
  app.add_flag("--quiet", run.tptp.quiet, "TPTP: nothing on standard error but errors");
  app.add_option("--cores", run.cores,
                 "TPTP: worker processes; above 1 the strategy portfolio of strategies/schedule.txt "
                 "runs, 1 runs the single strategy of --strategy (default: the cores this process "
                 "may use; 1 with --strategy, --options, --report, REPORT, --proof=dot or "
                 "--proof-picture)")
      ->check(CLI::PositiveNumber);
  app.add_option("--schedule", run.schedule,
                 "TPTP, with --cores above 1: the portfolio's schedule file (default "
                 "strategies/schedule.txt)");
}

// This program's own path, for the portfolio's worker processes.
std::string own_path(const char* argv0) {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  return argv0;
}

// The strategy portfolio over `cores` worker processes, each a run of this
// program with one strategy (cli/runner/portfolio.h).
int run_portfolio(const RunSettings& s, const char* argv0) {
  std::vector<std::string> args{"tolvar", "--cores=" + std::to_string(s.cores),
                                "--worker=" + own_path(argv0)};
  auto number = [](double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%g", v);
    return std::string(b);
  };
  if (s.tptp.time_limit > 0) args.push_back("--time-limit=" + number(s.tptp.time_limit));
  if (s.tptp.cpu_limit > 0) args.push_back("--cpu-limit=" + number(s.tptp.cpu_limit));
  if (s.tptp.memory_mb > 0) args.push_back("--memory-limit=" + number(s.tptp.memory_mb));
  if (!s.tptp.proof.empty()) args.push_back("--proof=" + s.tptp.proof);
  if (!s.schedule.empty()) args.push_back("--schedule=" + s.schedule);
  if (!s.tptp.report.empty()) args.push_back("--report=" + s.tptp.report);
  args.push_back(s.job);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return tolvar::runner::portfolio_main(static_cast<int>(args.size()), argv.data());
}

// The exit status for a job's code: the code itself for the ends of a job
// (101 to 111), 0 for the model-finder output, 1 when the program could
// not run the job at all (a file that cannot be opened or written, a
// refused request).
int exit_status(int code) {
  switch (code) {
    case TOLVAR_DP_TRANSFORM: return 0;
    case TOLVAR_CANNOT_OPEN_JOB:
    case TOLVAR_CANNOT_WRITE_REPORT:
    case TOLVAR_BUSY:
    case TOLVAR_BAD_REQUEST: return 1;
    default: return code >= 0 && code <= 255 ? code : 1;
  }
}

// The report of a job run for its proof graph alone: thrown away.
size_t discard(const char*, size_t len, void*) { return len; }

int run(const RunSettings& run) {
  const bool dot = run.tptp.proof == "dot";
  const bool to_stdout = run.report.empty() && !dot;
  TolvarRunOptions options = {};
  options.size = sizeof options;
  options.job_format = TOLVAR_FORMAT_JOB;
  options.job_path = run.job.c_str();
  if (to_stdout) {
    // The banner names the report "/dev/stdout".
    options.report_path = "/dev/stdout";
    options.report_write = write_stdout;
  } else if (run.report.empty()) {
    options.report_path = "(none)";
    options.report_write = discard;
  } else {
    options.report_path = run.report.c_str();
  }
  options.stop = &stop_requested;
  options.diagnostic = print_diagnostic;
  tolvar::cli::ProofGraphs graphs;
  if (dot || !run.tptp.picture.empty()) graphs.attach(&options);

  stop_on_signals();
  int code = TolvarRunEx(&options, nullptr);
  if (dot) {
    for (const std::string& g : graphs.graphs) write_stdout(g.data(), g.size(), nullptr);
  }

  if (code == TOLVAR_CANNOT_OPEN_JOB) {
    std::fprintf(stderr, "tolvar: cannot open job file \"%s\"\n", run.job.c_str());
  } else if (code == TOLVAR_CANNOT_WRITE_REPORT && to_stdout) {
    std::fprintf(stderr, "tolvar: cannot write the report to standard output\n");
  } else if (code == TOLVAR_CANNOT_WRITE_REPORT) {
    std::fprintf(stderr, "tolvar: cannot write report file \"%s\"\n", run.report.c_str());
  }
  std::fprintf(stderr, "tolvar: exit code %d: %s\n", code, TolvarCodeMeaning(code));
  const bool ran = code != TOLVAR_CANNOT_OPEN_JOB && code != TOLVAR_CANNOT_WRITE_REPORT;
  if (ran && !run.tptp.picture.empty() &&
      tolvar::cli::draw_proof_picture(graphs, run.tptp.picture) != 0)
    return tolvar::cli::kPictureExit;
  return exit_status(code);
}

// ---- the command line -------------------------------------------------

constexpr const char* kUsage = "usage: tolvar JOB [REPORT]\n       tolvar [OPTIONS] PROBLEM.p\n";

// Help in the program's own words: the usage line and what the program
// does, then CLI11's lists of arguments and options.
class Formatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (app->get_parent() != nullptr) return CLI::Formatter::make_usage(app, std::move(name));
    return std::string(kUsage) + app->get_description() + "\n";
  }
  std::string make_description(const CLI::App* app) const override {
    if (app->get_parent() != nullptr) return CLI::Formatter::make_description(app);
    return "";
  }
};

// A wrong command line: says what is wrong, names the offending argument,
// and exits with 2.
int usage_error(const std::string& what) {
  std::fprintf(stderr, "tolvar: %s\n%stolvar --help shows the options.\n", what.c_str(), kUsage);
  return 2;
}

// Arguments that no option or positional took: an unknown option, or one
// file name too many.
std::string unexpected_arguments(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) {
    if (!text.empty()) text += "; ";
    text += (a.size() > 1 && a[0] == '-' ? "unknown option " : "unexpected argument ") + a;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Commands with parsers of their own come before the job's command line:
  // `tolvar batch ...` runs many problems (runner/batch.h).
  if (argc >= 2 && std::strcmp(argv[1], "batch") == 0) {
    return tolvar::runner::batch_main(argc - 1, argv + 1);
  }

  CLI::App app{"Runs the job file JOB and writes the report to REPORT (default: standard output).",
               "tolvar"};
  app.formatter(std::make_shared<Formatter>());
  app.set_version_flag("--version", kVersion, "the prover's version");
  app.set_help_flag("--help", "this text");

  // Leftover arguments are reported by name below, before a missing JOB.
  app.allow_extras();

  RunSettings settings;
  add_run_options(app, settings);
  bool list_options = false;
  app.add_flag("--list-options", list_options,
               "list every flag and parameter with its default, range and meaning");
  // Further commands go here as CLI11 subcommands with their own settings
  // and are dispatched after the parse below by checking which was given.

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    std::fputs(tolvar::cli::szs_exit_table(), stdout);
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::printf("%s\n", kVersion);
    return 0;
  } catch (const CLI::ParseError& e) {
    return usage_error(e.what());
  }
  if (!app.remaining().empty()) return usage_error(unexpected_arguments(app.remaining()));
  if (list_options) {
    std::fputs(tolvar::cli::option_list().c_str(), stdout);
    return 0;
  }
  if (settings.job.empty()) return usage_error("no job file given");
  const bool tptp = settings.format == "tptp" ||
                    (settings.format.empty() && tolvar::cli::looks_like_tptp(settings.job));
  if (tptp) {
    // Options that ask for one strategy's run: without --cores they choose
    // the single strategy, with --cores above 1 they are an error.  With
    // --cores above 1 given, --report names the folder that keeps every
    // worker's report.
    const bool explicit_cores = settings.cores > 1;
    const bool one_strategy = app.count("--strategy") > 0 || !settings.tptp.options.empty() ||
                              (!settings.tptp.report.empty() && !explicit_cores) ||
                              !settings.report.empty() || settings.tptp.proof == "dot" ||
                              !settings.tptp.picture.empty();
    if (settings.cores == 0) settings.cores = one_strategy ? 1 : tolvar::runner::usable_cores();
    if (settings.cores > 1) {
      if (one_strategy) {
        return usage_error(
            "--cores above 1 runs the portfolio's own strategies: --strategy, --options, "
            "REPORT, --proof=dot and --proof-picture go with --cores 1");
      }
      return run_portfolio(settings, argv[0]);
    }
    if (!settings.report.empty()) {
      if (!settings.tptp.report.empty()) return usage_error("two report files given");
      settings.tptp.report = settings.report;
    }
    settings.tptp.problem = settings.job;
    stop_on_signals();
    return tolvar::cli::run_tptp(settings.tptp, &stop_requested);
  }
  return run(settings);
}
