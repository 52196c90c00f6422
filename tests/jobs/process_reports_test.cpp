// Whole jobs with set(process_input): what input processing writes for each
// input clause (kept, forward subsumed, deleted as a tautology, simplified
// by unit deletion, flipped, back subsumed), what keeping and
// back-processing write during a short search, and the counters that the
// end-of-search statistics show for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/exit.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

std::string counter(const char* label, long value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s%7ld\n", label, value);
  return buf;
}

// The counters of the long statistics block that these jobs can change;
// everything else is 0 in them.
struct Counts {
  long given = 0, generated = 0;
  long binary_res = -1;  // -1: binary_res is clear (no generated-by-rule lines)
  long wt_deleted = 0, tautologies = 0, forward_subsumed = 0, by_sos = 0;
  long unit_deletions = 0, kept = 0, back_subsumed = 0;
  long usable = 0, sos = 0, passive = 0;
};

// The statistics block from its header through the hot size line.
std::string statistics(const Counts& c) {
  std::string s = kStatsHeader;
  s += counter("clauses given            ", c.given);
  s += counter("clauses generated        ", c.generated);
  if (c.binary_res >= 0) {
    // binary_res sets factor, whose line follows the binary_res line.
    s += counter("  binary_res generated   ", c.binary_res);
    s += counter("  factors generated      ", 0);
  }
  s += counter("demod & eval rewrites    ", 0);
  s += counter("clauses wt,lit,sk delete ", c.wt_deleted);
  s += counter("tautologies deleted      ", c.tautologies);
  s += counter("clauses forward subsumed ", c.forward_subsumed);
  s += counter("  (subsumed by sos)      ", c.by_sos);
  s += counter("unit deletions           ", c.unit_deletions);
  s += counter("factor simplifications   ", 0);
  s += counter("clauses kept             ", c.kept);
  s += counter("new demodulators         ", 0);
  s += counter("empty clauses            ", 0);
  s += counter("clauses back demodulated ", 0);
  s += counter("clauses back subsumed    ", c.back_subsumed);
  s += counter("usable size              ", c.usable);
  s += counter("sos size                 ", c.sos);
  s += counter("demodulators size        ", 0);
  s += counter("passive size             ", c.passive);
  // Unlike the two parenthesised hot lines, the hot size line is always there.
  s += counter("hot size                 ", 0);
  return s;
}

struct Case {
  const char* name;
  std::string job;
  // The report from the "process usable" line up to the statistics header.
  std::string tail;
  Counts counts;
};

void expect_case(const Case& c) {
  SCOPED_TRACE(c.name);
  FixedRun r = run_captured_job(c.job);
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  expect_lines(between(r.report, kProcessUsable, kStatsHeader), c.tail);
  expect_lines(between(r.report, kStatsHeader, "Kbytes malloced"), statistics(c.counts));
}

// Builds a job: option commands, then the usable, sos and passive lists
// (a list is left out when its text is null).
std::string job(const std::string& options, const char* usable, const char* sos,
                const char* passive = nullptr) {
  std::string j = "set(process_input).\n" + options;
  if (usable) j += std::string("list(usable).\n") + usable + "end_of_list.\n";
  if (sos) j += std::string("list(sos).\n") + sos + "end_of_list.\n";
  if (passive) j += std::string("list(passive).\n") + passive + "end_of_list.\n";
  return j;
}

// Input clauses of usable and sos are echoed without numbers: they are
// numbered only when input processing keeps them.
TEST(ProcessInputReport, InputClausesAreEchoedUnnumbered) {
  FixedRun r = run_captured_job(job("", "p(z).\np(a).\n", "q(z, u).\n"));
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  expect_lines(between(r.report, "set(process_input).", kProcessUsable),
               "set(process_input).\n"
               "\n"
               "list(usable).\n"
               "0 [] p(z).\n"
               "0 [] p(a).\n"
               "end_of_list.\n"
               "\n"
               "list(sos).\n"
               "0 [] q(z,u).\n"
               "end_of_list.\n");
  // Kept with the standard variable names, in order of first occurrence.
  expect_lines(between(r.report, kProcessUsable, kStartOfSearch),
               std::string(kProcessUsable) +
                   "** KEPT (pick-wt=2): 1 [] p(x).\n"
                   "  Following clause subsumed by 1 during input processing: 0 "
                   "[] p(a).\n" +
                   kProcessSos + "** KEPT (pick-wt=3): 2 [] q(x,y).\n" + kEndOfInput);
}

