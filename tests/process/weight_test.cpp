// Weights of terms and clauses: defaults, templates with multipliers and
// $dots, template order, answer literals, the max-args flags, overbeek
// terms and the template checks.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "input/input.h"
#include "base/option_index.h"
#include "process/process_fixture.h"
#include "orderings/weight.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class WeightTest : public ProcessTest {
 protected:
  // Builds an index from template texts; returns the number of errors.
  int install(int role, const std::vector<std::string>& templates) {
    term_ptr* head = nullptr;
    term_ptr** tail = &head;
    for (const std::string& t : templates) {
      term_ptr* cell = get_term_ptr();
      cell->t = term_of(t);
      *tail = cell;
      tail = &cell->next;
    }
    // The reader owns the list; it lives as long as the job here.
    return install_weight_list(role, head);
  }
};

struct TermCase {
  std::vector<std::string> templates;  // one pick_given list, may be empty
  std::string term;
  int weight;
};

TEST_F(WeightTest, TermWeightsByTemplatesAndDefaults) {
  const TermCase cases[] = {
      // Defaults: 1 for a variable or constant, 1 + the arguments else.
      {{}, "P(f(x), a)", 4},
      {{}, "x", 1},
      {{}, "g(f(f(a)), b, c)", 6},
      // Multiplier: 5 + 2 * weight(g(b)).
      {{"weight(f($(2), a), 5)"}, "f(g(b), a)", 9},
      // A multiplier on a position whose partner fails still leaves the
      // template unmatched: the default applies.
      {{"weight(f($(2), a), 5)"}, "f(g(b), b)", 4},
      // $dots matches the subterm itself or anything inside it.
      {{"weight(f($dots(g(x))), 7)"}, "f(h(g(y)))", 7},
      {{"weight(f($dots(g(x))), 7)"}, "f(g(z))", 7},
      {{"weight(f($dots(g(x))), 7)"}, "f(h(a))", 3},
      // Pattern variables match variables only (a constant is another
      // kind of term); $(1) is the pattern for "any term".
      {{"weight(f($dots(g(x))), 7)"}, "f(h(g(a)))", 4},
      {{"weight(g(x), 7)"}, "g(a)", 2},
      {{"weight(g($(1)), 7)"}, "g(a)", 8},
      // A template applies only to terms with its top symbol.
      {{"weight(g(x), 7)"}, "f(g(y))", 8},
      {{"weight(g(x), 7)"}, "g(y, z)", 3},
      // The first template of a bucket that matches wins.
      {{"weight(f(x), 10)", "weight(f(y), 20)"}, "f(z)", 10},
      {{"weight(f(a), 20)", "weight(f(x), 10)"}, "f(a)", 20},
      {{"weight(f(a), 20)", "weight(f(x), 10)"}, "f(y)", 10},
      {{"weight(f(x), 10)", "weight(f(a), 20)"}, "f(a)", 20},
      // Buckets of other symbols in between do not hide later templates.
      {{"weight(f(a), 20)", "weight(g(x), 3)", "weight(f(x), 10)"}, "f(y)", 10},
      // A variable pattern serves every variable, and only variables.
      {{"weight(x, 5)"}, "f(y, a)", 7},
      // Pattern variables match any variables, repeated or not.
      {{"weight(f(x, x), 9)"}, "f(y, z)", 9},
      {{"weight(f(x, x), 9)"}, "f(a, a)", 3},
      // Negative template values.
      {{"weight(a, -4)"}, "f(a, a)", -7},
      // The multiplier contributions of a failed try inside a $dots search
      // stay: g(c,a) adds 3 before failing on a, g(c,b) adds 3 and matches.
      {{"weight(f($dots(g($(3), b))), 0)"}, "f(h(g(c, a), g(c, b)))", 6},
      // The multiplier uses the same index for the subterm.
      {{"weight(f($(2)), 1)", "weight(a, 10)"}, "f(a)", 21},
      // Extreme template values: the products add up beyond any integer
      // type; the weight stays at the largest value, whatever the order.
      {{"weight(a, 2147483647)", "weight(f($(2147483647), $(2147483647), $(2147483647)), 0)"},
       "f(a, a, a)", INT_MAX},
      {{"weight(a, -2147483647)", "weight(f($(2147483647), $(2147483647), $(2147483647)), -9)"},
       "f(a, a, a)", INT_MIN},
      {{"weight(a, 2147483647)", "weight(f($dots(g($(2147483647), b))), 2147483647)"},
       "f(h(g(a, c), g(a, c), g(a, c), g(a, b)))", INT_MAX},
  };
  for (const TermCase& c : cases) {
    SCOPED_TRACE(c.term);
    job_.reset();
    SetUp();
    if (!c.templates.empty()) {
      ASSERT_EQ(install(WEIGHT_PICK_GIVEN, c.templates), 0);
    }
    term* t = term_of(c.term);
    EXPECT_EQ(term_weight(t, pick_index()), c.weight);
  }
}

struct ClauseCase {
  std::vector<std::string> templates;
  int neg_weight;
  std::string clause;
  int weight;
};

