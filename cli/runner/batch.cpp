/*
 * Runs a list of problems through worker processes and records one row for each that ends.
 * batch_main() reads the command line, builds the worker command and hands both to run_batch(),
 * which first reads back earlier results, then keeps up to jobs workers going and appends a row to
 * the CSV and JSON files as each ends. The CSV is the batch's memory: a problem with a row there
 * is skipped, so csv_line() and parse_results_csv() must agree on the columns. The JSON file is
 * written from the same rows and not read back here.
 */
#include "runner/batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "runner/args.h"
#include "runner/cactus.h"
#include "runner/portfolio.h"
#include "runner/process_set.h"
#include "runner/szs.h"

namespace tolvar::runner {

namespace fs = std::filesystem;

namespace {

std::string fixed(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", x);
  return buf;
}

std::string csv_field(const std::string& s) {
  // Quotes are added only where a comma, a quote or a line break would split the field; a quote
  // inside is doubled, so a"b becomes "a""b".
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  // Unsigned, because a plain char may be negative for bytes from 0x80 up and would then pass the
  // test for control characters.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// Splits one CSV record; false when a quoted field is not closed.
bool split_csv(const std::string& line, std::vector<std::string>* fields) {
  fields->clear();
  std::string field;
  // was_quoted stays set after the closing quote until the next comma, so an empty quoted field
  // cannot open a second time.
  bool quoted = false, was_quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // Inside quotes, two quotes in a row stand for one and the second is skipped: "a""b" reads
      // as a"b.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !was_quoted) {
      quoted = was_quoted = true;
    } else if (c == ',') {
      fields->push_back(field);
      field.clear();
      was_quoted = false;
    } else {
      field += c;
    }
  }
  if (quoted) return false;
  fields->push_back(field);
  return true;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Appends text with one write, so that a row is never split between runs.
bool append(const fs::path& path, const std::string& text) {
  // O_APPEND puts the row at the file's end whatever was added before, and O_CLOEXEC keeps the
  // descriptor out of a process started while it is open.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  close(fd);
  return done == text.size();
}

std::string clock_text(double seconds) {
  // Rounds to whole seconds before splitting, so 59.6 shows as 1:00 and not 0:60; 3725 shows as
  // 1:02:05.
  long s = long(seconds + 0.5);
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

}  // namespace

// The header also identifies the file: parse_results_csv() compares it byte for byte, so changing
// a column makes existing results files unreadable, and the count of 8 fields there must follow.
std::string csv_header() { return "problem,status,wall_s,cpu_s,max_rss_kb,strategy,proof_steps,ended\n"; }

std::string csv_line(const BatchRow& r) {
  return csv_field(r.problem) + "," + csv_field(r.status) + "," + fixed(r.wall_s) + "," +
         fixed(r.cpu_s) + "," + std::to_string(r.max_rss_kb) + "," + csv_field(r.strategy) + "," +
         std::to_string(r.proof_steps) + "," + csv_field(r.ended) + "\n";
}

std::string json_line(const BatchRow& r) {
  return "{\"problem\":" + json_string(r.problem) + ",\"status\":" + json_string(r.status) +
         ",\"wall_s\":" + fixed(r.wall_s) + ",\"cpu_s\":" + fixed(r.cpu_s) +
         ",\"max_rss_kb\":" + std::to_string(r.max_rss_kb) + ",\"strategy\":" +
         json_string(r.strategy) + ",\"proof_steps\":" + std::to_string(r.proof_steps) +
         ",\"ended\":" + json_string(r.ended) + "}\n";
}

bool parse_results_csv(const std::string& text, std::vector<BatchRow>* rows) {
  rows->clear();
  std::string header = csv_header();
  if (text.compare(0, header.size(), header) != 0) return false;
  size_t pos = header.size();
  std::vector<std::string> f;
  while (pos < text.size()) {
    // A record ends at a newline outside quotes.
    size_t end = pos;
    bool quoted = false;
    while (end < text.size() && (quoted || text[end] != '\n')) {
      // A doubled quote flips the state twice and so leaves it as it was; a newline inside a
      // quoted path does not end the record.
      if (text[end] == '"') quoted = !quoted;
      ++end;
    }
    if (end >= text.size()) break;  // unfinished last line
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // One bad record rejects the whole file, though the rows before it are already in *rows.
    if (!split_csv(line, &f) || f.size() != 8) return false;
    BatchRow r;
    r.problem = f[0];
    r.status = f[1];
    r.wall_s = std::atof(f[2].c_str());
    r.cpu_s = std::atof(f[3].c_str());
    r.max_rss_kb = std::atol(f[4].c_str());
    r.strategy = f[5];
    r.proof_steps = std::atoi(f[6].c_str());
    r.ended = f[7];
    rows->push_back(std::move(r));
  }
  return true;
}

// *error is set only when the returned list is empty, so a caller can test the list alone.
std::vector<std::string> batch_problems(const std::string& list_or_dir, std::string* error) {
  std::vector<std::string> problems;
  std::error_code ec;
  if (fs::is_directory(list_or_dir, ec)) {
    for (auto it = fs::recursive_directory_iterator(list_or_dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string ext = it->path().extension().string();
      if (ext == ".p" || ext == ".tptp") problems.push_back(it->path().string());
    }
    // The directory walk has no specified order; sorting makes runs over the same tree start their
    // problems in the same order.
    std::sort(problems.begin(), problems.end());
    if (problems.empty()) *error = list_or_dir + ": no .p or .tptp files";
    return problems;
  }
  std::ifstream in(list_or_dir);
  if (!in) {
    *error = list_or_dir + ": cannot be read";
    return problems;
  }
  fs::path base = fs::path(list_or_dir).parent_path();
  std::string line;
  while (std::getline(in, line)) {
    // Trailing blanks and the carriage return of a CRLF file would otherwise become part of the
    // path; spaces inside it stay.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    fs::path p = line.substr(start);
    // A list named without a directory has an empty base, and its paths stay as written; in
    // "sets/a.txt", the line "x.p" becomes "sets/x.p".
    problems.push_back(p.is_absolute() || base.empty() ? p.string() : (base / p).string());
  }
  if (problems.empty()) *error = list_or_dir + ": no problems listed";
  return problems;
}

// Old rows must be read before the files are truncated, and both files are rewritten before the
// first append. *error can also be set while the batch runs on, so a caller has to check it even
// when the summary is filled in.
BatchSummary run_batch(const BatchConfig& config, std::string* error) {
  BatchSummary summary;
  summary.total = int(config.problems.size());
  std::error_code ec;
  fs::create_directories(config.out_dir, ec);
  fs::path csv = fs::path(config.out_dir) / "results.csv";
  fs::path jsonl = fs::path(config.out_dir) / "results.jsonl";

  // Resume: the rows already written are kept (an unfinished last row is
  // dropped) and the JSON file is written again from them.
  std::vector<BatchRow> done_rows;
  if (fs::exists(csv, ec)) {
    if (!parse_results_csv(read_file(csv), &done_rows)) {
      *error = csv.string() + ": not a results file of this program";
      summary.interrupt_signal = 0;
      return summary;
    }
  }
  std::string csv_text = csv_header(), json_text;
  for (const BatchRow& r : done_rows) {
    csv_text += csv_line(r);
    json_text += json_line(r);
  }
  {
    std::ofstream c(csv, std::ios::binary | std::ios::trunc), j(jsonl, std::ios::binary | std::ios::trunc);
    c << csv_text;
    j << json_text;
    if (!c || !j) {
      *error = "cannot write the results in " + config.out_dir;
      return summary;
    }
  }
  std::set<std::string> done;
  // A row counts as done whatever its status, so failed problems are not tried again. The match is
  // by the exact path text: "./a.p" and "a.p" are two problems.
  for (const BatchRow& r : done_rows) done.insert(r.problem);
  std::deque<std::string> todo;
  for (const std::string& p : config.problems) {
    if (done.count(p)) ++summary.skipped;
    else todo.push_back(p);
  }
  const int to_run = int(todo.size());

  ProcessSet::Options options;
  options.grace_seconds = config.grace_seconds;
  ProcessSet set(options);
  std::map<int, std::string> problem_of;
  int jobs = std::max(1, config.jobs);
  auto progress = [&](bool last) {
    if (!config.progress) return;
    int finished = summary.solved + summary.failed;
    double elapsed = set.now();
    // The mean time per finished problem times the number left: 10 of 40 done in 60 s gives 60 /
    // 10 * 30 = 180 s, shown as 3:00. The effect of parallel jobs is already in that mean.
    std::string eta = finished > 0 && finished < to_run
                          ? clock_text(elapsed / finished * (to_run - finished))
                          : "?";
    if (finished == to_run) eta = "0:00";
    std::fprintf(stderr, "\r\033[Ksolved %d | failed %d | running %zu | %d/%d | elapsed %s | remaining ~%s",
                 summary.solved, summary.failed, set.running(), finished, to_run,
                 clock_text(elapsed).c_str(), eta.c_str());
    if (last) std::fputc('\n', stderr);
    std::fflush(stderr);
  };
  auto start_next = [&] {
    std::string problem = todo.front();
    todo.pop_front();
    WorkerCommand command;
    command.name = problem;
    command.argv = config.worker;
    command.argv.push_back(problem);
    // The margin gives the worker time to stop by its own limit first; with the defaults, this
    // limit is 60 + 10 = 70 s of wall time.
    command.limits.wall_seconds = config.time_limit + config.kill_margin;
    // The id from start() is how a result finds its problem again below.
    problem_of[set.start(command)] = problem;
  };
  while (!todo.empty() && int(set.running()) < jobs) start_next();
  progress(false);
  while (set.running() > 0) {
    // Results are recorded before the interrupt test, so the workers returned here keep their rows
    // even when a signal ends the batch.
    for (const WorkerResult& w : set.wait(1.0)) {
      BatchRow row;
      row.problem = problem_of[w.id];
      row.status = w.status();
      row.wall_s = w.wall_seconds();
      row.cpu_s = w.cpu_seconds;
      row.max_rss_kb = w.max_rss_kb;
      row.strategy = winning_strategy(w.output);
      row.proof_steps = proof_steps(w.output);
      row.ended = w.how_ended();
      if (!append(csv, csv_line(row)) || !append(jsonl, json_line(row))) {
        *error = "cannot append to the results in " + config.out_dir;
      }
      if (is_definite(row.status)) ++summary.solved;
      else ++summary.failed;
    }
    if (set.interrupt_signal()) break;
    while (!todo.empty() && int(set.running()) < jobs) start_next();
    progress(false);
  }
  // Problems still running when the batch is interrupted are not written,
  // so that the next run does them again.
  set.stop_and_reap_all();
  summary.interrupt_signal = set.interrupt_signal();
  progress(true);
  return summary;
}

namespace {

void batch_usage(std::FILE* fp) {
  std::fprintf(fp,
               "usage: tolvar batch LIST|DIR [--jobs=N] [--time-limit=S] [--out=DIR] [--cores=C]\n"
               "                    [--memory-limit=MB] [--tolvar=PROGRAM] [-- WORKER ARGS...]\n"
               "Runs every problem of LIST (one path a line) or DIR (its .p files), N at a time,\n"
               "and appends one row per problem to DIR/results.csv and DIR/results.jsonl;\n"
               "run again with the same --out, it skips the problems already there.\n"
               "tolvar batch plot RESULTS.csv... draws their cactus plot (plot --help).\n");
}

}  // namespace

int batch_main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "plot") return cactus_main(argc - 1, argv + 1);
  BatchConfig config;
  std::string source, tolvar;
  long long cores = 0, memory = 0;
  bool have_worker = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool missing = false;
    auto bad = [&](const char* what) {
      std::fprintf(stderr, "tolvar batch: %s: %s\n", what, arg.c_str());
      batch_usage(stderr);
      return 2;
    };
    if (arg == "--help") {
      batch_usage(stdout);
      return 0;
    }
    if (arg == "--") {
      // Everything after -- belongs to the worker, even words that look like options.
      for (++i; i < argc; ++i) config.worker.push_back(argv[i]);
      have_worker = true;
      break;
    }
    if (take_option("--jobs", argc, argv, &i, &value, &missing)) {
      long long n;
      if (missing || !parse_count(value, &n)) return bad("--jobs needs a positive count");
      config.jobs = int(std::min(n, 4096LL));
    } else if (take_option("--time-limit", argc, argv, &i, &value, &missing)) {
      if (missing || !parse_positive(value, &config.time_limit)) return bad("--time-limit needs seconds");
    } else if (take_option("--out", argc, argv, &i, &value, &missing)) {
      if (missing || value.empty()) return bad("--out needs a directory");
      config.out_dir = value;
    } else if (take_option("--cores", argc, argv, &i, &value, &missing)) {
      if (missing || !parse_count(value, &cores)) return bad("--cores needs a positive count");
    } else if (take_option("--memory-limit", argc, argv, &i, &value, &missing)) {
      if (missing || !parse_count(value, &memory)) return bad("--memory-limit needs megabytes");
    } else if (take_option("--tolvar", argc, argv, &i, &value, &missing)) {
      if (missing) return bad("--tolvar needs a program");
      tolvar = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return bad("unknown option");
    } else if (source.empty()) {
      source = arg;
    } else {
      return bad("more than one problem list");
    }
  }
  // An empty command after -- is refused: the problem's path would become the program to run.
  if (source.empty() || (have_worker && config.worker.empty())) {
    batch_usage(stderr);
    return 2;
  }
  std::string error;
  config.problems = batch_problems(source, &error);
  if (config.problems.empty()) {
    std::fprintf(stderr, "tolvar batch: %s\n", error.c_str());
    return 1;
  }
  if (!have_worker) {
    // Splits the cores among the jobs, with at least one each: 8 cores and 3 jobs give 2.
    if (cores == 0) cores = std::max(1LL, (long long)usable_cores() / config.jobs);
    // Adding 0.999 before the cut raises a limit such as 2.5 to 3 (3.499 cut) and leaves 60 at 60.
    config.worker = {tolvar.empty() ? default_tolvar() : tolvar,
                     "--time-limit=" + std::to_string((long long)(config.time_limit + 0.999)),
                     "--cores=" + std::to_string(cores)};
    // The memory limit is for the whole batch: 1000 MB and 3 jobs give each worker 333.
    if (memory > 0) config.worker.push_back("--memory-limit=" + std::to_string(std::max(1LL, memory / config.jobs)));
  }
  config.progress = isatty(2) == 1;
  BatchSummary s = run_batch(config, &error);
  if (!error.empty()) std::fprintf(stderr, "tolvar batch: %s\n", error.c_str());
  std::fprintf(stderr, "tolvar batch: %d problems, %d already done, %d solved, %d not solved; results in %s\n",
               s.total, s.skipped, s.solved, s.failed, config.out_dir.c_str());
  // This comes after the summary is printed, because the process is to end by the signal here.
  if (s.interrupt_signal) reraise(s.interrupt_signal);
  return error.empty() ? 0 : 1;
}

}  // namespace tolvar::runner
