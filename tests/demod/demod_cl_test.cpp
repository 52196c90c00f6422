// Demodulation of clauses and terms: the demodulator index and the list
// walk, history, demod_limit, new variables, lex-dependent and conditional
// demodulators, the two passes, $IF and the trace.
#include <gtest/gtest.h>

#include <string>

#include "demod/demod_fixture.h"
#include "index/imd.h"
#include "base/option_index.h"
#include "simplify/demod.h"
#include "base/exit.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// Rewrites clauses and terms by equations given as demodulators and compares the printed outcome,
// whose bracketed history lists the numbers of the rules used, in the order of their use. Tests
// mostly add rules through demodulator, run demod_text or demod_cl, and then read the statistics,
// the report and the pool counts for side effects. All of that state belongs to the current job,
// so loops over variants reset job_ and call SetUp before they set flags and add rules, which are
// then numbered from 1 again. Calls that must end the job run inside code_of_job_end.
class DemodClTest : public DemodTest {
 protected:
  void set_lex(const char* name, int arity, int value) {
    symbol_entry(symbol_number(name, arity))->lex_val = value;
  }
  long nodes_in_use() { return in_use(POOL_IMD_TREE); }
  // Expected to be zero whenever no retrieval is under way; anything else means a search kept
  // choice points it should have given back to the pool.
  long choice_points_in_use() { return in_use(POOL_IMD_POS); }
};

// Both retrieval methods must agree wherever the order of the
// demodulators does not matter.
TEST_F(DemodClTest, RewritesToNormalFormByIndexAndByList) {
  for (int linear : {0, 1}) {
    SCOPED_TRACE(linear ? "list" : "index");
    job_.reset();
    SetUp();
    flag(DEMOD_LINEAR) = linear;
    demodulator("a = b");                   // 1
    demodulator("f(x,x) = x");              // 2
    demodulator("g(h(x),y) = k(y,x)");      // 3
    demodulator("h(b) = c");                // 4
    const struct {
      const char* in;
      const char* out;
    } cases[] = {
        {"P(a)", "0 [demod,1] P(b).\n"},
        {"P(f(a,b))", "0 [demod,1,2] P(b).\n"},
        {"P(f(c,d))", "0 [] P(f(c,d)).\n"},
        // Inside out: h(a) becomes h(b) and then c before g is tried.
        {"Q(g(h(a),x))", "0 [demod,1,4] Q(g(c,x)).\n"},
        {"Q(g(h(d),f(y,y)))", "0 [demod,2,3] Q(k(x,d)).\n"},
        {"-P(a) | a = f(x,x)", "0 [demod,1,1,2] -P(b)|b=x.\n"},
        // The atom itself may be rewritten: nothing applies to it here.
        {"f(a,a) = a", "0 [demod,1,1,2,1] b=b.\n"},
    };
    // In the fifth case f(y,y) becomes y by 2, then g(h(d),y) matches 3 with its x bound to d,
    // giving k(y,d), whose only variable prints as x.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.in);
      EXPECT_EQ(demod_text(c.in), c.out);
    }
    // One summand for each case that rewrites, equal to the length of its history; P(f(c,d)) adds
    // nothing, so the total is 14.
    EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 1 + 2 + 2 + 2 + 3 + 4);
    EXPECT_EQ(choice_points_in_use(), 0);
  }
}

// The history "binary,7" (-1 is the binary-resolution code).
void give_binary_history(clause* cl) {
  // Overwrites parents instead of appending to it, so the clause must come without a history of
  // its own.
  int_ptr* p = get_int_ptr();
  p->i = -1;
  p->next = get_int_ptr();
  p->next->i = 7;
  cl->parents = p;
}

