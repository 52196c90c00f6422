// Subsumption: the clause test (with a brute-force property check),
// forward subsumption through both indexes, back subsumption, the
// propositional search and unit conflicts.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "index/fpa.h"
#include "base/option_index.h"
#include "process/process_fixture.h"
#include "simplify/subsume.h"
#include "base/exit.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class SubsumeTest : public ProcessTest {};

struct PairCase {
  const char* d;
  const char* t;
  bool subsumes;
};

TEST_F(SubsumeTest, ClauseSubsumesOnATable) {
  const PairCase cases[] = {
      {"P(x)", "P(a)", true},
      {"P(a)", "P(x)", false},
      {"P(x)", "-P(a)", false},
      {"-P(x) | Q", "R | -P(a) | Q", true},
      // Several literals may map to one.
      {"P(x) | P(y)", "P(a)", true},
      {"P(x) | P(a)", "P(a)", true},
      // Answer literals of the subsumer need no image.
      {"P(x) | $ANS(x)", "P(a) | Q(b)", true},
      {"$ANS(x) | P(x)", "Q(b) | P(a)", true},
      // Bindings must agree across literals.
      {"P(x, y) | Q(y, x)", "P(a, b) | Q(b, a)", true},
      {"P(x, y) | Q(y, x)", "P(a, b) | Q(a, b)", false},
      {"P(x, x)", "P(y, z)", false},
      {"P(x, y)", "P(z, z)", true},
      // Backtracking over the choice for the first literal.
      {"P(x) | Q(x)", "P(a) | P(b) | Q(b)", true},
      {"P(x, y) | P(y, z) | R(z)", "P(a, b) | P(b, c) | P(c, d) | R(d)", true},
      {"P(x, y) | P(y, z) | R(z)", "P(a, b) | P(b, c) | P(c, d) | R(a)", false},
      // The empty clause (or answers only) subsumes everything.
      {"$ANS(x)", "P(a)", true},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(c.d) + " / " + c.t);
    clause* d = clause_of(c.d);
    clause* t = clause_of(c.t);
    EXPECT_EQ(clause_subsumes(d, t), c.subsumes);
    cl_del_unshared(d);
    cl_del_unshared(t);
  }
  // No binding was left behind (release_context would have reported it).
  EXPECT_EQ(report(), "");
}

// Brute force: D subsumes T when some assignment of subterms of T to D's
// variables makes every non-answer literal of D equal to a literal of T of
// the same sign.
bool instance_equal(const term* d, const std::vector<const term*>& sub, const term* t) {
  if (d->type == VARIABLE) return term_identical(sub[d->varnum], t);
  if (d->type != t->type || d->sym_num != t->sym_num) return false;
  rel* a = d->first_arg;
  rel* b = t->first_arg;
  for (; a && b; a = a->next_arg, b = b->next_arg) {
    if (!instance_equal(a->arg, sub, b->arg)) return false;
  }
  return !a && !b;
}

void collect_subterms(const term* t, std::vector<const term*>* out) {
  out->push_back(t);
  for (rel* r = t->first_arg; r; r = r->next_arg) collect_subterms(r->arg, out);
}

bool brute_force_subsumes(const clause* d, const clause* t) {
  std::vector<const term*> images;
  for (literal* l = t->first_lit; l; l = l->next_lit) collect_subterms(l->atom, &images);
  const int nvars = max_var_number_clause(d) + 1;
  std::vector<const term*> sub(nvars > 0 ? nvars : 1, images[0]);
  std::vector<size_t> choice(sub.size(), 0);
  for (;;) {
    for (size_t i = 0; i < sub.size(); i++) sub[i] = images[choice[i]];
    bool all = true;
    for (literal* dl = d->first_lit; dl && all; dl = dl->next_lit) {
      if (is_answer_literal(dl)) continue;
      bool found = false;
      for (literal* tl = t->first_lit; tl && !found; tl = tl->next_lit) {
        found = tl->sign == dl->sign && instance_equal(dl->atom, sub, tl->atom);
      }
      all = found;
    }
    if (all) return true;
    size_t i = 0;
    while (i < choice.size() && ++choice[i] == images.size()) choice[i++] = 0;
    if (i == choice.size()) return false;
  }
}

