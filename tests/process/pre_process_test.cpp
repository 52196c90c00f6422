// New-clause processing: unit deletion, the deletion tests with their
// counters, literal sorting, flip history, truth literals and the trace.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/option_index.h"
#include "process/pre_process.h"
#include "process/process_fixture.h"
#include "base/exit.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// SetUp also runs again in tests that reset the job, so unit deletion is switched back on there.
class PreProcessTest : public ProcessTest {
 protected:
  // The clause as written with the standard variable names (x, y, z, ...
  // by variable number).
  std::string numbered_text(clause* cl) {
    // Drops the names read from the text so that the printer goes by variable number; this changes
    // the clause itself.
    for (literal* l = cl->first_lit; l; l = l->next_lit) clear_var_names(l->atom);
    return text_of(cl);
  }
  void SetUp() override {
    ProcessTest::SetUp();
    flag(UNIT_DELETION) = 1;
  }
};

TEST_F(PreProcessTest, UnitDeletionRemovesContradictedLiterals) {
  keep("-P(x)", sos());         // 1
  keep("-Q(b) | R", sos());     // 2: not a unit
  keep("-R(x)", passive());     // 3: passive units are never used
  // P(f(y)) and P(a) are both instances of P(x), so the second case uses unit 1 twice and lists it
  // twice.
  struct Case {
    const char* clause;
    const char* after;
  } cases[] = {
      {"P(a) | Q(b)", "0 [unit_del,1] Q(b).\n"},
      {"Q(b) | P(f(y)) | P(a)", "0 [unit_del,1,1] Q(b).\n"},
      {"Q(b) | R(a)", "0 [] Q(b)|R(a).\n"},
      // A single literal is left to the unit-conflict test.
      {"P(a)", "0 [] P(a).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    ASSERT_TRUE(pre_process(cl, 0));
    EXPECT_EQ(text_of(cl), c.after);
    cl_del_unshared(cl);
  }
  EXPECT_EQ(stat(UNIT_DELETIONS), 3);
}

TEST_F(PreProcessTest, UnitDeletionHistoryFollowsTheOldEntries) {
  keep("-P(x)", sos());  // 1
  keep("Q(b)", sos());   // 2
  clause* cl = clause_of("P(a) | -Q(b) | R");
  // Appended at the tail, so the list reads -1, 7, 8 and prints as binary,7,8: the negative entry
  // is the rule, the others are parent numbers.
  for (int e : {-1, 7, 8}) {
    int_ptr** p = &cl->parents;
    while (*p) p = &(*p)->next;
    *p = get_int_ptr();
    (*p)->i = e;
  }
  flag(DETAILED_HISTORY) = 0;
  ASSERT_TRUE(unit_del(cl));
  EXPECT_EQ(text_of(cl), "0 [binary,7,8,unit_del,1,2] R.\n");
  cl_del_unshared(cl);
}

TEST_F(PreProcessTest, UnitDeletionBringsTheUnitsAnswers) {
  keep("-P(x) | $ANS(x, y)", sos());  // 1
  keep("-Q(x) | $ANS(z)", sos());     // 2
  clause* cl = clause_of("P(a) | Q(w) | R(w)");
  // Unit 1 matches P(a) with x bound to a and brings $ANS(a,y); unit 2 matches Q(w) and brings
  // $ANS(z), which goes in front. In the result w prints as x, unit 2's z as y and unit 1's y as
  // z.
  ASSERT_TRUE(pre_process(cl, 0));
  // The copies get distinct variables; the newest comes first; the
  // clause's own variable stays bound where the unit matched it.
  EXPECT_EQ(numbered_text(cl), "0 [unit_del,1,2] R(x)|$ANS(y)|$ANS(a,z).\n");
  cl_del_unshared(cl);
}

// A surviving clause must leave counter at 0, a deleted one must raise it to 1. As setup is a
// plain function pointer, its lambdas cannot capture the fixture.
struct DeletionCase {
  const char* name;
  void (*setup)();
  const char* clause;
  bool input;
  bool survives;
  int counter;
};

TEST_F(PreProcessTest, DeletionTestsAndTheirCounters) {
  // P(a) weighs 2, one for P and one for a, so a max_weight of 1 deletes it and 2 keeps it. Input
  // clauses pass max_literals and max_weight but are still deleted as tautologies.
  const DeletionCase cases[] = {
      {"tautology", [] {}, "P(a) | Q | -P(a)", false, false, TAUTOLOGIES_DELETED},
      {"input tautology", [] {}, "P(a) | -P(a)", true, false, TAUTOLOGIES_DELETED},
      {"max_literals", [] { parm(MAX_LITERALS) = 1; }, "P(a) | Q(a)", false, false,
       CLAUSES_WT_LIT_SK_DELETED},
      {"max_literals input", [] { parm(MAX_LITERALS) = 1; }, "P(a) | Q(a)", true, true,
       CLAUSES_WT_LIT_SK_DELETED},
      {"max_literals counts no answers", [] { parm(MAX_LITERALS) = 1; }, "P(a) | $ANS(a)", false,
       true, CLAUSES_WT_LIT_SK_DELETED},
      {"max_answers", [] { parm(MAX_ANSWERS) = 0; }, "P(a) | $ANS(a)", false, false,
       CLAUSES_WT_LIT_SK_DELETED},
      {"max_distinct_vars", [] { parm(MAX_DISTINCT_VARS) = 1; }, "P(x, y)", false, false,
       CLAUSES_WT_LIT_SK_DELETED},
      {"max_distinct_vars ok", [] { parm(MAX_DISTINCT_VARS) = 1; }, "P(x, x)", false, true,
       CLAUSES_WT_LIT_SK_DELETED},
      {"max_weight", [] { parm(MAX_WEIGHT) = 1; }, "P(a)", false, false,
       CLAUSES_WT_LIT_SK_DELETED},
      {"max_weight input", [] { parm(MAX_WEIGHT) = 1; }, "P(a)", true, true,
       CLAUSES_WT_LIT_SK_DELETED},
      {"max_weight equal", [] { parm(MAX_WEIGHT) = 2; }, "P(a)", false, true,
       CLAUSES_WT_LIT_SK_DELETED},
      {"nested skolem",
       [] {
         // The symbol is looked up by name and arity, so 1 must fit the f of the clause. One f
         // inside another is enough for deletion, even with g between them.
         flag(DELETE_IDENTICAL_NESTED_SKOLEM) = 1;
         mark_as_skolem(symbol_number("f", 1));
       },
       "P(f(g(f(a))))", false, false, CLAUSES_WT_LIT_SK_DELETED},
      {"skolem not nested",
       [] {
         flag(DELETE_IDENTICAL_NESTED_SKOLEM) = 1;
         mark_as_skolem(symbol_number("f", 1));
       },
       "P(f(g(a)), f(b))", false, true, CLAUSES_WT_LIT_SK_DELETED},
      {"nested but not skolem", [] { flag(DELETE_IDENTICAL_NESTED_SKOLEM) = 1; },
       "P(f(g(f(a))))", false, true, CLAUSES_WT_LIT_SK_DELETED},
  };
  for (const DeletionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Counters, flags and limits must start afresh, or one case's limit would still apply to the
    // next. c.setup has to come after SetUp because it writes to the new job.
    job_.reset();
    SetUp();
    c.setup();
    clause* cl = clause_of(c.clause);
    EXPECT_EQ(pre_process(cl, c.input), c.survives);
    EXPECT_EQ(stat(c.counter), c.survives ? 0 : 1);
    // pre_process does not free a clause it rejects; the caller does so in both outcomes.
    cl_del_unshared(cl);
  }
}

TEST_F(PreProcessTest, TooManyVariablesDeletesSilently) {
  clause* cl = clause_of("P(x)");
  // 65 distinct variables, as an inference might produce them.
  term* atom = cl->first_lit->atom;
  zap_term(atom->first_arg->arg);
  atom->first_arg->arg = nullptr;
  free_rel(atom->first_arg);
  term* big = make_complex_term(symbol_number("f", 65), 65);
  int v = 0;
  for (rel* r = big->first_arg; r; r = r->next_arg) {
    r->arg = get_term();
    r->arg->type = VARIABLE;
    // Numbers 100 to 164 give 65 different variables in a range that does not start at 0.
    r->arg->varnum = static_cast<std::uint16_t>(100 + v++);
  }
  atom->first_arg = get_rel();
  atom->first_arg->arg = big;
  EXPECT_FALSE(pre_process(cl, 0));
  EXPECT_EQ(stat(CLAUSES_VAR_DELETED), 1);
  EXPECT_EQ(report(), "");
  cl_del_unshared(cl);
}

TEST_F(PreProcessTest, TruthLiteralsOfEvaluation) {
  job().terms.dollar_present = true;
  struct Case {
    const char* clause;
    const char* after;  // empty: deleted as a tautology
  } cases[] = {
      {"P(a) | $F", "0 [] P(a).\n"},
      {"-$T | P(a)", "0 [] P(a).\n"},
      {"P(a) | $T", ""},
      {"-$F | P(a)", ""},
  };
  int deleted = 0;
  // A false literal ($F or -$T) is dropped, while a true one ($T or -$F) makes the whole clause a
  // tautology.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    const bool kept = pre_process(cl, 0);
    EXPECT_EQ(kept, *c.after != '\0');
    if (kept) {
      EXPECT_EQ(text_of(cl), c.after);
    }
    deleted += !kept;
    cl_del_unshared(cl);
  }
  // The cases share one job, so the counter must equal the total, here 2.
  EXPECT_EQ(stat(TAUTOLOGIES_DELETED), deleted);
}