// In P the a goes to b by 1 and on to c by 2, and in Q the b goes to c by 2, hence 1,2,2 behind
// the binary,7 already there. With DEMOD_HISTORY off the demod entry still marks that rewriting
// took place, but without numbers.
TEST_F(DemodClTest, HistoryFollowsTheEarlierEntriesAndDemodHistory) {
  demodulator("a = b");  // 1
  demodulator("b = c");  // 2
  clause* cl = clause_of("P(a) | Q(b)");
  give_binary_history(cl);
  demod_cl(cl);
  EXPECT_EQ(text_of(cl), "0 [binary,7,demod,1,2,2] P(c)|Q(c).\n");
  cl_del_unshared(cl);
  flag(DEMOD_HISTORY) = 0;
  EXPECT_EQ(demod_text("P(a)"), "0 [demod] P(c).\n");
}

// Both 1 and 2 match f(e,e), and the index picks 2, where the second argument repeats a variable
// that is already bound; f(e,h) fits only 1. Rules 3 and 4 have the same left side, and the later
// one wins.
TEST_F(DemodClTest, IndexPrefersVariablesAndTheNewestDemodulator) {
  demodulator("f(x,y) = d");  // 1
  demodulator("f(x,x) = c");  // 2
  demodulator("g(x) = a");    // 3
  demodulator("g(x) = b");    // 4
  EXPECT_EQ(demod_text("P(f(e,e),f(e,h))"), "0 [demod,2,1] P(c,d).\n");
  EXPECT_EQ(demod_text("P(g(e))"), "0 [demod,4] P(b).\n");
}

// The rules are those of the index test above, but here the order of adding decides: 1 hides 2 and
// 3 hides 4. Where left sides overlap, switching the retrieval method can therefore change the
// result.
TEST_F(DemodClTest, ListWalkTakesTheFirstDemodulatorThatApplies) {
  flag(DEMOD_LINEAR) = 1;
  demodulator("f(x,y) = d");  // 1
  demodulator("f(x,x) = c");  // 2
  demodulator("g(x) = a");    // 3
  demodulator("g(x) = b");    // 4
  EXPECT_EQ(demod_text("P(f(e,e),g(e))"), "0 [demod,1,3] P(d,a).\n");
}

// Each query can start down a path that fails later. For f(g(e),d) the path through x fails at a,
// the one through g(y) fails at b, and only g(e),z succeeds, with z bound to d. For f(g(h),d) all
// three fail, and the choice points must still be returned.
TEST_F(DemodClTest, IndexBacktracksOverVariableNodes) {
  demodulator("f(x,a) = c");     // 1
  demodulator("f(g(y),b) = y");  // 2
  demodulator("f(g(e),z) = z");  // 3
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"P(f(g(e),a))", "0 [demod,1] P(c).\n"},
      {"P(f(g(h),b))", "0 [demod,2] P(h).\n"},
      {"P(f(g(e),b))", "0 [demod,2] P(e).\n"},
      {"P(f(g(e),d))", "0 [demod,3] P(d).\n"},
      {"P(f(g(h),d))", "0 [] P(f(g(h),d)).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(demod_text(c.in), c.out);
  }
  EXPECT_EQ(choice_points_in_use(), 0);
}

TEST_F(DemodClTest, DeletingPrunesTheUnusedPath) {
  EXPECT_EQ(nodes_in_use(), 1);  // the root
  clause* d1 = demodulator("f(g(x)) = a");
  // The left side f(g(x)) adds three nodes below the root: f, g and x.
  EXPECT_EQ(nodes_in_use(), 4);
  clause* d2 = demodulator("f(b) = c");
  // The f node is shared with the first rule, so only b is new.
  EXPECT_EQ(nodes_in_use(), 5);
  clause* d3 = demodulator("f(b) = d");
  // An equal left side ends at the same leaf and needs no node; the leaf now holds both rules.
  EXPECT_EQ(nodes_in_use(), 5);
  imd_delete(d1, job().simplify.demod.imd_root);
  // Only g and x go. The f node must stay because the path to b still runs through it.
  EXPECT_EQ(nodes_in_use(), 3);
  EXPECT_EQ(demod_text("P(f(g(e)),f(b))"), "0 [demod,3] P(f(g(e)),d).\n");
  imd_delete(d3, job().simplify.demod.imd_root);
  // The leaf still holds rule 2, so nothing is pruned, and the next rewrite falls back from 3 to
  // 2.
  EXPECT_EQ(nodes_in_use(), 3);
  EXPECT_EQ(demod_text("P(f(b))"), "0 [demod,2] P(c).\n");
  imd_delete(d2, job().simplify.demod.imd_root);
  // With its last rule gone the leaf takes b and f with it. The root remains until
  // release_demod_index.
  EXPECT_EQ(nodes_in_use(), 1);
  EXPECT_EQ(demod_text("P(f(b))"), "0 [] P(f(b)).\n");
  EXPECT_FALSE(job_over());
  release_demod_index();
  EXPECT_EQ(nodes_in_use(), 0);
}

