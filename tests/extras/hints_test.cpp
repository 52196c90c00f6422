// Hints: the hint records made from the parameters and the hints' own
// attributes, the pick-weight adjustment with its three relations and
// their priority, labels, the keep_hint_subsumers test and the writer.
#include <climits>
#include <string>
#include <vector>

#include "extras/extras_fixture.h"
#include "process/hints.h"
#include "base/option_index.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// Stands for "no weight set". It equals 2147483647, as the row that sets equiv_hint_wt back to
// that number shows, so this number cannot be used as a real weight.
constexpr int NONE = HINT_WT_NONE;

// The reports are compared whole, so the bell, the line breaks and the final space all count. The
// hint's printed form follows directly.
const char* const kWarning =
    "\n\aWARNING, hint will not be used, because no weights have been\nset for it: ";

struct ParmSetting {
  int parm;
  int value;
};

class Hints : public ExtrasTest {
 protected:
  // Call it after SetUp and before the hints are prepared, since preparation copies the parameters
  // into the records.
  void set(const std::vector<ParmSetting>& ps) {
    for (const ParmSetting& p : ps) parm(p.parm) = p.value;
  }
  std::string label_of(clause* c) {
    // Attribute 7 is the label. A clause without one, or with a null string, gives "".
    cl_attribute* a = find_attribute(c, 7);
    return a && a->value.s ? a->value.s : "";
  }
};

// --- prepare_hint -----------------------------------------------------------

struct PrepareCase {
  const char* name;
  std::vector<ParmSetting> parms;
  const char* hint;
  // fsub, bsub, equiv: on, weight, added weight
  int fsub_on, fsub_wt, fsub_add;
  // The numbers in a case follow the order fsub, bsub, equiv, although the attributes in the hint
  // texts may come in another order.
  int bsub_on, bsub_wt, bsub_add;
  int equiv_on, equiv_wt, equiv_add;
  // Null means that nothing at all may be reported.
  const char* warning;  // the hint form after the warning text, or null
};

TEST_F(Hints, PrepareTakesParametersThenAttributesInOrder) {
  // A relation is on when its weight or its added weight is set. With only the added weight -5 the
  // relation is on while its weight stays NONE; with neither set for any relation, the hint draws
  // the warning.
  const PrepareCase cases[] = {
      {"defaults draw the warning", {}, "p(x)",
       0, NONE, 0, 0, NONE, 0, 0, NONE, 0, "1 [] p(x).\n"},
      {"a label is no weight", {}, "p(x) # label(goal)",
       0, NONE, 0, 0, NONE, 0, 0, NONE, 0, "1 [] p(x)   # label(goal).\n"},
      {"fsub_hint_wt parameter", {{FSUB_HINT_WT, 0}}, "p(x)",
       1, 0, 0, 0, NONE, 0, 0, NONE, 0, nullptr},
      {"an added weight alone turns the relation on", {{FSUB_HINT_ADD_WT, -5}}, "p(x)",
       1, NONE, -5, 0, NONE, 0, 0, NONE, 0, nullptr},
      {"attribute overrides parameter", {{BSUB_HINT_WT, 3}}, "p(x) # bsub_hint_wt(7)",
       0, NONE, 0, 1, 7, 0, 0, NONE, 0, nullptr},
      {"later attribute overrides earlier", {}, "p(x) # fsub_hint_wt(1) # fsub_hint_wt(4)",
       1, 4, 0, 0, NONE, 0, 0, NONE, 0, nullptr},
      {"all six attributes", {},
       "p(x) # bsub_hint_wt(1) # fsub_hint_wt(2) # equiv_hint_wt(3) # bsub_hint_add_wt(4) "
       "# fsub_hint_add_wt(5) # equiv_hint_add_wt(6)",
       1, 2, 5, 1, 1, 4, 1, 3, 6, nullptr},
      {"attribute back to no weight turns it off", {{EQUIV_HINT_WT, 9}},
       "p(x) # equiv_hint_wt(2147483647)",
       0, NONE, 0, 0, NONE, 0, 0, NONE, 0, "1 [] p(x)   # equiv_hint_wt(2147483647).\n"},
  };
  for (const PrepareCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already set the fixture up once and will tear it down once at the end, so
    // this order keeps the calls paired. The new job also restarts clause numbers, which is why
    // each warning says 1.
    TearDown();
    SetUp();
    set(c.parms);
    clause* h = add_hint(c.hint);
    // Throws away whatever was reported so far, so that the comparison below sees only what
    // prepare_hint wrote.
    new_report();
    prepare_hint(h);
    const hint_data* hd = hint_record(h);
    ASSERT_NE(hd, nullptr);
    // The record hangs in the field meant for the clause's history. The two pointer types differ,
    // hence the comparison as plain addresses.
    EXPECT_EQ(reinterpret_cast<const void*>(h->parents), reinterpret_cast<const void*>(hd));
    EXPECT_EQ(hd->fsub_on, c.fsub_on);
    EXPECT_EQ(hd->fsub_wt, c.fsub_wt);
    EXPECT_EQ(hd->fsub_add_wt, c.fsub_add);
    EXPECT_EQ(hd->bsub_on, c.bsub_on);
    EXPECT_EQ(hd->bsub_wt, c.bsub_wt);
    EXPECT_EQ(hd->bsub_add_wt, c.bsub_add);
    EXPECT_EQ(hd->equiv_on, c.equiv_on);
    EXPECT_EQ(hd->equiv_wt, c.equiv_wt);
    EXPECT_EQ(hd->equiv_add_wt, c.equiv_add);
    EXPECT_EQ(new_report(), c.warning ? std::string(kWarning) + c.warning : std::string());
  }
}

