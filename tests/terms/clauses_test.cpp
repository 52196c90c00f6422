// Clauses from terms and back, atom kinds, attributes, numbering and the
// clause table, integration and deletion.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "build_terms.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "support/job_fixture.h"

namespace tolvar {
namespace {

using testing::build;
using testing::build_clause;
using testing::build_vars;
using testing::in_use;
using testing::JobTest;

// The banner of an abnormal end up to the start of its message. Tests append the message and
// compare only the tail of the report, since a printed clause may stand before the banner.
const std::string kAbend = "\n********** ABNORMAL END **********\n\n********** ";

// The length is tested first because the subtraction is unsigned and would wrap around for a tail
// longer than s.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A bare clause with the given id, for the table tests.
clause* numbered(int id) {
  // The id is set by hand and the clause is not filed, so a test can choose colliding numbers and
  // clause_counter does not move.
  clause* c = get_clause();
  c->id = id;
  return c;
}

class ClauseTest : public JobTest {};

TEST_F(ClauseTest, LiteralsAndLabelFromTerm) {
  clause* c = build_clause("#(|(p(x),-(q(x,a))),label(c1))");
  ASSERT_NE(c, nullptr);
  literal* l1 = c->first_lit;
  ASSERT_NE(l1, nullptr);
  literal* l2 = l1->next_lit;
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(l2->next_lit, nullptr);
  EXPECT_EQ(l1->sign, 1);
  EXPECT_EQ(is_symbol(l1->atom, "p", 1), 1);
  EXPECT_EQ(l2->sign, 0);
  EXPECT_EQ(is_symbol(l2->atom, "q", 2), 1);
  // The links upward are checked separately, from atom to literal and from literal to clause,
  // because a walk down from the clause would not notice a wrong one.
  for (literal* l : {l1, l2}) {
    EXPECT_EQ(l->cont_cl, c);
    EXPECT_EQ(l->atom->container, l);
    EXPECT_EQ(atom_kind(l->atom), NORM_ATOM);
  }
  ASSERT_NE(c->attributes, nullptr);
  // Number 7 is the label, the attribute whose value is a string and not an integer, so value.s is
  // the member to read.
  EXPECT_EQ(c->attributes->name, 7);
  EXPECT_STREQ(c->attributes->value.s, "c1");
  EXPECT_EQ(c->attributes->next, nullptr);
  EXPECT_EQ(c->id, 0);  // the caller numbers it
  EXPECT_EQ(find_attribute(c, 7), c->attributes);
  EXPECT_EQ(find_attribute(c, 1), nullptr);
  cl_del_unshared(c);
}

// Only the outer minus becomes the sign. The literal has sign 0 and the atom -(p), so the two
// minus signs are not cancelled to give a positive p.
TEST_F(ClauseTest, DoubleNegationKeepsTheInnerMinus) {
  clause* c = build_clause("-(-(p))");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->first_lit->sign, 0);
  EXPECT_EQ(is_symbol(c->first_lit->atom, "-", 1), 1);
  EXPECT_EQ(is_symbol(arg(c->first_lit->atom, 0), "p", 0), 1);
  cl_del_unshared(c);
}

TEST_F(ClauseTest, LiteralsKeepLeftToRightOrderOfAnyGrouping) {
  clause* c = build_clause("|(|(a,-(b)),|(c,d))");
  ASSERT_NE(c, nullptr);
  const char* names[] = {"a", "b", "c", "d"};
  const int signs[] = {1, 0, 1, 1};
  int i = 0;
  for (literal* l = c->first_lit; l; l = l->next_lit, i++) {
    // Ends the test before names and signs are read beyond their four entries if the clause has
    // too many literals; the count after the loop catches too few.
    ASSERT_LT(i, 4);
    EXPECT_EQ(is_symbol(l->atom, names[i], 0), 1) << i;
    EXPECT_EQ(l->sign, signs[i]) << i;
  }
  EXPECT_EQ(i, 4);
  cl_del_unshared(c);
}

// The variable x cannot stand as a literal. The refusal must give back any literal and clause
// records taken so far and leave the input term whole, because the caller still prints and
// releases it.
TEST_F(ClauseTest, VariableLiteralIsRefused) {
  const long lits = in_use(POOL_LITERAL), terms = in_use(POOL_TERM), cls = in_use(POOL_CLAUSE);
  term* t = build_vars("|(x,p(a))");
  // Counted after the build, so an equal count later shows that term_to_clause neither kept new
  // terms nor freed a part of t.
  const long built = in_use(POOL_TERM);
  EXPECT_EQ(term_to_clause(t), nullptr);
  EXPECT_EQ(report(),
            "\nERROR, clause contains variable literal:\n" + testing::printed(t) + ".\n\n");
  EXPECT_FALSE(job_over());  // an input error, counted by the caller
  EXPECT_EQ(in_use(POOL_LITERAL), lits);
  EXPECT_EQ(in_use(POOL_CLAUSE), cls);
  EXPECT_EQ(in_use(POOL_TERM), built);
  zap_term(t);
  EXPECT_EQ(in_use(POOL_TERM), terms);
}

TEST_F(ClauseTest, AttributeErrors) {
  struct Case {
    const char* attrs;
    const char* message;  // followed by the attribute term and "\n"
    const char* shown;    // the attribute term the message names
  };
  // The third case puts a good label before the bad attribute, so the pool count at the end also
  // shows that an attribute already made is released. 99999999999 is too large for a 32-bit int
  // and must be refused, not cut down to fit.
  const Case cases[] = {
      {"label(a,b)", "attributes must have arity 1: ", "label(a,b)"},
      {"label", "attributes must have arity 1: ", "label"},
      {"#(label(a),bsub_hint_wt(b))", "attribute value should be integer: ", "bsub_hint_wt(b)"},
      {"fsub_hint_wt(1x)", "attribute value should be integer: ", "fsub_hint_wt(1x)"},
      {"fsub_hint_wt(99999999999)", "attribute value should be integer: ",
       "fsub_hint_wt(99999999999)"},
  };
  // Each failing case adds its message to the same report, so the expected text grows with the
  // loop and is compared once after it.
  std::string expected;
  const long attrs = in_use(POOL_CL_ATTRIBUTE), cls = in_use(POOL_CLAUSE);
  for (const Case& c : cases) {
    EXPECT_EQ(build_clause(std::string("#(p,") + c.attrs + ")"), nullptr) << c.attrs;
    term* shown = build(c.shown);
    expected += c.message + testing::printed(shown) + "\n";
    zap_term(shown);
  }
  EXPECT_EQ(report(), expected);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(in_use(POOL_CL_ATTRIBUTE), attrs);
  EXPECT_EQ(in_use(POOL_CLAUSE), cls);
}

// Unlike a malformed value, which gives a null clause and lets the job go on, an unknown attribute
// name throws JobEnded, and build_clause does not return.
TEST_F(ClauseTest, UnknownAttributeEndsTheJob) {
  EXPECT_EQ(testing::code_of_job_end([&] { build_clause("#(p,colour(red))"); }),
            EXIT_ABNORMAL_END);
  EXPECT_TRUE(ends_with(report(), kAbend + "attribute_type: unknown attribute name\n"));
}

// The valid numbers run from 1 to 7, the last being the string one; 8 is the first beyond them and
// ends the job.
TEST_F(ClauseTest, AttributeTypeOfNumbers) {
  for (int n = 1; n <= 6; n++) EXPECT_EQ(attribute_type(n), INT_ATTR) << n;
  EXPECT_EQ(attribute_type(7), STRING_ATTR);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(testing::code_of_job_end([&] { attribute_type(8); }), EXIT_ABNORMAL_END);
}

// Nested '#' groups are flattened from left to right, so the list reads 1, 5, 7, 3 as in the text.
// Signed numbers are accepted: -3 stays -3 and +12 becomes 12.
TEST_F(ClauseTest, SeveralAttributesInOrder) {
  clause* c = build_clause(
      "#(p,#(#(bsub_hint_wt(-3),fsub_hint_add_wt(+12)),#(label(f(z)),equiv_hint_wt(0))))");
  ASSERT_NE(c, nullptr);
  struct Want {
    int name;
    int i;
    const char* s;
  };
  const Want want[] = {{1, -3, nullptr}, {5, 12, nullptr}, {7, 0, "f"}, {3, 0, nullptr}};
  cl_attribute* a = c->attributes;
  for (const Want& w : want) {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, w.name);
    if (w.s) {
      EXPECT_STREQ(a->value.s, w.s);  // a compound value gives its functor's name
    } else {
      EXPECT_EQ(a->value.i, w.i);
    }
    a = a->next;
  }
  EXPECT_EQ(a, nullptr);
  // A new attribute goes to the front of the list, unlike the parsed ones, which keep the order of
  // the text.
  cl_attribute v{};
  v.value.i = 40;
  set_attribute(c, 2, v);
  EXPECT_EQ(c->attributes->name, 2);
  EXPECT_EQ(c->attributes->value.i, 40);
  EXPECT_EQ(find_attribute(c, 2), c->attributes);
  cl_del_unshared(c);
}