TEST_F(DemodClTest, IndexRefusesIdenticalSidesAndReportsMissingEntries) {
  clause* same = clause_of("f(x) = f(x)");
  // Clauses that are not integrated print with number 0; this one must have its number, 1, before
  // the warning shows it.
  cl_integrate(same);
  index_demodulator(same, job().simplify.demod.imd_root);
  EXPECT_EQ(report(),
            "\nWARNING, instance of x=x cannot be inserted into demod_imd index: 1 [] "
            "f(x)=f(x).\n");
  EXPECT_EQ(nodes_in_use(), 1);
  clause* other = clause_of("g(a) = b");
  cl_integrate(other);
  // This clause was never put into the index, so the deletion finds no path for g(a), prints that
  // term and ends the job.
  EXPECT_EQ(code_of_job_end([&] { imd_delete(other, job().simplify.demod.imd_root); }),
            EXIT_ABNORMAL_END);
  const std::string r = report();
  EXPECT_NE(r.find("f(x)=f(x).\ng(a).\n"), std::string::npos) << r;
  EXPECT_NE(r.find("********** imd_delete, can't find alpha.\n"), std::string::npos) << r;
}

// f applied n times to b, built directly (the reader limits nesting).
term* nest(int n) {
  // Builds from the inside out without recursion: nest(2) wraps b to f(b) and that to f(f(b)).
  term* t = make_name_term(symbol_number("b", 0));
  for (int i = 0; i < n; i++) {
    term* f = make_complex_term(symbol_number("f", 1), 1);
    f->first_arg->arg = t;
    t = f;
  }
  return t;
}

// The clause read from `text` with the constant hole replaced by f^n(b).
clause* with_nest(DemodTest* fixture, clause* cl, int n) {
  // The hole is the first argument of the atom, which is the left side in "hole = c" and the
  // argument of P in "P(hole)". The old constant is freed before its place is overwritten, and
  // callers do this before cl_integrate, while the clause still owns its terms.
  term* atom = cl->first_lit->atom;
  term* hole = atom->type == COMPLEX ? atom->first_arg->arg : nullptr;
  EXPECT_NE(hole, nullptr);
  zap_term(hole);
  atom->first_arg->arg = nest(n);
  return cl;
}

TEST_F(DemodClTest, DeepLeftSidesAndTheArgumentStackLimit) {
  // Each level of the query leaves one argument list pending.
  for (int n : {500, 501}) {
    SCOPED_TRACE(n);
    job_.reset();
    SetUp();
    // The steps are taken one by one because the deep left side has to be put in between reading
    // the clause and integrating it.
    clause* d = with_nest(this, clause_of("hole = c"), n);
    cl_integrate(d);
    append_clause(demods(), d);
    ASSERT_EQ(check_input_demodulator(d), 1);
    input_index_demodulator(d);
    clause* cl = with_nest(this, clause_of("P(hole)"), n);
    // 500 pending lists still fit and 501 do not, so the two passes pin the limit from both sides.
    if (n == 500) {
      demod_cl(cl);
      EXPECT_EQ(text_of(cl), "0 [demod,1] P(c).\n");
      EXPECT_FALSE(job_over());
    } else {
      EXPECT_EQ(code_of_job_end([&] { demod_cl(cl); }), EXIT_ABNORMAL_END);
      EXPECT_NE(report().find("********** contract_imd, increase MAX_AL_TERM_DEPTH.\n"),
                std::string::npos);
    }
    // This holds for both depths: the fatal end in the middle of a match must give back its choice
    // points as well.
    EXPECT_EQ(choice_points_in_use(), 0);
    if (n == 500) cl_del_unshared(cl);
  }
}

