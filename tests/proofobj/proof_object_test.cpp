// The pieces of proof objects and of the model-finder transformation that
// can be checked without a search: the lookup tables, the node and term
// notation, the pairing of literals, and the integer names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/model_finder.h"
#include "input/input.h"
#include "proofs/proof_object_internal.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// Feeds small hand-made inputs to the name, notation, lookup and pairing functions and compares
// exact texts, values and job-end codes. Clauses enter as text through parse_clause, are put into
// ProofObject nodes, and leave through clause_text and node_text, which capture what the print
// functions write to a stream. The node tests depend on the order in which nodes are made, since a
// node's number is printed and cited by later nodes. Failing calls run inside code_of_job_end,
// after which the report is searched for the message.
TEST(IntegerNames, Table) {
  struct Case {
    const char* s;
    bool nonneg;
    bool integer;
    int value;
  };
  // 2147483648 is one more than a 32-bit int holds: it still counts as a nonnegative name, being
  // all digits, but has no value. A lone sign and the empty string are neither.
  const Case cases[] = {
      {"0", true, true, 0},        {"+7", true, true, 7},  {"-7", false, true, -7},
      {"12a", false, false, 0},    {"", false, false, 0},  {"+", false, false, 0},
      {"-", false, false, 0},      {"a", false, false, 0}, {"2147483647", true, true, 2147483647},
      {"2147483648", true, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mf_nonneg_integer_name(c.s), c.nonneg) << c.s;
    int v = 0;
    EXPECT_EQ(mf_integer_name(c.s, &v), c.integer) << c.s;
    // The value column means something only where conversion is expected to succeed; the 0 in the
    // other rows is filler.
    if (c.integer) {
      EXPECT_EQ(v, c.value) << c.s;
    }
  }
}

class ProofObjectPieces : public JobTest {
 protected:
  // read_clause wants a stream, so the text is wrapped in a read-only memory stream, which is why
  // the const_cast does no harm. The status check is an EXPECT because an ASSERT cannot be used in
  // a function that returns a value.
  clause* parse_clause(const std::string& text) {
    std::FILE* fp = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ClauseRead got = read_clause(fp);
    clause* cl = got.cl;
    int status = got.status;
    std::fclose(fp);
    EXPECT_EQ(status, 1) << text;
    return cl;
  }
  std::string clause_text(const clause* c) {
    return captured([&](std::FILE* fp) { print_proof_object_clause(fp, c); });
  }
  std::string node_text(const proof_object_node* n) {
    return captured([&](std::FILE* fp) { print_proof_object_node(fp, n); });
  }
};

TEST_F(ProofObjectPieces, ClauseNotation) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // Variables are numbered by first occurrence, so x and y of the second row become v0 and v1. A
  // constant is a one-element list, and a clause is the list of its literals.
  const Case cases[] = {
      {"P(a).", "((P (a)))"},
      {"-P(x) | Q(f(x, y), b).", "((not (P v0)) (Q (f v0 v1) (b)))"},
      {"a = b | -(c = d).", "((= (a) (b)) (not (= (c) (d))))"},
      {"p.", "((p))"},
  };
  for (const Case& c : cases) {
    clause* cl = parse_clause(c.input);
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(clause_text(cl), c.expected) << c.input;
    cl_del_unshared(cl);
  }
}

TEST_F(ProofObjectPieces, NodeLinesByRule) {
  ProofObject po;
  clause* pa = parse_clause("P(a) | Q(x).");
  proof_object_node* in = po.add(PO_INPUT, pa);
  EXPECT_EQ(node_text(in), "(1 (input) ((P (a)) (Q v0)))\n");

  // Literal 2 is dropped although Q(x) is no copy of P(a): the node operation is not expected to
  // compare the literals.
  proof_object_node* m = po.merge(in, 2);
  EXPECT_EQ(node_text(m), "(2 (merge 1 (2)) ((P (a))))\n");

  proof_object_node* eq = po.add(PO_INPUT, parse_clause("a = b."));
  proof_object_node* f = po.flip(eq, 1);
  EXPECT_EQ(node_text(f), "(4 (flip 3 (1)) ((= (b) (a))))\n");

  proof_object_node* neg = po.add(PO_INPUT, parse_clause("-P(a)."));
  // Node 5 is -P(a) and node 2 is P(a), so nothing is left and the empty clause prints as ().
  proof_object_node* r = po.resolve(neg, 1, m, 1);
  EXPECT_EQ(node_text(r), "(6 (resolve 5 (1) 2 (1)) ())\n");

  proof_object_node* p = po.paramod(eq, 1, 1, in, {1, 1});
  EXPECT_EQ(node_text(p), "(7 (paramod 3 (1 1) 1 (1 1)) ((P (b)) (Q v0)))\n");

  // The literal is negative here, so the path needs one more 1 to pass through the "not" before it
  // reaches the argument of P.
  proof_object_node* np = po.paramod(eq, 1, 1, neg, {1, 1, 1});
  EXPECT_EQ(node_text(np), "(8 (paramod 3 (1 1) 5 (1 1 1)) ((not (P (b)))))\n");

  // An instantiate node lists every slot that has a term, in slot order.
  proof_object_node* i = po.add(PO_INSTANTIATE, parse_clause("P(a) | Q(f(b))."));
  i->parent1 = 1;
  i->subst[0] = copy_term(arg(nth_literal(i->c, 2)->atom, 0));
  // Slot 70 lies far from slot 0, so the printer must skip the empty slots between them. The terms
  // are copied so that the node's substitution does not share them with its clause.
  i->subst[70] = copy_term(arg(nth_literal(i->c, 1)->atom, 0));
  EXPECT_EQ(node_text(i), "(9 (instantiate 1 ((v0 . (f (b)))(v70 . (a)))) ((P (a)) (Q (f (b)))))\n");
}