TEST_F(ClauseTest, AtomKinds) {
  struct Case {
    const char* lit;
    AtomKind kind;
  };
  // The sign matters for equalities, where =(a,b) is POS_EQ and its negation NEG_EQ, but not for
  // answers. The number of arguments matters too: eq with one argument is an ordinary atom, and ->
  // is a conditional demodulator only with two arguments of which the second is an equality.
  const Case cases[] = {
      {"p(a)", NORM_ATOM},
      {"p", NORM_ATOM},
      {"=(a,b)", POS_EQ},
      {"-(=(a,b))", NEG_EQ},
      {"EQ(a,b)", POS_EQ},
      {"-(equal(a,b))", NEG_EQ},
      {"eq(a)", NORM_ATOM},
      {"$ANS(x)", ANSWER},
      {"-($Answer)", ANSWER},
      {"$ans_eq(a,b)", ANSWER},  // the answer prefix wins over equality
      {"$LT(a,b)", EVALUABLE},
      {"$T", EVALUABLE},
      {"->(p,=(a,b))", CONDITIONAL_DEMOD},
      {"->(p,q(a,b))", NORM_ATOM},
      {"->(p,x)", NORM_ATOM},
      {"->(=(a,b))", NORM_ATOM},
      {"$cons(a,b)", NORM_ATOM},
  };
  for (const Case& c : cases) {
    clause* cl = build_clause(c.lit);
    ASSERT_NE(cl, nullptr) << c.lit;
    EXPECT_EQ(atom_kind(cl->first_lit->atom), c.kind) << c.lit;
    EXPECT_TRUE(is_atom(cl->first_lit->atom));
    cl_del_unshared(cl);
  }
}

