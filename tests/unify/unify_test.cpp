#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/job_fixture.h"
#include "support/report_text.h"
#include "terms/writer.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/term_text.h"
#include "unify/unify.h"

namespace tolvar {
namespace {

using testing::A;
using testing::C;
using testing::T;
using testing::in_use;
using testing::captured;

class UnifyTest : public testing::JobTest {
 protected:
  static bool clean(const context* c) {
    for (term* t : c->terms)
      if (t) return false;
    return true;
  }
};

struct UnifyCase {
  const char* t1;
  const char* t2;
  bool same_context;
  int expect;
  const char* note;
};

// Success must give a real unifier; failure must leave nothing behind.
TEST_F(UnifyTest, UnifyCasesGiveUnifierOrLeaveNoTrace) {
  const UnifyCase cases[] = {
      {"x", "x", true, 1, "a variable with itself"},
      {"x", "x", false, 1, "same number, two contexts"},
      {"x", "f(x)", true, 0, "occurs check"},
      {"x", "f(x)", false, 1, "no occurrence across contexts"},
      {"f(x, a)", "f(b, b)", true, 0, "later argument fails"},
      {"f(x, y)", "f(y, a)", true, 1, "chained bindings"},
      {"f(x, y)", "f(y, g(x))", true, 0, "occurs check through a binding"},
      {"f(x, g(y))", "f(g(z), x)", false, 1, "bindings in both contexts"},
      {"f(x, x)", "f(a, b)", false, 0, "repeated variable, clash"},
      {"f(a)", "g(a)", true, 0, "symbol clash"},
      {"a", "a", true, 1, "constants"},
      {"h(x, f(y), y)", "h(f(z), x, g(z))", true, 0, "deep occurs check"},
  };
  for (const UnifyCase& k : cases) {
    SCOPED_TRACE(k.note);
    context* c1 = alloc_context();
    context* c2 = k.same_context ? c1 : alloc_context();
    c1->multiplier = 0;
    c2->multiplier = 1;
    term* t1 = T(k.t1);
    term* t2 = T(k.t2);
    trail* tr = nullptr;
    const long terms_before = in_use(POOL_TERM);
    EXPECT_EQ(unify(t1, c1, t2, c2, &tr), k.expect);
    EXPECT_EQ(in_use(POOL_TERM), terms_before) << "unify built a term";
    if (k.expect) {
      term* a1 = apply(t1, c1);
      term* a2 = apply(t2, c2);
      EXPECT_TRUE(term_identical(a1, a2));
      zap_term(a1);
      zap_term(a2);
    } else {
      EXPECT_EQ(tr, nullptr);
      EXPECT_TRUE(clean(c1));
      EXPECT_TRUE(clean(c2));
    }
    undo_trail(tr);
    EXPECT_TRUE(clean(c1));
    EXPECT_TRUE(clean(c2));
    zap_term(t1);
    zap_term(t2);
    release_context(c1);
    if (c2 != c1) release_context(c2);
  }
  EXPECT_EQ(in_use(POOL_TRAIL), 0);
  EXPECT_EQ(in_use(POOL_CONTEXT), 0);
  EXPECT_EQ(report(), "");
}

TEST_F(UnifyTest, VariableWithItselfRecordsNothingAndFirstVariableIsBound) {
  context* c1 = alloc_context();
  context* c2 = alloc_context();
  term* x = T("x");
  term* y = T("y");
  trail* tr = nullptr;
  ASSERT_EQ(unify(x, c1, x, c1, &tr), 1);
  EXPECT_EQ(tr, nullptr);
  // x in c1 against y in c2: the first argument's variable is bound.
  ASSERT_EQ(unify(x, c1, y, c2, &tr), 1);
  ASSERT_NE(tr, nullptr);
  EXPECT_EQ(tr->context, c1);
  EXPECT_EQ(tr->varnum, 0);
  EXPECT_EQ(tr->next, nullptr);
  EXPECT_EQ(c1->terms[0], y);
  EXPECT_EQ(c1->contexts[0], c2);
  EXPECT_EQ(c2->terms[1], nullptr);
  undo_trail(tr);
  EXPECT_EQ(c1->terms[0], nullptr);
  zap_term(x);
  zap_term(y);
  release_context(c1);
  release_context(c2);
}

TEST_F(UnifyTest, FailedArgumentsUndoEarlierBindingsOfTheSameCall) {
  context* c = alloc_context();
  term* t1 = T("f(x, y, a)");
  term* t2 = T("f(b, c, b)");
  term* pre1 = T("z");
  term* pre2 = T("d");
  trail* tr = nullptr;
  ASSERT_EQ(unify(pre1, c, pre2, c, &tr), 1);  // an earlier binding stays
  trail* mark = tr;
  EXPECT_EQ(unify(t1, c, t2, c, &tr), 0);
  EXPECT_EQ(tr, mark);
  EXPECT_EQ(c->terms[0], nullptr);
  EXPECT_EQ(c->terms[1], nullptr);
  EXPECT_EQ(c->terms[2], pre2);
  undo_trail(tr);
  for (term* t : {t1, t2, pre1, pre2}) zap_term(t);
  release_context(c);
  EXPECT_EQ(in_use(POOL_TRAIL), 0);
}

struct MatchCase {
  const char* pattern;
  const char* instance;
  int expect;
  const char* applied;  // the pattern through the context, on success
};

TEST_F(UnifyTest, MatchCases) {
  const MatchCase cases[] = {
      {"f(x, x)", "f(a, b)", 0, nullptr},
      {"f(x, x)", "f(y, y)", 1, "f(y, y)"},
      {"f(x, x)", "f(y, z)", 0, nullptr},
      {"f(x, a)", "f(a, x)", 0, nullptr},  // an instance variable is literal
      {"f(x, g(y))", "f(h(z), g(z))", 1, "f(h(z), g(z))"},
      {"g(x)", "f(x)", 0, nullptr},
      {"x", "f(x, y)", 1, "f(x, y)"},
      {"a", "x", 0, nullptr},
      {"f(g(x), x)", "f(g(a), a)", 1, "f(g(a), a)"},
  };
  for (const MatchCase& k : cases) {
    SCOPED_TRACE(std::string(k.pattern) + " onto " + k.instance);
    context* c = alloc_context();
    c->multiplier = 7;
    term* p = T(k.pattern);
    term* s = T(k.instance);
    trail* tr = nullptr;
    EXPECT_EQ(match(p, c, s, &tr), k.expect);
    if (k.expect) {
      // Instance variables are bound with no context: apply leaves them
      // unmultiplied.
      term* got = apply(p, c);
      term* want = T(k.applied);
      EXPECT_TRUE(term_identical(got, want));
      zap_term(got);
      zap_term(want);
    } else {
      EXPECT_EQ(tr, nullptr);
      EXPECT_TRUE(clean(c));
    }
    undo_trail(tr);
    EXPECT_TRUE(clean(c));
    zap_term(p);
    zap_term(s);
    release_context(c);
  }
  EXPECT_EQ(in_use(POOL_TRAIL), 0);
}

TEST_F(UnifyTest, MatchBindsThePatternVariableToTheInstanceVariableItself) {
  context* c = alloc_context();
  term* p = T("f(x, x)");
  term* s = T("f(y, y)");
  trail* tr = nullptr;
  ASSERT_EQ(match(p, c, s, &tr), 1);
  EXPECT_EQ(c->terms[0], s->first_arg->arg);
  EXPECT_EQ(c->contexts[0], nullptr);
  EXPECT_EQ(c->terms[1], nullptr);  // y of the instance is never bound
  undo_trail(tr);
  zap_term(p);
  zap_term(s);
  release_context(c);
}

TEST_F(UnifyTest, ApplyNumbersVariablesFromTheMultiplier) {
  context* c1 = alloc_context();
  context* c2 = alloc_context();
  c2->multiplier = 3;
  term* v5 = T("v5");
  term* got = nullptr;

  c1->multiplier = 2;
  got = apply(v5, c1);
  EXPECT_EQ(got->type, VARIABLE);
  EXPECT_EQ(got->varnum, 133);  // 2 * 64 + 5
  zap_term(got);

  got = apply(v5, nullptr);
  EXPECT_EQ(got->varnum, 5);
  zap_term(got);

  // Through a binding the variable is numbered in the binding's context.
  term* x = T("x");
  term* gy = T("g(y, a)");
  trail* tr = nullptr;
  ASSERT_EQ(unify(x, c1, gy, c2, &tr), 1);
  term* fxv5 = T("f(x, v5)");
  got = apply(fxv5, c1);
  ASSERT_EQ(got->type, COMPLEX);
  term* first = got->first_arg->arg;
  EXPECT_EQ(first->sym_num, gy->sym_num);
  EXPECT_EQ(first->first_arg->arg->varnum, 3 * 64 + 1);
  EXPECT_EQ(got->first_arg->next_arg->arg->varnum, 133);
  EXPECT_EQ(got->fpa_id, 0);
  EXPECT_EQ(got->bits, 0);
  EXPECT_EQ(got->container, nullptr);
  zap_term(got);
  undo_trail(tr);
  zap_term(x);
  zap_term(gy);
  zap_term(v5);
  zap_term(fxv5);
  release_context(c1);
  release_context(c2);
}

TEST_F(UnifyTest, UndoTrailToStopsAtTheSavedPosition) {
  context* c = alloc_context();
  term* a = T("a");
  term* vars[4] = {T("x"), T("y"), T("z"), T("u")};
  trail* tr = nullptr;
  ASSERT_EQ(unify(vars[0], c, a, c, &tr), 1);
  ASSERT_EQ(unify(vars[1], c, a, c, &tr), 1);
  trail* pos = tr;
  ASSERT_EQ(unify(vars[2], c, a, c, &tr), 1);
  ASSERT_EQ(unify(vars[3], c, a, c, &tr), 1);
  EXPECT_EQ(in_use(POOL_TRAIL), 4);
  tr = undo_trail_to(tr, pos);
  EXPECT_EQ(tr, pos);
  EXPECT_EQ(in_use(POOL_TRAIL), 2);
  EXPECT_EQ(c->terms[0], a);
  EXPECT_EQ(c->terms[1], a);
  EXPECT_EQ(c->terms[2], nullptr);
  EXPECT_EQ(c->terms[3], nullptr);
  undo_trail(tr);
  EXPECT_TRUE(clean(c));
  EXPECT_EQ(in_use(POOL_TRAIL), 0);
  for (term* v : vars) zap_term(v);
  zap_term(a);
  release_context(c);
}

TEST_F(UnifyTest, OccursInFollowsBindings) {
  context* c1 = alloc_context();
  context* c2 = alloc_context();
  term* y = T("y");
  term* fx = T("f(x)");
  trail* tr = nullptr;
  // y in c1 is bound to f(x) in c2.
  ASSERT_EQ(unify(y, c1, fx, c2, &tr), 1);
  term* g = T("g(a, y)");
  EXPECT_EQ(occurs_in(0, c2, g, c1), 0);  // x of c2 is reached through y
  EXPECT_EQ(occurs_in(0, c1, g, c1), 1);  // x of c1 is not
  EXPECT_EQ(occurs_in(1, c1, g, c1), 1);  // y itself is dereferenced away
  undo_trail(tr);
  for (term* t : {y, fx, g}) zap_term(t);
  release_context(c1);
  release_context(c2);
}

TEST_F(UnifyTest, RenumberingFollowsFirstOccurrence) {
  clause* c = C({"P(v7, v3, v7)", "-Q(v9, f(v3, v40))"});
  EXPECT_EQ(renumber_clause_vars(c), 1);
  term* want1 = A("P(x, y, x)");
  term* want2 = A("Q(z, f(y, u))");
  EXPECT_TRUE(term_identical(c->first_lit->atom, want1));
  EXPECT_TRUE(term_identical(c->first_lit->next_lit->atom, want2));
  zap_term(want1);
  zap_term(want2);
  testing::free_test_clause(c);
}

// Variables keep their input names only while the names tell them apart:
// P(x) | Q(y) resolved with -P(a) | R(y) must not print as Q(y)|R(y).
TEST_F(UnifyTest, RenumberingKeepsNamesOnlyWhileTheyTellVariablesApart) {
  struct Case {
    const char* first;   // name of the variable first met, or "" for none
    const char* second;  // name of the other variable
    bool kept;
  };
  const Case cases[] = {
      {"x", "y", true},   // distinct names: kept
      {"y", "y", false},  // one name for two variables: cleared
      {"", "x", false},   // an unnamed variable could print as a name in use
      {"", "", true},     // no names at all: nothing to clear
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.first) + "/" + k.second);
    // Two variables as produced by apply from two parents (64 and 129).
    clause* c = C({"Q(v64)", "R(v129)"});
    term* a = c->first_lit->atom->first_arg->arg;
    term* b = c->first_lit->next_lit->atom->first_arg->arg;
    a->sym_num = *k.first ? static_cast<std::uint16_t>(symbol_number(k.first, 0)) : 0;
    b->sym_num = *k.second ? static_cast<std::uint16_t>(symbol_number(k.second, 0)) : 0;
    const int a_name = a->sym_num, b_name = b->sym_num;
    EXPECT_EQ(renumber_clause_vars(c), 1);
    EXPECT_EQ(a->varnum, 0);
    EXPECT_EQ(b->varnum, 1);
    EXPECT_EQ(a->sym_num, k.kept ? a_name : 0);
    EXPECT_EQ(b->sym_num, k.kept ? b_name : 0);
    testing::free_test_clause(c);
  }
}

