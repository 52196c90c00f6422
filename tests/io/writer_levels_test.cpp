// The writer keeps every level of a written term within the reader's limit
// of 1000 terms and operators: long operator chains are written as the
// operator rules say while they fit, and get parentheses where a level
// would otherwise hold more, so that the text reads back as the same term.
#include <gtest/gtest.h>

#include <string>

#include "io/io_helpers.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// op(x, op(x, ... op(x, last))) with n copies of x, in prefix notation.
std::string right_chain(const std::string& op, const std::string& x, int n,
                        const std::string& last) {
  std::string s;
  for (int i = 0; i < n; i++) s += op + "(" + x + ",";
  s += last;
  s += std::string(static_cast<size_t>(n), ')');
  return s;
}

// op(op(... op(first, x) ...), x) with n copies of x.
std::string left_chain(const std::string& op, const std::string& first, const std::string& x,
                       int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += op + "(";
  s += first;
  for (int i = 0; i < n; i++) s += "," + x + ")";
  return s;
}

// op(op(... op(x))) with n operators (prefix or postfix).
std::string unary_chain(const std::string& op, int n, const std::string& x) {
  std::string s;
  for (int i = 0; i < n; i++) s += op + "(";
  s += x;
  s += std::string(static_cast<size_t>(n), ')');
  return s;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; i++) r += s;
  return r;
}

struct LevelCase {
  const char* name;
  std::string term;  // prefix notation
  std::string text;  // exact text, or empty when only the read-back is checked
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class WriterLevels : public JobTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    ASSERT_EQ(define_operator(450, YFX, "**"), 1);
    ASSERT_EQ(define_operator(900, FY, "~"), 1);
    ASSERT_EQ(define_operator(600, YF, "@@"), 1);
  }
};

TEST_P(WriterLevels, LongChainsReadBackIdentical) {
  const LevelCase& c = GetParam();
  term* t = build_term(c.term);
  const std::string text = term_string(t);
  if (!c.text.empty()) {
    EXPECT_EQ(text, c.text);
  }
  ASSERT_LT(text.size(), static_cast<size_t>(MAX_BUF - 1));
  std::FILE* in = text_stream(text + ".");
  ReadResult r = read_next_term(in);
  std::fclose(in);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(same_term(t, r.t)) << "wrote " << text.substr(0, 200) << "...";
  EXPECT_EQ(report(), "");
  zap_term(t);
  if (r.t) zap_term(r.t);
}

const LevelCase kLevelCases[] = {
    // 500 names and 499 operators: 999 entries fit and are written plainly.
    {"sum_of_999_entries", right_chain("+", "a", 499, "a"), repeat("a+", 499) + "a"},
    // 1001 entries: the innermost sum that no longer fits is parenthesised;
    // "+" before "(" takes a space, as in x* (y+z).
    {"sum_of_1001_entries", right_chain("+", "a", 500, "a"), repeat("a+", 499) + " (a+a)"},
    {"sum_of_600_operators", right_chain("+", "a", 600, "a"), ""},
    {"sum_of_3000_operators", right_chain("+", "b", 3000, "b"), ""},
    // yfx chains grow to the left: the parentheses open the text.
    {"yfx_chain_of_999_entries", left_chain("**", "a", "a", 499), repeat("a**", 499) + "a"},
    {"yfx_chain_of_1001_entries", left_chain("**", "a", "a", 500),
     "(a**a)" + repeat("**a", 499)},
    // fy chains: the last operator fits only as name(operand), which is
    // one entry.
    {"prefix_chain_of_1000_entries", unary_chain("~", 999, "a"), repeat("~ ", 998) + "~a"},
    {"prefix_chain_of_1001_entries", unary_chain("~", 1000, "a"), repeat("~ ", 998) + "~(~a)"},
    {"postfix_chain_of_1200_operators", unary_chain("@@", 1200, "a"), ""},
    // The operand of an fx operator below its precedence is parenthesised
    // anyway; its level is the inside of those parentheses.
    {"negated_long_sum", "-(" + right_chain("+", "a", 700, "a") + ")", ""},
    {"sum_of_products", right_chain("+", "*(a,b)", 500, "*(a,b)"), ""},
    {"equation_of_long_sums",
     "=(" + right_chain("+", "a", 450, "a") + "," + right_chain("+", "b", 450, "b") + ")", ""},
    {"clause_of_negations", right_chain("|", "-(p)", 700, "q"), ""},
    {"long_sum_in_argument", "f(" + right_chain("+", "a", 800, "a") + ",c)", ""},
    {"long_sum_in_list", "$cons(" + right_chain("+", "a", 800, "a") + ",$nil)", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriterLevels, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A clause line of 700 literals reads back as the same clause.
using WriterLevelClause = JobTest;

TEST_F(WriterLevelClause, LongClauseLineReadsBack) {
  term* t = build_term(right_chain("|", "-(p(?0))", 700, "q(?0)"));
  clause* c = term_to_clause(t);
  ASSERT_NE(c, nullptr);
  const std::string line =
      captured([&](std::FILE* fp) { print_clause(fp, c); });
  const std::string head = "0 [] ";
  ASSERT_EQ(line.substr(0, head.size()), head);
  ASSERT_EQ(line.substr(line.size() - 2), ".\n");
  std::FILE* in = text_stream(line.substr(head.size()));
  ReadResult r = read_next_term(in);
  std::fclose(in);
  ASSERT_EQ(r.status, 1);
  ASSERT_NE(r.t, nullptr);
  ASSERT_EQ(assign_variable_numbers(r.t), 1);
  clause* back = term_to_clause(r.t);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(num_all_literals(back), 701);
  EXPECT_EQ(clause_identical(c, back), 1);
  EXPECT_EQ(report(), "");
  cl_del_unshared(back);
  cl_del_unshared(c);
  zap_term(r.t);
  zap_term(t);
}

}  // namespace
}  // namespace tolvar::testing