// A hint made from a formula carries the clausifier's history; the record
// takes its place and the hint prints with an empty history.
TEST_F(Hints, PrepareDropsAnExistingHistory) {
  parm(FSUB_HINT_WT) = 1;
  clause* h = add_hint("p(x)");
  // Builds a history of two cells, -19 and 3, as a clause that was derived would carry.
  int_ptr* a = get_int_ptr();
  int_ptr* b = get_int_ptr();
  a->i = -19;
  b->i = 3;
  a->next = b;
  h->parents = a;
  const long frees = job().pools.pools[POOL_INT_PTR].frees;
  input_prepare_hints();
  // Both cells went back to their pool, so replacing the history by the record leaks nothing.
  EXPECT_EQ(job().pools.pools[POOL_INT_PTR].frees, frees + 2);
  EXPECT_NE(hint_record(h), nullptr);
}

// --- adjust_pick_weight_by_hints ---------------------------------------------

struct AdjustCase {
  const char* name;
  std::vector<ParmSetting> parms;
  std::vector<const char*> hints;
  const char* clause;
  int weight;  // before
  int expected;
  const char* label;  // expected label afterwards ("" for none)
};

TEST_F(Hints, AdjustUsesTheFirstApplyingHintAndCase) {
  // fsub applies when the hint subsumes the clause, as p(x) does p(a); bsub when the clause
  // subsumes the hint; equiv when both hold, and it is tried first. A set weight replaces the old
  // one, then the added weight is summed: 3 + 2 gives 5, while an added weight of -5 alone turns
  // 10 into 5. Sums beyond int stop at its limits: -2147483647 twice gives INT_MIN.
  const AdjustCase cases[] = {
      {"no weights: no change", {}, {"p(x)"}, "p(a)", 10, 10, ""},
      {"instance of a hint gets fsub_hint_wt", {{FSUB_HINT_WT, 0}}, {"p(x)"}, "p(a)", 10, 0, ""},
      {"only an added weight", {{FSUB_HINT_ADD_WT, -5}}, {"p(x)"}, "p(a)", 10, 5, ""},
      {"weight then added weight", {{FSUB_HINT_WT, 3}, {FSUB_HINT_ADD_WT, 2}}, {"p(x)"}, "p(a)",
       10, 5, ""},
      {"not related: no change", {{FSUB_HINT_WT, 0}}, {"q(x)"}, "p(a)", 10, 10, ""},
      {"generalization of the hint: fsub does not apply", {{FSUB_HINT_WT, 0}}, {"p(a)"}, "p(x)",
       10, 10, ""},
      {"clause subsuming the hint gets bsub_hint_wt", {{BSUB_HINT_WT, 1}}, {"p(a) | q(b)"},
       "p(x)", 10, 1, ""},
      {"bsub only: an instance is not touched", {{BSUB_HINT_WT, 1}}, {"p(x)"}, "p(a)", 10, 10,
       ""},
      {"a variant is equivalent: equiv wins over fsub",
       {{EQUIV_HINT_WT, 3}, {FSUB_HINT_WT, 0}}, {"p(x) | q(y)"}, "q(u) | p(z)", 10, 3, ""},
      {"equiv and bsub: the equivalence wins", {{EQUIV_HINT_WT, 4}, {BSUB_HINT_WT, 1}},
       {"p(x)"}, "p(y)", 10, 4, ""},
      {"only equiv set: an instance is not touched", {{EQUIV_HINT_WT, 3}}, {"p(x)"}, "p(a)", 10,
       10, ""},
      {"equiv through the fsub and bsub tests even with them off", {{EQUIV_HINT_ADD_WT, -7}},
       {"p(x)"}, "p(y)", 10, 3, ""},
      {"earlier hint wins", {}, {"p(x) # fsub_hint_wt(4)", "p(a) # fsub_hint_wt(9)"}, "p(a)", 10,
       4, ""},
      {"a hint that does not apply is passed", {},
       {"q(x) # fsub_hint_wt(4)", "p(x) # fsub_hint_wt(9)"}, "p(a)", 10, 9, ""},
      {"a hint without weights is passed", {}, {"p(x)", "p(x) # fsub_hint_add_wt(1)"}, "p(a)",
       10, 11, ""},
      {"answer literals take no part", {{FSUB_HINT_WT, 2}}, {"p(x)"}, "p(a) | $ANS(a)", 10, 2,
       ""},
      {"label passed to a matching clause", {},
       {"p(x) # fsub_hint_wt(2) # label(first)"}, "p(a)", 10, 2, "first"},
      {"label replaces the clause's own", {},
       {"p(x) # fsub_hint_wt(2) # label(first)"}, "p(a) # label(mine)", 10, 2, "first"},
      {"no label when no case applied", {}, {"q(x) # fsub_hint_wt(2) # label(first)"},
       "p(a) # label(mine)", 10, 10, "mine"},
      {"a large added weight stops at the largest int", {},
       {"p(x) # fsub_hint_add_wt(2147483647)"}, "p(a)", 10, INT_MAX, ""},
      {"a large negative one at the smallest", {},
       {"p(x) # fsub_hint_wt(-2147483647) # fsub_hint_add_wt(-2147483647)"}, "p(a)", 10,
       INT_MIN, ""},
  };
  for (const AdjustCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    set(c.parms);
    for (const char* h : c.hints) add_hint(h);
    // The weights are read from the records, so all hints must be prepared before the clause is
    // adjusted.
    input_prepare_hints();
    clause* k = clause_of(c.clause);
    k->pick_weight = c.weight;
    adjust_pick_weight_by_hints(k);
    EXPECT_EQ(k->pick_weight, c.expected);
    EXPECT_EQ(label_of(k), c.label);
    // Counts the labels because find_attribute returns a single one: a hint's label must replace
    // the clause's own and not stand beside it.
    int labels = 0;
    for (cl_attribute* a = k->attributes; a; a = a->next) labels += a->name == 7;
    EXPECT_EQ(labels, c.label[0] ? 1 : 0);
    // The clause was never integrated, so it is released with the call for unshared clauses;
    // cl_del_int is for integrated ones.
    cl_del_unshared(k);
  }
}