TEST_F(ClauseTest, TableInsertFindDelete) {
  // 5, 1005 and 2005 share a bucket; they go in out of order.
  clause* c1005 = numbered(1005);
  clause* c5 = numbered(5);
  clause* c2005 = numbered(2005);
  clause* c6 = numbered(6);
  for (clause* c : {c1005, c2005, c5, c6}) cl_insert_tab(c);
  EXPECT_FALSE(job_over());
  // Buckets are kept in ascending order of id, so 5 comes first here although 1005 and 2005 were
  // filed before it.
  const clause_ptr* b = job().terms.clause_tab[5];
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->cl, c5);
  EXPECT_EQ(b->next->cl, c1005);
  EXPECT_EQ(b->next->next->cl, c2005);
  struct Case {
    int id;
    clause* expected;
  };
  // The misses differ in how the search ends: 7 has an empty bucket, 3005 lies past the end of a
  // chain, 1006 meets only the smaller 6, and 0 is the id of a clause not yet numbered.
  const Case cases[] = {{5, c5}, {1005, c1005}, {2005, c2005}, {6, c6},
                        {7, nullptr}, {3005, nullptr}, {1006, nullptr}, {0, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(clause_by_id(c.id), c.expected) << c.id;
  // Removes the middle cell of the chain, so 5 and 2005 must be linked to each other for both to
  // stay findable.
  cl_delete_tab(c1005);
  EXPECT_EQ(clause_by_id(1005), nullptr);
  EXPECT_EQ(clause_by_id(2005), c2005);
  EXPECT_EQ(clause_by_id(5), c5);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(report(), "");
}

// Random additions, deletions and lookups by number against a map of the
// filed clauses: every lookup agrees, every bucket holds exactly the
// numbers of its residue in ascending order, and one cell is in use per
// filed clause.  An odd number (negative, or beyond the covered range)
// half-way through makes the table walk its buckets from then on.
struct TableCase {
  unsigned seed;
  int odd_id;  // filed after half the steps; 0: none
};

class ClauseTableTest : public JobTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ClauseTableTest, FollowsAMapOfTheFiledClauses) {
  const TableCase& c = GetParam();
  std::mt19937 rng(c.seed);
  std::map<int, clause*> filed;
  const long cells_before = in_use(POOL_CLAUSE_PTR);
  std::vector<clause*> made;
  auto check = [&](int step) {
    for (int b = 0; b < CLAUSE_TAB_SIZE; b++) {
      std::vector<int> got, want;
      for (const clause_ptr* p = job().terms.clause_tab[b]; p; p = p->next) got.push_back(p->cl->id);
      // The map runs in ascending order of id, so comparing the vectors checks the order of a
      // bucket as well as its contents. The remainder of a negative id is negative or zero in C++,
      // hence the negation: -17 belongs in bucket 17 % CLAUSE_TAB_SIZE.
      for (const auto& [id, cl] : filed)
        if ((id % CLAUSE_TAB_SIZE == b) || (id < 0 && -(id % CLAUSE_TAB_SIZE) == b)) want.push_back(id);
      ASSERT_EQ(got, want) << "bucket " << b << " step " << step;
    }
    ASSERT_EQ(in_use(POOL_CLAUSE_PTR) - cells_before, static_cast<long>(filed.size()));
  };
  // Mostly increasing numbers, as the counter gives them, some older
  // numbers filed late (out of order in their bucket).
  int next = 1;
  for (int step = 0; step < 4000; step++) {
    // Once filed, the odd number is an ordinary entry of the map, so the random deletions below
    // may take it out again.
    if (c.odd_id != 0 && step == 2000) {
      clause* odd = numbered(c.odd_id);
      made.push_back(odd);
      cl_insert_tab(odd);
      filed[c.odd_id] = odd;
    }
    const unsigned r = rng() % 100;
    // Of 100 draws, 45 insert, 35 delete and 20 look up, so the table tends to grow. While nothing
    // is filed, the delete draws fall through to the lookups.
    if (r < 45) {
      // About one insertion in five picks a number from 1 to next without advancing the counter.
      // It can hit next itself, so a later next++ may also give a number that is already filed.
      const int id = (rng() % 5 == 0) ? static_cast<int>(1 + rng() % static_cast<unsigned>(next)) : next++;
      // Filing a number twice would end the job, so such a step is dropped, along with its
      // periodic check.
      if (filed.count(id)) continue;
      clause* cl = numbered(id);
      made.push_back(cl);
      cl_insert_tab(cl);
      filed[id] = cl;
    } else if (r < 80 && !filed.empty()) {
      auto at = filed.begin();
      std::advance(at, static_cast<long>(rng() % filed.size()));
      cl_delete_tab(at->second);
      filed.erase(at);
    } else {
      // The random number may be filed or not, and 0 is not filed in any run. -17 and 1 << 29 are
      // hits only in the run that files them, and the last probe lies above the numbers drawn from
      // the counter.
      const int probes[] = {static_cast<int>(rng() % static_cast<unsigned>(next + 5)), 0, -17, 1 << 29,
                            next + CLAUSE_TAB_SIZE};
      for (int id : probes) {
        auto found = filed.find(id);
        ASSERT_EQ(clause_by_id(id), found == filed.end() ? nullptr : found->second) << id;
      }
    }
    if (step % 250 == 0) check(step);
    ASSERT_FALSE(job_over()) << report();
  }
  check(4000);
  // Empties the table through its own delete call, so that the last check must find bare buckets
  // and no cell in use.
  while (!filed.empty()) {
    cl_delete_tab(filed.begin()->second);
    filed.erase(filed.begin());
  }
  check(-1);
  // Deleting from the table frees the cell but not the clause, so the clauses were collected in
  // `made`, including those deleted on the way.
  for (clause* cl : made) free_clause(cl);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ClauseTableTest,
                         ::testing::Values(TableCase{1, 0}, TableCase{2, -17}, TableCase{3, 1 << 29}));

