// Which clauses become demodulators: the dynamic test, the demodulator
// copies, the checks of input demodulators, demodulation as an inference
// rule, and back demodulation of the kept clauses.
#include <gtest/gtest.h>

#include <string>

#include "demod/demod_fixture.h"
#include "base/option_index.h"
#include "simplify/demod.h"
#include "process/keep.h"
#include "orderings/lex.h"
#include "base/exit.h"
#include "infer/rules.h"
#include "base/stats.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class DemodulatorsTest : public DemodTest {
 protected:
  // Joins the clauses in list order, each with its own newline, so that one comparison covers
  // membership, order, numbers and histories. An empty list gives an empty string.
  std::string list_text(const list* l) {
    std::string s;
    for (clause* c = l->first_cl; c; c = c->next_cl) s += text_of(c);
    return s;
  }
};

// The kinds are 0 for no demodulator, 1 for an ordinary one and 2 for a lex-dependent one. With
// all set and lrpo clear, f(x,y) = g(x) gives 1, but f(x) = g(x,y) gives 0 because y occurs on the
// right side alone.
TEST_F(DemodulatorsTest, DynamicDemodKind) {
  struct Case {
    const char* clause;
    bool oriented;
    int lrpo, all, lex_dep;
    int kind;
  } cases[] = {
      // Oriented: under lrpo always; otherwise by variables and weights.
      {"f(x) = g(x,y)", true, 1, 0, 0, 1},
      {"f(x,y) = g(x)", true, 0, 1, 0, 1},
      {"f(x) = g(x,y)", true, 0, 1, 0, 0},
      {"f(a) = b", true, 0, 0, 0, 1},
      {"f(x) = x", true, 0, 0, 0, 1},
      {"f(a) = g(b)", true, 0, 0, 0, 0},
      // Not oriented: only as lex-dependent demodulators.
      {"f(a) = b", false, 0, 0, 0, 0},
      {"x + y = y + x", false, 0, 0, 1, 0},
      {"x + y = y + x", false, 0, 1, 1, 2},
      {"f(x) = g(x)", false, 0, 1, 1, 0},
      {"x + y = y + x", false, 1, 0, 1, 2},
      {"f(x) = g(x,y)", false, 1, 0, 1, 0},
      {"f(x) = f(x)", false, 1, 0, 1, 0},
      {"f(x) = f(x)", false, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clause) + (c.oriented ? " oriented" : "") +
                 (c.lrpo ? " lrpo" : "") + (c.all ? " all" : "") + (c.lex_dep ? " lex_dep" : ""));
    flag(LRPO) = c.lrpo;
    flag(DYNAMIC_DEMOD_ALL) = c.all;
    flag(DYNAMIC_DEMOD_LEX_DEP) = c.lex_dep;
    clause* cl = clause_of(c.clause);
    // No ordering pass runs here, so the mark is set by hand. This lets a row claim an
    // orientation, such as f(x) = g(x,y), that an ordering would not produce.
    if (c.oriented) cl->first_lit->atom->bits |= ORIENTED_MARK;
    EXPECT_EQ(dynamic_demod_kind(cl), c.kind);
    cl_del_unshared(cl);
  }
}

// The right side weighs 2, so a limit of 1 refuses the clause and a limit of 2 admits it. The
// weights differ by 3 - 2 = 1, which meets a depth of 1 but not a depth of 2.
TEST_F(DemodulatorsTest, DynamicDemodWeightLimits) {
  clause* cl = clause_of("f(g(a)) = h(b)");  // weights 3 and 2
  cl->first_lit->atom->bits |= ORIENTED_MARK;
  struct Case {
    int rhs, depth, kind;
  } cases[] = {{1, -1, 0}, {2, -1, 1}, {2, 1, 1}, {2, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rhs) + " " + std::to_string(c.depth));
    parm(DYNAMIC_DEMOD_RHS) = c.rhs;
    parm(DYNAMIC_DEMOD_DEPTH) = c.depth;
    EXPECT_EQ(dynamic_demod_kind(cl), c.kind);
  }
  cl_del_unshared(cl);
}