TEST_F(WeightTest, ClauseWeightsAddNegWeightForNegativeLiterals) {
  const ClauseCase cases[] = {
      {{}, 0, "-P(x) | Q(x)", 4},
      {{}, 3, "-P(x) | Q(x)", 7},
      {{}, 3, "-P(x) | -Q(x) | R", 11},
      // An answer literal weighs 0 and never adds neg_weight.
      {{}, 3, "P(a) | -$ANS(a)", 2},
      {{}, 0, "$ANS(f(a))", 0},
      // ... unless a template matches its atom.
      {{"weight($ANS(x), 4)"}, 3, "P(a) | -$ANS(y)", 6},
      // Atoms are weighed with the templates of their predicate.
      {{"weight(P($(0)), 1)"}, 0, "P(f(f(a))) | Q(a)", 3},
  };
  for (const ClauseCase& c : cases) {
    SCOPED_TRACE(c.clause);
    job_.reset();
    SetUp();
    if (!c.templates.empty()) {
      ASSERT_EQ(install(WEIGHT_PURGE_GEN, c.templates), 0);
    }
    parm(NEG_WEIGHT) = c.neg_weight;
    clause* cl = clause_of(c.clause);
    EXPECT_EQ(clause_weight(cl, purge_index()), c.weight);
    cl_del_unshared(cl);
  }
}

TEST_F(WeightTest, MaxArgsFlagsTakeTheHeaviestArgument) {
  term* atom_term = term_of("P(f(f(a)), b)");
  // Not an atom: a term is weighed by term_wt_max_args.
  EXPECT_EQ(term_weight(atom_term, nullptr), 5);
  flag(TERM_WT_MAX_ARGS) = 1;
  EXPECT_EQ(term_weight(atom_term, nullptr), 4);

  clause* cl = clause_of("P(f(g(a, b)), c)");
  flag(TERM_WT_MAX_ARGS) = 0;
  flag(ATOM_WT_MAX_ARGS) = 1;
  // 1 + max(weight f(g(a,b)) = 4, 1).
  EXPECT_EQ(clause_weight(cl, nullptr), 5);
  flag(TERM_WT_MAX_ARGS) = 1;
  // f(g(a,b)) now weighs 1 + (1 + max(1, 1)) = 3.
  EXPECT_EQ(clause_weight(cl, nullptr), 4);
  cl_del_unshared(cl);
}

TEST_F(WeightTest, OverbeekTermsMakeAtomArgumentsWeightless) {
  input_state().overbeek_terms = term_of("[f(x, y), g(a)]");
  struct Case {
    const char* clause;
    int weight;
  } cases[] = {
      // f(a, z) is an instance binding variables to a constant and a variable.
      {"P(f(a, z))", 1},
      {"P(g(a), b)", 2},
      // Binding a variable to a complex term does not count.
      {"P(f(g(a), b))", 5},
      {"P(g(b))", 3},
      // Only arguments of atoms are looked at.
      {"P(h(f(a, b)))", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    clause* cl = clause_of(c.clause);
    EXPECT_EQ(clause_weight(cl, nullptr), c.weight);
    cl_del_unshared(cl);
  }
  input_state().overbeek_terms = nullptr;
}

TEST_F(WeightTest, RolesFillTheirSlots) {
  ASSERT_EQ(install(WEIGHT_PICK_AND_PURGE, {"weight(a, 7)"}), 0);
  ASSERT_EQ(install(WEIGHT_TERMS, {"weight(a, 9)"}), 0);
  term* t = term_of("a");
  EXPECT_EQ(term_weight(t, pick_index()), 7);
  EXPECT_EQ(term_weight(t, purge_index()), 7);
  EXPECT_EQ(term_weight(t, terms_index()), 9);
  // A later pick list replaces the pick slot only.
  ASSERT_EQ(install(WEIGHT_PICK_GIVEN, {"weight(a, 3)"}), 0);
  EXPECT_EQ(term_weight(t, pick_index()), 3);
  EXPECT_EQ(term_weight(t, purge_index()), 7);
  free_weight_indexes();
  EXPECT_EQ(pick_index(), nullptr);
  EXPECT_EQ(purge_index(), nullptr);
  EXPECT_EQ(terms_index(), nullptr);
  EXPECT_EQ(term_weight(t, pick_index()), 1);
}

TEST_F(WeightTest, MalformedTemplatesAreReportedAndLeftOut) {
  const int errors = install(WEIGHT_PICK_GIVEN, {"weight(a, 7)", "foo(a)", "weight(b, c)",
                                                 "weight(b)", "weight(b, 2)"});
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(report(),
            "ERROR, weight template: foo(a).\n"
            "ERROR, weight template: weight(b,c).\n"
            "ERROR, weight template: weight(b).\n");
  EXPECT_EQ(term_weight(term_of("a"), pick_index()), 7);
  EXPECT_EQ(term_weight(term_of("b"), pick_index()), 2);
}

TEST_F(WeightTest, TemplateWithTooManyVariablesIsAnError) {
  std::string vars;
  for (int i = 0; i < 65; i++) vars += (i ? ",x" : "x") + std::to_string(i);
  std::string text = "weight(f(" + vars + "), 2)";
  const int errors = install(WEIGHT_PICK_GIVEN, {text, "weight(a, 5)"});
  EXPECT_EQ(errors, 1);
  const std::string r = report();
  EXPECT_EQ(r.rfind("ERROR, too many variables, max is 64: weight(f(x0,x1,", 0), 0u) << r;
  EXPECT_EQ(r.substr(r.size() - 9), "x64),2).\n") << r;
  EXPECT_EQ(term_weight(term_of("a"), pick_index()), 5);
}

}  // namespace
}  // namespace tolvar::testing
