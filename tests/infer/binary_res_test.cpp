// Binary resolution and factoring inside whole jobs: which resolvents and
// factors are made, in which order, with which histories; the answer
// literals of prog_synthesis; the counters of kept and empty clauses.
#include <string>
#include <vector>

#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

std::string job(const std::string& options, const std::string& usable, const std::string& sos) {
  return "set(binary_res).\n" + options + "list(usable).\n" + usable + "end_of_list.\n" +
         "list(sos).\n" + sos + "end_of_list.\n";
}

using Lines = std::vector<std::string>;

TEST(BinaryResolution, ResolventsAndTheirHistories) {
  struct Case {
    const char* name;
    std::string job;
    Lines kept;
  };
  const Case cases[] = {
      {"one resolvent with literal positions",
       job("", "-P(a).\n", "P(x) | Q(x).\n"),
       {"** KEPT (pick-wt=2): 3 [binary,2.1,1.1] Q(a)."}},
      {"one resolvent without detailed_history",
       job("clear(detailed_history).\n", "-P(a).\n", "P(x) | Q(x).\n"),
       {"** KEPT (pick-wt=2): 3 [binary,2,1] Q(a)."}},
      // Candidates come newest first: the partner read last is used first.
      {"candidates newest first",
       job("", "-P(a).\n-P(b).\n", "P(x) | Q(x).\n"),
       {"** KEPT (pick-wt=2): 4 [binary,3.1,2.1] Q(b).",
        "** KEPT (pick-wt=2): 5 [binary,3.1,1.1] Q(a)."}},
      // The given clause is in usable when it is used, and its second
      // occurrence has variables of its own; the other pairing gives the
      // same clause with the literals swapped, which is subsumed.
      {"self-resolution",
       job("assign(max_given, 1).\n", "", "P(x) | -P(f(x)).\n"),
       {"** KEPT (pick-wt=6): 2 [binary,1.1,1.2] -P(f(f(x)))|P(x)."}},
      // Literal positions do not count answer literals.
      {"positions skip answer literals",
       job("assign(max_given, 1).\n", "$ANS(b) | Q(b) | -P(b).\n", "$ANS(a) | P(x) | R(x).\n"),
       {"** KEPT (pick-wt=4): 3 [binary,2.1,1.2] $ANS(a)|R(b)|$ANS(b)|Q(b)."}},
      // An answer literal is never resolved upon.
      {"answer-only given clause", job("", "-$ANS(a).\n", "$ANS(a).\n"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun run = run_job_text(c.job);
    EXPECT_EQ(lines_with(run.report, "** KEPT"), c.kept);
  }
}

TEST(BinaryResolution, ProgSynthesisMakesAConditionalAnswer) {
  struct Case {
    const char* name;
    std::string job;
    Lines empty;
  };
  const Case cases[] = {
      // The given clause's resolved literal is negative: its answer holds
      // when the condition does.
      {"given negative",
       job("set(prog_synthesis).\n", "P | $ANS(b).\n", "-P | $ANS(a).\n"),
       {"-----> EMPTY CLAUSE at   0.00 sec ----> 3 [binary,2.1,1.1] $ANS(if(P,a,b))."}},
      {"given positive",
       job("set(prog_synthesis).\n", "-P | $ANS(a).\n", "P | $ANS(b).\n"),
       {"-----> EMPTY CLAUSE at   0.00 sec ----> 3 [binary,2.1,1.1] $ANS(if(P,a,b))."}},
      // The condition is the resolved atom instantiated.
      {"instantiated condition",
       job("set(prog_synthesis).\n", "-Q(x,c) | $ANS(x).\n", "Q(d,y) | $ANS(y).\n"),
       {"-----> EMPTY CLAUSE at   0.00 sec ----> 3 [binary,2.1,1.1] $ANS(if(Q(d,c),d,c))."}},
      // Without the flag both answers stay.
      {"flag clear", job("", "P | $ANS(b).\n", "-P | $ANS(a).\n"),
       {"-----> EMPTY CLAUSE at   0.00 sec ----> 3 [binary,2.1,1.1] $ANS(a)|$ANS(b)."}},
      // A parent with two answer literals: no merging.
      {"two answers in a parent",
       job("set(prog_synthesis).\n", "P | $ANS(b) | $ANS(c).\n", "-P | $ANS(a).\n"),
       {"-----> EMPTY CLAUSE at   0.00 sec ----> 3 [binary,2.1,1.1] $ANS(a)|$ANS(b)|$ANS(c)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedClock clock;
    JobRun run = run_job_text(c.job);
    EXPECT_EQ(run.code, 103);
    EXPECT_EQ(lines_with(run.report, "-----> EMPTY CLAUSE"), c.empty);
  }
}

TEST(Factoring, FactorsOfKeptClausesAndFactorSimplification) {
  struct Case {
    const char* name;
    std::string job;
    Lines kept;
  };
  const Case cases[] = {
      // The resolvent keeps both literals (its factor does not subsume it);
      // the factor follows it as a clause of its own.
      {"factor of a kept clause",
       job("assign(max_given, 1).\n", "-R(x,y) | P(x,a) | P(b,y).\n", "R(u,v).\n"),
       {"** KEPT (pick-wt=6): 3 [binary,2.1,1.1] P(x,a)|P(b,y).",
        "** KEPT (pick-wt=3): 4 [factor,3,1,2] P(b,a)."}},
      {"factor without detailed_history",
       job("assign(max_given, 1).\nclear(detailed_history).\n", "-R(x,y) | P(x,a) | P(b,y).\n",
           "R(u,v).\n"),
       {"** KEPT (pick-wt=6): 3 [binary,2,1] P(x,a)|P(b,y).",
        "** KEPT (pick-wt=3): 4 [factor,3] P(b,a)."}},
      // The resolvent P(x) | P(y) is subsumed by its factor and replaced;
      // the factor binds x to y, and the variable keeps its input name.
      {"factor simplification",
       job("assign(max_given, 1).\n", "-R(x,y) | P(x) | P(y).\n", "R(u,v).\n"),
       {"** KEPT (pick-wt=2): 3 [binary,2.1,1.1,factor_simp] P(y)."}},
      {"factor simplification without detailed_history",
       job("assign(max_given, 1).\nclear(detailed_history).\n", "-R(x,y) | P(x) | P(y).\n",
           "R(u,v).\n"),
       {"** KEPT (pick-wt=2): 3 [binary,2,1] P(y)."}},
      // With factor clear neither happens.
      {"factor clear",
       job("assign(max_given, 1).\nclear(factor).\n", "-R(x,y) | P(x) | P(y).\n", "R(u,v).\n"),
       {"** KEPT (pick-wt=4): 3 [binary,2.1,1.1] P(x)|P(y)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun run = run_job_text(c.job);
    Lines kept = lines_with(run.report, "** KEPT");
    EXPECT_EQ(kept, c.kept);
  }
}

// An empty clause is kept and then taken back out of the count of kept
// clauses; a unit conflict is never kept.  Both count as empty clauses.
TEST(ProofAccounting, KeptAndEmptyClauseCounters) {
  struct Case {
    const char* name;
    std::string job;
    Lines counters;
  };
  const Case cases[] = {
      {"empty clause", job("", "-p.\n", "p.\n"),
       {"clauses kept                   0", "empty clauses                  1"}},
      {"unit conflict", job("", "-p | q.\n-q.\n", "p.\n"),
       {"clauses kept                   1", "empty clauses                  1"}},
      // q(x) conflicts with both units (two proofs, kept once); given
      // later it resolves with both into two kept empty clauses.
      {"max_proofs -1", job("assign(max_proofs, -1).\n", "-p | q(x).\n-q(a).\n-q(b).\n", "p.\n"),
       {"clauses kept                   1", "empty clauses                  4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun run = run_job_text(c.job);
    Lines got = lines_with(run.report, "clauses kept");
    Lines empty = lines_with(run.report, "empty clauses");
    got.insert(got.end(), empty.begin(), empty.end());
    EXPECT_EQ(got, c.counters);
  }
}

}  // namespace
}  // namespace tolvar::testing