// Kept clauses and their copies draw on one counter, so the three pairs are 1 and 2, 3 and 4, 5
// and 6. The histories expected below depend on this order of calls.
TEST_F(DemodulatorsTest, NewDemodulatorIsANumberedFiledCopy) {
  flag(BACK_DEMOD) = 1;
  clause* k = keep("f(x) = g(x)", sos());  // 1
  clause* d = make_new_demodulator(k, 1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text_of(d), "2 [new_demod,1] f(x)=g(x).\n");
  EXPECT_EQ(d->container, demods());
  EXPECT_EQ(atom_kind(d->first_lit->atom), POS_EQ);
  // With BACK_DEMOD set, the parent's atom carries FLIP_MARK once the copy is made. The second
  // part, with the flag clear and a lex-dependent equation, finds the mark unset.
  EXPECT_EQ(k->first_lit->atom->bits & FLIP_MARK, FLIP_MARK);
  EXPECT_EQ(stat(NEW_DEMODULATORS), 1);
  EXPECT_EQ(demod_text("P(f(a))"), "0 [demod,2] P(g(a)).\n");

  flag(BACK_DEMOD) = 0;
  clause* k2 = keep("x + y = y + x", sos());  // 3
  clause* d2 = make_new_demodulator(k2, 2);
  EXPECT_EQ(text_of(d2), "4 [new_demod,3] x+y=y+x.\n");
  EXPECT_EQ(atom_kind(d2->first_lit->atom), LEX_DEP_DEMOD);
  EXPECT_EQ(k2->first_lit->atom->bits & FLIP_MARK, 0);
  // demod_linear: in the list only.
  flag(DEMOD_LINEAR) = 1;
  clause* k3 = keep("h(x) = x", sos());  // 5
  make_new_demodulator(k3, 1);
  // The list search finds both demodulators: 2 turns f(b) into g(b), then 6 turns h(g(b)) into
  // g(b), which gives the history 2,6.
  EXPECT_EQ(demod_text("P(h(f(b)))"), "0 [demod,2,6] P(g(b)).\n");
  flag(DEMOD_LINEAR) = 0;
  // Lookup goes through the index again. Demodulator 6 was made while DEMOD_LINEAR was set and is
  // not filed there, so h stays.
  EXPECT_EQ(demod_text("P(h(f(b)))"), "0 [demod,2] P(h(g(b))).\n");
}