TEST_F(SubsumeTest, ClauseSubsumesAgreesWithBruteForce) {
  std::mt19937 rng(20261221);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % n); };
  std::function<std::string(const std::vector<std::string>&, int)> random_term =
      [&](const std::vector<std::string>& vars, int depth) -> std::string {
    const int k = pick(depth > 0 ? 5 : 4);
    if (k < 2) return vars[pick(static_cast<int>(vars.size()))];
    if (k < 4) return k == 2 ? "a" : "b";
    return "f(" + random_term(vars, depth - 1) + ")";
  };
  auto random_clause = [&](const std::vector<std::string>& vars, int max_lits) {
    std::string s;
    const int n = 1 + pick(max_lits);
    for (int i = 0; i < n; i++) {
      if (i) s += " | ";
      if (pick(2)) s += "-";
      if (pick(2)) {
        s += "P(" + random_term(vars, 2) + ")";
      } else {
        s += "Q(" + random_term(vars, 1) + "," + random_term(vars, 1) + ")";
      }
    }
    if (pick(6) == 0) s += " | $ANS(" + random_term(vars, 1) + ")";
    return s;
  };
  int subsumed = 0;
  for (int i = 0; i < 600; i++) {
    const std::string ds = random_clause({"x", "y", "z"}, 3);
    const std::string ts = random_clause({"u", "v"}, 4);
    SCOPED_TRACE(ds + " / " + ts);
    clause* d = clause_of(ds);
    clause* t = clause_of(ts);
    const bool expected = brute_force_subsumes(d, t);
    EXPECT_EQ(clause_subsumes(d, t), expected);
    subsumed += expected;
    cl_del_unshared(d);
    cl_del_unshared(t);
  }
  // The generator must produce both outcomes to test anything.
  EXPECT_GT(subsumed, 30);
  EXPECT_LT(subsumed, 570);
}

struct ForwardCase {
  std::vector<const char*> kept;  // kept in sos, numbered from 1
  const char* fresh;
  int factor;
  int subsumer;  // number of the clause found, 0 for none
};

TEST_F(SubsumeTest, ForwardSubsumeThroughTreeAndFpa) {
  const ForwardCase cases[] = {
      {{"P(x) | Q(x)"}, "Q(a) | P(a) | R", 0, 1},
      {{"P(a, b)"}, "P(a, b)", 0, 1},
      {{"P(x) | P(y)"}, "P(a)", 0, 1},
      // With factor set a longer clause does not subsume.
      {{"P(x) | P(y)"}, "P(a)", 1, 0},
      {{"P(x) | P(y)"}, "P(a) | R", 1, 1},
      {{"P(x) | $ANS(x)"}, "P(a) | Q(b)", 0, 1},
      {{"P(x) | Q(x)"}, "P(a) | Q(b)", 0, 0},
      {{"-P(x)"}, "P(a)", 0, 0},
      // Found through a later literal of the new clause.
      {{"R(b)", "Q(x, x)"}, "P(a) | Q(b, b)", 0, 2},
      // The candidate literal must be the subsumer's first literal: found
      // once through Q, not again through R.
      {{"Q(x) | R(x)"}, "R(a) | Q(a)", 0, 1},
  };
  for (int fpa = 0; fpa < 2; fpa++) {
    for (const ForwardCase& c : cases) {
      SCOPED_TRACE(std::string(c.fresh) + (fpa ? " (fpa)" : " (tree)"));
      job_.reset();
      SetUp();
      flag(FOR_SUB_FPA) = fpa;
      flag(FACTOR) = c.factor;
      for (const char* k : c.kept) keep(k, sos());
      clause* t = clause_of(c.fresh);
      clause* d = forward_subsume(t);
      EXPECT_EQ(d ? d->id : 0, c.subsumer);
      cl_del_unshared(t);
      EXPECT_EQ(report(), "");
    }
  }
}