TEST_F(Hints, AdjustBeforePreparationChangesNothing) {
  parm(FSUB_HINT_WT) = 0;
  // The hint would match and the parameter is set, but without input_prepare_hints there is no
  // record to take a weight from.
  add_hint("p(x)");
  clause* k = clause_of("p(a)");
  k->pick_weight = 6;
  adjust_pick_weight_by_hints(k);
  EXPECT_EQ(k->pick_weight, 6);
  cl_del_unshared(k);
}

// --- subsumes_some_hint --------------------------------------------------------

TEST_F(Hints, SubsumesSomeHint) {
  struct Case {
    std::vector<const char*> hints;
    const char* clause;
    bool expected;
  };
  // The clause must subsume the hint, not the other way round: p(a) | q(b) does not subsume the
  // shorter p(a). In the fifth case r(c) fails and the search goes on to the second hint, which
  // matches with x = a and y = b despite the other literal order.
  const Case cases[] = {
      {{}, "p(x)", false},
      {{"p(a) | q(b)"}, "p(x)", true},
      {{"p(a) | q(b)"}, "r(x)", false},
      {{"p(a)"}, "p(a) | q(b)", false},
      {{"r(c)", "q(b) | p(a)"}, "p(x) | q(y)", true},
      // Weights play no part here.
      {{"p(f(a)) # fsub_hint_wt(3)"}, "p(f(x))", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    TearDown();
    SetUp();
    // The hints are left unprepared on purpose of the check: the answer depends on the literals
    // alone and needs no records.
    for (const char* h : c.hints) add_hint(h);
    clause* k = clause_of(c.clause);
    EXPECT_EQ(subsumes_some_hint(k), c.expected);
    cl_del_unshared(k);
  }
}

// --- the writer ----------------------------------------------------------------

TEST_F(Hints, HintForm) {
  struct Case {
    std::vector<ParmSetting> parms;
    const char* hint;
    // Without preparation the hint has no record and prints with empty brackets.
    bool prepare;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "p(x) | -q(x,y)", false, "1 [] p(x)| -q(x,y).\n"},
      {{{FSUB_HINT_WT, 0}}, "p(x)", true, "1 [ fsub_wt=0] p(x).\n"},
      // Added weights are not shown, but an added weight alone shows the
      // unchanged weight of its relation.
      {{}, "p(x) # bsub_hint_add_wt(2)", true,
       "1 [ bsub_wt=2147483647] p(x)   # bsub_hint_add_wt(2).\n"},
      {{{EQUIV_HINT_WT, 5}}, "p(x) # fsub_hint_wt(1) # bsub_hint_wt(-2) # label(l)", true,
       "1 [ fsub_wt=1 bsub_wt=-2 equiv_wt=5] p(x)   # fsub_hint_wt(1)   # bsub_hint_wt(-2)"
       "   # label(l).\n"},
      {{}, "a = b", false, "1 [] a=b.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    TearDown();
    SetUp();
    set(c.parms);
    clause* h = add_hint(c.hint);
    if (c.prepare) prepare_hint(h);
    // print_hint writes to a stream; captured collects what the lambda wrote there as a string.
    EXPECT_EQ(captured([&](std::FILE* fp) { print_hint(fp, h); }), c.expected);
  }
}

TEST_F(Hints, HintListForm) {
  auto text = [](const list* l) {
    return captured([&](std::FILE* fp) { print_hint_list(fp, l); });
  };
  // A null list gets a text of its own, while an empty one prints just the end marker that closes
  // every list.
  EXPECT_EQ(text(nullptr), "(hints list nil)\n");
  EXPECT_EQ(text(job().terms.hints), "end_of_list.\n");
  parm(FSUB_HINT_WT) = 2;
  add_hint("p(x)");
  // This hint takes fsub from the parameter and equiv from its own attribute, so both show in its
  // line.
  add_hint("q(a) # equiv_hint_wt(0)");
  input_prepare_hints();
  EXPECT_EQ(text(job().terms.hints),
            "1 [ fsub_wt=2] p(x).\n"
            "2 [ fsub_wt=2 equiv_wt=0] q(a)   # equiv_hint_wt(0).\n"
            "end_of_list.\n");
}

// --- end of job -----------------------------------------------------------------

TEST_F(Hints, ReleaseDetachesEveryRecordAndTheyAreReused) {
  parm(FSUB_HINT_WT) = 1;
  clause* a = add_hint("p(x)");
  clause* b = add_hint("q(x)");
  input_prepare_hints();
  // Preparing twice does not make a second record.
  hint_data* ra = hint_record(a);
  // A hint that already has a record is left as it is, which the unchanged pointer shows.
  input_prepare_hints();
  EXPECT_EQ(hint_record(a), ra);
  release_hint_records(job().terms.hints);
  EXPECT_EQ(a->parents, nullptr);
  EXPECT_EQ(b->parents, nullptr);
  EXPECT_EQ(hint_record(a), nullptr);
  EXPECT_EQ(hint_record(b), nullptr);
  // The clauses are now ordinary integrated clauses.
  const long clauses_in_use = in_use(POOL_CLAUSE);
  // The clause must leave its list before it is deleted, or the list would keep a pointer to freed
  // memory.
  remove_from_list(a);
  cl_del_int(a);
  EXPECT_EQ(in_use(POOL_CLAUSE), clauses_in_use - 1);
  // A released record serves the next hint: no new memory is taken.
  const char* next = job().pools.next;
  input_prepare_hints();
  EXPECT_NE(hint_record(b), nullptr);
  EXPECT_EQ(job().pools.next, next);
}

// Should a hint be released as an ordinary clause while its record is
// still attached, the record reads as a one-cell history: no other record
// is freed with it and the cell pool stays sound.
TEST_F(Hints, ARecordReleasedAsAHistoryFreesOnlyItself) {
  parm(FSUB_HINT_WT) = 1;
  clause* hs[3] = {add_hint("p(x)"), add_hint("q(x)"), add_hint("r(x)")};
  input_prepare_hints();
  // A reference, so later reads give the current counters, while frees keeps the value from before
  // the deletion.
  const PoolCounters& pc = job().pools.pools[POOL_INT_PTR];
  const long frees = pc.frees;
  // The freed record stays first in the chain of records; the chain is
  // restarted behind it, so that nothing reads the record once it is free.
  hint_data* other = hint_record(hs[1]);
  ASSERT_NE(other, nullptr);
  remove_from_list(hs[0]);
  cl_del_int(hs[0]);
  job().process.first_hint_record = other;
  // Exactly one cell was freed: the deletion did not run on from this record into the others of
  // the chain.
  EXPECT_EQ(pc.frees, frees + 1);
  EXPECT_EQ(hint_record(hs[1]), other);
  EXPECT_EQ(other->fsub_wt, 1);
  const hint_data* third = hint_record(hs[2]);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->fsub_wt, 1);
  // Cells handed out afterwards are all different.
  int_ptr* cells[8];
  // A cell released twice would be in the free list twice and so be handed out twice; eight calls
  // in a row would bring that to light as two equal pointers.
  for (int_ptr*& c : cells) c = get_int_ptr();
  for (int i = 0; i < 8; i++)
    for (int j = i + 1; j < 8; j++) EXPECT_NE(cells[i], cells[j]);
  for (int_ptr* c : cells) free_int_ptr(c);
}

}  // namespace
}  // namespace tolvar::testing