TEST_F(ClauseTest, TableRefusesADuplicate) {
  cl_insert_tab(numbered(42));
  // A different record with the same id: the table goes by the number and not by the pointer.
  clause* dup = numbered(42);
  EXPECT_EQ(testing::code_of_job_end([&] { cl_insert_tab(dup); }), EXIT_ABNORMAL_END);
  const std::string r = report();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // report begins with the printed clause.
  EXPECT_EQ(r.rfind(testing::printed_clause(dup), 0), 0u) << r;
  EXPECT_TRUE(ends_with(r, kAbend + "cl_insert_tab, clause already there.\n"));
}

TEST_F(ClauseTest, TableDeleteOfMissingClauseEndsTheJob) {
  // 1042 falls into the same bucket as 42, so the deletion has to look through a chain that is not
  // empty before it gives up.
  cl_insert_tab(numbered(1042));
  clause* missing = numbered(42);
  EXPECT_EQ(testing::code_of_job_end([&] { cl_delete_tab(missing); }), EXIT_ABNORMAL_END);
  const std::string r = report();
  EXPECT_EQ(r.rfind(testing::printed_clause(missing), 0), 0u) << r;
  EXPECT_TRUE(ends_with(r, kAbend + "cl_delete_tab, clause not found.\n"));
}

