// Reading and writing formula lists: the tree each formula gives, the
// term written back for it, and the refusal of Skolem-form symbols.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "formulas/formulas.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "base/pools.h"

namespace tolvar::testing {
namespace {

struct ListRun {
  FormulaListRead read;
  std::string echo;  // what print_formula_list writes
};

ListRun read_and_print(const std::string& text) {
  std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ListRun r{read_formula_list(in), ""};
  std::fclose(in);
  r.echo = captured([&](std::FILE* fp) { print_formula_list(fp, r.read.formulas); });
  return r;
}

// Node types of the tree in preorder, e.g. "Q(A,O(A,N(A)))".
std::string shape(const formula* f) {
  static const char* const letters = "?ANCOIEQ";
  std::string s(1, letters[f->type]);
  if (f->type == QUANT) s += f->quant_type == ALL_QUANT ? "all" : "ex";
  if (!f->first_child) return s;
  s += "(";
  for (const formula* c = f->first_child; c; c = c->next) {
    s += shape(c);
    if (c->next) s += ",";
  }
  return s + ")";
}

class FormulaList : public JobTest {};

TEST_F(FormulaList, TreesAndTheirTerms) {
  struct Case {
    const char* input;
    const char* tree;
    const char* written;
  };
  const Case cases[] = {
      // & and | are flattened; -> and <-> keep their two children.
      {"a & (b & c) & d.", "C(A,A,A,A)", "a&b&c&d"},
      {"(a | b) | (c & d).", "O(A,A,C(A,A))", "a|b|c&d"},
      {"(a -> b) <-> -c.", "E(I(A,A),N(A))", "(a->b)<-> -c"},
      // A quantifier chain; the word is written again where it changes.
      {"all x y exists z p(x,y,z).", "Qall(Qall(Qex(A)))", "all x y exists z p(x,y,z)"},
      {"exists x (p(x) & (all y q(y))).", "Qex(C(A,Qall(A)))", "exists x (p(x)& (all y q(y)))"},
      {"p(f(x),a).", "A", "p(f(x),a)"},
  };
  for (const Case& c : cases) {
    ListRun r = read_and_print(std::string(c.input) + "\nend_of_list.\n");
    ASSERT_NE(r.read.formulas, nullptr) << c.input;
    EXPECT_EQ(r.read.errors, 0) << c.input;
    EXPECT_EQ(shape(r.read.formulas->f), c.tree) << c.input;
    EXPECT_EQ(r.echo, std::string(c.written) + ".\nend_of_list.\n") << c.input;
    zap_formula_list(r.read.formulas);
  }
  EXPECT_EQ(report(), "");
  const PoolCounters& pc = pool_state().pools[POOL_FORMULA];
  EXPECT_EQ(pc.gets, pc.frees);
}

TEST_F(FormulaList, SkolemFormSymbolsAreRefusedAndCounted) {
  ListRun r = read_and_print("p($c1).\nq.\nall x r(x,$f2(x)).\nend_of_list.\n");
  EXPECT_EQ(r.read.errors, 2);
  EXPECT_EQ(r.echo, "q.\nend_of_list.\n");
  EXPECT_EQ(report(),
            "\nERROR, input formula contains Skolem symbol:\np($c1).\n\n"
            "\nERROR, input formula contains Skolem symbol:\nall x r(x,$f2(x)).\n\n");
  zap_formula_list(r.read.formulas);
}

}  // namespace
}  // namespace tolvar::testing
