// The operator table: the defaults, define_operator and the op command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/io_helpers.h"
#include "terms/reader.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// The declared operator of that name and arity: {type, precedence}, or
// {0, 0} when there is none.
std::pair<int, int> declared(const char* name, int arity) {
  // Walks every chain of the symbol table, because one name may have several entries that differ
  // in arity: "-" is infix at arity 2 and prefix at arity 1.
  for (sym_ent* head : job().terms.sym_tab) {
    for (sym_ent* s = head; s; s = s->next) {
      if (s->arity == arity && std::strcmp(s->name, name) == 0) {
        // A symbol that exists but is no operator gives the same {0, 0} as a missing one, so
        // callers cannot tell these two apart.
        return s->special_op ? std::pair{s->op_type, s->op_prec} : std::pair{0, 0};
      }
    }
  }
  return {0, 0};
}

using Operators = JobTest;

TEST_F(Operators, DefaultTableIsInstalled) {
  struct Row {
    const char* name;
    int arity, type, prec;
  };
  // "+" and "-" appear twice, once for each arity, and the two entries are looked up
  // independently.
  const Row rows[] = {
      {"#", 2, XFY, 800},  {"->", 2, XFX, 800},  {"<->", 2, XFX, 800}, {"|", 2, XFY, 790},
      {"&", 2, XFY, 780},  {"=", 2, XFX, 700},   {"!=", 2, XFX, 700},  {"<", 2, XFX, 700},
      {">", 2, XFX, 700},  {"<=", 2, XFX, 700},  {">=", 2, XFX, 700},  {"==", 2, XFX, 700},
      {"=/=", 2, XFX, 700}, {"@<", 2, XFX, 700}, {"@>", 2, XFX, 700},  {"@<=", 2, XFX, 700},
      {"@>=", 2, XFX, 700}, {"+", 2, XFY, 500},  {"-", 2, XFX, 500},   {"+", 1, FX, 500},
      {"-", 1, FX, 500},   {"*", 2, XFY, 400},   {"/", 2, XFX, 400},   {"mod", 2, XFX, 300},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(declared(r.name, r.arity), std::pair(r.type, r.prec)) << r.name << "/" << r.arity;
  }
  // "*" is declared as infix only, so asking for arity 1 must not find the infix entry.
  EXPECT_EQ(declared("*", 1), std::pair(0, 0));
}