TEST(ProcessInputReport, ForwardSubsumptionAndDeletionOfInputClauses) {
  const Counts fsub{.given = 1, .forward_subsumed = 3, .by_sos = 1, .kept = 2, .usable = 2};
  const Counts traced{.forward_subsumed = 1, .kept = 1, .usable = 1};
  const Counts tautologies{.tautologies = 2, .kept = 1, .usable = 1};
  const Counts heavy{
      .given = 1, .generated = 1, .binary_res = 1, .wt_deleted = 1, .kept = 2, .usable = 2};
  const Counts answer{.forward_subsumed = 1, .kept = 1, .usable = 1};
  const std::string no_search = std::string(kStartOfSearch) + kSosEmpty + kEndOfSearch;
  const Case cases[] = {
      {"subsumed by a usable clause and by a sos clause",
       job("", "p(z).\np(a).\n", "p(b).\nq(x).\nq(c).\n"),
       std::string(kProcessUsable) +
           "** KEPT (pick-wt=2): 1 [] p(x).\n"
           "  Following clause subsumed by 1 during input processing: 0 [] "
           "p(a).\n" +
           kProcessSos +
           "  Following clause subsumed by 1 during input processing: 0 [] "
           "p(b).\n"
           "** KEPT (pick-wt=2): 2 [] q(x).\n"
           "  Following clause subsumed by 2 during input processing: 0 [] "
           "q(c).\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 2, "2 [] q(x).") + kSosEmpty + kEndOfSearch,
       fsub},
      {"a subsumer's answer literal needs no image", job("", "p(x) | $ANS(x).\n", "p(a) | q(b).\n"),
       std::string(kProcessUsable) + "** KEPT (pick-wt=2): 1 [] p(x)|$ANS(x).\n" + kProcessSos +
           "  Following clause subsumed by 1 during input processing: 0 [] "
           "p(a)|q(b).\n" +
           kEndOfInput + no_search,
       answer},
      {"very_verbose traces each clause and the short subsumption line",
       job("set(very_verbose).\n", "p(z).\np(a).\n", nullptr),
       std::string(kProcessUsable) +
           "\n  0 [] p(x).\n"
           "** KEPT (pick-wt=2): 1 [] p(x).\n"
           "\n  0 [] p(a).\n"
           "  Subsumed by 1.\n" +
           kProcessSos + kEndOfInput + no_search,
       traced},
      {"tautologies are deleted silently, a heavy long input clause is kept",
       job("assign(max_weight, 2).\nassign(max_literals, 1).\n", "p(z) | -p(z).\nq(f(u)) | r(u).\n",
           "-s(a) | t(b) | s(a).\n"),
       std::string(kProcessUsable) + "** KEPT (pick-wt=5): 1 [] q(f(x))|r(x).\n" + kProcessSos +
           kEndOfInput + no_search,
       tautologies},
      {"the weight limit spares input clauses, not generated ones",
       job("set(binary_res).\nassign(max_weight, 3).\n", "-p(x) | q(f(f(x))).\n", "p(a).\n"),
       std::string(kProcessUsable) + "** KEPT (pick-wt=6): 1 [] -p(x)|q(f(f(x))).\n" + kProcessSos +
           "** KEPT (pick-wt=2): 2 [] p(a).\n" + kEndOfInput + kStartOfSearch +
           given_line(1, 2, "2 [] p(a).") + kSosEmpty + kEndOfSearch,
       heavy},
  };
  for (const Case& c : cases) expect_case(c);
}

