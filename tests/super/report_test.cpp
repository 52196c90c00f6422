// Reports of the superposition strategy: a small equational proof checked
// line by line, the stop lines of saturation, and the options of the
// strategy in the job echo and in the options block.
#include <gtest/gtest.h>

#include "support/report_text.h"

namespace tolvar::testing {
namespace {

TEST(SuperReport, SmallEquationalProofLineByLine) {
  const std::string job =
      "set(superposition).\n"
      "assign(selection, 1).\n"
      "list(sos).\n"
      "f(a) = b.\n"
      "f(x) != x | p(x).\n"
      "-p(b).\n"
      "b = a.\n"
      "end_of_list.\n";
  FixedRun r = run_fixed_job(job);
  EXPECT_EQ(r.code, 103);
  // a occurs less often than b, so it is above b: b = a rewrites f(a) = b
  // in the input to f(b) = b.  The selected f(x) != x then takes
  // superposition from f(b) = b; b != b is dropped and p(b) cut off by -p(b).
  expect_lines(between(r.report, "======= end of input processing", "\nSearch stopped"),
               "======= end of input processing =======\n"
               "** KEPT (pick-wt=4): 5 [rw,1,4] f(b)=b.\n"
               "\n"
               "=========== start of search ===========\n"
               "\n"
               "given clause #1: (wt=2) 3 [] -p(b).\n"
               "\n"
               "given clause #2: (wt=3) 4 [] b=a.\n"
               "\n"
               "given clause #3: (wt=4) 5 [rw,1,4] f(b)=b.\n"
               "\n"
               "given clause #4: (wt=6) 2 [] f(x)!=x|p(x).\n"
               "** KEPT (pick-wt=0): 6 [sup,5.1.1,2.1.1,unit_del,3] $F.\n"
               "\n"
               "-----> EMPTY CLAUSE at   0.00 sec ----> 6 [sup,5.1.1,2.1.1,unit_del,3] $F.\n"
               "\n"
               "Length of proof is 1.  Level of proof is 1.\n"
               "\n"
               "---------------- PROOF ----------------\n"
               "\n"
               "1 [] f(a)=b.\n"
               "2 [] f(x)!=x|p(x).\n"
               "3 [] -p(b).\n"
               "4 [] b=a.\n"
               "5 [rw,1,4] f(b)=b.\n"
               "6 [sup,5.1.1,2.1.1,unit_del,3] $F.\n"
               "\n"
               "------------ end of proof -------------\n"
               "\n");
  EXPECT_NE(r.report.find("\nSearch stopped by max_proofs option.\n"), std::string::npos);
}

// The goal queue: r(b,b) and s(c,c) (usable, pick weight 3) against the goal
// -p(a,a,a) (sos, pick weight 4).  By pick weight alone the goal comes
// last; with goal_ratio 1 every second pick takes the least goal weight,
// where a symbol of a goal weighs 1 and any other 2: -p(a,a,a) weighs 4,
// the others 6.
TEST(SuperReport, GoalRatioTakesClausesOfGoalSymbolsFirst) {
  auto given = [](const std::string& goal_ratio) {
    FixedRun r = run_fixed_job("set(superposition).\nassign(pick_given_ratio, -1).\nassign(goal_ratio, " +
                               goal_ratio +
                               ").\nlist(usable).\nr(b,b).\ns(c,c).\nend_of_list.\n"
                               "list(sos).\n-p(a,a,a).\nend_of_list.\n");
    EXPECT_EQ(r.code, 104) << r.report;
    return between(r.report, "given clause #1", "\nSearch stopped");
  };
  expect_lines(given("0"),
               "given clause #1: (wt=3) 1 [] r(b,b).\n"
               "\n"
               "given clause #2: (wt=3) 2 [] s(c,c).\n"
               "\n"
               "given clause #3: (wt=4) 3 [] -p(a,a,a).\n");
  expect_lines(given("1"),
               "given clause #1: (wt=3) 1 [] r(b,b).\n"
               "\n"
               "given clause #2: (wt=4) 3 [] -p(a,a,a).\n"
               "\n"
               "given clause #3: (wt=3) 2 [] s(c,c).\n");
}

// With goal_descendants the goal queue takes what descends from the goals
// (here the resolvent of the two sos clauses) before the lighter axiom.
TEST(SuperReport, GoalDescendantsComeBeforeOtherClauses) {
  auto given = [](const std::string& flag) {
    FixedRun r = run_fixed_job("set(superposition).\n" + flag +
                               "assign(selection, 1).\nassign(pick_given_ratio, -1).\nassign(goal_ratio, 100).\n"
                               "assign(max_given, 4).\nlist(usable).\nm(d,e).\nend_of_list.\n"
                               "list(sos).\ng(c).\n-g(x) | h(k(x),k(x),k(x)).\nend_of_list.\n");
    EXPECT_EQ(r.code, 105) << r.report;
    return between(r.report, "given clause #1", "\nSearch stopped");
  };
  expect_lines(given("set(goal_descendants).\n"),
               "given clause #1: (wt=2) 2 [] g(c).\n"
               "\n"
               "given clause #2: (wt=9) 3 [] -g(x)|h(k(x),k(x),k(x)).\n"
               "** KEPT (pick-wt=7): 4 [ores,2.1,3.1] h(k(c),k(c),k(c)).\n"
               "\n"
               "given clause #3: (wt=7) 4 [ores,2.1,3.1] h(k(c),k(c),k(c)).\n"
               "\n"
               "given clause #4: (wt=3) 1 [] m(d,e).\n");
  expect_lines(given(""),
               "given clause #1: (wt=2) 2 [] g(c).\n"
               "\n"
               "given clause #2: (wt=3) 1 [] m(d,e).\n"
               "\n"
               "given clause #3: (wt=9) 3 [] -g(x)|h(k(x),k(x),k(x)).\n"
               "** KEPT (pick-wt=7): 4 [ores,2.1,3.1] h(k(c),k(c),k(c)).\n"
               "\n"
               "given clause #4: (wt=7) 4 [ores,2.1,3.1] h(k(c),k(c),k(c)).\n");
}

// lazy_rewrite: f(a) = b, derived after s(f(a)) was given and after
// p(f(a)) | r(c,c,c,c) was kept, rewrites both as soon as it comes in the
// otter loop (-p(b) then cuts p(b)); with the option it rewrites the
// active s(f(a)) at once, but the passive clause only when it is picked,
// after the lighter s(b) and f(a) = b.  Either way the passive clause
// itself is never given, its copy 8 is, and the set is saturated.
TEST(SuperReport, LazyRewritingWaitsUntilAPassiveClauseIsPicked) {
  auto search = [](const std::string& flag) {
    FixedRun r = run_fixed_job("set(superposition).\nassign(selection, 1).\nassign(pick_given_ratio, -1).\n" + flag +
                               "list(sos).\nq.\ns(f(a)).\n-q | f(a) = b.\np(f(a)) | r(c,c,c,c).\n-p(b).\n"
                               "end_of_list.\n");
    EXPECT_EQ(r.code, 104) << r.report;
    EXPECT_NE(r.report.find("\nSearch stopped because sos empty.\nSaturated set: satisfiable.\n"), std::string::npos)
        << r.report;
    EXPECT_NE(r.report.find("\nclauses back demodulated       2\n"), std::string::npos) << r.report;
    return between(r.report, "given clause #3", "\nSearch stopped");
  };
  expect_lines(search(""),
               "given clause #3: (wt=3) 2 [] s(f(a)).\n"
               "\n"
               "given clause #4: (wt=5) 3 [] -q|f(a)=b.\n"
               "** KEPT (pick-wt=4): 6 [ores,1.1,3.1] f(a)=b.\n"
               "6 back subsumes 3.\n"
               "** KEPT (pick-wt=5): 7 [rw,4,6,unit_del,5] r(c,c,c,c).\n"
               "** KEPT (pick-wt=2): 8 [rw,2,6] s(b).\n"
               "\n"
               "given clause #5: (wt=2) 8 [rw,2,6] s(b).\n"
               "\n"
               "given clause #6: (wt=4) 6 [ores,1.1,3.1] f(a)=b.\n"
               "\n"
               "given clause #7: (wt=5) 7 [rw,4,6,unit_del,5] r(c,c,c,c).\n");
  expect_lines(search("set(lazy_rewrite).\n"),
               "given clause #3: (wt=3) 2 [] s(f(a)).\n"
               "\n"
               "given clause #4: (wt=5) 3 [] -q|f(a)=b.\n"
               "** KEPT (pick-wt=4): 6 [ores,1.1,3.1] f(a)=b.\n"
               "6 back subsumes 3.\n"
               "** KEPT (pick-wt=2): 7 [rw,2,6] s(b).\n"
               "\n"
               "given clause #5: (wt=2) 7 [rw,2,6] s(b).\n"
               "\n"
               "given clause #6: (wt=4) 6 [ores,1.1,3.1] f(a)=b.\n"
               "** KEPT (pick-wt=5): 8 [rw,4,6,unit_del,5] r(c,c,c,c).\n"
               "\n"
               "given clause #7: (wt=5) 8 [rw,4,6,unit_del,5] r(c,c,c,c).\n");
}

// lazy_back_sub: p(f(x,y)), kept at the second given clause, subsumes the
// passive p(f(a,a)) | ... and the active -r | p(f(x,y)).  The otter loop
// deletes both when p(f(x,y)) is kept; with the option it waits: taken
// by age, the older passive clause is picked first and dropped then, as
// subsumed forward (by a clause of sos), and p(f(x,y)) deletes the active
// one at its own pick; picked by weight and stopped before that pick,
// nothing is deleted.
TEST(SuperReport, LazyBackSubsumptionWaitsForThePick) {
  struct Case {
    const char* name;
    const char* options;
    const char* third;  // the passive clause that p(f(x,y)) subsumes
    int code;
    const char* lines;  // from given clause #2 up to the end of the search
    const char* forward;  // the counts of forward subsumption
    const char* back;
  };
  const Case cases[] = {
      {"otter loop", "assign(pick_given_ratio, 0).\n", "p(f(a,a)) | q.", 104,
       "given clause #2: (wt=5) 2 [] -r|p(f(x,y)).\n"
       "** KEPT (pick-wt=4): 4 [ores,1.1,2.1] p(f(x,y)).\n"
       "4 back subsumes 3.\n"
       "4 back subsumes 2.\n"
       "\n"
       "given clause #3: (wt=4) 4 [ores,1.1,2.1] p(f(x,y)).\n",
       "clauses forward subsumed       0\n  (subsumed by sos)            0\n", "clauses back subsumed          2\n"},
      {"picked by age, dropped at its pick", "assign(pick_given_ratio, 0).\nset(lazy_back_sub).\n",
       "p(f(a,a)) | q.", 104,
       "given clause #2: (wt=5) 2 [] -r|p(f(x,y)).\n"
       "** KEPT (pick-wt=4): 4 [ores,1.1,2.1] p(f(x,y)).\n"
       "4 back subsumes 2.\n"
       "\n"
       "given clause #3: (wt=4) 4 [ores,1.1,2.1] p(f(x,y)).\n",
       "clauses forward subsumed       1\n  (subsumed by sos)            1\n", "clauses back subsumed          1\n"},
      {"stopped before the subsumer's pick", "assign(max_given, 2).\nset(lazy_back_sub).\n", "p(f(a,a)) | q(b,b,b).",
       105,
       "given clause #2: (wt=5) 2 [] -r|p(f(x,y)).\n"
       "** KEPT (pick-wt=4): 4 [ores,1.1,2.1] p(f(x,y)).\n",
       "clauses forward subsumed       0\n  (subsumed by sos)            0\n", "clauses back subsumed          0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedRun r = run_fixed_job(std::string("set(superposition).\nassign(selection, 1).\n") + c.options +
                               "list(sos).\nr.\n-r | p(f(x,y)).\n" + c.third + "\nend_of_list.\n");
    EXPECT_EQ(r.code, c.code) << r.report;
    expect_lines(between(r.report, "given clause #2", "\nSearch stopped"), c.lines);
    EXPECT_NE(r.report.find(c.forward), std::string::npos) << r.report;
    EXPECT_NE(r.report.find(c.back), std::string::npos) << r.report;
  }
}

// Runs a superposition job with selection 1, every pick by age, `options`
// and the clauses `sos`, which must saturate the set: the report's lines
// from `from` to the end of the search are `lines`, and it holds `counts`.
void expect_saturated_search(const char* options, const char* sos, const char* from, const char* lines,
                             const char* counts) {
  FixedRun r = run_fixed_job(std::string("set(superposition).\nassign(selection, 1).\nassign(pick_given_ratio, 0).\n") +
                             options + "list(sos).\n" + sos + "end_of_list.\n");
  EXPECT_EQ(r.code, 104) << r.report;
  expect_lines(between(r.report, from, "\nSearch stopped"), lines);
  EXPECT_NE(r.report.find(counts), std::string::npos) << r.report;
  EXPECT_NE(r.report.find("\nSearch stopped because sos empty.\nSaturated set: satisfiable.\n"), std::string::npos)
      << r.report;
}

// lazy_subsume: p(x) | q(x), passive, does not subsume the picked
// -s | p(a) | q(a) as it does with lazy_back_sub alone.  That clause is
// given and makes p(a) | q(a); p(x) | q(x) subsumes both active clauses
// at its pick, and p(a) | q(a) is dropped at its own, as subsumed forward
// by an active clause.
TEST(SuperReport, LazySubsumptionLeavesPassiveClausesOut) {
  struct Case {
    const char* name;
    const char* options;
    const char* lines;  // from given clause #3 up to the end of the search
    const char* counts;  // of forward and backward subsumption
  };
  const Case cases[] = {
      {"lazy_back_sub", "set(lazy_back_sub).\n",
       "given clause #3: (wt=5) 3 [] -r|p(x)|q(x).\n"
       "** KEPT (pick-wt=4): 5 [ores,1.1,3.1] p(x)|q(x).\n"
       "5 back subsumes 3.\n"
       "\n"
       "given clause #4: (wt=4) 5 [ores,1.1,3.1] p(x)|q(x).\n",
       "clauses forward subsumed       1\n  (subsumed by sos)            1\n"},
      {"lazy_subsume", "set(lazy_subsume).\n",
       "given clause #3: (wt=5) 3 [] -r|p(x)|q(x).\n"
       "** KEPT (pick-wt=4): 5 [ores,1.1,3.1] p(x)|q(x).\n"
       "\n"
       "given clause #4: (wt=5) 4 [] -s|p(a)|q(a).\n"
       "** KEPT (pick-wt=4): 6 [ores,2.1,4.1] p(a)|q(a).\n"
       "5 back subsumes 4.\n"
       "5 back subsumes 3.\n"
       "\n"
       "given clause #5: (wt=4) 5 [ores,1.1,3.1] p(x)|q(x).\n",
       "clauses forward subsumed       1\n  (subsumed by sos)            0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_saturated_search(c.options, "r.\ns.\n-r | p(x) | q(x).\n-s | p(a) | q(a).\n", "given clause #3", c.lines,
                            c.counts);
  }
}

// active_rules: f(a) = b, kept at the second given clause, rewrites the
// passive p(f(a)) | r at once in the otter loop; with the option it is no
// rule until its pick, so p(f(a)) | r is given as it is, and is rewritten
// backward, as an active clause, when f(a) = b is picked.
TEST(SuperReport, ActiveRulesRewriteFromTheirPick) {
  struct Case {
    const char* name;
    const char* options;
    const char* lines;  // from given clause #2 up to the end of the search
  };
  const Case cases[] = {
      {"otter loop", "",
       "given clause #2: (wt=5) 2 [] -q|f(a)=b.\n"
       "** KEPT (pick-wt=4): 4 [ores,1.1,2.1] f(a)=b.\n"
       "4 back subsumes 2.\n"
       "** KEPT (pick-wt=3): 5 [rw,3,4] p(b)|r.\n"
       "\n"
       "given clause #3: (wt=4) 4 [ores,1.1,2.1] f(a)=b.\n"
       "\n"
       "given clause #4: (wt=3) 5 [rw,3,4] p(b)|r.\n"},
      {"active_rules", "set(active_rules).\n",
       "given clause #2: (wt=5) 2 [] -q|f(a)=b.\n"
       "** KEPT (pick-wt=4): 4 [ores,1.1,2.1] f(a)=b.\n"
       "4 back subsumes 2.\n"
       "\n"
       "given clause #3: (wt=4) 3 [] p(f(a))|r.\n"
       "\n"
       "given clause #4: (wt=4) 4 [ores,1.1,2.1] f(a)=b.\n"
       "** KEPT (pick-wt=3): 5 [rw,3,4] p(b)|r.\n"
       "\n"
       "given clause #5: (wt=3) 5 [rw,3,4] p(b)|r.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_saturated_search(c.options, "q.\n-q | f(a) = b.\np(f(a)) | r.\n", "given clause #2", c.lines,
                            "clauses back demodulated       1\n");
  }
}

// Unorientable unit equations rewrite only the instances the ordering
// orients.  f(x,y) = g(y,y): f(h(h(a)),b) weighs 5 against g(b,b)'s 3 and
// is rewritten; g(h(b),h(b)) weighs more than f(a,h(b)), which stays.
// Commutativity: f(b,a) is above f(a,b) (b, the later of two constants as
// frequent, ranks higher), so only f(b,a) is rewritten, and the clause's
// two literals become one.
TEST(SuperReport, UnorientableEquationsRewriteOnlyOrderedInstances) {
  FixedRun r = run_fixed_job(
      "set(superposition).\nassign(max_given, 0).\nlist(sos).\nf(x,y) = g(y,y).\np(f(h(h(a)),b)).\n"
      "p(f(a,h(b))).\nf(x,y) = f(y,x).\nq(f(b,a)) | q(f(a,b)).\nend_of_list.\n");
  EXPECT_EQ(r.code, 105) << r.report;
  expect_lines(between(r.report, "** KEPT", "\n=========== start of search"),
               "** KEPT (pick-wt=4): 6 [rw,2,1] p(g(b,b)).\n"
               "** KEPT (pick-wt=4): 7 [rw,5,4] q(f(a,b)).\n");
}

// The pick weight of the superposition loop takes distinct_vars_factor and
// age_factor as the other loops do: r(a,y) weighs 3, plus 10 for its one
// variable, plus 2 given clauses over age_factor 1; the input usable clause
// q(x,y), weighed when it joins the passive clauses, 3 plus 2 * 10.
TEST(SuperReport, PickWeightsTakeTheVariableAndAgeFactors) {
  FixedRun r = run_fixed_job(
      "set(superposition).\nassign(selection, 1).\nassign(distinct_vars_factor, 10).\n"
      "assign(age_factor, 1).\nassign(max_given, 4).\nlist(usable).\nq(x,y).\nend_of_list.\n"
      "list(sos).\np(a).\n-p(x) | r(x,y).\nend_of_list.\n");
  EXPECT_EQ(r.code, 105) << r.report;
  expect_lines(between(r.report, "given clause #1", "\nSearch stopped"),
               "given clause #1: (wt=2) 2 [] p(a).\n"
               "\n"
               "given clause #2: (wt=5) 3 [] -p(x)|r(x,y).\n"
               "** KEPT (pick-wt=15): 4 [ores,2.1,3.1] r(a,y).\n"
               "\n"
               "given clause #3: (wt=15) 4 [ores,2.1,3.1] r(a,y).\n"
               "\n"
               "given clause #4: (wt=23) 1 [] q(x,y).\n");
}

// The weight percentages, by hand (each symbol and variable weighs 1).
// f(a) = a: the atom weighs 4, its greater side f(a) 2, and its one
// literal is maximal.  g(x,y) = g(y,x): 7, and the ordering leaves the
// sides (3 each) unordered, so both count.  p(a) | -q(a), the input
// clause p(a) | -q(f(f(a))) rewritten by f(a) = a: atoms of 2 each, one
// of them maximal, and another literal's whole atom is its greater side.
// So at max_term_weight 150 f(a) = a weighs 4 + 2/2, g 7 + 6/2 and
// p(a) | -q(a) 3 + 3; at max_lit_weight 200 they weigh 8, 14 and 2 + 4;
// max_pred_weight leaves the equations alone.
TEST(SuperReport, PickWeightsCountMaximalLiteralsAndGreaterSidesAtTheirPercentages) {
  struct Case {
    const char* options;
    const char* lines;  // the given clauses
  };
  const Case cases[] = {
      {"",
       "given clause #1: (wt=4) 2 [] f(a)=a.\n"
       "given clause #2: (wt=4) 4 [rw,1,2,2] p(a)| -q(a).\n"
       "given clause #3: (wt=7) 3 [] g(x,y)=g(y,x).\n"},
      {"assign(max_term_weight, 150).\n",
       "given clause #1: (wt=5) 2 [] f(a)=a.\n"
       "given clause #2: (wt=6) 4 [rw,1,2,2] p(a)| -q(a).\n"
       "given clause #3: (wt=10) 3 [] g(x,y)=g(y,x).\n"},
      {"assign(max_lit_weight, 200).\n",
       "given clause #1: (wt=6) 4 [rw,1,2,2] p(a)| -q(a).\n"
       "given clause #2: (wt=8) 2 [] f(a)=a.\n"
       "given clause #3: (wt=14) 3 [] g(x,y)=g(y,x).\n"},
      // 150% of the greater sides, and the maximal literal at 200%.
      {"assign(max_term_weight, 150).\nassign(max_lit_weight, 200).\n",
       "given clause #1: (wt=9) 4 [rw,1,2,2] p(a)| -q(a).\n"
       "given clause #2: (wt=10) 2 [] f(a)=a.\n"
       "given clause #3: (wt=20) 3 [] g(x,y)=g(y,x).\n"},
      {"assign(max_pred_weight, 200).\n",
       "given clause #1: (wt=4) 2 [] f(a)=a.\n"
       "given clause #2: (wt=6) 4 [rw,1,2,2] p(a)| -q(a).\n"
       "given clause #3: (wt=7) 3 [] g(x,y)=g(y,x).\n"},
      // The maximal predicate literal at 200% of 150%: 2 * 3 + 2; a tie of
      // 8 with f(a) = a, which came first.
      {"assign(max_lit_weight, 200).\nassign(max_pred_weight, 150).\n",
       "given clause #1: (wt=8) 2 [] f(a)=a.\n"
       "given clause #2: (wt=8) 4 [rw,1,2,2] p(a)| -q(a).\n"
       "given clause #3: (wt=14) 3 [] g(x,y)=g(y,x).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    FixedRun r = run_fixed_job(std::string("set(superposition).\nassign(max_given, 3).\n") + c.options +
                               "list(sos).\np(a) | -q(f(f(a))).\nf(a) = a.\ng(x,y) = g(y,x).\nend_of_list.\n");
    EXPECT_EQ(r.code, 105) << r.report;
    std::string given;
    for (size_t at = r.report.find("given clause #"); at != std::string::npos; at = r.report.find("given clause #", at + 1))
      given += r.report.substr(at, r.report.find('\n', at) + 1 - at);
    expect_lines(given, c.lines);
  }
}

TEST(SuperReport, SaturationSaysWhetherTheSetIsSatisfiable) {
  struct Case {
    const char* limits;
    int code;
    const char* line;
  };
  const Case cases[] = {
      {"", 104, "\nSearch stopped because sos empty.\nSaturated set: satisfiable.\n"},
      // The superposition of f(x) = a into f(f(y)) = b is heavier than 4.
      {"assign(max_weight, 4).\n", 104,
       "\nSearch stopped because sos empty.\n"
       "Saturated set: clauses were deleted by limits, satisfiability not shown.\n"},
      {"assign(max_given, 1).\n", 105, "\nSearch stopped by max_given option.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limits);
    FixedRun r = run_fixed_job(std::string("set(superposition).\n") + c.limits +
                               "list(sos).\nf(x) = a.\nf(f(y)) = g(b,b).\np(a) | q(b).\nend_of_list.\n");
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.report.find(c.line), std::string::npos) << r.report;
  }
}

TEST(SuperReport, OptionsAreEchoedAndWrittenOnlyWhenSet) {
  FixedRun set = run_fixed_job(
      "set(superposition).\nassign(ordering, lrpo).\nassign(selection, 2).\nset(kbo_zero_unary).\n"
      "assign(stats_level, 4).\nassign(max_given, 0).\n");
  for (const char* line : {"set(superposition).\n", "assign(ordering,lrpo).\n", "assign(selection,2).\n",
                           "set(kbo_zero_unary).\n"})
    EXPECT_NE(set.report.find(line), std::string::npos) << line;
  EXPECT_NE(set.report.find("\nset(superposition). set(kbo_zero_unary). assign(selection, 2). "
                            "assign(ordering, lrpo).\n"),
            std::string::npos);

  // The goal ratio has a line of its own after the others.
  EXPECT_NE(set.report.find("assign(ordering, lrpo).\nassign(goal_ratio, 0).\nassign(super_loop, otter).\n"),
            std::string::npos);
  FixedRun goal = run_fixed_job(
      "set(superposition).\nassign(goal_ratio, 3).\nassign(stats_level, 4).\nassign(max_given, 0).\n");
  EXPECT_NE(goal.report.find("\nassign(goal_ratio,3).\n"), std::string::npos) << goal.report;
  EXPECT_NE(goal.report.find("assign(ordering, kbo).\nassign(goal_ratio, 3).\n"), std::string::npos)
      << goal.report;

  // lazy_rewrite, lazy_back_sub, lazy_subsume and active_rules have the last
  // lines.
  EXPECT_NE(set.report.find("assign(sine_depth, 0). assign(sine_tolerance, 100).\nclear(lazy_rewrite).\n"
                            "clear(lazy_back_sub).\nclear(lazy_subsume).\nclear(active_rules).\n"),
            std::string::npos)
      << set.report;
  FixedRun lazy = run_fixed_job(
      "set(superposition).\nset(lazy_rewrite).\nassign(stats_level, 4).\nassign(max_given, 0).\n");
  EXPECT_NE(lazy.report.find("\nset(lazy_rewrite).\n"), std::string::npos) << lazy.report;
  EXPECT_NE(lazy.report.find("assign(sine_tolerance, 100).\nset(lazy_rewrite).\n"), std::string::npos)
      << lazy.report;
  FixedRun lazy_sub = run_fixed_job(
      "set(superposition).\nset(lazy_back_sub).\nassign(stats_level, 4).\nassign(max_given, 0).\n");
  EXPECT_NE(lazy_sub.report.find("\nset(lazy_back_sub).\n"), std::string::npos) << lazy_sub.report;
  EXPECT_NE(lazy_sub.report.find("\nclear(lazy_rewrite).\nset(lazy_back_sub).\n"), std::string::npos)
      << lazy_sub.report;
  FixedRun lazy_subsume = run_fixed_job(
      "set(superposition).\nset(lazy_subsume).\nassign(stats_level, 4).\nassign(max_given, 0).\n");
  EXPECT_NE(lazy_subsume.report.find("\nclear(lazy_back_sub).\nset(lazy_subsume).\n"), std::string::npos)
      << lazy_subsume.report;
  FixedRun active = run_fixed_job(
      "set(superposition).\nset(active_rules).\nassign(stats_level, 4).\nassign(max_given, 0).\n");
  EXPECT_NE(active.report.find("\nclear(lazy_subsume).\nset(active_rules).\n"), std::string::npos) << active.report;
  // The weight percentages: a line after the others only when one is set
  // to other than 100, so that the block of the jobs before them stays.
  EXPECT_EQ(active.report.find("assign(max_lit_weight"), std::string::npos) << active.report;
  FixedRun weights = run_fixed_job(
      "set(superposition).\nassign(max_pred_weight, 200).\nassign(stats_level, 4).\nassign(max_given, 0).\n");
  EXPECT_NE(weights.report.find("\nclear(active_rules).\nassign(max_term_weight, 100). assign(max_lit_weight, 100). "
                                "assign(max_pred_weight, 200).\n"),
            std::string::npos)
      << weights.report;

  FixedRun plain = run_fixed_job("assign(stats_level, 4).\nassign(max_given, 0).\n");
  EXPECT_EQ(plain.report.find("superposition"), std::string::npos);
  EXPECT_EQ(plain.report.find("assign(ordering"), std::string::npos);
}

TEST(SuperReport, BadOptionValuesAreReported) {
  struct Case {
    const char* command;
    const char* error;
  };
  const Case cases[] = {
      {"assign(selection, 6).", "ERROR: assign(selection,6) integer must be in range [0,5].\n"},
      {"assign(selection, x).", "ERROR: assign(selection,x) integer must be in range [0,5].\n"},
      {"assign(goal_ratio, 101).", "ERROR: assign(goal_ratio,101) integer must be in range [0,100].\n"},
      {"assign(ordering, rpo).", "ERROR: assign(ordering,rpo) second argument must be kbo or lrpo.\n"},
      {"assign(max_lit_weight, 1001).", "ERROR: assign(max_lit_weight,1001) integer must be in range [0,1000].\n"},
  };
  for (const Case& c : cases) {
    FixedRun r = run_fixed_job(std::string(c.command) + "\nassign(max_given, 0).\n");
    EXPECT_NE(r.report.find(c.error), std::string::npos) << r.report;
  }
}

}  // namespace
}  // namespace tolvar::testing
