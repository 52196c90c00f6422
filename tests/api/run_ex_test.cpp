// TolvarRunEx itself: the request record, the report through a file or a
// write callback, the result record, progress calls, the code table and
// the refusal of a second job on a thread that runs one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "api/api_helpers.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

// Fills in the least a job needs and leaves the other fields zero. The record holds the two
// pointers as given, so the strings behind them must outlive the call to TolvarRunEx.
TolvarRunOptions request(const char* job, const char* report) {
  TolvarRunOptions o{};
  o.size = sizeof o;
  o.job_path = job;
  o.report_path = report;
  return o;
}

// Both entry points write to the same path, so the report name in the banner is equal and needs no
// replacement.
TEST(RunEx, ReportFileIsTheSameAsRunTolvarWrites) {
  const std::string dir = temp_dir();
  const std::string job = example_job("prove_puzzle.in");
  const std::string a = dir + "/a.out", b = dir + "/b.out";
  ASSERT_EQ(RunTOLVAR(job.c_str(), a.c_str()), 103);
  TolvarRunOptions o = request(job.c_str(), a.c_str());
  TolvarResult r{};
  r.size = sizeof r;
  // Must be read before the next call, which writes its report over this file.
  const std::string first = read_file(a);
  ASSERT_EQ(TolvarRunEx(&o, &r), 103);
  EXPECT_EQ(without_times(read_file(a)), without_times(first));
  EXPECT_EQ(r.code, 103);
  EXPECT_EQ(r.proofs, 1);
  // The counters come from the second run and the statistics lines from the first, so this also
  // checks that both runs searched alike.
  EXPECT_EQ(r.given, stat_line(first, "clauses given"));
  EXPECT_EQ(r.generated, stat_line(first, "clauses generated"));
  EXPECT_EQ(r.kept, stat_line(first, "clauses kept"));
  EXPECT_GE(r.cpu_seconds, 0.0);
  unlink(a.c_str());
  unlink(b.c_str());
  rmdir(dir.c_str());
}