// Back subsumption prints its lines during input processing whatever
// print_back_sub says; during the search only when print_back_sub is set.
// The lists at the end show that the subsumed clauses left their lists.
// A subsumed clause in passive stays there and is not counted.
TEST(ProcessInputReport, BackSubsumptionInInputAndInSearch) {
  const std::string lists_input =
      "\nlist(usable).\n4 [] p(x).\n5 [] q(x).\nend_of_list.\n"
      "\nlist(sos).\nend_of_list.\n"
      "\nlist(demodulators).\nend_of_list.\n\n";
  const std::string input_tail = std::string(kProcessUsable) +
                                 "** KEPT (pick-wt=4): 1 [] p(a)|q(b).\n"
                                 "** KEPT (pick-wt=4): 2 [] r(a)|q(c).\n"
                                 "** KEPT (pick-wt=4): 3 [] s(a)|q(d).\n"
                                 "** KEPT (pick-wt=2): 4 [] p(x).\n"
                                 "4 back subsumes 1.\n" +
                                 kProcessSos +
                                 "** KEPT (pick-wt=2): 5 [] q(x).\n"
                                 "5 back subsumes 3.\n"
                                 "5 back subsumes 2.\n" +
                                 kEndOfInput + kStartOfSearch + given_line(1, 2, "5 [] q(x).") +
                                 kSosEmpty + kEndOfSearch + lists_input;
  const Counts in_input{.given = 1, .kept = 5, .back_subsumed = 3, .usable = 2};
  const char* const input_usable = "p(a) | q(b).\nr(a) | q(c).\ns(a) | q(d).\np(x).\n";

  const std::string lists_search =
      "\nlist(usable).\n"
      "1 [] -r(x)|p(x).\n"
      "3 [] r(a).\n"
      "4 [binary,3.1,1.1] p(a).\n"
      "end_of_list.\n"
      "\nlist(sos).\nend_of_list.\n"
      "\nlist(demodulators).\nend_of_list.\n\n";
  auto search_tail = [&](bool printed) {
    return std::string(kProcessUsable) + "** KEPT (pick-wt=4): 1 [] -r(x)|p(x).\n" + kProcessSos +
           "** KEPT (pick-wt=4): 2 [] p(a)|q(b).\n"
           "** KEPT (pick-wt=2): 3 [] r(a).\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 2, "3 [] r(a).") +
           "** KEPT (pick-wt=2): 4 [binary,3.1,1.1] p(a).\n" +
           (printed ? "4 back subsumes 2.\n" : "") + given_line(2, 2, "4 [binary,3.1,1.1] p(a).") +
           kSosEmpty + kEndOfSearch + lists_search;
  };
  const Counts in_search{
      .given = 2, .generated = 1, .binary_res = 1, .kept = 4, .back_subsumed = 1, .usable = 3};
  const Counts passive{.kept = 1, .usable = 1, .passive = 1};
  const std::string search_opts = "set(binary_res).\nset(print_lists_at_end).\n";

  const Case cases[] = {
      {"input, print_back_sub set", job("set(print_lists_at_end).\n", input_usable, "q(y).\n"),
       input_tail, in_input},
      {"input, print_back_sub clear",
       job("set(print_lists_at_end).\nclear(print_back_sub).\n", input_usable, "q(y).\n"),
       input_tail, in_input},
      // The passive clause was numbered 1 while it was read.
      {"a passive clause is left alone", job("", "p(x).\n", nullptr, "p(a) | q(b).\n"),
       std::string(kProcessUsable) + "** KEPT (pick-wt=2): 2 [] p(x).\n" + kProcessSos +
           kEndOfInput + kStartOfSearch + kSosEmpty + kEndOfSearch,
       passive},
      {"search, print_back_sub set", job(search_opts, "-r(x) | p(x).\n", "p(a) | q(b).\nr(a).\n"),
       search_tail(true), in_search},
      {"search, print_back_sub clear",
       job(search_opts + "clear(print_back_sub).\n", "-r(x) | p(x).\n", "p(a) | q(b).\nr(a).\n"),
       search_tail(false), in_search},
  };
  for (const Case& c : cases) expect_case(c);
}