TEST_F(ProofObjectPieces, RuleNames) {
  const std::vector<std::pair<int, const char*>> names = {
      {0, "undefined"}, {1, "input"},   {2, "instantiate"}, {3, "merge"},
      {4, "resolve"},   {5, "paramod"}, {6, "flip"},        {7, "unknown"}, {-1, "unknown"}};
  for (const auto& [rule, name] : names) EXPECT_STREQ(proof_rule_name(rule), name) << rule;
}

TEST_F(ProofObjectPieces, BadRuleEndsTheJob) {
  ProofObject po;
  proof_object_node* n = po.add(9, parse_clause("P(a)."));
  EXPECT_EQ(code_of_job_end([&] { print_proof_object_node(out(), n); }), EXIT_ABNORMAL_END);
  EXPECT_NE(report().find("print_proof_object_node, bad rule"), std::string::npos);
}

TEST_F(ProofObjectPieces, TableKeysAreUnique) {
  GenTab t;
  int values[3];
  // Keys in one bucket (mod 100) and in different ones.
  t.insert(105, &values[0]);
  t.insert(5, &values[1]);
  t.insert(7, &values[2]);
  EXPECT_EQ(t.find(5), &values[1]);
  EXPECT_EQ(t.find(105), &values[0]);
  EXPECT_EQ(t.find(7), &values[2]);
  // 205 falls into the same bucket as 5 and 105, so the search must compare whole keys and not
  // just buckets.
  EXPECT_EQ(t.find(205), nullptr);
  EXPECT_FALSE(job_over());
  EXPECT_EQ(code_of_job_end([&] { t.insert(105, &values[2]); }), EXIT_ABNORMAL_END);
  EXPECT_NE(report().find("insert_into_gen_tab, key already there"), std::string::npos);
  // The refused insertion must leave the first entry in place.
  EXPECT_EQ(t.find(105), &values[0]);
}

TEST_F(ProofObjectPieces, MatchClausesPairsVariantsAndExchangedSides) {
  struct Case {
    const char* first;
    const char* second;
    std::vector<int> map;  // empty: no pairing
    const char* error;
  };
  // Entry i of the map is the number of the second clause's literal paired with literal i of the
  // first. It is negative when the equation's sides are exchanged, so a = b against b = a gives
  // -1.
  const Case cases[] = {
      {"P(x) | Q(y).", "Q(z) | P(w).", {2, 1}, nullptr},
      {"a = b.", "b = a.", {-1}, nullptr},
      {"P(x, y) | P(y, x).", "P(u, v) | P(v, u).", {1, 2}, nullptr},
      // Same shape but not a variant: x is used twice on one side only.
      {"P(x, x).", "P(u, v).", {}, "match_clauses, literals don't match"},
      {"P(a) | Q(a).", "P(a).", {}, "match_clauses, different numbers of literals"},
      {"P(a).", "-P(a).", {}, "match_clauses, literals don't match"},
  };
  for (const Case& c : cases) {
    // The old job is destroyed before the new one is built; a plain assignment would build the new
    // one first. Each row needs its own job because an error row ends the one it runs in.
    job_.reset();
    job_ = std::make_unique<TestJob>();
    clause* a = parse_clause(c.first);
    clause* b = parse_clause(c.second);
    std::vector<int> map;
    if (c.error == nullptr) {
      EXPECT_TRUE(match_clauses(a, b, map)) << c.first << " / " << c.second;
      EXPECT_EQ(map, c.map) << c.first << " / " << c.second;
      cl_del_unshared(a);
      cl_del_unshared(b);
    } else {
      EXPECT_EQ(code_of_job_end([&] { match_clauses(a, b, map); }), EXIT_ABNORMAL_END)
          << c.first << " / " << c.second;
      EXPECT_NE(report().find(c.error), std::string::npos) << c.first;
    }
  }
}

}  // namespace
}  // namespace tolvar::testing