TEST(RunEx, CallbackReportEqualsTheFileReport) {
  const std::string dir = temp_dir();
  const std::string rep = dir + "/REPORT";
  // The banner names the report as given; with a callback report_path is
  // only that name.
  const std::string job = example_job("group.in");
  TolvarRunOptions o = request(job.c_str(), rep.c_str());
  // A null result is accepted; the code is then known from the return value alone.
  ASSERT_EQ(TolvarRunEx(&o, nullptr), 103);
  ExRun run = run_ex_job(job);
  EXPECT_EQ(run.code, 103);
  EXPECT_EQ(without_times(run.report),
            without_times(replace_all(read_file(rep), rep, "REPORT")));
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

// The hook looks at the report collected so far, from inside a progress call. A report handed over
// only at the end of the job would leave the flag false.
TEST(RunEx, ReportStreamsWhileTheJobRuns) {
  ExSetup setup;
  setup.progress_interval_ms = 0;
  // Inside the search, the callback has already had the start of it.
  static bool seen_during_search;
  // The hook is a plain function pointer and its lambda can capture nothing, hence the static. It
  // is reset here so that repeating the test in one process starts afresh.
  seen_during_search = false;
  setup.on_progress = [](const TolvarProgress& p, ExRun& run) {
    // The final call is left out because the whole report could have arrived by then, which would
    // prove nothing about streaming.
    if (!p.final && p.given >= 1 && run.report.find(kStartOfSearch) != std::string::npos) {
      seen_during_search = true;
    }
  };
  ExRun run = run_ex_job(example_job("group.in"), setup);
  EXPECT_EQ(run.code, 103);
  EXPECT_TRUE(seen_during_search);
}

TEST(RunEx, ProgressCountersIncreaseAndTheLastCallIsFinal) {
  ExSetup setup;
  setup.progress_interval_ms = 0;
  ExRun run = run_ex_job(example_job("group.in"), setup);
  ASSERT_EQ(run.code, 103);
  // Three records give at least two neighbouring pairs, and make the front and back used below
  // valid and distinct.
  ASSERT_GE(run.progress.size(), 3u);
  for (size_t i = 1; i < run.progress.size(); i++) {
    const TolvarProgress &a = run.progress[i - 1], &b = run.progress[i];
    EXPECT_LE(a.given, b.given) << i;
    EXPECT_LE(a.generated, b.generated) << i;
    EXPECT_LE(a.kept, b.kept) << i;
    EXPECT_LE(a.proofs, b.proofs) << i;
    EXPECT_LE(a.elapsed_ms, b.elapsed_ms) << i;
    // Checks the earlier record of each pair, so every record except the last is covered; the last
    // must be final and is tested after the loop.
    EXPECT_EQ(a.final, 0) << i;
  }
  const TolvarProgress& last = run.progress.back();
  EXPECT_EQ(last.final, 1);
  EXPECT_GT(last.given, run.progress.front().given);
  // The final call must agree with the result record, so a host may use either for the closing
  // counts.
  EXPECT_EQ(last.given, run.result.given);
  EXPECT_EQ(last.generated, run.result.generated);
  EXPECT_EQ(last.kept, run.result.kept);
  EXPECT_EQ(last.proofs, 1);
  EXPECT_EQ(last.sos_size, stat_line(run.report, "sos size"));
}

TEST(RunEx, ProgressComesAtMostOncePerInterval) {
  ExSetup setup;
  setup.progress_interval_ms = 200;
  ExRun run = run_ex_job(api_job("overrun_hyper.in"), setup);
  ASSERT_EQ(run.code, 106);
  ASSERT_GE(run.progress.size(), 2u);
  // The bound leaves out the last record, since the final call comes when the job ends and need
  // not wait for the interval. With five records, the gaps 0-1, 1-2 and 2-3 are checked, but not
  // 3-4.
  for (size_t i = 1; i + 1 < run.progress.size(); i++) {
    EXPECT_GE(run.progress[i].elapsed_ms - run.progress[i - 1].elapsed_ms, 200) << i;
  }
}

// Each case starts from a request that could run and spoils one thing, so the code can be put down
// to that change. A request that is wrong in itself gives -4, a job file that cannot be read -1,
// and a report that cannot be created -2.
TEST(RunEx, RequestsThatCannotRunAreRefused) {
  const std::string dir = temp_dir();
  const std::string job = example_job("knights.in");
  const std::string rep = dir + "/r.out";
  struct Case {
    const char* name;
    void (*change)(TolvarRunOptions&);
    int code;
  };
  const Case cases[] = {
      {"size too small", [](TolvarRunOptions& o) { o.size = sizeof(size_t); }, -4},
      {"no job", [](TolvarRunOptions& o) { o.job_path = nullptr; }, -4},
      {"no report", [](TolvarRunOptions& o) { o.report_path = nullptr; }, -4},
      {"TPTP not yet read", [](TolvarRunOptions& o) { o.job_format = TOLVAR_FORMAT_TPTP; }, -4},
      {"negative limit", [](TolvarRunOptions& o) { o.host_wall_seconds = -1; }, -4},
      {"missing job", [](TolvarRunOptions& o) { o.job_path = "/nonexistent/job.in"; }, -1},
      {"report in a missing folder",
       [](TolvarRunOptions& o) { o.report_path = "/nonexistent/dir/r.out"; }, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TolvarRunOptions o = request(job.c_str(), rep.c_str());
    c.change(o);
    TolvarResult r{};
    r.size = sizeof r;
    EXPECT_EQ(TolvarRunEx(&o, &r), c.code);
    // The result record is filled in for a refused request as well, with the same code that is
    // returned.
    EXPECT_EQ(r.code, c.code);
    // access fails when the file is absent. The refusal must therefore come before the report is
    // opened, and the rmdir below relies on the folder being empty.
    EXPECT_NE(access(rep.c_str(), F_OK), 0) << "no report may be created";
  }
  EXPECT_EQ(TolvarRunEx(nullptr, nullptr), -4);
  rmdir(dir.c_str());
}

TEST(RunEx, AShortWriteOfTheCallbackFailsTheReport) {
  const std::string job = example_job("knights.in");
  TolvarRunOptions o = request(job.c_str(), nullptr);
  static size_t taken;
  taken = 0;
  // Takes the first 100 bytes, then refuses.
  o.report_write = [](const char*, size_t len, void*) -> size_t {
    // Pieces are accepted whole, so the total may pass 100: a first piece of 60 bytes and a second
    // of 70 are both taken, and the third is refused.
    if (taken >= 100) return 0;
    taken += len;
    return len;
  };
  EXPECT_EQ(TolvarRunEx(&o, nullptr), -2);
}

TEST(RunEx, AnOlderShorterRequestAndResultAreRead) {
  // A caller built when the request ended after report_user.
  const std::string job = example_job("knights.in");
  TolvarRunOptions o = request(job.c_str(), nullptr);
  std::string text;
  o.report_write = [](const char* d, size_t n, void* u) -> size_t {
    static_cast<std::string*>(u)->append(d, n);
    return n;
  };
  o.report_user = &text;
  // The size ends just behind report_user, which makes that the last field the callee may read.
  o.size = offsetof(TolvarRunOptions, report_user) + sizeof(void*);
  // Fields past the size are not read.
  o.host_wall_seconds = -5;
  // Has the same first two fields as the full result record. Its size tells the callee where to
  // stop; writing any later field would run past the end of this object.
  struct OldResult {
    size_t size;
    int code;
  } old{sizeof(OldResult), 0};
  EXPECT_EQ(TolvarRunEx(&o, reinterpret_cast<TolvarResult*>(&old)), 103);
  EXPECT_EQ(old.code, 103);
  EXPECT_NE(text.find(kProofHead), std::string::npos);
}

// Progress callbacks run on the job's own thread, so a call from there meets a thread that is
// already busy. Both entry points are tried.
TEST(RunEx, ASecondJobFromACallbackOnTheSameThreadIsRefused) {
  const std::string dir = temp_dir();
  static std::string other_report;
  other_report = dir + "/other.out";
  write_file(other_report, "untouched\n");
  static std::string job;
  job = example_job("knights.in");
  // The hook cannot capture, so everything it uses or sets is static and is given its value before
  // the run.
  static int from_run, from_run_ex, calls;
  from_run = from_run_ex = calls = 0;
  ExSetup setup;
  setup.progress_interval_ms = 0;
  setup.on_progress = [](const TolvarProgress&, ExRun&) {
    // Only the first progress call tries the nested jobs; the later ones return at once.
    if (calls++ > 0) return;
    from_run = RunTOLVAR(job.c_str(), other_report.c_str());
    TolvarRunOptions o{};
    o.size = sizeof o;
    o.job_path = job.c_str();
    o.report_path = other_report.c_str();
    from_run_ex = TolvarRunEx(&o, nullptr);
  };
  ExRun run = run_ex_job(job, setup);
  EXPECT_EQ(from_run, TOLVAR_BUSY);
  EXPECT_EQ(from_run_ex, TOLVAR_BUSY);
  // The text written beforehand is still there, so the refusal came before the report file was
  // opened or emptied.
  EXPECT_EQ(read_file(other_report), "untouched\n");
  // The running job goes on undisturbed, and the thread is free after it.
  EXPECT_EQ(run.code, 103);
  // The same call from the same thread now succeeds, which shows that the busy state ends with the
  // job.
  EXPECT_EQ(RunTOLVAR(job.c_str(), other_report.c_str()), 103);
  unlink(other_report.c_str());
  rmdir(dir.c_str());
}

// Makes the nested call from the report callback instead, which can run at other moments of the
// job than a progress call does.
TEST(RunEx, ASecondJobFromTheReportCallbackIsRefused) {
  const std::string job = example_job("knights.in");
  TolvarRunOptions o = request(job.c_str(), nullptr);
  static int inner;
  inner = 0;
  o.report_write = [](const char*, size_t n, void* u) -> size_t {
    // Tries again until a nonzero code is stored. The user pointer carries the job path here, not
    // a buffer.
    if (inner == 0) inner = RunTOLVAR(static_cast<const char*>(u), "/dev/null");
    return n;
  };
  // The field is a plain void*, so const has to be cast away; the callback only reads the string.
  o.report_user = const_cast<char*>(job.c_str());
  EXPECT_EQ(TolvarRunEx(&o, nullptr), 103);
  EXPECT_EQ(inner, TOLVAR_BUSY);
}

size_t append_report(const char* data, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, n);
  return n;
}

// A TPTP job whose host keeps no report (quiet_search) leaves the given and
// kept clauses out of it, and searches exactly as before: the same proof,
// the same counters.  An options file may turn a listing on again.
TEST(RunEx, AQuietTptpSearchListsNoClausesAndSearchesTheSame) {
  const std::string dir = temp_dir();
  const std::string problem = dir + "/eq.p", opts = dir + "/opts.in";
  // The clauses have a short refutation: f(a) = b and b = a give f(a) = a, so clause b yields
  // p(a), which is p(b) and contradicts clause c. Clause e is not needed for it, but gives the
  // search something more to work on.
  write_file(problem,
             "cnf(a, axiom, f(a) = b).\ncnf(b, axiom, f(X) != X | p(X)).\ncnf(c, axiom, ~p(b)).\n"
             "cnf(d, axiom, b = a).\ncnf(e, axiom, g(X) = X | q(X)).\n");
  write_file(opts, "set(print_kept).\n");
  // Runs the same problem with only the quiet setting and the options file varying. For this
  // format the problem goes in tptp_path and job_path names the options file, null for none.
  auto run = [&](int quiet, const char* options) {
    std::string report;
    TolvarRunOptions o{};
    o.size = sizeof o;
    o.job_format = TOLVAR_FORMAT_TPTP;
    o.tptp_path = problem.c_str();
    o.job_path = options;
    o.strategy = "super";
    o.report_path = "REPORT";
    o.report_write = append_report;
    o.report_user = &report;
    o.quiet_search = quiet;
    TolvarResult r{};
    r.size = sizeof r;
    EXPECT_EQ(TolvarRunEx(&o, &r), 103) << report;
    return std::make_pair(report, r);
  };
  const auto [full, full_result] = run(0, nullptr);
  const auto [quiet, quiet_result] = run(1, nullptr);
  EXPECT_NE(full.find("\ngiven clause #1: "), std::string::npos) << full;
  EXPECT_NE(full.find("\n** KEPT"), std::string::npos) << full;
  EXPECT_EQ(quiet.find("given clause #"), std::string::npos) << quiet;
  EXPECT_EQ(quiet.find("** KEPT"), std::string::npos) << quiet;
  // Quiet mode shows in the report as two clear commands, so a reader can see why the listings are
  // absent.
  EXPECT_NE(quiet.find("clear(print_given).\nclear(print_kept)."), std::string::npos) << quiet;
  const std::string proof = between(full, "---------------- PROOF", "------------ end of proof");
  // Guards the comparison below, which would also hold if neither report had a proof section.
  EXPECT_FALSE(proof.empty());
  EXPECT_EQ(between(quiet, "---------------- PROOF", "------------ end of proof"), proof);
  EXPECT_EQ(between(quiet, "% SZS output start", "% SZS output end"),
            between(full, "% SZS output start", "% SZS output end"));
  // The statistics are compared from the given count up to the memory line, which leaves out the
  // figures that follow it.
  EXPECT_EQ(between(quiet, "clauses given", "Kbytes malloced"), between(full, "clauses given", "Kbytes malloced"));
  EXPECT_EQ(quiet_result.given, full_result.given);
  EXPECT_EQ(quiet_result.kept, full_result.kept);
  // The options file sets only print_kept, so kept clauses are listed again while given clauses
  // stay out. This shows that the file's settings win over quiet mode, flag by flag.
  const auto [listed, listed_result] = run(1, opts.c_str());
  EXPECT_NE(listed.find("\n** KEPT"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("given clause #"), std::string::npos) << listed;
  unlink(problem.c_str());
  unlink(opts.c_str());
  rmdir(dir.c_str());
}

TEST(CodeMeaning, EveryCodeHasItsOwnText) {
  const int codes[] = {-1, -2, -3, -4, 101, 102, 103, 104, 105,
                       106, 107, 108, 109, 110, 111, -10000};
  std::set<std::string> texts;
  for (int c : codes) {
    const std::string t = TolvarCodeMeaning(c);
    EXPECT_NE(t, "unknown code") << c;
    texts.insert(t);
  }
  // A set drops duplicates, so two codes sharing one text would leave 15 entries for the 16 codes.
  EXPECT_EQ(texts.size(), std::size(codes));
  EXPECT_STREQ(TolvarCodeMeaning(111), "search stopped on request");
  EXPECT_STREQ(TolvarCodeMeaning(107), "search stopped by max_gen");
  // 0, 100, 112 and -5 lie just outside the known ranges, so a table that reaches one entry too
  // far is noticed.
  for (int c : {0, 100, 112, -5, 300}) EXPECT_STREQ(TolvarCodeMeaning(c), "unknown code") << c;
}

}  // namespace
}  // namespace tolvar::testing