// eq_units_both_ways keeps the flipped copy of a unit equality with the
// history copy,n,flip.1; the copy's own flipped copy is the original again
// and is forward subsumed.  With order_eq an input equality that gets
// oriented is a changed input clause: its unchanged form is numbered first
// and the kept clause's history starts with copy; an oriented atom gets no
// flipped copy.
TEST(ProcessInputReport, FlippedCopiesOfUnitEqualities) {
  const Counts both{.given = 2, .forward_subsumed = 1, .by_sos = 1, .kept = 2, .usable = 2};
  const Counts one{.given = 1, .kept = 1, .usable = 1};
  const Counts no_sub{.given = 2, .kept = 2, .usable = 2};
  const std::string ways = "set(eq_units_both_ways).\n";
  const Case cases[] = {
      {"positive equality", job(ways, nullptr, "a = b.\n"),
       std::string(kProcessUsable) + kProcessSos +
           "** KEPT (pick-wt=3): 1 [] a=b.\n"
           "** KEPT (pick-wt=3): 2 [copy,1,flip.1] b=a.\n"
           "  Following clause subsumed by 1 during input processing: 0 "
           "[copy,2,flip.1] a=b.\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 3, "1 [] a=b.") +
           given_line(2, 3, "2 [copy,1,flip.1] b=a.") + kSosEmpty + kEndOfSearch,
       both},
      {"negative equality", job(ways, nullptr, "c != d.\n"),
       std::string(kProcessUsable) + kProcessSos +
           "** KEPT (pick-wt=3): 1 [] c!=d.\n"
           "** KEPT (pick-wt=3): 2 [copy,1,flip.1] d!=c.\n"
           "  Following clause subsumed by 1 during input processing: 0 "
           "[copy,2,flip.1] c!=d.\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 3, "1 [] c!=d.") +
           given_line(2, 3, "2 [copy,1,flip.1] d!=c.") + kSosEmpty + kEndOfSearch,
       both},
      {"order_eq swaps a = b: copy of the input form, no flipped copy",
       job(ways + "set(order_eq).\n", nullptr, "a = b.\n"),
       std::string(kProcessUsable) + kProcessSos + "** KEPT (pick-wt=3): 2 [copy,1,flip.1] b=a.\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 3, "2 [copy,1,flip.1] b=a.") + kSosEmpty +
           kEndOfSearch,
       one},
      // Without forward subsumption the flip of the copy would be kept and
      // flipped again without end; a flipped copy gets no copy of its own.
      {"no forward subsumption: the copy is not flipped again",
       job(ways + "clear(for_sub).\n", nullptr, "a = b.\n"),
       std::string(kProcessUsable) + kProcessSos +
           "** KEPT (pick-wt=3): 1 [] a=b.\n"
           "** KEPT (pick-wt=3): 2 [copy,1,flip.1] b=a.\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 3, "1 [] a=b.") +
           given_line(2, 3, "2 [copy,1,flip.1] b=a.") + kSosEmpty + kEndOfSearch,
       no_sub},
      {"order_eq keeps b = a: unchanged, no copy",
       job(ways + "set(order_eq).\n", nullptr, "b = a.\n"),
       std::string(kProcessUsable) + kProcessSos + "** KEPT (pick-wt=3): 1 [] b=a.\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 3, "1 [] b=a.") + kSosEmpty + kEndOfSearch,
       one},
  };
  for (const Case& c : cases) expect_case(c);
}