TEST_F(SubsumeTest, ForwardSubsumeOrderDependsOnTheIndex) {
  // The tree visits variable nodes before symbol nodes; the FPA index
  // yields the newest candidate first.
  for (int fpa = 0; fpa < 2; fpa++) {
    job_.reset();
    SetUp();
    flag(FOR_SUB_FPA) = fpa;
    keep("P(x)", sos());
    keep("P(a)", sos());
    clause* t = clause_of("P(a)");
    clause* d = forward_subsume(t);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->id, fpa ? 2 : 1);
    cl_del_unshared(t);
  }
}

TEST_F(SubsumeTest, ForwardSubsumeStopsOnAnOverlongCandidate) {
  std::string big = "P(x)";
  for (int i = 0; i < 100; i++) big += " | Q" + std::to_string(i);
  for (int fpa = 0; fpa < 2; fpa++) {
    job_.reset();
    SetUp();
    flag(FOR_SUB_FPA) = fpa;
    keep(big, sos());
    clause* t = clause_of("P(a)");
    EXPECT_EQ(code_of_job_end([&] { forward_subsume(t); }), EXIT_ABNORMAL_END);
    EXPECT_NE(report().find("********** forward_subsume, MAX_LITS too small.\n"),
              std::string::npos);
  }
}

TEST_F(SubsumeTest, AncestorSubsumeRefusesALongerProof) {
  flag(ANCESTOR_SUBSUME) = 1;
  clause* a = keep("P(a)", usable());
  clause* b = keep("-P(a) | Q(a)", usable());
  // A derived copy of an input clause: identical clauses subsume each
  // other, and the derived one has the longer proof.
  clause* derived = clause_of("Q(a)");
  for (int id : {-1, a->id, b->id}) {
    int_ptr** p = &derived->parents;
    while (*p) p = &(*p)->next;
    *p = get_int_ptr();
    (*p)->i = id;
  }
  cl_integrate(derived);
  index_kept_clause(derived);
  append_clause(sos(), derived);

  clause* fresh_input = clause_of("Q(a)");
  EXPECT_EQ(forward_subsume(fresh_input), nullptr);
  EXPECT_EQ(stat(NOT_ANCESTOR_SUBSUMED), 1);
  // A proper subsumer is always allowed.
  clause* longer = clause_of("Q(a) | R");
  EXPECT_EQ(forward_subsume(longer), derived);
  EXPECT_EQ(stat(NOT_ANCESTOR_SUBSUMED), 1);
  cl_del_unshared(fresh_input);
  cl_del_unshared(longer);
  EXPECT_TRUE(ancestor_subsume_allows(a, derived));
}

TEST_F(SubsumeTest, BackSubsumeReturnsEachClauseOnceInDescendingOrder) {
  keep("P(a) | Q", usable());         // 1
  keep("R", sos());                   // 2
  keep("P(b) | P(c)", sos());         // 3: reached through two literals
  keep("P(a) | -Q", sos());           // 4
  keep("Q | P(f(y)) | $ANS(y)", sos());  // 5
  clause* t = keep("P(x) | Q", sos());  // 6
  clause_ptr* found = back_subsume(t);
  std::vector<int> ids;
  for (clause_ptr* p = found; p; p = p->next) ids.push_back(p->cl->id);
  EXPECT_EQ(ids, (std::vector<int>{5, 1}));
  while (found) {
    clause_ptr* n = found->next;
    free_clause_ptr(found);
    found = n;
  }
  clause* u = keep("P(x)", sos());  // 7
  found = back_subsume(u);
  ids.clear();
  for (clause_ptr* p = found; p; p = p->next) ids.push_back(p->cl->id);
  EXPECT_EQ(ids, (std::vector<int>{6, 5, 4, 3, 1}));
}

