// Formula lists: reading (Skolem-form names refused), the formula trees
// built from terms, writing them back, and the release of every record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formulas/formulas.h"
#include "terms/reader.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class FormulaListTest : public JobTest {
 protected:
  // The stream reads from buf, a writable local copy, so it is closed before buf goes out of
  // scope. The caller releases the returned formulas with zap_formula_list.
  FormulaListRead read(const std::string& text) {
    std::string buf = text + "\n";
    std::FILE* in = fmemopen(buf.data(), buf.size(), "r");
    FormulaListRead r = read_formula_list(in);
    std::fclose(in);
    return r;
  }
  // The list written back, as print_formula_list writes it.
  std::string printed(const formula_ptr* fl) {
    return captured([&](std::FILE* fp) { print_formula_list(fp, fl); });
  }
};

TEST_F(FormulaListTest, FormulasAreWrittenBackAsTerms) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Parentheses the tree does not need are dropped: nested & or | chains become one run,
  // neighbouring quantifiers of one kind share a prefix, and b&c stands bare under | while a|b
  // keeps its brackets under &. An inequality comes back as a negated equality.
  const Case cases[] = {
      {"all x (p(x) -> (exists y q(x,y))).", "all x (p(x)-> (exists y q(x,y)))."},
      {"all x all y p(x,y).", "all x y p(x,y)."},
      {"all x exists y all z p(x,y,z).", "all x exists y all z p(x,y,z)."},
      {"exists x exists y p(x,y).", "exists x y p(x,y)."},
      {"(a & b) & (c & d).", "a&b&c&d."},
      {"a | (b | c).", "a|b|c."},
      {"(a | b) & c.", "(a|b)&c."},
      {"a | (b & c).", "a|b&c."},
      {"-(-a).", "-(-a)."},
      {"p -> q.", "p->q."},
      {"(p -> q) -> r.", "(p->q)->r."},
      {"-(p <-> q).", "-(p<->q)."},
      {"x != y.", "-(x=y)."},
      {"p(x).", "p(x)."},
  };
  for (const Case& c : cases) {
    FormulaListRead r = read(std::string(c.in) + " end_of_list.");
    EXPECT_EQ(r.errors, 0) << c.in;
    EXPECT_EQ(printed(r.formulas), std::string(c.out) + "\nend_of_list.\n") << c.in;
    zap_formula_list(r.formulas);
  }
  EXPECT_EQ(report(), "");
}

TEST_F(FormulaListTest, TreesFlattenConjunctionsAndNestQuantifiers) {
  FormulaListRead r = read("(a & b) & c. a | (b & c). all x exists y p(x,y). p -> q. end_of_list.");
  ASSERT_EQ(r.errors, 0);
  const formula* f = r.formulas->f;
  ASSERT_EQ(f->type, AND);
  // (a & b) & c must be one AND node with three atoms, not an AND inside an AND.
  int n = 0;
  for (const formula* c = f->first_child; c; c = c->next) {
    EXPECT_EQ(c->type, ATOM);
    n++;
  }
  EXPECT_EQ(n, 3);

  f = r.formulas->next->f;
  ASSERT_EQ(f->type, OR);
  EXPECT_EQ(f->first_child->type, ATOM);
  // A child with a different connective is not merged, so the AND stays a node of its own.
  EXPECT_EQ(f->first_child->next->type, AND);
  EXPECT_EQ(f->first_child->next->next, nullptr);

  f = r.formulas->next->next->f;
  ASSERT_EQ(f->type, QUANT);
  EXPECT_EQ(f->quant_type, ALL_QUANT);
  // A quantifier node keeps its variable in atom, as the name x with arity 0, and its scope in
  // first_child.
  EXPECT_TRUE(is_symbol(f->atom, "x", 0));
  ASSERT_EQ(f->first_child->type, QUANT);
  EXPECT_EQ(f->first_child->quant_type, EXISTS_QUANT);
  EXPECT_EQ(f->first_child->first_child->type, ATOM);

  f = r.formulas->next->next->next->f;
  ASSERT_EQ(f->type, IMP);
  EXPECT_EQ(f->first_child->type, ATOM);
  EXPECT_EQ(f->first_child->next->type, ATOM);
  zap_formula_list(r.formulas);
}

TEST_F(FormulaListTest, EmptyConnectivesAreTrueAndFalse) {
  // A conjunction without children is written as TRUE and a disjunction without children as FALSE.
  // The terms are separate records, so they and the formulas are each released.
  formula* t = get_formula();
  t->type = AND;
  formula* f = get_formula();
  f->type = OR;
  term* tt = formula_to_term(t);
  term* ft = formula_to_term(f);
  EXPECT_TRUE(is_symbol(tt, "TRUE", 0));
  EXPECT_TRUE(is_symbol(ft, "FALSE", 0));
  zap_term(tt);
  zap_term(ft);
  zap_formula(t);
  zap_formula(f);
}

TEST_F(FormulaListTest, SkolemNamesAndSyntaxErrorsAreCountedAndDropped) {
  // The three errors are p($c1), r($f2(a)) and the broken s(. term. $c has no digits and is
  // accepted, and u stands after end_of_list, so it is not in the result.
  FormulaListRead r = read("p($c1). q. r($f2(a)). s(. t($c). end_of_list. u.");
  EXPECT_EQ(r.errors, 3);
  EXPECT_EQ(printed(r.formulas), "q.\nt($c).\nend_of_list.\n");
  std::string rep = report();
  EXPECT_NE(rep.find("\nERROR, input formula contains Skolem symbol:\np($c1).\n\n"), std::string::npos);
  EXPECT_NE(rep.find("\nERROR, input formula contains Skolem symbol:\nr($f2(a)).\n\n"),
            std::string::npos);
  zap_formula_list(r.formulas);
}

TEST_F(FormulaListTest, EndOfStreamEndsTheList) {
  // Running out of input is an ordinary end, not an error. The printer writes end_of_list itself,
  // even for a null list.
  FormulaListRead r = read("a. b.");
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(printed(r.formulas), "a.\nb.\nend_of_list.\n");
  zap_formula_list(r.formulas);
  EXPECT_EQ(printed(nullptr), "end_of_list.\n");
}

TEST_F(FormulaListTest, EveryRecordGoesBackToItsPool) {
  // Terms may be in use before the read, so their count is compared with this baseline, whereas
  // both formula pools must fall to zero.
  long terms = in_use(POOL_TERM);
  FormulaListRead r = read("all x (p(x) <-> -(q(x) | r & s)). exists y t(y). end_of_list.");
  EXPECT_GT(in_use(POOL_FORMULA), 0);
  // Printed before the release, so the counts below also cover terms built for printing.
  std::string once = printed(r.formulas);
  zap_formula_list(r.formulas);
  EXPECT_EQ(in_use(POOL_FORMULA), 0);
  EXPECT_EQ(in_use(POOL_FORMULA_PTR), 0);
  EXPECT_EQ(in_use(POOL_TERM), terms);
  EXPECT_EQ(once, "all x (p(x)<-> -(q(x)|r&s)).\nexists y t(y).\nend_of_list.\n");
}

}  // namespace
}  // namespace tolvar::testing