// Unit deletion of input sos clauses by usable units: the history reads
// copy, the number of the unchanged input form, unit_del and the units in
// the order of the deleted literals; answer literals of a unit come along,
// instantiated; a unit in passive is never used.
TEST(ProcessInputReport, UnitDeletionHistory) {
  const Counts two_units{.given = 1, .unit_deletions = 2, .kept = 3, .usable = 3};
  const Counts answer{.given = 1, .unit_deletions = 1, .kept = 2, .usable = 2};
  const Counts passive{.given = 1, .kept = 1, .usable = 1, .passive = 1};
  const std::string ud = "set(unit_deletion).\n";
  const Case cases[] = {
      {"two literals deleted by two units", job(ud, "-p(x).\n-q(x).\n", "p(a) | q(b) | r(c).\n"),
       std::string(kProcessUsable) +
           "** KEPT (pick-wt=2): 1 [] -p(x).\n"
           "** KEPT (pick-wt=2): 2 [] -q(x).\n" +
           kProcessSos + "** KEPT (pick-wt=2): 4 [copy,3,unit_del,1,2] r(c).\n" + kEndOfInput +
           kStartOfSearch + given_line(1, 2, "4 [copy,3,unit_del,1,2] r(c).") + kSosEmpty +
           kEndOfSearch,
       two_units},
      {"the unit's answer literal is added", job(ud, "-p(x) | $ANS(x).\n", "p(a) | q(b).\n"),
       std::string(kProcessUsable) + "** KEPT (pick-wt=2): 1 [] -p(x)|$ANS(x).\n" + kProcessSos +
           "** KEPT (pick-wt=2): 3 [copy,2,unit_del,1] q(b)|$ANS(a).\n" + kEndOfInput +
           kStartOfSearch + given_line(1, 2, "3 [copy,2,unit_del,1] q(b)|$ANS(a).") + kSosEmpty +
           kEndOfSearch,
       answer},
      {"a passive unit is not used", job(ud, nullptr, "p(a) | q(b).\n", "-p(x).\n"),
       // The passive clause was numbered 1 while it was read.
       std::string(kProcessUsable) + kProcessSos + "** KEPT (pick-wt=4): 2 [] p(a)|q(b).\n" +
           kEndOfInput + kStartOfSearch + given_line(1, 4, "2 [] p(a)|q(b).") + kSosEmpty +
           kEndOfSearch,
       passive},
  };
  for (const Case& c : cases) expect_case(c);
}