TEST_F(ClauseTest, NumberingStartsAtOneAndNeverReuses) {
  // Asking for the next number does not use it up: a still becomes clause 1 below.
  EXPECT_EQ(next_clause_number(), 1);
  clause* a = build_clause("p");
  clause* b = build_clause("q");
  cl_integrate(a);
  cl_integrate(b);
  EXPECT_EQ(a->id, 1);
  EXPECT_EQ(b->id, 2);
  EXPECT_EQ(next_clause_number(), 3);
  // Deleting clause 2 does not move the counter back, so the next clause would be 3 and an old
  // number cannot come to mean another clause.
  cl_del_int(b);
  EXPECT_EQ(next_clause_number(), 3);
  EXPECT_EQ(clause_by_id(1), a);
  EXPECT_EQ(clause_by_id(2), nullptr);
  reset_clause_numbering();
  EXPECT_EQ(next_clause_number(), 1);
}

TEST_F(ClauseTest, DebugModeSwitchesAroundTheGivenRange) {
  parm(DEBUG_FIRST) = 10;
  parm(DEBUG_LAST) = 12;
  flag(VERY_VERBOSE) = 0;
  const std::string on = "\n\n***** Turn Debugging Mode ON *****\n\n";
  const std::string off = "\n\n***** Turn Debugging Mode OFF *****\n\n";
  struct Step {
    int id;
    const char* report_after;  // "", "on" or "on+off"
    int very_verbose;
  };
  // With the range 10 to 12, debugging turns on when clause 9 gets its number, so it is already on
  // when clause 10 comes. It turns off at 13, the first number past the range, and each message is
  // written once.
  const Step steps[] = {{8, "", 0},    {9, "on", 1},     {10, "on", 1},    {12, "on", 1},
                        {13, "on+off", 0}, {14, "on+off", 0}};
  // The next clause gets 8, so the switch can be watched without making clauses 1 to 7.
  job().terms.clause_counter = 7;
  int next = 8;
  for (const Step& s : steps) {
    // Numbers clauses until the id of the step is reached; from step 10 to step 12 this takes two
    // rounds, for 11 and 12.
    while (next <= s.id) {
      assign_clause_id(get_clause());
      next++;
    }
    const std::string want = std::string(s.report_after) == "" ? ""
                             : std::string(s.report_after) == "on" ? on
                                                                   : on + off;
    EXPECT_EQ(report(), want) << "after clause " << s.id;
    EXPECT_EQ(flag(VERY_VERBOSE), s.very_verbose) << "after clause " << s.id;
  }
}