TEST_F(PreProcessTest, OrderEqRecordsFlips) {
  flag(ORDER_EQ) = 1;
  // Flip positions count from 1 over all literals, answers included: with $ANS(y) third, the last
  // equation is flip.4. An equation already in order adds no entry.
  struct Case {
    const char* clause;
    const char* after;
  } cases[] = {
      {"x = f(x)", "0 [flip.1] f(x)=x.\n"},
      {"f(x) = x", "0 [] f(x)=x.\n"},
      {"P(y) | y = f(y) | $ANS(y) | g(y) = f(g(y))", "0 [flip.2,flip.4] P(x)|f(x)=x|$ANS(x)|f(g(x))=g(x).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    ASSERT_TRUE(pre_process(cl, 0));
    EXPECT_EQ(numbered_text(cl), c.after);
    for (literal* l = cl->first_lit; l; l = l->next_lit) EXPECT_EQ(l->atom->bits & 1, 0);
    cl_del_unshared(cl);
  }
}

TEST_F(PreProcessTest, SortLiteralsAscending) {
  flag(SORT_LITERALS) = 1;
  // P ranks below Q. Sign comes before lex_val, so -Q(b) precedes P(a) in spite of its larger
  // value, and answers go last.
  symbol_entry(symbol_number("P", 1))->lex_val = 2;
  symbol_entry(symbol_number("Q", 1))->lex_val = 4;
  clause* cl = clause_of("$ANS(a) | Q(a) | -Q(b) | P(a) | -P(x)");
  ASSERT_TRUE(pre_process(cl, 0));
  EXPECT_EQ(text_of(cl), "0 [] -P(x)| -Q(b)|P(a)|Q(a)|$ANS(a).\n");
  cl_del_unshared(cl);
}

TEST_F(PreProcessTest, ForwardSubsumptionMessagesAndCounters) {
  keep("P(x)", sos());     // 1
  keep("Q(x)", usable());  // 2
  // by_sos is 1 when the subsumer lies in sos, as clause 1 does, and 0 for clause 2 in usable;
  // both raise CLAUSES_FORWARD_SUBSUMED.
  struct Case {
    const char* clause;
    bool input;
    bool very_verbose;
    const char* text;
    long by_sos;
  } cases[] = {
      {"P(a) | R", false, false, "", 1},
      {"Q(a) | R", false, false, "", 0},
      {"P(a) | R", true, false,
       "  Following clause subsumed by 1 during input processing: 0 [] P(a)|R.\n", 1},
      {"Q(a)", false, true, "\n  0 [] Q(a).\n  Subsumed by 2.\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    // The job is not reset between cases, so the report and both counters are compared by their
    // growth.
    const std::string before = report();
    const long sos_before = stat(SUBSUMED_BY_SOS);
    const long fwd_before = stat(CLAUSES_FORWARD_SUBSUMED);
    flag(VERY_VERBOSE) = c.very_verbose;
    clause* cl = clause_of(c.clause);
    EXPECT_FALSE(pre_process(cl, c.input));
    EXPECT_EQ(report().substr(before.size()), c.text);
    EXPECT_EQ(stat(CLAUSES_FORWARD_SUBSUMED) - fwd_before, 1);
    EXPECT_EQ(stat(SUBSUMED_BY_SOS) - sos_before, c.by_sos);
    cl_del_unshared(cl);
  }
}

TEST_F(PreProcessTest, VeryVerboseWeightDeletion) {
  flag(VERY_VERBOSE) = 1;
  // P(f(a)) weighs 1 + 1 + 1 = 3, one over the limit.
  parm(MAX_WEIGHT) = 2;
  clause* cl = clause_of("P(f(a))");
  EXPECT_FALSE(pre_process(cl, 0));
  EXPECT_EQ(report(), "\n  0 [] P(f(a)).\n  deleted because weight=3.\n");
  cl_del_unshared(cl);
}

TEST_F(PreProcessTest, DuplicateLiteralsMerged) {
  // The first copy of each literal stays, which keeps the order P(x), Q.
  clause* cl = clause_of("P(x) | Q | P(x) | Q");
  ASSERT_TRUE(pre_process(cl, 0));
  EXPECT_EQ(text_of(cl), "0 [] P(x)|Q.\n");
  cl_del_unshared(cl);
}

}  // namespace
}  // namespace tolvar::testing