// Input processing runs under its own clock, started and stopped once: no
// clock warning reaches standard output or standard error, and the long
// times block has the process input line right after the clausify line.
TEST(ProcessInputReport, ProcessInputClockRunsOnce) {
  FixedRun r = run_captured_job(job("", "p(a).\n", "q(a).\n"));
  EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
  EXPECT_EQ(r.err.find("WARNING, CLOCK"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("WARNING, CLOCK"), std::string::npos) << r.out;
  EXPECT_NE(r.report.find("\n----------- times (seconds) -----------\n"), std::string::npos);
  EXPECT_NE(r.report.find("input time             0.00\n"
                          "  clausify time        0.00\n"
                          "  process input        0.00\n"
                          "pre_process time       0.00\n"),
            std::string::npos)
      << r.report;
}

// age_factor adds clauses_given / age_factor (truncated toward zero) to the
// pick weight of a clause kept during the search.  Twenty-four constants
// (weight 1) are given before p(a) (weight 2), so the resolvent q(a)
// (weight 2) is kept while clauses_given is 25.
TEST(ProcessInputReport, AgeFactorAddsGivenCountOverFactor) {
  std::string fillers;
  for (int i = 1; i <= 24; i++) fillers += "c" + std::to_string(i) + ".\n";
  fillers += "p(a).\n";
  struct AgeCase {
    long age_factor;
    int pick_weight;
  };
  const AgeCase cases[] = {
      {0, 2},           {10, 4}, {25, 3}, {26, 2}, {1, 27}, {-10, 0},  // 25 / -10 is -2, not -3
      {-2147483647, 2},
  };
  for (const AgeCase& c : cases) {
    SCOPED_TRACE("age_factor " + std::to_string(c.age_factor));
    FixedRun r =
        run_captured_job(job("set(binary_res).\nclear(print_given).\nassign(stats_level, 0).\n"
                            "assign(age_factor, " +
                                std::to_string(c.age_factor) + ").\n",
                            "-p(x) | q(x).\n", fillers.c_str()));
    EXPECT_EQ(r.code, EXIT_SOS_EMPTY);
    expect_lines(between(r.report, kStartOfSearch, ""),
                 std::string(kStartOfSearch) + "** KEPT (pick-wt=" + std::to_string(c.pick_weight) +
                     "): 27 [binary,26.1,1.1] q(a).\n" + kSosEmpty + kEndOfSearch + kFinish);
  }
}

// process_input set after the lists (here through knuth_bendix, which sets
// it as a dependent): the lists read before were numbered and integrated
// then, so input processing leaves them as they are and indexes them.  A
// list read after the flag is still processed.  Sending the shared clauses
// through pre_process would clear variable names in the shared store and
// release the duplicate as unshared, and the job would end abnormally.
TEST(ProcessInputReport, ListsReadBeforeTheFlagAreNotProcessed) {
  FixedRun r = run_captured_job(
      "set(binary_res).\n"
      "list(usable).\n-p(x) | q(x).\np(a).\np(a).\nend_of_list.\n"
      "list(sos).\n-q(z).\nend_of_list.\n"
      "set(process_input).\n"
      "list(sos).\nr(b) | s(u).\nend_of_list.\n");
  EXPECT_EQ(r.code, EXIT_MAX_PROOFS);
  EXPECT_EQ(r.report.find("ABNORMAL END"), std::string::npos) << r.report;
  EXPECT_EQ(r.report.find("WARNING, cl_integrate gets clause with ID"), std::string::npos)
      << r.report;
  expect_lines(between(r.report, kProcessUsable, kStartOfSearch),
               std::string(kProcessUsable) + kProcessSos +
                   "** KEPT (pick-wt=4): 5 [] r(b)|s(x).\n" + kEndOfInput);
  EXPECT_NE(r.report.find("\n1 [] -p(x)|q(x).\n2 [] p(a).\n"), std::string::npos) << r.report;
}

// The other way round: the lists read while process_input was set are
// unnumbered; when the flag is cleared afterwards they are numbered and
// integrated after the input, not searched with clause number 0.
TEST(ProcessInputReport, ListsReadWhileTheFlagWasSetAreNumberedWhenItIsCleared) {
  FixedRun r = run_captured_job(
      "set(binary_res).\nset(process_input).\n"
      "list(usable).\np(a).\n-p(x) | q(x).\nend_of_list.\n"
      "list(sos).\n-q(a).\nend_of_list.\n"
      "clear(process_input).\n");
  EXPECT_EQ(r.code, EXIT_MAX_PROOFS);
  EXPECT_EQ(r.report.find("not found, proof is incomplete"), std::string::npos) << r.report;
  expect_lines(between(r.report, kProofHead, kProofTail),
               std::string(kProofHead) +
                   "1 [] p(a).\n"
                   "2 [] -p(x)|q(x).\n"
                   "3 [] -q(a).\n"
                   "4 [binary,3.1,2.2] -p(a).\n"
                   "5 [binary,4.1,1.1] $F.\n");
}

// A proof found while usable is processed ends the job before sos is
// reached.  The sos clauses read before process_input was set were
// numbered and integrated but never indexed; they are released as such
// (looked for in the subsumption index, they would end the job with
// "is_delete, can't find end.").
TEST(ProcessInputReport, ProofInUsableLeavesAnIntegratedSosUnindexed) {
  FixedRun r = run_captured_job(
      "list(sos).\np(a).\nend_of_list.\n"
      "set(process_input).\n"
      "list(usable).\n$ANS(c).\nend_of_list.\n");
  EXPECT_EQ(r.code, EXIT_MAX_PROOFS);
  EXPECT_EQ(r.report.find("ABNORMAL END"), std::string::npos) << r.report;
  EXPECT_NE(r.report.find(kMaxProofs), std::string::npos) << r.report;
}

}  // namespace
}  // namespace tolvar::testing