TEST_F(ClauseTest, IntegratingANumberedClauseOnlyWarns) {
  clause* c = build_clause("p(f(a))");
  cl_integrate(c);
  const std::string before = report();
  // Kept as a pointer, because the second call must leave this very record in place and not swap
  // in an equal term.
  term* f = arg(c->first_lit->atom, 0);
  const int counter = job().terms.clause_counter;
  cl_integrate(c);
  EXPECT_EQ(c->id, 1);
  EXPECT_EQ(job().terms.clause_counter, counter);
  EXPECT_EQ(arg(c->first_lit->atom, 0), f);
  EXPECT_EQ(report(), before + "WARNING, cl_integrate gets clause with ID: " +
                          testing::printed_clause(c));
  EXPECT_FALSE(job_over());
}

TEST_F(ClauseTest, DeletionReleasesEveryRecord) {
  const PoolId pools[] = {POOL_TERM,    POOL_REL,    POOL_TERM_PTR,    POOL_LITERAL,
                          POOL_CLAUSE,  POOL_INT_PTR, POOL_CL_ATTRIBUTE, POOL_CLAUSE_PTR};
  // The job may hold records of its own, so the test compares counts from before and after and
  // does not expect zero.
  long before[std::size(pools)];
  for (size_t i = 0; i < std::size(pools); i++) before[i] = in_use(pools[i]);
  // One clause that uses many kinds of record at once: nested terms, a negated equality, an answer
  // literal and a label, with a and x occurring more than once so that integration has something
  // to share.
  clause* c = build_clause("#(|(p(f(x),a),|(-(=(g(a),x)),$ANS(x))),label(l))");
  ASSERT_NE(c, nullptr);
  // The parent list is filled by hand, since a clause built from text would leave the integer
  // cells untested.
  for (int i = 0; i < 3; i++) {
    int_ptr* p = get_int_ptr();
    p->i = -i;
    p->next = c->parents;
    c->parents = p;
  }
  cl_integrate(c);
  cl_del_int(c);
  EXPECT_FALSE(job_over());
  for (size_t i = 0; i < std::size(pools); i++) EXPECT_EQ(in_use(pools[i]), before[i]) << i;
}

TEST_F(ClauseTest, DeletingAClauseThatLostItsArgumentLinkEndsTheJob) {
  struct Case {
    const char* clause;
    const char* message;
  };
  const Case cases[] = {{"p(f(a))", "cl_del_int, bad clause."},
                        {"=(f(a),b)", "cl_del_int, bad equality clause."}};
  for (const Case& c : cases) {
    // The failed deletion ends the job, so each case starts with a new one. The reset comes first
    // because make_unique alone would build the second job while the first still exists.
    job_.reset();
    job_ = std::make_unique<testing::TestJob>();
    clause* cl = build_clause(c.clause);
    cl_integrate(cl);
    term* atom = cl->first_lit->atom;
    // For p(f(a)) this is f(a), the argument of the atom; for =(f(a),b) it is a, one level deeper
    // inside the left side.
    term* f = atom_kind(atom) == POS_EQ ? arg(arg(atom, 0), 0) : arg(atom, 0);
    // Printed while the clause is still intact, because the deletion may already have taken it
    // apart when it fails.
    const std::string shown = testing::printed_clause(cl);
    f->container = nullptr;  // the holding link is gone from the chain
    EXPECT_EQ(testing::code_of_job_end([&] { cl_del_int(cl); }), EXIT_ABNORMAL_END) << c.clause;
    const std::string r = report();
    EXPECT_EQ(r.rfind(shown, 0), 0u) << r;
    EXPECT_TRUE(ends_with(r, kAbend + c.message + "\n")) << r;
  }
}

