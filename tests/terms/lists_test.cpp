// Clause lists with their size counters, clause_ptr lists and the clause
// queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_terms.h"
#include "base/stat_index.h"
#include "support/job_fixture.h"

namespace tolvar {
namespace {

using testing::build_clause;
using testing::JobTest;

// Exercises the doubly linked clause lists, the size counters that follow them, and the functions
// that answer questions about a clause's literals. The list tests work on the headers in the job's
// terms state, which SetUp fills first, and on counters in the job's statistics, so a loop that
// runs several cases in one job must reset what the previous case left. After a list changes,
// members() walks it and checks the links as well as the order. The query tests build a clause
// from text, compare the answers with literal values and release the clause.
class ListTest : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    TermsState& ts = job().terms;
    for (list** l : {&ts.usable, &ts.sos, &ts.demodulators, &ts.passive, &ts.hot, &ts.hints}) {
      *l = get_list();
    }
  }
  // Members of l in order, checked for consistent links both ways.
  static std::vector<clause*> members(const list* l) {
    // The checks here are EXPECT because a gtest ASSERT can't be used in a function that returns a
    // value. For an empty list the loop is skipped and prev stays null, so last_cl must be null
    // too.
    std::vector<clause*> v;
    clause* prev = nullptr;
    for (clause* c = l->first_cl; c; c = c->next_cl) {
      EXPECT_EQ(c->prev_cl, prev);
      EXPECT_EQ(c->container, l);
      v.push_back(c);
      prev = c;
    }
    EXPECT_EQ(l->last_cl, prev);
    return v;
  }
};

TEST_F(ListTest, SizeCountersOfSingleMoves) {
  TermsState& ts = job().terms;
  struct Case {
    list* l;
    int counter;  // -1: the list has no counter kept by single moves
  };
  // Passive and hot have counters, PASSIVE_SIZE and HOT_SIZE, but still get -1 here: single
  // appends, inserts and removals leave those two at 0.
  const Case cases[] = {{ts.usable, USABLE_SIZE}, {ts.sos, SOS_SIZE},
                        {ts.demodulators, DEMODULATORS_SIZE}, {ts.passive, -1},
                        {ts.hot, -1}, {ts.hints, -1}};
  for (const Case& c : cases) {
    // The cases share one job, so the counters start from 0 each time and the checks below can use
    // absolute values.
    for (long& s : job().stats.counters) s = 0;
    clause* a = get_clause();
    clause* b = get_clause();
    clause* m = get_clause();
    append_clause(c.l, a);
    append_clause(c.l, b);
    insert_clause_after(a, m);
    EXPECT_EQ(members(c.l), (std::vector<clause*>{a, m, b}));
    // Looking at the other counters too catches a move booked to the wrong list. For sos, SOS_SIZE
    // must be 3 and the other four 0.
    for (int s : {USABLE_SIZE, SOS_SIZE, DEMODULATORS_SIZE, PASSIVE_SIZE, HOT_SIZE}) {
      EXPECT_EQ(stat(s), s == c.counter ? 3 : 0) << s;
    }
    // Removal is tried in the middle, then at the head, then on the sole remaining member, since
    // each position updates different links of the list.
    remove_from_list(m);
    EXPECT_EQ(m->container, nullptr);
    EXPECT_EQ(m->prev_cl, nullptr);
    EXPECT_EQ(m->next_cl, nullptr);
    remove_from_list(a);
    EXPECT_EQ(members(c.l), (std::vector<clause*>{b}));
    if (c.counter >= 0) {
      EXPECT_EQ(stat(c.counter), 1);
    }
    remove_from_list(b);
    EXPECT_EQ(members(c.l), (std::vector<clause*>{}));
    for (int s : {USABLE_SIZE, SOS_SIZE, DEMODULATORS_SIZE, PASSIVE_SIZE, HOT_SIZE}) {
      EXPECT_EQ(stat(s), 0) << s;
    }
    // Removing a clause that is in no list changes nothing.
    remove_from_list(b);
    EXPECT_EQ(stat(USABLE_SIZE), 0);
  }
}