TEST_F(SubsumeTest, BackSubsumeWithFactorSkipsShorterClauses) {
  flag(FACTOR) = 1;
  keep("P(a)", sos());
  keep("P(a) | R", sos());
  clause* t = keep("P(x) | P(y)", sos());
  clause_ptr* found = back_subsume(t);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->cl->id, 2);
  EXPECT_EQ(found->next, nullptr);
}

TEST_F(SubsumeTest, BackSubsumeOfAnEmptyClauseWritesANote) {
  clause* t = keep("$ANS(a)", sos());
  EXPECT_EQ(back_subsume(t), nullptr);
  EXPECT_EQ(report(), "\nNOTE: back_subsume called with empty clause.\n");
}

TEST_F(SubsumeTest, PropositionalForwardSubsumptionSearchesUsableThenSos) {
  flag(PROPOSITIONAL) = 1;
  // Literals sorted by compare_literals: symbol numbers p < q < r.
  symbol_number("p", 0);
  symbol_number("q", 0);
  symbol_number("r", 0);
  keep("p | r", passive());
  keep("-p | q", sos());    // 2
  keep("-p | q", usable()); // 3
  struct Case {
    const char* fresh;
    int subsumer;
  } cases[] = {
      {"-p | q | r", 3},
      {"-p | r", 0},
      {"p | q | r", 0},  // only in passive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fresh);
    clause* t = clause_of(c.fresh);
    clause* d = forward_subsume(t);
    EXPECT_EQ(d ? d->id : 0, c.subsumer);
    cl_del_unshared(t);
  }
}

TEST_F(SubsumeTest, OrderedSubClause) {
  const PairCase cases[] = {
      {"-p | q", "-p | q | r", true},
      {"-p | r", "-p | q | r", true},
      {"q | r", "-p | q | r", true},
      {"-p | s", "-p | q | r", false},
      {"-p | q | r", "-p | q", false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(c.d) + " / " + c.t);
    symbol_number("p", 0);
    symbol_number("q", 0);
    symbol_number("r", 0);
    symbol_number("s", 0);
    clause* d = clause_of(c.d);
    clause* t = clause_of(c.t);
    EXPECT_EQ(ordered_sub_clause(d, t), c.subsumes);
    cl_del_unshared(d);
    cl_del_unshared(t);
  }
}

TEST_F(SubsumeTest, UnitConflictsCombineTheAnswersOfBothUnits) {
  parm(MAX_PROOFS) = -1;
  flag(DETAILED_HISTORY) = 0;
  keep("-P(a) | $ANS(b)", sos());   // 1
  keep("-P(a) | Q", sos());         // 2: not a unit
  keep("-P(c)", sos());             // 3
  clause* t = keep("P(x) | $ANS(x)", sos());  // 4
  clause_ptr* found = find_unit_conflicts(t);
  ASSERT_NE(found, nullptr);
  ASSERT_NE(found->next, nullptr);
  EXPECT_EQ(found->next->next, nullptr);
  // Newest candidate first.
  EXPECT_EQ(text_of(found->cl), "0 [binary,4,3] $ANS(c).\n");
  EXPECT_EQ(text_of(found->next->cl), "0 [binary,4,1] $ANS(a)|$ANS(b).\n");
  EXPECT_EQ(stat(EMPTY_CLAUSES), 2);
}

TEST_F(SubsumeTest, UnitConflictsStopAtMaxProofs) {
  parm(MAX_PROOFS) = 1;
  flag(DETAILED_HISTORY) = 1;
  keep("-P(a)", sos());
  keep("-P(b)", sos());
  clause* t = keep("P(x) | $ANS(c) | $ANS(c)", sos());
  clause_ptr* found = find_unit_conflicts(t);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->next, nullptr);
  // Duplicate answer literals are merged.
  EXPECT_EQ(text_of(found->cl), "0 [binary,3.1,2.1] $ANS(c).\n");
  EXPECT_EQ(stat(EMPTY_CLAUSES), 1);
}

}  // namespace
}  // namespace tolvar::testing