// Removing the clause from the table first makes the later cl_del_int fail there. The report must
// then open with the text taken beforehand, so it has to show the literals and not just the
// number.
TEST_F(ClauseTest, DeletingAClauseMissingFromTheTableReportsItWhole) {
  clause* c = build_clause("p(a)");
  cl_integrate(c);
  const std::string shown = testing::printed_clause(c);
  cl_delete_tab(c);
  EXPECT_EQ(testing::code_of_job_end([&] { cl_del_int(c); }), EXIT_ABNORMAL_END);
  const std::string r = report();
  EXPECT_EQ(r.rfind(shown, 0), 0u) << r;
  EXPECT_TRUE(ends_with(r, kAbend + "cl_delete_tab, clause not found.\n"));
}

TEST_F(ClauseTest, UnsharedDeletionReleasesEverything) {
  const long terms = in_use(POOL_TERM), lits = in_use(POOL_LITERAL), cls = in_use(POOL_CLAUSE),
             attrs = in_use(POOL_CL_ATTRIBUTE);
  clause* c = build_clause("#(|(p(f(x)),-(q)),label(a))");
  // The clause was never numbered or filed, so this must not look for it in the table; the empty
  // report below shows that nothing complained.
  cl_del_unshared(c);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(in_use(POOL_LITERAL), lits);
  EXPECT_EQ(in_use(POOL_CLAUSE), cls);
  EXPECT_EQ(in_use(POOL_CL_ATTRIBUTE), attrs);
  EXPECT_EQ(report(), "");
}

TEST_F(ClauseTest, PendingDeletionsStayFindableUntilReleased) {
  clause* a = build_clause("p(a)");
  clause* b = build_clause("q(a)");
  cl_integrate(a);
  cl_integrate(b);
  // Counted after both clauses exist, so the check for two fewer shows that the marked clauses,
  // and no others, were released.
  const long cls = in_use(POOL_CLAUSE);
  mark_for_deletion(a);
  mark_for_deletion(b);
  EXPECT_EQ(clause_by_id(1), a);
  EXPECT_EQ(clause_by_id(2), b);
  delete_marked();
  EXPECT_EQ(clause_by_id(1), nullptr);
  EXPECT_EQ(clause_by_id(2), nullptr);
  // A head left on released clauses would make the next delete_marked work on them again.
  EXPECT_EQ(job().terms.pending_deletion, nullptr);
  EXPECT_EQ(in_use(POOL_CLAUSE), cls - 2);
  EXPECT_FALSE(job_over());
}

TEST_F(ClauseTest, HotClausesAreNumberedButUnshared) {
  clause* c = build_clause("p(f(a),a)");
  cl_insert_hot(c);
  EXPECT_EQ(c->id, 1);
  EXPECT_EQ(clause_by_id(1), c);
  term* atom = c->first_lit->atom;
  EXPECT_EQ(atom->container, c->first_lit);
  // A term that is not shared has a single holder, so its container can point straight back to the
  // argument cell that holds it.
  for (rel* r = atom->first_arg; r; r = r->next_arg) {
    EXPECT_EQ(r->parent, atom);
    EXPECT_EQ(r->arg->container, r);
  }
  // No bucket of the term store may have an entry, which shows that the terms of the hot clause
  // were not entered for sharing.
  for (term_ptr* b : job().terms.term_store.heads) EXPECT_EQ(b, nullptr);
}