TEST_F(Operators, DefineOperatorChecksRangesAndReplaces) {
  struct Row {
    int prec, type;
    int result;
  };
  // Precedences 0, 1000 and -5 are refused, and so are types 0 and 8. The accepted rows use the
  // outermost precedences 1 and 999, and they leave behind the two declarations checked next.
  const Row rows[] = {{0, XFX, 0},  {1000, XFX, 0}, {1, 0, 0},   {1, 8, 0},
                      {1, XFX, 1},  {999, YF, 1},   {-5, FX, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(define_operator(r.prec, r.type, "opx"), r.result) << r.prec << " " << r.type;
  }
  EXPECT_EQ(declared("opx", 2), std::pair(XFX, 1));
  EXPECT_EQ(declared("opx", 1), std::pair(YF, 999));
  // A second infix declaration overwrites the first: XFX at 1 becomes YFX at 300.
  EXPECT_EQ(define_operator(300, YFX, "opx"), 1);
  EXPECT_EQ(declared("opx", 2), std::pair(YFX, 300));
  // A name of 256 characters is refused even though its type and precedence are valid.
  EXPECT_EQ(define_operator(10, XFX, std::string(256, 'o').c_str()), 0);
}

struct OpCase {
  const char* name;
  const char* command;  // read with the reader
  int result;
  const char* report;
  std::vector<std::pair<const char*, std::pair<int, int>>> after;  // name/2 or name/1 checks
  int arity;  // the arity the checks look at
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class OpCommand : public JobTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(OpCommand, DeclaresOrRefuses) {
  const OpCase& c = GetParam();
  std::FILE* in = text_stream(c.command);
  ReadResult r = read_next_term(in);
  std::fclose(in);
  // The command must be readable as a term, so that any refusal below comes from op_command and
  // not from the reader.
  ASSERT_EQ(r.status, 1);
  EXPECT_EQ(op_command(r.t), c.result);
  EXPECT_EQ(report(), c.report);
  // An empty list means the case checks only the result and the message.
  for (const auto& [name, expect] : c.after) {
    EXPECT_EQ(declared(name, c.arity), expect) << name;
  }
  zap_term(r.t);
}

// A refused list is not rolled back: in [aa, f(b), cc] the name aa is declared before f(b) stops
// the command, and cc is never reached. The empty list reads as $nil, which must not itself become
// an operator. A precedence too large for an integer gets the same message as one out of range.
const OpCase kOpCases[] = {
    {"one_name", "op(200, xfx, ++).", 1, "", {{"++", {XFX, 200}}}, 2},
    {"list_of_names", "op(200, xfx, [++, --]).", 1, "", {{"++", {XFX, 200}}, {"--", {XFX, 200}}}, 2},
    {"prefix_type", "op(300, fy, ~).", 1, "", {{"~", {FY, 300}}}, 1},
    {"empty_list_declares_nothing", "op(200, xfx, []).", 1, "", {{"$nil", {0, 0}}}, 2},
    {"precedence_zero", "op(0, xfx, f).", 0,
     "\nERROR: first argument of op command must be 1..999.\n", {{"f", {0, 0}}}, 2},
    {"precedence_1000", "op(1000, xfx, f).", 0,
     "\nERROR: first argument of op command must be 1..999.\n", {{"f", {0, 0}}}, 2},
    {"precedence_not_number", "op(high, xfx, f).", 0,
     "\nERROR: first argument of op command must be 1..999.\n", {}, 2},
    {"precedence_huge", "op(99999999999999999999, xfx, f).", 0,
     "\nERROR: first argument of op command must be 1..999.\n", {}, 2},
    {"bad_type", "op(200, xyz, f).", 0,
     "\nERROR: second argument of op command must be xfx, xfy, yfx, xf, yf, fx, or fy.\n",
     {{"f", {0, 0}}}, 2},
    {"two_arguments", "op(200, xfx).", 0, "op command must have arity 3.\n", {}, 2},
    {"third_not_name", "op(200, xfx, f(a)).", 0,
     "\nERROR: third argument of op command must be a name or a list.\n", {}, 2},
    {"improper_list", "op(200, xfx, [a|b]).", 0,
     "\nERROR: third argument of op command must be a name or a list.\n", {{"a", {0, 0}}}, 2},
    {"list_with_non_name", "op(200, xfx, [aa, f(b), cc]).", 0,
     "\nERROR: list in op command must be all names.\n",
     {{"aa", {XFX, 200}}, {"cc", {0, 0}}}, 2},
};

// The case name becomes part of the test name, so it must be unique in its table and hold only
// characters valid in an identifier.
INSTANTIATE_TEST_SUITE_P(Cases, OpCommand, ::testing::ValuesIn(kOpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Operators, DeclaredOperatorsApplyToLaterTerms) {
  // The three terms share one stream, and the command has to run before the next read, because the
  // reader combines operators by the table as it stands at that moment. Both operators have
  // precedence 200 and take only operands below 200, so "a ++ b -- c" can be grouped neither way.
  std::FILE* in = text_stream("op(200, xfx, [++, --]). a ++ b -- c. a ++ b.");
  ReadResult cmd = read_next_term(in);
  ASSERT_EQ(cmd.status, 1);
  EXPECT_EQ(op_command(cmd.t), 1);
  zap_term(cmd.t);
  ReadResult chain = read_next_term(in);
  // The read after the refused chain starts behind its period, so one bad term does not spoil the
  // next.
  ReadResult good = read_next_term(in);
  std::fclose(in);
  EXPECT_EQ(chain.status, 0);  // xfx operators do not chain
  ASSERT_EQ(good.status, 1);
  EXPECT_EQ(prefix_form(good.t), "++(a,b)");
  zap_term(good.t);
}

}  // namespace
}  // namespace tolvar::testing