TEST_F(UnifyTest, RenumberingAcceptsSixtyFourVariablesAndRejectsSixtyFive) {
  for (int n : {64, 65}) {
    SCOPED_TRACE(n);
    // Distinct variables numbered from 100 up, as after apply.
    std::string args;
    for (int i = 0; i < n; i++) args += (i ? ", v" : "v") + std::to_string(100 + i);
    clause* c = C({"P(" + args + ")", "Q(v100)"});
    EXPECT_EQ(renumber_clause_vars(c), n <= 64 ? 1 : 0);
    int i = 0;
    for (rel* r = c->first_lit->atom->first_arg; r; r = r->next_arg, i++) {
      // The 65th variable finds no slot and keeps its number.
      EXPECT_EQ(r->arg->varnum, i < 64 ? i : 100 + i);
    }
    EXPECT_EQ(c->first_lit->next_lit->atom->first_arg->arg->varnum, 0);
    testing::free_test_clause(c);
  }
}

// A job whose clauses need more variables widens its limit before it makes
// any context: variables 64 and up then bind in slots of their own, apply
// spaces two contexts 256 apart, and renumbering takes 256 variables.
TEST_F(UnifyTest, AWidenedJobBindsVariablesBeyondSixtyFour) {
  ASSERT_EQ(clause_var_limit(), 64);
  const int narrow_bytes = context_record_bytes();
  ASSERT_TRUE(widen_clause_vars());
  EXPECT_EQ(clause_var_limit(), 256);
  EXPECT_EQ(context_record_bytes(), narrow_bytes + 192 * 2 * static_cast<int>(sizeof(void*)));
  EXPECT_EQ(max_context_multiplier(), 255);  // 255 * 256 + 255 = 65535

  context* c1 = alloc_context();
  context* c2 = alloc_context();
  c1->multiplier = 0;
  c2->multiplier = 1;
  term* t1 = T("f(v70, v200, v70, x)");
  term* t2 = T("f(a, g(v100), v255, v100)");
  trail* tr = nullptr;
  ASSERT_EQ(unify(t1, c1, t2, c2, &tr), 1);
  EXPECT_EQ(bound_term(c1, 70)->type, NAME);
  EXPECT_EQ(bound_term(c2, 255)->type, NAME);  // through v70's binding
  term* a1 = apply(t1, c1);
  term* a2 = apply(t2, c2);
  EXPECT_TRUE(term_identical(a1, a2));
  // v100 of the second context is numbered 1 * 256 + 100.
  EXPECT_EQ(a2->first_arg->next_arg->arg->first_arg->arg->varnum, 356);
  zap_term(a1);
  zap_term(a2);
  undo_trail(tr);
  for (int v : {70, 200}) EXPECT_EQ(bound_term(c1, v), nullptr) << v;
  for (int v : {100, 255}) EXPECT_EQ(bound_term(c2, v), nullptr) << v;

  // Numbers from 256 on (made by apply) are fixed terms, as 64 and up are
  // in a job file's contexts.
  term* fixed = T("v300");
  term* b = T("b");
  tr = nullptr;
  EXPECT_EQ(unify(fixed, c1, b, c2, &tr), 0);
  EXPECT_EQ(tr, nullptr);
  term* pattern = T("h(v250, v250)");
  term* ok = T("h(b, b)");
  term* bad = T("h(b, a)");
  EXPECT_EQ(match(pattern, c1, bad, &tr), 0);
  EXPECT_EQ(tr, nullptr);
  ASSERT_EQ(match(pattern, c1, ok, &tr), 1);
  undo_trail(tr);
  for (term* t : {t1, t2, fixed, b, pattern, ok, bad}) zap_term(t);
  release_context(c1);
  release_context(c2);
  EXPECT_EQ(report(), "") << "a slot was left bound";

  // A binding left in a wide slot alone is reported, and the slot cleaned.
  context* left = alloc_context();
  term* wide = T("v200");
  term* wide_value = T("a");
  tr = nullptr;
  ASSERT_EQ(match(wide, left, wide_value, &tr), 1);
  free_trail(tr);
  release_context(left);
  EXPECT_EQ(report(), "ERROR, context 0, var 200 not null.\na\n");
  context* again = alloc_context();
  EXPECT_EQ(bound_term(again, 200), nullptr);
  release_context(again);
  EXPECT_EQ(report(), "ERROR, context 0, var 200 not null.\na\n");
  zap_term(wide);
  zap_term(wide_value);

  for (int n : {256, 257}) {
    SCOPED_TRACE(n);
    std::string args;
    for (int i = 0; i < n; i++) args += (i ? ", v" : "v") + std::to_string(1000 + i);
    clause* c = C({"P(" + args + ")"});
    EXPECT_EQ(renumber_clause_vars(c), n <= 256 ? 1 : 0);
    EXPECT_EQ(c->first_lit->atom->first_arg->next_arg->arg->varnum, 1);
    testing::free_test_clause(c);
  }
}