TEST_F(ListTest, InsertAfterTheLastMember) {
  TermsState& ts = job().terms;
  clause* a = get_clause();
  clause* b = get_clause();
  append_clause(ts.sos, a);
  // Here a is the tail, so the insert must also move last_cl to b; members() would report a stale
  // tail.
  insert_clause_after(a, b);
  EXPECT_EQ(members(ts.sos), (std::vector<clause*>{a, b}));
  EXPECT_EQ(stat(SOS_SIZE), 2);
}

TEST_F(ListTest, AppendListMovesEveryMemberAndCounts) {
  TermsState& ts = job().terms;
  struct Case {
    list** from;
    int from_counter;
  };
  // The last case is a list that no field of the terms state points to, so there is no source
  // counter to check and no field to be cleared.
  const Case cases[] = {{&ts.sos, SOS_SIZE}, {&ts.passive, PASSIVE_SIZE}, {&ts.hot, HOT_SIZE},
                        {nullptr, -1}};
  for (const Case& c : cases) {
    for (long& s : job().stats.counters) s = 0;
    list* usable = ts.usable;
    clause* old = get_clause();
    append_clause(usable, old);
    list* l = c.from ? *c.from : get_list();
    std::vector<clause*> moved;
    for (int i = 0; i < 3; i++) {
      moved.push_back(get_clause());
      append_clause(l, moved.back());
    }
    // The three appends above raised SOS_SIZE to 3, so the move brings it back to 0. They did not
    // touch PASSIVE_SIZE or HOT_SIZE, so for those lists the value here is 0 and the move takes it
    // to -3.
    const long from_before = c.from_counter >= 0 ? stat(c.from_counter) : 0;
    const long lists = testing::in_use(POOL_LIST);
    append_list(usable, l);
    // One clause was already in usable and three arrive: 1 + 3 = 4.
    EXPECT_EQ(stat(USABLE_SIZE), 4);
    if (c.from_counter >= 0) {
      EXPECT_EQ(stat(c.from_counter), from_before - 3);
    }
    EXPECT_EQ(members(usable), (std::vector<clause*>{old, moved[0], moved[1], moved[2]}));
    EXPECT_EQ(testing::in_use(POOL_LIST), lists - 1);  // l's header is released
    // append_list also nulls the field that named the source list. A new header goes in so that
    // the field is usable again, and usable is then emptied for the next case.
    if (c.from) {
      EXPECT_EQ(*c.from, nullptr);
      *c.from = get_list();
    }
    while (usable->first_cl) remove_from_list(usable->first_cl);
  }
}

TEST_F(ListTest, AppendingAnEmptyList) {
  TermsState& ts = job().terms;
  list* empty = get_list();
  append_list(ts.usable, empty);
  EXPECT_EQ(members(ts.usable), (std::vector<clause*>{}));
  EXPECT_EQ(stat(USABLE_SIZE), 0);
  list* l = get_list();
  clause* a = get_clause();
  append_clause(l, a);
  // Usable is still empty at this point, so its first_cl must come from the appended list, not
  // just a link from an old tail.
  append_list(ts.usable, l);
  EXPECT_EQ(members(ts.usable), (std::vector<clause*>{a}));
}

TEST_F(ListTest, ClausePtrListInDecreasingIdOrder) {
  clause_ptr* cells = nullptr;
  std::vector<clause*> cls;
  // The ids arrive unsorted, with 9 and 5 given twice. Six inserts must leave four cells, as a
  // repeated id adds none.
  for (int id : {5, 9, 1, 7, 9, 5}) {
    clause* c = get_clause();
    c->id = id;
    cls.push_back(c);
    insert_clause_ptr(c, &cells);
  }
  std::vector<int> ids;
  for (clause_ptr* p = cells; p; p = p->next) ids.push_back(p->cl->id);
  EXPECT_EQ(ids, (std::vector<int>{9, 7, 5, 1}));
  EXPECT_EQ(cells->cl, cls[1]);  // the first clause with id 9 stays
}

