/*
 * Files small clauses in the FPA indexes and the two subsumption trees, reads back what landed
 * there, and takes it out again. A typical test sets flags, builds a clause, indexes it, compares
 * the stored term pointers with the clause's own atoms or subterms, and then checks that
 * unindexing returns the pool counts to their starting values. The flags and indexes are shared
 * state, so a clause has to be unindexed under the flags it was filed with, and before it is
 * freed. Paramodulation and back demodulation tests also need integrated clauses, because they
 * depend on equal subterms being one shared term.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "index/fpa.h"
#include "index/fsub_tree.h"
#include "index/index_state.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/term_text.h"

namespace tolvar {
namespace {

using testing::A;
using testing::C;
using testing::in_use;

// Drops order and duplicates, so a test that cares about a term being filed twice has to check the
// vector's size as well.
std::set<term*> as_set_of(const std::vector<term*>& v) { return {v.begin(), v.end()}; }

// Drains the retrieval until it yields null. The atom filed last comes out first, and the
// units-only test relies on this when it builds its expected vectors.
std::vector<term*> contents(int which) {
  std::vector<term*> got;
  fpa_tree* t = build_for_all(fpa_idx(which));
  while (term* x = next_term(t, 0)) got.push_back(x);
  return got;
}

// The atoms at the end nodes of a subsumption tree.
std::vector<term*> tree_contents(is_tree* root) {
  std::vector<term*> got;
  // Walks with an explicit stack, so siblings are visited last to first. The order is repeatable
  // for an unchanged tree, but it is not the order of retrieval.
  std::vector<is_tree*> todo{root};
  while (!todo.empty()) {
    is_tree* n = todo.back();
    todo.pop_back();
    // An end node is read through its terms and an inner node through its kids; the continue keeps
    // the two apart.
    if (n->end) {
      for (term_ptr* p = n->terms; p; p = p->next) got.push_back(p->t);
      continue;
    }
    for (is_tree* k = n->kids; k; k = k->next) todo.push_back(k);
  }
  return got;
}

class IndexClauseTest : public testing::JobTest {
 protected:
  // The job has to exist before the indexes are made in it, and TearDown undoes the two in the
  // opposite order. A test may release the indexes itself, since releasing again finds nothing to
  // do.
  void SetUp() override {
    JobTest::SetUp();
    init_indexes();
  }
  void TearDown() override {
    release_indexes();
    JobTest::TearDown();
  }
  static term* atom_at(clause* c, int i) { return nth(c, i)->atom; }
  // Counts from 0 and includes answer literals. There is no check for the end of the list, so i
  // must be less than the clause's number of literals.
  static literal* nth(clause* c, int i) {
    literal* l = c->first_lit;
    while (i-- > 0) l = l->next_lit;
    return l;
  }
};

TEST_F(IndexClauseTest, InitCreatesEmptyIndexesInOrder) {
  for (int i = 0; i < FPA_INDEX_COUNT; i++) {
    ASSERT_NE(fpa_idx(i), nullptr);
    EXPECT_EQ(fpa_idx(i)->id, i);
    // An empty index gives a null retrieval tree, which next_term in contents() then meets as its
    // first argument.
    EXPECT_EQ(build_for_all(fpa_idx(i)), nullptr);
  }
  ASSERT_NE(is_pos_lits(), nullptr);
  ASSERT_NE(is_neg_lits(), nullptr);
  EXPECT_NE(is_pos_lits(), is_neg_lits());
  EXPECT_EQ(is_pos_lits()->kids, nullptr);
}

TEST_F(IndexClauseTest, ReleaseEmptiesWhatIsStillIndexed) {
  flag(PARA_FROM) = 1;
  flag(PARA_INTO) = 1;
  clause* c = C({"eq:EQ(f(a), b)", "-Q(b)"});
  cl_integrate(c);
  // Counted after cl_integrate, so the differences below come from the filing alone. The node
  // count already includes the two tree roots made in SetUp, hence the "- 2" after the release.
  const long heads = in_use(POOL_FPA_HEAD), cells = in_use(POOL_TERM_PTR),
             nodes = in_use(POOL_IS_TREE);
  index_kept_clause(c);
  index_usable_clause(c);
  EXPECT_GT(in_use(POOL_FPA_HEAD), heads);
  release_indexes();
  EXPECT_EQ(in_use(POOL_FPA_HEAD), heads);
  EXPECT_EQ(in_use(POOL_TERM_PTR), cells);
  EXPECT_EQ(in_use(POOL_IS_TREE), nodes - 2);  // the roots too
  for (int i = 0; i < FPA_INDEX_COUNT; i++) EXPECT_EQ(fpa_idx(i), nullptr);
  release_indexes();  // a second release finds nothing
  cl_del_int(c);
}

TEST_F(IndexClauseTest, KeptClausesFollowTheFlags) {
  struct Case {
    const char* note;
    int for_sub, for_sub_fpa, unit_deletion, no_fapl, no_fanl;
    bool unit;  // the clause P(a) | $ANS(x) instead of P(a) | -Q(b) | $ANS(x)
    bool in_fpa_pos, in_fpa_neg, in_trees;
  };
  // The trees are filled when for_sub is on without for_sub_fpa, or when unit_deletion is on and
  // the clause is a unit. An answer literal does not stop P(a) | $ANS(x) from being a unit.
  // no_fapl and no_fanl affect the FPA indexes only, by sign.
  const Case cases[] = {
      {"defaults", 1, 0, 0, 0, 0, false, true, true, true},
      {"no_fapl", 1, 0, 0, 1, 0, false, false, true, true},
      {"no_fanl", 1, 0, 0, 0, 1, false, true, false, true},
      {"for_sub_fpa keeps the trees empty", 1, 1, 0, 0, 0, false, true, true, false},
      {"unit_deletion, non-unit", 0, 0, 1, 0, 0, false, true, true, false},
      {"unit_deletion, unit beside an answer", 0, 0, 1, 0, 0, true, true, false, true},
      {"neither", 0, 0, 0, 0, 0, true, true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    flag(FOR_SUB) = k.for_sub;
    flag(FOR_SUB_FPA) = k.for_sub_fpa;
    flag(UNIT_DELETION) = k.unit_deletion;
    flag(NO_FAPL) = k.no_fapl;
    flag(NO_FANL) = k.no_fanl;
    // Taken before the clause is built. It is not integrated, so once it is unindexed the counts
    // must match these exactly.
    const long heads = in_use(POOL_FPA_HEAD), cells = in_use(POOL_TERM_PTR),
               nodes = in_use(POOL_IS_TREE);
    clause* c = k.unit ? C({"P(a)", "ans:$ANS(x)"}) : C({"P(a)", "-Q(b)", "ans:$ANS(x)"});
    index_kept_clause(c);
    term* p = atom_at(c, 0);
    using V = std::vector<term*>;
    EXPECT_EQ(contents(FPA_KEPT_POS_LITS), k.in_fpa_pos ? V{p} : V{});
    if (!k.unit) {
      EXPECT_EQ(contents(FPA_KEPT_NEG_LITS), k.in_fpa_neg ? V{atom_at(c, 1)} : V{});
      EXPECT_EQ(tree_contents(is_neg_lits()), k.in_trees ? V{atom_at(c, 1)} : V{});
    }
    EXPECT_EQ(tree_contents(is_pos_lits()), k.in_trees ? V{p} : V{});
    // The answer literal is in no index.
    size_t total = 0;
    // Summing over all the indexes also catches an atom filed in one that was not looked at above.
    // With the defaults the sum is 1 + 1 = 2; with no_fapl it is 0 + 1 = 1.
    for (int i = 0; i < FPA_INDEX_COUNT; i++) total += contents(i).size();
    EXPECT_EQ(total, (k.in_fpa_pos ? 1u : 0u) + (k.in_fpa_neg && !k.unit ? 1u : 0u));
    unindex_kept_clause(c);
    EXPECT_EQ(in_use(POOL_FPA_HEAD), heads);
    EXPECT_EQ(in_use(POOL_TERM_PTR), cells);
    EXPECT_EQ(in_use(POOL_IS_TREE), nodes);
    testing::free_test_clause(c);
  }
  EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
  EXPECT_FALSE(job_over());
}

// The filing of a search that reads the kept-literal indexes only for
// unit conflicts: a unit's atom in its FPA index, no other atom and nothing
// in the trees, but every atom numbered as the full filing numbers it; and
// the one unindexing undoes either filing, beside a clause of the same
// atoms filed in full (whose tree entries must stay).
TEST_F(IndexClauseTest, UnitsOnlyFilingIsUndoneByTheSameUnindexing) {
  struct Case {
    const char* note;
    std::vector<std::string> lits;
    int no_fapl;
    bool unit_filed;  // the first atom goes into FPA_KEPT_POS_LITS
  };
  const Case cases[] = {
      {"unit", {"P(a)"}, 0, true},
      {"unit beside an answer", {"P(a)", "ans:$ANS(x)"}, 0, true},
      {"unit, no_fapl", {"P(a)"}, 1, false},
      {"non-unit", {"P(a)", "-Q(b)", "ans:$ANS(x)"}, 0, false},
  };
  using V = std::vector<term*>;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    flag(NO_FAPL) = k.no_fapl;
    flag(UNIT_DELETION) = 1;  // the full filing of a unit then uses the trees too
    const long heads = in_use(POOL_FPA_HEAD), cells = in_use(POOL_TERM_PTR),
               nodes = in_use(POOL_IS_TREE);
    // Same literals but separate atoms, so comparing pointers tells which clause an index entry
    // belongs to.
    clause* full = C(k.lits);
    clause* lean = C(k.lits);
    index_kept_clause(full);
    // Snapshots with only the full clause filed. The lean clause may add at most its one unit atom
    // to them, and must leave them unchanged once it is taken out.
    const V full_pos = contents(FPA_KEPT_POS_LITS), full_neg = contents(FPA_KEPT_NEG_LITS);
    const V full_trees_pos = tree_contents(is_pos_lits()), full_trees_neg = tree_contents(is_neg_lits());
    const int last_id = index_state().atom_fpa_id;
    index_kept_clause_units_only(lean);
    // The mark records on the clause which filing was used, so the common unindexing can undo the
    // right one; it is 0 again afterwards.
    EXPECT_EQ(lean->index_marks, KEPT_UNITS_ONLY);
    // Numbered as a full filing would: the next ids, in literal order
    // (answer literals get none).
    int want = last_id;
    // For P(a), -Q(b), $ANS(x) the ids are last_id + 1, last_id + 2 and 0. A positive atom under
    // no_fapl is left unchecked and does not advance the expected number.
    for (literal* l = lean->first_lit; l; l = l->next_lit) {
      if (atom_kind(l->atom) == ANSWER) {
        EXPECT_EQ(l->atom->fpa_id, 0);
      } else if (!(l->sign && k.no_fapl)) {
        EXPECT_EQ(l->atom->fpa_id, ++want);
      }
    }
    V want_pos = full_pos;
    // Goes in front because the lean atom was filed after the full one and retrieval is newest
    // first.
    if (k.unit_filed) want_pos.insert(want_pos.begin(), atom_at(lean, 0));
    EXPECT_EQ(contents(FPA_KEPT_POS_LITS), want_pos);
    EXPECT_EQ(contents(FPA_KEPT_NEG_LITS), full_neg);
    EXPECT_EQ(tree_contents(is_pos_lits()), full_trees_pos);
    EXPECT_EQ(tree_contents(is_neg_lits()), full_trees_neg);
    // Taken out first, the lean clause leaves the full one as it was.
    unindex_kept_clause(lean);
    EXPECT_EQ(lean->index_marks, 0);
    EXPECT_EQ(contents(FPA_KEPT_POS_LITS), full_pos);
    EXPECT_EQ(tree_contents(is_pos_lits()), full_trees_pos);
    EXPECT_EQ(tree_contents(is_neg_lits()), full_trees_neg);
    unindex_kept_clause(full);
    EXPECT_EQ(in_use(POOL_FPA_HEAD), heads);
    EXPECT_EQ(in_use(POOL_TERM_PTR), cells);
    EXPECT_EQ(in_use(POOL_IS_TREE), nodes);
    testing::free_test_clause(lean);
    testing::free_test_clause(full);
  }
  EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
  EXPECT_FALSE(job_over());
}

TEST_F(IndexClauseTest, UsableClausesSkipAnswerAndEvaluableAtoms) {
  clause* c = C({"-Q(b)", "P(a)", "ans:$ANS(x)", "R(x)"});
  // The kind is set by hand, so that R(x) is skipped for being evaluable although it is a positive
  // literal like P(a).
  set_atom_kind(nth(c, 3)->atom, EVALUABLE);
  // The negative literal stands first on purpose: with the kludge on, -Q(b) is still filed and
  // P(a) after it is not.
  for (int kludge : {0, 1}) {
    SCOPED_TRACE(kludge);
    flag(HYPER_SYMMETRY_KLUDGE) = kludge;
    index_usable_clause(c);
    using V = std::vector<term*>;
    EXPECT_EQ(contents(FPA_NEG_LITS), V{atom_at(c, 0)});
    // The kludge stops after the first literal.
    EXPECT_EQ(contents(FPA_POS_LITS), kludge ? V{} : V{atom_at(c, 1)});
    EXPECT_EQ(contents(FPA_INTO_TERMS), V{});  // no paramodulation flags
    unindex_usable_clause(c);
    EXPECT_EQ(in_use(POOL_FPA_HEAD), 0);
  }
  EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
  testing::free_test_clause(c);
}

// Turns on both paramodulation directions, so that a test can change one further flag and see its
// effect on the into and from indexes.
class ParaIndexTest : public IndexClauseTest {
 protected:
  void SetUp() override {
    IndexClauseTest::SetUp();
    flag(PARA_FROM) = 1;
    flag(PARA_INTO) = 1;
  }
  // Integration makes equal subterms one shared term, even across clauses. Such a clause is
  // released with cl_del_int, not free_test_clause.
  clause* kept(const std::vector<std::string>& lits) {
    clause* c = C(lits);
    cl_integrate(c);
    return c;
  }
  static std::set<term*> as_set(const std::vector<term*>& v) { return {v.begin(), v.end()}; }
  // Lists the links in preorder, a link's own mark before those inside its argument. For
  // EQ(f(g(a), a), g(a)) that gives six: the left side, g(a), its a, f's second a, the right side,
  // its a.
  static std::vector<std::uint8_t> marks(term* t) {
    std::vector<std::uint8_t> m;
    for (rel* r = t->first_arg; r; r = r->next_arg) {
      m.push_back(r->clashable);
      if (r->arg->type == COMPLEX)
        for (std::uint8_t x : marks(r->arg)) m.push_back(x);
    }
    return m;
  }
};

TEST_F(ParaIndexTest, IntoAndFromTermsOfAnEquality) {
  clause* c = kept({"eq:EQ(f(g(a), a), g(a))"});
  term* eq = atom_at(c, 0);
  term* left = eq->first_arg->arg;
  term* right = eq->first_arg->next_arg->arg;
  term* ga = left->first_arg->arg;   // shared
  term* a = ga->first_arg->arg;      // shared, also f's second argument
  ASSERT_EQ(left->first_arg->next_arg->arg, a);
  // The right side reads g(a) like the subterm on the left but is a term of its own, so the into
  // index holds four terms although only three differ as text.
  ASSERT_NE(right, ga);              // the sides are not shared
  index_usable_clause(c);
  std::vector<term*> into = contents(FPA_INTO_TERMS);
  EXPECT_EQ(into.size(), 4u);  // each once
  EXPECT_EQ(as_set(into), (std::set<term*>{left, right, ga, a}));
  EXPECT_EQ(as_set(contents(FPA_FROM_TERMS)), (std::set<term*>{left, right}));
  EXPECT_EQ(contents(FPA_POS_LITS), std::vector<term*>{eq});
  // Every link on the way is marked, including the second way into a.
  EXPECT_EQ(marks(eq), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1}));
  unindex_usable_clause(c);
  EXPECT_EQ(marks(eq), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(in_use(POOL_FPA_HEAD), 0);
  EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
  EXPECT_EQ(stat(FPA_OVERLOADS), 0);
  cl_del_int(c);
}

// A row changes one flag from the fixture's setting and gives the expected sizes of both indexes.
// EQ(f(b), c) has the into terms f(b), b and c; without into_left only c remains, while both sides
// still serve as from terms. In P(x, f(x)) the two occurrences of x are one shared term, so asking
// for variables raises the count from 1 to 2, not 3.
TEST_F(ParaIndexTest, FlagsSelectPositions) {
  struct Case {
    const char* note;
    const char* lit;
    int flag_index;
    int value;
    size_t into, from;
  };
  const Case cases[] = {
      {"identical sides", "eq:EQ(f(a), f(a))", PARA_FROM, 1, 0, 0},
      {"variables are skipped", "P(x, f(x))", PARA_FROM, 1, 1, 0},
      {"variables when asked", "P(x, f(x))", PARA_INTO_VARS, 1, 2, 0},
      {"no into_left", "eq:EQ(f(b), c)", PARA_INTO_LEFT, 0, 1, 2},
      {"no from_right", "eq:EQ(f(b), c)", PARA_FROM_RIGHT, 0, 3, 1},
      {"variable side not from", "eq:EQ(f(x), x)", PARA_FROM, 1, 1, 1},
      {"variable side from_vars", "eq:EQ(f(x), x)", PARA_FROM_VARS, 1, 1, 2},
      {"negative equality never from", "-eq:EQ(f(b), c)", PARA_FROM, 1, 3, 0},
      {"ones rule", "P(g(f(a), b))", PARA_ONES_RULE, 1, 3, 0},
      {"into units only, non-unit", "P(f(a))|Q(b)", PARA_INTO_UNITS_ONLY, 1, 0, 0},
      {"from units only, non-unit", "eq:EQ(f(b), c)|Q(b)", PARA_FROM_UNITS_ONLY, 1, 3, 0},
      {"no para_from: into terms unfilled", "P(f(a))", PARA_FROM, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    const int saved = flag(k.flag_index);
    flag(k.flag_index) = k.value;
    std::vector<std::string> lits;
    std::string s = k.lit;
    // Cuts off one literal at a time at the bar and leaves the rest in s, so the last literal, or
    // the only one, is added after the loop.
    for (size_t bar; (bar = s.find('|')) != std::string::npos; s = s.substr(bar + 1))
      lits.push_back(s.substr(0, bar));
    lits.push_back(s);
    clause* c = kept(lits);
    index_usable_clause(c);
    EXPECT_EQ(contents(FPA_INTO_TERMS).size(), k.into);
    EXPECT_EQ(contents(FPA_FROM_TERMS).size(), k.from);
    unindex_usable_clause(c);
    for (literal* l = c->first_lit; l; l = l->next_lit)
      for (std::uint8_t m : marks(l->atom)) EXPECT_EQ(m, 0);
    EXPECT_EQ(in_use(POOL_FPA_HEAD), 0);
    cl_del_int(c);
    // Restored only after unindexing, which must see the flags used for filing, and before the
    // next row, which starts from the fixture's settings.
    flag(k.flag_index) = saved;
    EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
    EXPECT_EQ(stat(FPA_OVERLOADS), 0);
  }
}

// g(a) and a have one index entry each, though both clauses contain them. Removing c1 must leave
// those entries, since c2 still reaches the terms through its own marked links; they go with c2.
TEST_F(ParaIndexTest, ASharedSubtermStaysWhileAnotherClauseMarksIt) {
  clause* c1 = kept({"P(g(a))"});
  clause* c2 = kept({"Q(g(a), b)"});
  term* ga = atom_at(c1, 0)->first_arg->arg;
  ASSERT_EQ(atom_at(c2, 0)->first_arg->arg, ga);
  index_usable_clause(c1);
  index_usable_clause(c2);
  EXPECT_EQ(contents(FPA_INTO_TERMS).size(), 3u);  // g(a), a, b
  unindex_usable_clause(c1);
  EXPECT_EQ(as_set(contents(FPA_INTO_TERMS)).count(ga), 1u);
  EXPECT_EQ(contents(FPA_INTO_TERMS).size(), 3u);
  unindex_usable_clause(c2);
  EXPECT_EQ(contents(FPA_INTO_TERMS).size(), 0u);
  EXPECT_EQ(in_use(POOL_FPA_HEAD), 0);
  cl_del_int(c1);
  cl_del_int(c2);
}

TEST_F(IndexClauseTest, BackDemodCandidatesFromTheStoreAndTheIndex) {
  // Both flags must be on before cl_integrate, because integration is what files the shared terms
  // for back demodulation.
  flag(BACK_DEMOD) = 1;
  flag(INDEX_FOR_BACK_DEMOD) = 1;
  clause* c = C({"P(f(a), f(g(b)), h(f(a)))"});
  cl_integrate(c);
  term* atom = atom_at(c, 0);
  term* fa = atom->first_arg->arg;
  term* fgb = atom->first_arg->next_arg->arg;
  // Every shared term went into the back-demodulation index.
  EXPECT_EQ(contents(FPA_BACK_DEMOD_TERMS).size(), 6u);  // a, f(a), b, g(b), f(g(b)), h(f(a))
  // The candidates are the instances of the left side f(x): f(a) with x as a, and f(g(b)) with x
  // as g(b). h(f(a)) only contains one and is not itself a candidate.
  term* demod = A("EQ(f(x), x)", POS_EQ);
  term_ptr* from_index = instances_in_index(demod);
  term_ptr* from_store = instances_in_store(demod);
  std::vector<term*> idx, store;
  for (term_ptr* p = from_index; p; p = p->next) idx.push_back(p->t);
  for (term_ptr* p = from_store; p; p = p->next) store.push_back(p->t);
  // Retrieval is newest first and the result reverses it.
  EXPECT_EQ(idx, (std::vector<term*>{fa, fgb}));
  // Compared as sets because nothing here fixes the order in which the store is searched.
  EXPECT_EQ(as_set_of(store), as_set_of(idx));
  // The caller owns the cells of both lists, but not the terms they point to. The next cell is
  // read before the current one is freed.
  for (term_ptr* l : {from_index, from_store})
    while (l) {
      term_ptr* n = l->next;
      free_term_ptr(l);
      l = n;
    }
  EXPECT_EQ(in_use(POOL_CONTEXT), 0);
  EXPECT_EQ(in_use(POOL_TRAIL), 0);
  // The demodulator was never integrated, so it is freed directly as a whole term.
  zap_term(demod);
  cl_del_int(c);
  // Releasing the clause took its shared terms out of the index.
  EXPECT_EQ(contents(FPA_BACK_DEMOD_TERMS).size(), 0u);
  EXPECT_EQ(stat(FPA_UNDERLOADS), 0);
}

}  // namespace
}  // namespace tolvar
