// Terms whose shortest operator form the reader would take for another term
// (or refuse): signed numbers, which are read as the sign applied to the
// digits, equal precedences, quantifier words, operator names as operands.
// The writer gives them parentheses or functional notation, and the text
// reads back as the same term.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/io_helpers.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "support/job_fixture.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

struct Op {
  int prec;
  int type;
  const char* name;
};

struct ReadbackCase {
  const char* name;
  std::vector<Op> ops;  // declared on top of the default table
  bool display;         // the prefix form (display_terms)
  const char* term;     // prefix notation
  const char* text;     // what print_term writes
};

void PrintTo(const ReadbackCase& c, std::ostream* os) { *os << c.name; }

class WriterReadback : public JobTest, public ::testing::WithParamInterface<ReadbackCase> {};

TEST_P(WriterReadback, WritesTextThatReadsBackIdentical) {
  const ReadbackCase& c = GetParam();
  for (const Op& op : c.ops) ASSERT_EQ(define_operator(op.prec, op.type, op.name), 1);
  flag(DISPLAY_TERMS) = c.display ? 1 : 0;
  term* t = build_term(c.term);
  const std::string text = term_string(t);
  EXPECT_EQ(text, c.text);
  std::FILE* in = text_stream(text + ".");
  ReadResult r = read_next_term(in);
  std::fclose(in);
  EXPECT_EQ(r.status, 1) << report();
  EXPECT_TRUE(same_term(t, r.t)) << "read " << prefix_form(r.t);
  zap_term(t);
  if (r.t) zap_term(r.t);
}

const ReadbackCase kReadbackCases[] = {
    // A negative number is read as the sign applied to the number: under a
    // limit below the sign's precedence it needs parentheses.
    {"negative_number_under_product", {}, false, "*(a,-3)", "a* (-3)"},
    {"negative_number_right_of_minus", {}, false, "-(a,-3)", "a- (-3)"},
    {"negative_number_where_it_fits", {}, false, "=(a,-3)", "a= -3"},
    {"positive_sign_under_product", {}, false, "*(a,+3)", "a* (+3)"},
    // Without a prefix sign operator only -(3) reads as the number -3.
    {"sign_not_prefix", {{450, XF, "-"}}, false, "=(a,-3)", "a= -(3)"},
    {"sign_not_prefix_display", {{450, XF, "-"}}, true, "f(-3)", "f(-(3))"},
    // A level starting with all or exists is a quantifier prefix.
    {"constant_all_on_the_left", {}, false, "&(all,b)", "&(all,b)"},
    {"constant_exists_under_postfix", {{200, XF, "fact"}}, false, "=(fact(exists),b)",
     "=(exists fact ,b)"},
    // Equal precedences that the leftmost reading groups the other way.
    {"xfy_left_of_yfx", {{450, XFY, "^^"}, {450, YFX, "**"}}, false, "**(^^(a,b),c)",
     "**(a^^b,c)"},
    {"postfix_right_of_xfy", {{780, YF, "is"}}, false, "&(b,is(b))", "&(b,b is )"},
    {"prefix_left_of_yfx", {{500, FY, "~"}, {500, YFX, "<<"}}, false, "<<(~(a),b)", "<<(~a,b)"},
    // An operator name as an operand: it may be read as a constant.
    {"prefix_operator_taken_as_constant", {{300, FY, "+"}}, false, "/(+(+(b)),b)",
     "/(+ +b,b)"},
    // Readings that are not in doubt keep the operator form.
    {"xfy_chain", {{450, XFY, "^^"}, {450, YFX, "**"}}, false, "^^(a,**(b,c))", "a^^b**c"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriterReadback, ::testing::ValuesIn(kReadbackCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvar::testing