TEST_F(ClauseTest, HotClauseReleaseReturnsEveryRecord) {
  const long terms = in_use(POOL_TERM), rels = in_use(POOL_REL), lits = in_use(POOL_LITERAL),
             cls = in_use(POOL_CLAUSE), cells = in_use(POOL_CLAUSE_PTR);
  // Both a and x occur twice. With nothing shared, each occurrence is a record of its own and has
  // to be freed separately, together with the table cell of the clause.
  clause* c = build_clause("|(p(f(a),a),-(=(g(x),x)))");
  cl_insert_hot(c);
  cl_del_hot(c);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(report(), "");
  EXPECT_EQ(clause_by_id(1), nullptr);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(in_use(POOL_REL), rels);
  EXPECT_EQ(in_use(POOL_LITERAL), lits);
  EXPECT_EQ(in_use(POOL_CLAUSE), cls);
  EXPECT_EQ(in_use(POOL_CLAUSE_PTR), cells);
}

TEST_F(ClauseTest, CopyClause) {
  clause* c = build_clause("#(|(-(p(x,y)),$ANS(y)),label(l))");
  // These fields get values other than zero so that a copied field can be told from a fresh one.
  // The type and the target of a literal carry over; id, weight, heat level, parents and
  // attributes start out empty.
  c->type = 2;
  c->pick_weight = 9;
  c->heat_level = 1;
  c->first_lit->target = 1;
  c->parents = get_int_ptr();
  cl_integrate(c);
  clause* d = copy_clause(c);
  EXPECT_EQ(d->id, 0);
  EXPECT_EQ(d->type, 2);
  EXPECT_EQ(d->pick_weight, 0);
  EXPECT_EQ(d->heat_level, 0);
  EXPECT_EQ(d->parents, nullptr);
  EXPECT_EQ(d->attributes, nullptr);
  // Compares the literals and not the whole record, since c has a number and a label and d has
  // neither.
  EXPECT_EQ(clause_identical(c, d), 1);
  literal* l = d->first_lit;
  EXPECT_EQ(l->sign, 0);
  EXPECT_EQ(l->target, 1);
  EXPECT_EQ(l->cont_cl, d);
  EXPECT_EQ(l->atom->container, l);
  EXPECT_EQ(atom_kind(l->atom), NORM_ATOM);
  EXPECT_EQ(arg(l->atom, 0)->sym_num, 0);  // standard variable names
  EXPECT_EQ(arg(l->atom, 1)->varnum, 1);
  EXPECT_NE(arg(l->atom, 0), arg(c->first_lit->atom, 0));  // nothing shared
  EXPECT_EQ(atom_kind(l->next_lit->atom), ANSWER);
  EXPECT_EQ(l->next_lit->target, 0);
  cl_del_unshared(d);
  EXPECT_EQ(report(), "");
}

TEST_F(ClauseTest, ClauseToTerm) {
  // The disjunction is nested to the right, the grouping that clause_to_term produces, so the
  // result can be compared with the same text. Sign 0 on q turns back into a minus term.
  clause* c = build_clause("|(p(x),|(-(q),r(a)))");
  term* t = clause_to_term(c);
  term* want = build_vars("|(p(x),|(-(q),r(a)))");
  EXPECT_EQ(term_identical(t, want), 1);
  EXPECT_NE(arg(t, 0), c->first_lit->atom);  // atoms are copies
  zap_term(t);
  zap_term(want);
  cl_del_unshared(c);

  // A single literal comes back as itself, with no '|' around it.
  clause* unit = build_clause("-(q(a))");
  t = clause_to_term(unit);
  want = build("-(q(a))");
  EXPECT_EQ(term_identical(t, want), 1);
  zap_term(t);
  zap_term(want);
  cl_del_unshared(unit);

  // Cleared beforehand, so that the check below can tell whether clause_to_term set it.
  job().terms.dollar_present = false;
  // A clause without literals is false, and it comes back as the constant $F.
  clause* empty = get_clause();
  t = clause_to_term(empty);
  EXPECT_EQ(t->type, NAME);
  EXPECT_EQ(is_symbol(t, "$F", 0), 1);
  EXPECT_FALSE(job().terms.dollar_present);  // building "$F" mentions no input symbol
  zap_term(t);
  free_clause(empty);
}

}  // namespace
}  // namespace tolvar