TEST_F(UnifyTest, TheVariableLimitCannotWidenUnderExistingContexts) {
  release_context(alloc_context());
  EXPECT_FALSE(widen_clause_vars());
  EXPECT_EQ(clause_var_limit(), 64);
}

TEST_F(UnifyTest, ContextsKeepTheirSerialNumberThroughReuse) {
  context* a = alloc_context();
  context* b = alloc_context();
  EXPECT_EQ(a->serial_multiplier, 0);
  EXPECT_EQ(b->serial_multiplier, 1);
  EXPECT_EQ(a->multiplier, -1);
  a->multiplier = 4;
  release_context(a);
  context* again = alloc_context();
  EXPECT_EQ(again, a);  // the pool hands the record back
  EXPECT_EQ(again->serial_multiplier, 0);
  EXPECT_EQ(again->multiplier, -1);
  context* fresh = alloc_context();
  EXPECT_EQ(fresh->serial_multiplier, 2);
  for (int v = 0; v < MAX_VARS; v++) EXPECT_EQ(fresh->status[v], 0);
  for (context* c : {again, b, fresh}) release_context(c);
  EXPECT_EQ(report(), "");
}

TEST_F(UnifyTest, ReleasingABoundContextReportsEachSlotAndCleansIt) {
  context* c = alloc_context();
  term* p = T("f(x, v3)");
  term* s = T("f(a, g(b))");
  trail* tr = nullptr;
  ASSERT_EQ(match(p, c, s, &tr), 1);
  // Drop the trail records without undoing: the bindings stay behind.
  while (tr) {
    trail* n = tr->next;
    free_trail(tr);
    tr = n;
  }
  const std::string a_text = captured([&](std::FILE* fp) { print_term(fp, s->first_arg->arg); });
  const std::string g_text =
      captured([&](std::FILE* fp) { print_term(fp, s->first_arg->next_arg->arg); });
  release_context(c);
  // Match bindings have no context, shown as 0.
  EXPECT_EQ(report(), "ERROR, context 0, var 0 not null.\n" + a_text + "\n" +
                          "ERROR, context 0, var 3 not null.\n" + g_text + "\n");
  // The record went back clean: taking it again gives no bindings.
  context* again = alloc_context();
  EXPECT_EQ(again, c);
  EXPECT_TRUE(clean(again));
  release_context(again);
  zap_term(p);
  zap_term(s);
}

TEST_F(UnifyTest, DiagnosticPrints) {
  context* c = alloc_context();
  c->multiplier = 2;
  term* p = T("f(x, y)");
  term* s = T("f(a, b)");
  trail* tr = nullptr;
  ASSERT_EQ(match(p, c, s, &tr), 1);
  print_trail(out(), tr);
  print_context(out(), c);
  const std::string r = report();
  // Most recent binding (y, var 1) first.
  const std::regex want(
      "Trail: <1,[0-9a-f]+> <0,[0-9a-f]+>\\.\n"
      "Substitution in context [0-9a-f]+, multiplier 2\n"
      "v0 -> .* context 0 status 0\n"
      "v1 -> .* context 0 status 0\n");
  EXPECT_TRUE(std::regex_match(r, want)) << r;
  undo_trail(tr);
  zap_term(p);
  zap_term(s);
  release_context(c);
}

}  // namespace
}  // namespace tolvar