// The limit applies to each clause anew. With 1, the first a becomes b and the rest stay. The
// first stop reports the clause and the second adds only a short line, while DEMOD_LIMIT_STOPS
// counts both. A limit of -1 means none.
TEST_F(DemodClTest, DemodLimitStopsAndWarnsOncePerJob) {
  parm(DEMOD_LIMIT) = 1;
  demodulator("a = b");  // 1
  EXPECT_EQ(demod_text("P(a,a)"), "0 [demod,1] P(b,a).\n");
  EXPECT_EQ(stat(DEMOD_LIMIT_STOPS), 1);
  EXPECT_EQ(report(), "WARNING, demod_limit (given clause 0): 0 [] P(b,a).\n");
  EXPECT_EQ(demod_text("Q(a,a,a)"), "0 [demod,1] Q(b,a,a).\n");
  EXPECT_EQ(stat(DEMOD_LIMIT_STOPS), 2);
  EXPECT_EQ(report(),
            "WARNING, demod_limit (given clause 0): 0 [] P(b,a).\nWARNING, demod_limit.\n");
  parm(DEMOD_LIMIT) = -1;
  EXPECT_EQ(demod_text("Q(a,a,a)"), "0 [demod,1,1,1] Q(b,b,b).\n");
  EXPECT_EQ(stat(DEMOD_LIMIT_STOPS), 2);
  // One rewrite for each of the two limited clauses, then three for the clause without a limit.
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 5);
}

TEST_F(DemodClTest, NonTerminatingRulesStopAtTheLimit) {
  demodulator("a = f(a)");  // 1
  // DEMOD_LIMIT is left at its default here, and the run stops after exactly 1000 rewrites.
  const std::string text = demod_text("P(a)");
  EXPECT_EQ(stat(DEMOD_LIMIT_STOPS), 1);
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 1000);
  EXPECT_EQ(text.rfind("0 [demod,1,1,", 0), 0u);
  // Without a limit the nesting is bounded instead of the stack; the
  // rewrites made until then are counted, one per number in the history.
  parm(DEMOD_LIMIT) = -1;
  const std::string unbounded = demod_text("P(a)");
  // Reaching the nesting bound counts as a limit stop too, and the job goes on.
  EXPECT_EQ(stat(DEMOD_LIMIT_STOPS), 2);
  EXPECT_FALSE(job_over());
  // Rule 1 is the only rule, so each ",1" in the history stands for one rewrite. The clause itself
  // is cut off at the bracket to keep the count to the history.
  const std::string history = unbounded.substr(0, unbounded.find(']'));
  long numbers = 0;
  for (size_t at = history.find(",1"); at != std::string::npos; at = history.find(",1", at + 1)) {
    numbers++;
  }
  EXPECT_GT(numbers, 1000);
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 1000 + numbers);
}

// The warning is written before the demod entry goes in: a clause with a
// history shows the demodulators applied so far behind its last entry.
TEST_F(DemodClTest, LimitWarningShowsTheHistorySoFar) {
  const struct {
    int demod_history;
    const char* warning;
    const char* after;
  } cases[] = {
      {1, "WARNING, demod_limit (given clause 0): 0 [binary,7,1] P(b,a).\n",
       "0 [binary,7,demod,1] P(b,a).\n"},
      {0, "WARNING, demod_limit (given clause 0): 0 [binary,7] P(b,a).\n",
       "0 [binary,7,demod] P(b,a).\n"},
  };
  // A new job for each case makes its stop the first one, which gets the long warning with the
  // clause in it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.demod_history);
    job_.reset();
    SetUp();
    flag(DEMOD_HISTORY) = c.demod_history;
    parm(DEMOD_LIMIT) = 1;
    demodulator("a = b");  // 1
    clause* cl = clause_of("P(a,a)");
    give_binary_history(cl);
    demod_cl(cl);
    EXPECT_EQ(report(), c.warning);
    EXPECT_EQ(text_of(cl), c.after);
    cl_del_unshared(cl);
  }
}

