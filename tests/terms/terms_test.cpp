// Variable numbering, copying and releasing terms, and the structural
// queries on terms.
#include <gtest/gtest.h>

#include <string>

#include "build_terms.h"
#include "base/option_index.h"
#include "support/job_fixture.h"

namespace tolvar {
namespace {

using testing::build;
using testing::build_vars;
using testing::in_use;
using testing::JobTest;

// Adds nothing to JobTest. A term made by build or build_vars belongs to the test, which gives it
// back with zap_term. build leaves variables unmarked until assign_variable_numbers is called.
class TermTest : public JobTest {};

// f(x1,...,xn) with n distinct variable names.
std::string wide(int n) {
  std::string s = "f(";
  // The comma goes before every name but the first, so wide(3) is f(x0,x1,x2). The leading x makes
  // each name a variable in the default style.
  for (int i = 0; i < n; i++) s += (i ? ",x" : "x") + std::to_string(i);
  return s + ")";
}

TEST_F(TermTest, VariablesNumberedInOrderOfFirstOccurrence) {
  term* t = build("f(y,g(x,a),y,z)");
  // Returns 1 on success and 0 when there are too many variables.
  ASSERT_EQ(assign_variable_numbers(t), 1);
  struct Want {
    term* t;
    TermKind type;
    int varnum;
    const char* name;
  };
  // Arguments are visited from left to right and each one completely before the next: y gets 0,
  // the x inside g gets 1, the second y gets 0 again and z gets 2. The constant stays a NAME with
  // varnum 0.
  const Want want[] = {{arg(t, 0), VARIABLE, 0, "y"},
                       {arg(arg(t, 1), 0), VARIABLE, 1, "x"},
                       {arg(arg(t, 1), 1), NAME, 0, "a"},
                       {arg(t, 2), VARIABLE, 0, "y"},
                       {arg(t, 3), VARIABLE, 2, "z"}};
  for (const Want& w : want) {
    EXPECT_EQ(w.t->type, w.type) << w.name;
    EXPECT_EQ(w.t->varnum, w.varnum) << w.name;
    EXPECT_STREQ(symbol_name(w.t->sym_num), w.name);  // the name stays for printing
  }
  EXPECT_EQ(t->type, COMPLEX);
  // This is the highest number and not the count: three variables give 2.
  EXPECT_EQ(max_var_number(t), 2);
  zap_term(t);
}

TEST_F(TermTest, FunctorsNeverBecomeVariables) {
  term* t = build("x(a)");
  ASSERT_EQ(assign_variable_numbers(t), 1);
  EXPECT_EQ(t->type, COMPLEX);
  // -1 says that there is no variable, since 0 is the number of the first one.
  EXPECT_EQ(max_var_number(t), -1);
  zap_term(t);
}

TEST_F(TermTest, PrologStyleVariables) {
  // Has to be set before the numbering, which is when names are sorted into variables and
  // constants.
  flag(PROLOG_STYLE_VARIABLES) = 1;
  term* t = build("f(X,x,_1,Abc,X)");
  ASSERT_EQ(assign_variable_numbers(t), 1);
  const TermKind type[] = {VARIABLE, NAME, VARIABLE, VARIABLE, VARIABLE};
  // X gets 0, _1 gets 1, Abc gets 2 and the second X gets 0 again. The 0 of the small x is only
  // the default of a constant.
  const int varnum[] = {0, 0, 1, 2, 0};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(arg(t, i)->type, type[i]) << i;
    EXPECT_EQ(arg(t, i)->varnum, varnum[i]) << i;
  }
  zap_term(t);
}

TEST_F(TermTest, SixtyFourVariablesFitSixtyFiveDoNot) {
  term* t64 = build(wide(64));
  EXPECT_EQ(assign_variable_numbers(t64), 1);
  EXPECT_EQ(max_var_number(t64), 63);
  zap_term(t64);
  term* t65 = build(wide(65));
  EXPECT_EQ(assign_variable_numbers(t65), 0);
  zap_term(t65);
  // A repeated name is not a new variable.
  term* again = build(wide(64).insert(wide(64).size() - 1, ",x0"));
  // The extra name goes in before the closing parenthesis, which gives 65 arguments but still 64
  // different variables.
  EXPECT_EQ(assign_variable_numbers(again), 1);
  zap_term(again);
}

TEST_F(TermTest, NamedVariablesAreRenumberedPerCall) {
  term* t = build_vars("f(x,y)");
  // Renumbering a part on its own starts again at 0.
  ASSERT_EQ(assign_variable_numbers(arg(t, 1)), 1);
  // Within the whole term y was number 1, after x.
  EXPECT_EQ(arg(t, 1)->varnum, 0);
  // An anonymous variable is left alone.
  arg(t, 0)->sym_num = 0;
  // 9 could not come from numbering this term, so it shows whether the field was touched.
  arg(t, 0)->varnum = 9;
  ASSERT_EQ(assign_variable_numbers(t), 1);
  EXPECT_EQ(arg(t, 0)->varnum, 9);
  // The anonymous variable uses up no number, so y is now the first one counted.
  EXPECT_EQ(arg(t, 1)->varnum, 0);
  zap_term(t);
}

TEST_F(TermTest, CopyHasSameShapeAndClearFields) {
  term* t = build_vars("f(g(x),a,y)");
  // Values other than 0, so that a copy which took over these fields would show it below.
  t->bits = 3;
  t->fpa_id = 17;
  arg(t, 0)->bits = 1;
  term* c = copy_term(t);
  // The marks set above differ between the two terms, so identity does not look at bits or fpa_id.
  EXPECT_EQ(term_identical(t, c), 1);
  EXPECT_NE(c, t);
  EXPECT_EQ(c->bits, 0);
  EXPECT_EQ(c->fpa_id, 0);
  EXPECT_EQ(c->container, nullptr);
  EXPECT_EQ(arg(c, 0)->bits, 0);
  EXPECT_EQ(arg(c, 2)->sym_num, arg(t, 2)->sym_num);
  for (rel* r = c->first_arg; r; r = r->next_arg) {
    // The copy stands alone: it is linked into nothing until set_up_links or a similar step is run
    // on it.
    EXPECT_EQ(r->parent, nullptr);
    EXPECT_EQ(r->next_occ, nullptr);
  }
  zap_term(t);
  zap_term(c);
}

TEST_F(TermTest, ZapReleasesEveryRecord) {
  long terms = in_use(POOL_TERM), rels = in_use(POOL_REL);
  term* t = build_vars("f(g(x,h(a)),b)");
  // Six terms (f, g, x, h, a and b) and one rel for each of the five arguments. Differences are
  // used because the pools may already hold other records.
  EXPECT_EQ(in_use(POOL_TERM), terms + 6);
  EXPECT_EQ(in_use(POOL_REL), rels + 5);
  zap_term(t);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(in_use(POOL_REL), rels);
}

TEST_F(TermTest, ZapOfContainedTermWarnsAndFreesNothing) {
  clause* c = testing::build_clause("p(a)");
  ASSERT_NE(c, nullptr);
  term* atom = c->first_lit->atom;
  long terms = in_use(POOL_TERM);
  // The atom still belongs to its clause, so zap_term must refuse it. Its text is taken beforehand
  // to build the expected warning.
  const std::string shown = testing::printed(atom);
  zap_term(atom);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(report(), "WARNING, zap_term, contained term: " + shown + ".\n\n");
  // The release goes through the clause that owns the atom.
  cl_del_unshared(c);
}

TEST_F(TermTest, ClearVarNames) {
  term* t = build_vars("f(x,g(y),a)");
  int a = arg(t, 2)->sym_num;
  clear_var_names(t);
  EXPECT_EQ(arg(t, 0)->sym_num, 0);
  EXPECT_EQ(arg(arg(t, 1), 0)->sym_num, 0);
  // Only the name is cleared. The number stays, so the variable is still told apart from the
  // others.
  EXPECT_EQ(arg(arg(t, 1), 0)->varnum, 1);
  EXPECT_EQ(arg(t, 2)->sym_num, a);
  zap_term(t);
}

TEST_F(TermTest, IdentityTests) {
  struct Case {
    const char* a;
    const char* b;
    int identical;
    int up_to_vars;
  };
  // The second test lets any variable match any other without asking for a consistent renaming:
  // f(x,y) and f(x,x) pass. A variable does not match a constant, so f(x,a) and f(a,a) fail.
  const Case cases[] = {
      {"f(x,a)", "f(x,a)", 1, 1}, {"f(x,a)", "f(y,a)", 0, 1}, {"f(x,a)", "f(a,a)", 0, 0},
      {"f(a)", "f(a,a)", 0, 0},   {"f(a)", "g(a)", 0, 0},     {"a", "a", 1, 1},
      {"x", "y", 0, 1},           {"f(x,y)", "f(x,x)", 0, 1}, {"f(g(a))", "f(g(b))", 0, 0},
  };
  for (const Case& c : cases) {
    // Both sides numbered as one term so that variable numbers are shared.
    term* both = build_vars(std::string("pair(") + c.a + "," + c.b + ")");
    EXPECT_EQ(term_identical(arg(both, 0), arg(both, 1)), c.identical) << c.a << " " << c.b;
    EXPECT_EQ(identical_up_to_vars(arg(both, 0), arg(both, 1)), c.up_to_vars)
        << c.a << " " << c.b;
    zap_term(both);
  }
}

TEST_F(TermTest, SubtermOccurrences) {
  struct Case {
    const char* sub;
    const char* t;
    int occurs;
    int count;
  };
  // The whole term counts as its own subterm, as f(a) in f(a) shows. In g(g(x)) only the inner
  // part equals g(x), so the count is 1.
  const Case cases[] = {
      {"a", "f(a,g(a),b)", 1, 2},  {"g(a)", "f(a,g(a),b)", 1, 1},
      {"c", "f(a,g(a),b)", 0, 0},  {"f(a)", "f(a)", 1, 1},
      {"x", "f(x,g(x))", 1, 2},    {"g(x)", "g(g(x))", 1, 1},
  };
  for (const Case& c : cases) {
    term* both = build_vars(std::string("pair(") + c.sub + "," + c.t + ")");
    EXPECT_EQ(subterm_occurs(arg(both, 0), arg(both, 1)), c.occurs) << c.sub << " in " << c.t;
    EXPECT_EQ(subterm_count(arg(both, 0), arg(both, 1)), c.count) << c.sub << " in " << c.t;
    zap_term(both);
  }
}

TEST_F(TermTest, SymbolOccurs) {
  term* t = build_vars("f(x,g(a))");
  EXPECT_EQ(symbol_occurs(symbol_number("f", 2), t), 1);
  EXPECT_EQ(symbol_occurs(symbol_number("a", 0), t), 1);
  EXPECT_EQ(symbol_occurs(symbol_number("g", 1), t), 1);
  EXPECT_EQ(symbol_occurs(symbol_number("b", 0), t), 0);
  // The variable does hold this very number in sym_num, for printing, but it must not count as an
  // occurrence.
  EXPECT_EQ(symbol_occurs(symbol_number("x", 0), t), 0);  // variables carry no symbol
  zap_term(t);
}

TEST_F(TermTest, ProperLists) {
  struct Case {
    const char* t;
    int proper;
  };
  // Only the chain of second arguments matters: it must end in $nil with arity 0. Elements can be
  // variables, and $nil as an element, as in the last case, does not end the list.
  const Case cases[] = {{"$nil", 1},
                        {"$cons(a,$nil)", 1},
                        {"$cons(a,$cons(x,$nil))", 1},
                        {"$cons(a,x)", 0},
                        {"$cons(a,b)", 0},
                        {"x", 0},
                        {"$nil(a)", 0},
                        {"$cons($nil,$cons(a,$cons(b,c)))", 0}};
  for (const Case& c : cases) {
    term* t = build_vars(c.t);
    EXPECT_EQ(is_proper_list(t), c.proper) << c.t;
    zap_term(t);
  }
}

TEST_F(TermTest, SetUpLinks) {
  term* t = build("p(f(a),b)");
  set_up_links(t);
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    EXPECT_EQ(r->parent, t);
    EXPECT_EQ(r->arg->container, r);
  }
  term* f = arg(t, 0);
  EXPECT_EQ(f->first_arg->parent, f);
  EXPECT_EQ(f->first_arg->arg->container, f->first_arg);
  // Undo for the release.
  for (term* s : {arg(t, 0), arg(t, 1), arg(f, 0)}) s->container = nullptr;
  zap_term(t);
}

TEST_F(TermTest, PoolReusesFreedRecords) {
  term* t = get_term();
  // Leaves marks in the record, so that the checks after its reuse show whether it was cleared.
  t->bits = 5;
  t->sym_num = 9;
  // Taken while t is in use: freeing it must raise avail by one, and getting it again must bring
  // the old value back.
  const PoolCounters before = pool_state().pools[POOL_TERM];
  const int blocks = pool_state().mallocs;
  free_term(t);
  EXPECT_EQ(pool_state().pools[POOL_TERM].avail, before.avail + 1);
  term* again = get_term();
  EXPECT_EQ(again, t);  // the freed record is handed out again
  EXPECT_EQ(again->bits, 0);
  EXPECT_EQ(again->sym_num, 0);
  EXPECT_EQ(pool_state().pools[POOL_TERM].avail, before.avail);
  // Reuse comes before growth: no new block was asked for.
  EXPECT_EQ(pool_state().mallocs, blocks);
  free_term(again);
}

}  // namespace
}  // namespace tolvar