TEST_F(DemodulatorsTest, InputDemodulatorChecks) {
  struct Case {
    const char* clause;
    int lrpo;
    int accepted;
    const char* message;  // before the clause line
    const char* after;
    AtomKind kind;
  } cases[] = {
      {"P(a)", 0, 0, "", "1 [] P(a).\n", NORM_ATOM},
      {"a != b", 0, 0, "", "1 [] a!=b.\n", NEG_EQ},
      {"a = b | c = d", 0, 0, "", "1 [] a=b|c=d.\n", POS_EQ},
      {"a = b | $ANS(x)", 0, 0, "", "1 [] a=b|$ANS(x).\n", POS_EQ},
      {"f(x) = f(x)", 0, 0, "", "1 [] f(x)=f(x).\n", POS_EQ},
      {"f(x) = g(x)", 0, 1, "", "1 [] f(x)=g(x).\n", POS_EQ},
      {"x + y = y + x", 0, 1, "lex dependent demodulator: ", "1 [] x+y=y+x.\n", LEX_DEP_DEMOD},
      {"f(x) = x", 1, 1, "", "1 [] f(x)=x.\n", POS_EQ},
      {"x = f(x)", 1, 1, "Flipping following input demodulator due to lrpo ordering: ",
       "1 [] f(x)=x.\n", POS_EQ},
      {"f(x) = g(x)", 1, 1, "LRPO dependent demodulator: ", "1 [] f(x)=g(x).\n", LEX_DEP_DEMOD},
      {"$GT(x,0) -> f(x) = g(x)", 0, 1, "", "1 [] $GT(x,0)->f(x)=g(x).\n", CONDITIONAL_DEMOD},
      {"a -> f(x) = f(x)", 0, 0, "", "1 [] a->f(x)=f(x).\n", CONDITIONAL_DEMOD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    // Each row gets a new job, so its clause is number 1 again and the report holds the messages
    // of this row alone.
    job_.reset();
    SetUp();
    flag(LRPO) = c.lrpo;
    clause* cl = clause_of(c.clause);
    cl_integrate(cl);
    // Taken before the check, which may swap the sides: for x = f(x) under lrpo the message shows
    // the clause as given, while the clause itself ends as f(x)=x.
    const std::string before = text_of(cl);
    EXPECT_EQ(check_input_demodulator(cl), c.accepted);
    EXPECT_EQ(report(), *c.message ? c.message + before : "");
    EXPECT_EQ(text_of(cl), c.after);
    EXPECT_EQ(atom_kind(cl->first_lit->atom), c.kind);
    // The clause was integrated, so it is released with cl_del_int and not with the call for
    // unshared clauses.
    cl_del_int(cl);
    EXPECT_FALSE(job_over());
  }
}

TEST_F(DemodulatorsTest, AFlippedInputDemodulatorRewritesByItsNewLeftSide) {
  flag(LRPO) = 1;
  // With equal lexical values f(b) and b would be unordered and nothing would be flipped. Ranking
  // f above b makes f(b) the greater side, so the clause becomes f(b)=b and rewrites f(b) to b,
  // not the reverse.
  symbol_entry(symbol_number("b", 0))->lex_val = 1;
  symbol_entry(symbol_number("f", 1))->lex_val = 2;
  demodulator("b = f(b)");
  EXPECT_EQ(demod_text("P(f(b))"), "0 [demod,1] P(b).\n");
  EXPECT_EQ(demod_text("P(b)"), "0 [] P(b).\n");
}

TEST_F(DemodulatorsTest, DemodInfProcessesACopyOfTheGivenClause) {
  flag(PRINT_KEPT) = 0;
  demodulator("a = b");                  // 1
  // Keeping a clause through the fixture does not demodulate it, so P(a) still holds the a that
  // demod_inf is to rewrite, although a = b is already filed.
  clause* given = keep("P(a)", usable());  // 2
  demod_inf(given);
  EXPECT_EQ(stat(CLAUSES_GENERATED), 1);
  EXPECT_EQ(stat(DEMOD_INF_GENERATED), 1);
  // The new clause 3 names its parent 2 before the demodulator 1, and it lands in sos although the
  // given clause was put in usable.
  EXPECT_EQ(list_text(sos()), "3 [2,demod,1] P(b).\n");
}

class BackDemodTest : public DemodulatorsTest {
 protected:
  // The flags belong to the job, so they are set after the base set-up has made one. Tests that
  // replace the job call this again to get them back.
  void SetUp() override {
    DemodulatorsTest::SetUp();
    flag(BACK_DEMOD) = 1;
    flag(PRINT_KEPT) = 0;
  }
  // Back demodulation runs inside post-processing, under both clocks.
  void back_demod(clause* d, clause* k, int input) {
    CLOCK_START(CLOCK_POST_PROCESS);
    CLOCK_START(CLOCK_BACK_DEMOD);
    back_demodulate(d, k, input, sos());
    CLOCK_STOP(CLOCK_BACK_DEMOD);
    CLOCK_STOP(CLOCK_POST_PROCESS);
  }
};

TEST_F(BackDemodTest, RewritesUsableSosAndDemodulatorClauses) {
  for (int indexed : {1, 0}) {
    SCOPED_TRACE(indexed ? "index" : "store");
    job_.reset();
    SetUp();
    // Both ways of finding the clauses to rewrite must give the same numbers, order and histories,
    // so one set of expectations serves both rounds.
    flag(INDEX_FOR_BACK_DEMOD) = indexed;
    keep("P(f(a)) | Q(b)", sos());                      // 1
    keep("R(g(f(a)))", usable());                       // 2
    clause* old = keep("g(f(a)) = c", sos());           // 3
    make_new_demodulator(old, 1);                       // 4
    keep("P(f(b))", sos());                             // 5: not an instance
    clause* k = keep("f(a) = b", sos());                // 6
    clause* d = make_new_demodulator(k, 1);             // 7
    back_demod(d, k, 0);
    ASSERT_FALSE(job_over());
    // Highest number first; the demodulator copy 4 leaves without a copy
    // of its own, its parent 3 is rewritten.
    EXPECT_EQ(report(),
              "    >> back demodulating 3 with 7.\n"
              "    >> back demodulating 2 with 7.\n"
              "    >> back demodulating 1 with 7.\n");
    // Clauses 1, 2 and 3 count. The demodulator copy 4 is removed without a rewritten successor
    // and is left out.
    EXPECT_EQ(stat(CLAUSES_BACK_DEMODULATED), 3);
    // Work goes from 3 down to 1, so the rewritten forms are numbered 8, 9 and 10 in that order.
    // Clause 2 came from usable, but its successor joins the others in sos, the list handed to
    // back_demodulate.
    EXPECT_EQ(list_text(sos()),
              "5 [] P(f(b)).\n"
              "6 [] f(a)=b.\n"
              "8 [back_demod,3,demod,7] g(b)=c.\n"
              "9 [back_demod,2,demod,7] R(g(b)).\n"
              "10 [back_demod,1,demod,7] P(b)|Q(b).\n");
    EXPECT_EQ(list_text(usable()), "");
    EXPECT_EQ(list_text(demods()), "7 [new_demod,6] f(a)=b.\n");
    // The old clauses stay findable by number.
    ASSERT_NE(clause_by_id(4), nullptr);
    // A null container means that the clause is in no list.
    EXPECT_EQ(clause_by_id(4)->container, nullptr);
    EXPECT_EQ(clause_by_id(2)->container, nullptr);
    // The old demodulator is gone from the index too.
    EXPECT_EQ(demod_text("S(g(f(a)))"), "0 [demod,7] S(g(b)).\n");
  }
}

// Unlike a copy made from a kept clause, an input demodulator has no parent to carry its content
// on. It is therefore rewritten itself, and the result, clause 4, goes to sos and not back to the
// demodulators.
TEST_F(BackDemodTest, InputDemodulatorsAreRewrittenAsOrdinaryClauses) {
  flag(PRINT_BACK_DEMOD) = 0;
  clause* in = demodulator("h(f(a)) = c");  // 1
  clause* k = keep("f(a) = b", sos());       // 2
  clause* d = make_new_demodulator(k, 1);    // 3
  back_demod(d, k, 1);
  // The input marker prints even with print_back_demod clear.
  EXPECT_EQ(report(), "    >> back demodulating 1 with 3.\n");
  EXPECT_EQ(in->container, nullptr);
  EXPECT_EQ(list_text(demods()), "3 [new_demod,2] f(a)=b.\n");
  EXPECT_EQ(list_text(sos()), "2 [] f(a)=b.\n4 [back_demod,1,demod,3] h(b)=c.\n");
}

}  // namespace
}  // namespace tolvar::testing