// The y of the right side does not occur on the left, so each use brings in a new variable. The
// variables are then renumbered in order of appearance: the first new one prints as x, the old z
// as y, and the second new one as z.
TEST_F(DemodClTest, NewVariablesAreRenumbered) {
  demodulator("f(x) = g(x,y)");
  EXPECT_EQ(demod_text("P(f(a),f(z),z)"), "0 [demod,1,1] P(g(a,x),g(y,z),y).\n");
  // Too many variables end the job.
  std::string many = "Q(";
  // Each of the 65 arguments becomes g(a,y) with a variable of its own, which is more than one
  // clause may have.
  for (int i = 0; i < 65; i++) many += std::string(i ? "," : "") + "f(a)";
  clause* cl = clause_of(many + ")");
  EXPECT_EQ(code_of_job_end([&] { demod_cl(cl); }), EXIT_ABNORMAL_END);
  EXPECT_NE(report().find("********** demod_cl, demodulation introduced too many variables.\n"),
            std::string::npos);
}

TEST_F(DemodClTest, LexDependentDemodulators) {
  set_lex("a", 0, 1);
  set_lex("b", 0, 2);
  set_lex("+", 2, 5);
  for (int lrpo : {0, 1}) {
    SCOPED_TRACE(lrpo ? "lrpo" : "lex");
    job_.reset();
    SetUp();
    set_lex("a", 0, 1);
    set_lex("b", 0, 2);
    set_lex("+", 2, 5);
    flag(LRPO) = lrpo;
    clause* d = demodulator("x + y = y + x");
    // The two sides are the same up to the names of the variables, so the rule cannot be given a
    // fixed direction. It is applied only where the instance gets smaller: with a before b, b+a
    // turns into a+b but a+b stays, which also keeps the rule from looping.
    EXPECT_EQ(atom_kind(d->first_lit->atom), LEX_DEP_DEMOD);
    EXPECT_EQ(report(), std::string(lrpo ? "LRPO dependent demodulator: "
                                         : "lex dependent demodulator: ") +
                            "1 [] x+y=y+x.\n");
    EXPECT_EQ(demod_text("P(b + a)"), "0 [demod,1] P(a+b).\n");
    EXPECT_EQ(demod_text("P(a + b)"), "0 [] P(a+b).\n");
    // A variable and a constant are unordered either way.
    EXPECT_EQ(demod_text("P(x + a)"), "0 [] P(x+a).\n");
    EXPECT_EQ(demod_text("P(a + x)"), "0 [] P(a+x).\n");
  }
}

// With this flag a variable comes before the constant, so a+x becomes x+a, which the test above
// leaves alone as unordered.
TEST_F(DemodClTest, LexDependentWithVariablesOrderedFirst) {
  set_lex("a", 0, 1);
  flag(LEX_ORDER_VARS) = 1;
  demodulator("x + y = y + x");
  EXPECT_EQ(demod_text("P(a + x)"), "0 [demod,1] P(x+a).\n");
  EXPECT_EQ(demod_text("P(x + a)"), "0 [] P(x+a).\n");
}

