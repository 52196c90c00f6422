// gL-id rewriting of single clauses: which identical subterm pairs are
// replaced by new variables, the history entries it appends, and the
// clauses it leaves alone.
#include <string>
#include <vector>

#include "infer/clause_text.h"
#include "infer/rules.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// "eq" in the compact text stands for the equality symbol.
clause* equation_clause(const std::string& text) {
  clause* c = make_clause(text);
  const int eq = symbol_number("=", 2);
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (l->atom->sym_num == symbol_number("eq", 2)) l->atom->sym_num = static_cast<std::uint16_t>(eq);
    classify_atom(l);
  }
  return c;
}

class GeoRewriteTest : public JobTest {};

TEST_F(GeoRewriteTest, ReplacesIdenticalPairs) {
  struct Case {
    const char* input;
    int result;
    const char* output;
    int gl_id_entries;
  };
  const Case cases[] = {
      // f(a,x) = f(a,y): the a's become one new variable.
      {"eq(f(a,x),f(a,y))", 1, "=(f(x,y),f(x,z))", 1},
      // x occurs exactly twice in the atom: left alone.
      {"eq(f(x,b),f(x,d))", 0, "=(f(x,b),f(x,d))", 0},
      // x occurs three times: replaced.
      {"eq(f(x,g(x)),f(x,h(a)))", 1, "=(f(x,g(y)),f(x,h(a)))", 1},
      // Two positions, two new variables, two entries; no descent below a
      // replaced pair.
      {"eq(f(g(a),b,c),f(g(a),b,d))", 1, "=(f(x,y,c),f(x,y,d))", 2},
      // Different symbols at the top: nothing below is compared.
      {"eq(f(a),g(a))", 0, "=(f(a),g(a))", 0},
      // Identical sides: one replacement at the top.
      {"eq(f(a),f(a))", 1, "=(x,x)", 1},
      // Not a unit positive equality.
      {"-eq(f(a,x),f(a,y))", 0, "-=(f(a,x),f(a,y))", 0},
      {"eq(f(a,x),f(a,y))|P(a)", 0, "=(f(a,x),f(a,y))|P(a)", 0},
      {"P(f(a),f(a))", 0, "P(f(a),f(a))", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    clause* cl = equation_clause(c.input);
    EXPECT_EQ(geo_rewrite(cl), c.result);
    EXPECT_EQ(clause_text(cl), c.output);
    EXPECT_EQ(history_of(cl), std::vector<int>(c.gl_id_entries, -15));
    cl_del_unshared(cl);
  }
}

TEST_F(GeoRewriteTest, NewVariablesFollowTheBiggestOne) {
  clause* cl = equation_clause("eq(f(a,z9),f(a,z9))");
  // Written names hide numbers: check the variable numbers themselves.
  term* atom = cl->first_lit->atom;
  rel* side = atom->first_arg;
  const int before = max_var_number(atom);
  EXPECT_EQ(geo_rewrite(cl), 1);
  EXPECT_EQ(side->arg->type, VARIABLE);
  EXPECT_EQ(side->arg->varnum, before + 1);
  EXPECT_EQ(side->next_arg->arg->varnum, before + 1);
  cl_del_unshared(cl);
}

TEST_F(GeoRewriteTest, NoVariableNumberAbove63) {
  clause* cl = equation_clause("eq(f(a,x),f(a,y))");
  // Give y the last number a context can hold.
  cl->first_lit->atom->first_arg->next_arg->arg->first_arg->next_arg->arg->varnum = 63;
  EXPECT_EQ(geo_rewrite(cl), 0);
  EXPECT_EQ(clause_text(cl), "=(f(a,x),f(a,y))");
  EXPECT_TRUE(history_of(cl).empty());
  cl_del_unshared(cl);
}

}  // namespace
}  // namespace tolvar::testing
