// The hot list: the exchange of the index sets, indexing of hot clauses,
// dynamic hot clauses, the heat bound of the hot-list rule and the marks
// it lends a clause for paramodulation into it.
#include <string>

#include "extras/extras_fixture.h"
#include "process/process_state.h"
#include "process/hot.h"
#include "index/fpa.h"
#include "index/index_state.h"
#include "base/option_index.h"
#include "control/job.h"
#include "base/stat_index.h"
#include "base/stats.h"
#include "terms/clauses.h"
#include "base/pools.h"

namespace tolvar::testing {
namespace {

class Hot : public ExtrasTest {
 protected:
  // A hot input clause: numbered with unshared terms, in hot.
  clause* hot_clause(const std::string& text) {
    clause* c = clause_of(text);
    cl_insert_hot(c);
    append_clause(job().terms.hot, c);
    stat(HOT_SIZE)++;
    return c;
  }
  // A kept clause in sos.
  clause* kept(const std::string& text) {
    clause* c = clause_of(text);
    cl_integrate(c);
    index_kept_clause(c);
    append_clause(job().terms.sos, c);
    return c;
  }
  // Whether `atom` is found among the unifiable candidates of `idx`.
  static bool filed(term* atom, fpa_index* idx) {
    fpa_tree* t = build_tree(atom, UNIFY, parm(FPA_LITERALS), idx);
    bool found = false;
    while (term* c = t ? next_term(t, 0) : nullptr) {
      if (c == atom) found = true;
    }
    return found;
  }
  static bool empty(fpa_index* idx) {
    fpa_tree* t = build_for_all(idx);
    bool none = !t || !next_term(t, 0);
    if (t) zap_fpa_tree(t);
    return none;
  }
  long term_ptrs_in_use() { return in_use(POOL_TERM_PTR); }
};

constexpr int kSlots[] = {FPA_POS_LITS, FPA_NEG_LITS, FPA_INTO_TERMS, FPA_FROM_TERMS};

TEST_F(Hot, IndexSetsAreExchangedAndRestored) {
  IndexState& is = job().index;
  fpa_index* before[FPA_INDEX_COUNT];
  for (int i = 0; i < FPA_INDEX_COUNT; i++) before[i] = is.fpa[i];
  EXPECT_FALSE(hot_indexes_active());
  use_usable_indexes();  // not active: nothing changes
  init_hot_indexes();
  use_hot_indexes();
  use_hot_indexes();  // already active: the saved set stays the usable one
  EXPECT_TRUE(hot_indexes_active());
  for (int s : kSlots) {
    EXPECT_NE(is.fpa[s], before[s]);
    EXPECT_NE(is.fpa[s], nullptr);
  }
  for (int s : {FPA_KEPT_POS_LITS, FPA_KEPT_NEG_LITS, FPA_BACK_DEMOD_TERMS})
    EXPECT_EQ(is.fpa[s], before[s]);
  use_usable_indexes();
  EXPECT_FALSE(hot_indexes_active());
  for (int i = 0; i < FPA_INDEX_COUNT; i++) EXPECT_EQ(is.fpa[i], before[i]);
}

TEST_F(Hot, InputHotClausesGoIntoTheHotIndexesOnly) {
  clause* h = hot_clause("-p(x) | q(x)");
  input_init_hot_list();
  EXPECT_FALSE(hot_indexes_active());
  term* neg = h->first_lit->atom;
  term* pos = h->first_lit->next_lit->atom;
  EXPECT_FALSE(filed(neg, fpa_idx(FPA_NEG_LITS)));
  EXPECT_FALSE(filed(pos, fpa_idx(FPA_POS_LITS)));
  use_hot_indexes();
  EXPECT_TRUE(filed(neg, fpa_idx(FPA_NEG_LITS)));
  EXPECT_TRUE(filed(pos, fpa_idx(FPA_POS_LITS)));
  use_usable_indexes();
}

TEST_F(Hot, ReleaseRestoresTheUsableSetAndFreesTheEntries) {
  fpa_index* usable_pos = fpa_idx(FPA_POS_LITS);
  const long cells = term_ptrs_in_use();
  hot_clause("p(a) | q(b)");
  input_init_hot_list();
  EXPECT_GT(term_ptrs_in_use(), cells);
  use_hot_indexes();  // as if the job ended inside the rule
  release_hot_indexes();
  EXPECT_FALSE(hot_indexes_active());
  EXPECT_EQ(fpa_idx(FPA_POS_LITS), usable_pos);
  EXPECT_EQ(term_ptrs_in_use(), cells);
}

TEST_F(Hot, DynamicHotClauseIsACopyWithHistoryAndHeat) {
  clause* k = kept("p(a) | -q(b)");
  int_ptr* a = get_int_ptr();
  int_ptr* b = get_int_ptr();
  int_ptr* c = get_int_ptr();
  a->i = -1;  // binary
  b->i = 7;
  c->i = 3;
  a->next = b;
  b->next = c;
  k->parents = a;
  k->heat_level = 2;
  new_report();
  EXPECT_EQ(job().process.hot_index[0], nullptr);
  add_to_hot_list(k);
  clause* h = job().terms.hot->last_cl;
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h, k);
  EXPECT_EQ(new_report(), "\nHOT NEW CLAUSE!: 2 (heat=2) [binary,7,3] p(a)| -q(b).\n");
  EXPECT_EQ(stat(HOT_SIZE), 1);
  EXPECT_EQ(clause_by_id(2), h);
  EXPECT_EQ(h->container, job().terms.hot);
  EXPECT_NE(h->parents, k->parents);  // its own cells
  EXPECT_NE(h->first_lit->atom, k->first_lit->atom);
  // The first dynamic hot clause made the hot indexes, and it is in them.
  ASSERT_NE(job().process.hot_index[0], nullptr);
  EXPECT_FALSE(hot_indexes_active());
  EXPECT_TRUE(filed(h->first_lit->atom, job().process.hot_index[0]));
  EXPECT_FALSE(filed(h->first_lit->atom, fpa_idx(FPA_POS_LITS)));
  // The original is unchanged.
  EXPECT_EQ(text_of(k), "1 (heat=2) [binary,7,3] p(a)| -q(b).\n");
  // A second copy joins the same list.
  add_to_hot_list(k);
  EXPECT_EQ(stat(HOT_SIZE), 2);
}

TEST_F(Hot, RuleRunsOnlyBelowTheHeatBound) {
  struct Case {
    int heat;
    int level;
    int generated;
    const char* result;  // last clause of sos afterwards
  };
  const Case cases[] = {
      {1, 0, 1, "3 (heat=1) [binary,2.1,1.1] q(a).\n"},
      {0, 0, 0, "2 [] p(a).\n"},
      {3, 2, 1, "3 (heat=3) [binary,2.1,1.1] q(a).\n"},
      {2, 2, 0, "2 (heat=2) [] p(a).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heat * 10 + c.level);
    TearDown();
    SetUp();
    flag(BINARY_RES) = 1;
    flag(PRINT_KEPT) = 0;
    parm(HEAT) = c.heat;
    hot_clause("-p(x) | q(x)");
    input_init_hot_list();
    clause* k = kept("p(a)");
    k->heat_level = static_cast<std::uint8_t>(c.level);
    fpa_index* usable_pos = fpa_idx(FPA_POS_LITS);
    hot_list_rule(k);
    EXPECT_EQ(stat(HOT_GENERATED), c.generated);
    EXPECT_EQ(text_of(job().terms.sos->last_cl), c.result);
    EXPECT_FALSE(hot_indexes_active());
    EXPECT_FALSE(clock_running(CLOCK_HOT_LIST));
    EXPECT_EQ(fpa_idx(FPA_POS_LITS), usable_pos);
  }
}

TEST_F(Hot, ParaIntoMarksAreLentAndTakenBack) {
  flag(PARA_INTO) = 1;
  flag(PRINT_KEPT) = 0;
  hot_clause("a = b");
  input_init_hot_list();
  clause* k = kept("p(a)");
  rel* arg = k->first_lit->atom->first_arg;
  hot_list_rule(k);
  EXPECT_EQ(text_of(job().terms.sos->last_cl), "3 (heat=1) [para_into,2.1.1,1.1.1] p(b).\n");
  EXPECT_EQ(arg->clashable, 0);
  for (fpa_index* idx : job().process.mark_index) {
    ASSERT_NE(idx, nullptr);
    EXPECT_TRUE(empty(idx));
  }
  // Nothing of k went into the hot indexes or the usable ones.
  for (int i = 0; i < HOT_INDEX_COUNT; i++) {
    EXPECT_FALSE(filed(k->first_lit->atom, job().process.hot_index[i]));
  }
  EXPECT_TRUE(empty(fpa_idx(FPA_POS_LITS)));
}

}  // namespace
}  // namespace tolvar::testing