TEST_F(DemodClTest, ConditionalDemodulators) {
  for (int linear : {0, 1}) {
    SCOPED_TRACE(linear ? "list" : "index");
    job_.reset();
    SetUp();
    flag(DEMOD_LINEAR) = linear;
    job().terms.dollar_present = true;
    clause* d = demodulator("$GT(x,0) -> f(x) = g(x)");
    EXPECT_EQ(atom_kind(d->first_lit->atom), CONDITIONAL_DEMOD);
    // Only a condition that evaluates to true lets the rule apply: $GT(3,0) does, $GT(-3,0) is
    // false, and $GT(a,0) cannot be evaluated. Evaluating the condition leaves no number in the
    // history.
    EXPECT_EQ(demod_text("P(f(3),f(-3),f(a))"), "0 [demod,1] P(g(3),f(-3),f(a)).\n");
    // The condition is demodulated first: h(2) becomes 2.
    demodulator("h(x) = x");
    EXPECT_EQ(demod_text("P(f(h(2)))"), "0 [demod,2,1] P(g(2)).\n");
  }
}

// Rewriting f(3) asks for $GT(f(3),0), which asks for f(3) again. The descent is cut off and the
// rule counts as not applicable. Both nesting counters must be back at 0 afterwards, or later
// calls would start with part of their depth used up.
TEST_F(DemodClTest, AConditionNeedingItsOwnDemodulatorDoesNotRecurseForever) {
  job().terms.dollar_present = true;
  demodulator("$GT(f(x),0) -> f(x) = g(x)");
  EXPECT_EQ(demod_text("P(f(3))"), "0 [] P(f(3)).\n");
  EXPECT_FALSE(job_over());
  EXPECT_EQ(job().simplify.demod.cond_nesting, 0);
  EXPECT_EQ(job().simplify.demod.nesting, 0);
}

// Literals must stay atoms: a rewrite or an evaluation that would turn an
// atom into a variable is not made, and an atom placed inside a term
// becomes an ordinary argument.
TEST_F(DemodClTest, AtomsStayAtoms) {
  job().terms.dollar_present = true;
  for (int out_in : {0, 1}) {
    SCOPED_TRACE(out_in);
    job_.reset();
    SetUp();
    job().terms.dollar_present = true;
    flag(DEMOD_OUT_IN) = out_in;
    demodulator("P(x) = y");     // 1
    demodulator("R(x) = Q(x)");  // 2
    demodulator("Q(x) = y");     // 3
    // Rule 1 would turn P(a) into a variable, and rule 3 would do the same to the Q(b) that rule 2
    // has just made, so only 2 appears.
    EXPECT_EQ(demod_text("P(a) | -R(b)"), "0 [demod,2] P(a)| -Q(b).\n");
    // The first $IF would leave the variable x as the atom and is kept whole; the second yields
    // the constant a, which may be an atom. Evaluations add no number, hence the bare demod entry.
    EXPECT_EQ(demod_text("$IF($T,x,a) | $IF($F,x,a)"), "0 [demod] $IF($T,x,a)|a.\n");
    clause* cl = clause_of("S(a)");
    // The left side is a lone variable, so this rule matches any term and its result again; only
    // the limits end the rewriting.
    demodulator("x = g(x)");  // 4
    demod_cl(cl);
    ASSERT_FALSE(job_over());
    term* atom = cl->first_lit->atom;
    EXPECT_EQ(atom_kind(atom), NORM_ATOM);
    // A complex term below the atom must have varnum 0, so that a former atom wrapped in g(...) no
    // longer carries the mark of one.
    for (term* t = arg(atom, 0); t && t->type == COMPLEX; t = arg(t, 0)) {
      EXPECT_EQ(t->varnum, 0);
    }
    cl_del_unshared(cl);
  }
}

// Inside out, a becomes b first, and f(b) no longer matches rule 1. Outside in, f(a) is tried
// before its argument and goes straight to c. Arguments are still taken from left to right, so in
// g(a,f(a)) rule 2 comes before rule 1.
TEST_F(DemodClTest, OutsideInRewritesAtTheTopFirst) {
  demodulator("f(a) = c");  // 1
  demodulator("a = b");     // 2
  EXPECT_EQ(demod_text("P(f(a))"), "0 [demod,2] P(f(b)).\n");
  flag(DEMOD_OUT_IN) = 1;
  EXPECT_EQ(demod_text("P(f(a))"), "0 [demod,1] P(c).\n");
  EXPECT_EQ(demod_text("P(g(a,f(a)))"), "0 [demod,2,1] P(g(b,c)).\n");
  parm(DEMOD_LIMIT) = 1;
  EXPECT_EQ(demod_text("P(g(a,f(a)))"), "0 [demod,2] P(g(b,f(a))).\n");
  EXPECT_EQ(stat(DEMOD_LIMIT_STOPS), 1);
}