class QueryTest : public JobTest {};

TEST_F(QueryTest, AnswerLiteralsAreNotCounted) {
  clause* c = build_clause("|($ANS(x),|(p,q))");
  ASSERT_NE(c, nullptr);
  literal* ans = c->first_lit;
  literal* p = ans->next_lit;
  literal* q = p->next_lit;
  EXPECT_EQ(is_answer_literal(ans), 1);
  // q is third in the chain but second in position, because the answer literal in front is
  // skipped. nth_literal below counts the same way, from 1, and gives null for 0 and for 3.
  EXPECT_EQ(literal_position(q), 2);
  EXPECT_EQ(literal_position(p), 1);
  EXPECT_EQ(literal_count(c), 2);
  EXPECT_EQ(num_answers(c), 1);
  EXPECT_EQ(num_all_literals(c), 3);
  EXPECT_EQ(nth_literal(c, 1), p);
  EXPECT_EQ(nth_literal(c, 2), q);
  EXPECT_EQ(nth_literal(c, 3), nullptr);
  EXPECT_EQ(nth_literal(c, 0), nullptr);
  cl_del_unshared(c);
}

TEST_F(QueryTest, ClauseShapes) {
  struct Case {
    const char* clause;
    int unit, positive, negative, horn, equality, propositional, symmetry, tautology;
  };
  // Answer literals don't count for unit, sign, Horn or symmetry, but their arguments do make a
  // clause non-propositional. A clause with just $ANS(x) therefore has no literal to break a sign
  // rule and is positive, negative and Horn at once, yet not unit. Symmetry needs exactly two
  // literals of opposite sign with the same predicate and swapped sides: mixing = with EQ fails,
  // and so does adding r, which also makes a second positive literal and ends Horn.
  const Case cases[] = {
      // clause                               u  pos neg horn eq prop sym taut
      {"p(a)",                                1, 1, 0, 1, 0, 0, 0, 0},
      {"-(p)",                                1, 0, 1, 1, 0, 1, 0, 0},
      {"|(p,q)",                              0, 1, 0, 0, 0, 1, 0, 0},
      {"|(-(p),q)",                           0, 0, 0, 1, 0, 1, 0, 0},
      {"|(-(p),|(-(q),$ANS(a)))",             0, 0, 1, 1, 0, 0, 0, 0},
      {"|(p,$ANS(a))",                        1, 1, 0, 1, 0, 0, 0, 0},
      {"|(-(=(x,y)),=(y,x))",                 0, 0, 0, 1, 1, 0, 1, 0},
      {"|(=(x,y),-(=(y,x)))",                 0, 0, 0, 1, 1, 0, 1, 0},
      {"|(-(=(x,y)),=(x,y))",                 0, 0, 0, 1, 1, 0, 0, 1},
      {"|(-(=(x,y)),EQ(y,x))",                0, 0, 0, 1, 1, 0, 0, 0},
      {"|(-(=(x,y)),|(=(y,x),$ANS(x)))",      0, 0, 0, 1, 1, 0, 1, 0},
      {"|(-(=(x,y)),|(=(y,x),r))",            0, 0, 0, 0, 1, 0, 0, 0},
      {"|(=(x,y),=(y,x))",                    0, 1, 0, 0, 1, 0, 0, 0},
      {"|(p(x),|(q,-(p(x))))",                0, 0, 0, 0, 0, 0, 0, 1},
      {"|(p(x),-(p(y)))",                     0, 0, 0, 1, 0, 0, 0, 0},
      {"$ANS(x)",                             0, 1, 1, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    clause* cl = build_clause(c.clause);
    ASSERT_NE(cl, nullptr) << c.clause;
    EXPECT_EQ(unit_clause(cl), c.unit) << c.clause;
    EXPECT_EQ(positive_clause(cl), c.positive) << c.clause;
    EXPECT_EQ(negative_clause(cl), c.negative) << c.clause;
    EXPECT_EQ(horn_clause(cl), c.horn) << c.clause;
    EXPECT_EQ(equality_clause(cl), c.equality) << c.clause;
    EXPECT_EQ(propositional_clause(cl), c.propositional) << c.clause;
    EXPECT_EQ(symmetry_clause(cl), c.symmetry) << c.clause;
    EXPECT_EQ(is_tautology(cl), c.tautology) << c.clause;
    cl_del_unshared(cl);
  }
}

TEST_F(QueryTest, EqualityLiteralKinds) {
  clause* c = build_clause("|(=(a,b),|(-(=(a,b)),p))");
  literal* pos = c->first_lit;
  literal* neg = pos->next_lit;
  literal* other = neg->next_lit;
  EXPECT_EQ(is_pos_eq_literal(pos), 1);
  EXPECT_EQ(is_neg_eq_literal(pos), 0);
  EXPECT_EQ(is_neg_eq_literal(neg), 1);
  EXPECT_EQ(is_pos_eq_literal(neg), 0);
  EXPECT_EQ(is_eq_literal(pos), 1);
  EXPECT_EQ(is_eq_literal(neg), 1);
  EXPECT_EQ(is_eq_literal(other), 0);
  cl_del_unshared(c);
}

TEST_F(QueryTest, IdenticalClauses) {
  struct Case {
    const char* a;
    const char* b;
    int identical;
  };
  // Literal order, sign and length all matter. The pair where one clause is a prefix of the other
  // is compared both ways round, so that running out of literals is tested on either side.
  const Case cases[] = {{"|(p(x),-(q))", "|(p(x),-(q))", 1}, {"|(p(x),-(q))", "|(-(q),p(x))", 0},
                        {"|(p(x),-(q))", "|(p(x),q)", 0},    {"p(x)", "|(p(x),q)", 0},
                        {"p(x)", "p(y)", 1}};  // both numbered from 0
  for (const Case& c : cases) {
    clause* a = build_clause(c.a);
    clause* b = build_clause(c.b);
    EXPECT_EQ(clause_identical(a, b), c.identical) << c.a << " / " << c.b;
    EXPECT_EQ(clause_identical(b, a), c.identical) << c.b << " / " << c.a;
    cl_del_unshared(a);
    cl_del_unshared(b);
  }
}

TEST_F(QueryTest, VariableNumbersAndGroundClauses) {
  clause* c = build_clause("|(p(x,y),q(z))");
  // Three variables numbered from 0 give a highest number of 2; a ground clause gives -1, which no
  // variable can have.
  EXPECT_EQ(max_var_number_clause(c), 2);
  cl_del_unshared(c);
  c = build_clause("|(p(a),q)");
  EXPECT_EQ(max_var_number_clause(c), -1);
  cl_del_unshared(c);
}

TEST_F(QueryTest, DuplicateLiteralsRemoved) {
  const long terms = testing::in_use(POOL_TERM);
  // The literals are p, -p, p, q, p, q. The first of each sign and atom stays in place, so -p(x)
  // survives beside p(x), and three go.
  clause* c = build_clause("|(p(x),|(-(p(x)),|(p(x),|(q,|(p(x),q)))))");
  const long with_all = testing::in_use(POOL_TERM);
  remove_duplicate_literals(c);
  std::vector<std::pair<int, std::string>> got;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    got.emplace_back(l->sign, symbol_name(l->atom->sym_num));
  }
  const std::vector<std::pair<int, std::string>> want = {{1, "p"}, {0, "p"}, {1, "q"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(testing::in_use(POOL_TERM), with_all - 5);  // two p(x) (two records each) and one q
  // Removing the duplicates leaves no entry in the clause's parents.
  EXPECT_EQ(c->parents, nullptr);
  EXPECT_EQ(report(), "");
  cl_del_unshared(c);
  // The count from before the build is reached again, so the removed atoms and the remaining ones
  // were each given back.
  EXPECT_EQ(testing::in_use(POOL_TERM), terms);
}

}  // namespace
}  // namespace tolvar