TEST_F(DemodClTest, IfEvaluatesOnlyTheChosenBranch) {
  job().terms.dollar_present = true;
  demodulator("b = c");  // 1
  EXPECT_EQ(demod_text("P($IF($LT(1,2),a,f(b)))"), "0 [demod] P(a).\n");
  // $LT and $IF count as one rewrite each, though neither leaves a number. The branch f(b) is
  // dropped untouched; otherwise rule 1 would show in the history.
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 2);
  EXPECT_EQ(demod_text("P($IF($LT(2,1),a,f(b)))"), "0 [demod,1] P(f(c)).\n");
  // Three more: $LT, the b inside the chosen branch, and $IF.
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 5);
  // $RENAME compares its arguments as they are.
  demodulator("d = e");  // 2
  EXPECT_EQ(demod_text("P($RENAME(d,e))"), "0 [demod] P($F).\n");
}

TEST_F(DemodClTest, VeryVerboseTrace) {
  demodulator("a = b");  // 1
  flag(VERY_VERBOSE) = 1;
  demod_text("P(a)");
  // The result of a rewrite is itself demodulated (and traced).
  EXPECT_EQ(report(),
            "   demod term: a.\n   --> result: b   demod<1>\n   demod term: b.\n"
            "   demod term: P(b).\n");
  // Skipping one step: the trace starts once one rewrite has been made.
  parm(VERBOSE_DEMOD_SKIP) = 1;
  // The report keeps growing through the test, so the second trace is cut out from the length
  // reached before it.
  const size_t before = report().size();
  demod_text("P(a)");
  EXPECT_EQ(report().substr(before), "   demod term: b.\n   demod term: P(b).\n");
}

// The variable x is bound to k(a) and occurs twice in g(x,x). Each occurrence must be a copy of
// its own, or zap_term would free the same k(a) twice. The marks in fpa_id and bits must be zero
// in the result, and the rewrite is not added to the statistics.
TEST_F(DemodClTest, DemodulateTermKeepsNoHistoryAndSharesNothing) {
  demodulator("f(x) = g(x,x)");
  term* t = demodulate_term(term_of("h(f(k(a)))"));
  EXPECT_EQ(term_text(t), "h(g(k(a),k(a)))");
  term* g = arg(t, 0);
  EXPECT_NE(arg(g, 0), arg(g, 1));
  EXPECT_EQ(arg(g, 0)->fpa_id, 0);
  EXPECT_EQ(arg(g, 1)->fpa_id, 0);
  EXPECT_EQ(arg(g, 0)->bits, 0);
  EXPECT_EQ(t->bits, 0);
  zap_term(t);
  EXPECT_EQ(stat(DEMOD_EVAL_REWRITES), 0);
}

TEST_F(DemodClTest, ZapTermSpecial) {
  term* t = term_of("f(a,g(b))");
  // g is fetched before f is freed, because afterwards this pointer is the only way to reach it.
  // Its fpa_id of 1 stands for one reference besides the one from f.
  term* g = arg(t, 1);
  g->fpa_id = 1;
  zap_term_special(t);  // g keeps its other reference
  EXPECT_EQ(g->fpa_id, 0);
  EXPECT_EQ(term_text(g), "g(b)");
  g->container = g;  // any non-null container
  // A contained term is only reported, not freed, so g is still valid below. Once its container is
  // cleared, the last call frees it.
  zap_term_special(g);
  EXPECT_EQ(report(), "WARNING, zap_term_special called with contained term: g(b)\n");
  g->container = nullptr;
  zap_term_special(g);
}

}  // namespace
}  // namespace tolvar::testing
