// The writer: terms in operator form, the prefix and combinatory forms,
// variable names, clause lines with their histories, sequents and the
// indented form.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "io/io_helpers.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// The name also becomes the suffix of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct WriteCase {
  const char* name;
  const char* term;  // prefix notation, ?n for variable n
  const char* text;  // what print_term writes
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Each case runs on a fresh fixture with the same seven extra operators, so a row may use any of
// them beside the defaults. A fatal failure in SetUp skips the test body.
class WriterTable : public JobTest, public ::testing::WithParamInterface<WriteCase> {
 protected:
  void SetUp() override {
    // The base set-up comes first because this override replaces it; the operators are then added
    // to the job it prepares.
    JobTest::SetUp();
    // Operators of every type besides the default ones.
    ASSERT_EQ(define_operator(150, FY, "neg"), 1);
    // An xf operand must lie strictly below 200, so the prefix minus is wrapped: !(-(a)) gives
    // "(-a)! ". Under @@, a yf operator at 600, the same operand fits and gives "-a@@ ".
    ASSERT_EQ(define_operator(200, XF, "!"), 1);
    ASSERT_EQ(define_operator(600, YF, "@@"), 1);
    ASSERT_EQ(define_operator(700, XFX, "is"), 1);
    // In a yfx operator the left operand may reach 450 but the right one must stay below it. Hence
    // a**b**c for left nesting and a** (b**c) for right nesting.
    ASSERT_EQ(define_operator(450, YFX, "**"), 1);
    // At 900 this binds more loosely than the bar: ~a|b is the negation of the whole disjunction,
    // and a negated left side has to be written (~a)|b.
    ASSERT_EQ(define_operator(900, FY, "~"), 1);
    ASSERT_EQ(define_operator(250, XF, "fact"), 1);
  }
};

// The text is checked through both the string and the stream route. Both write the same term, so a
// first writing that altered it would show up in the second.
TEST_P(WriterTable, WritesExactText) {
  const WriteCase& c = GetParam();
  term* t = build_term(c.term);
  EXPECT_EQ(term_string(t), c.text);
  EXPECT_EQ(captured([&](std::FILE* fp) { print_term(fp, t); }), c.text);
  zap_term(t);
}

// Spaces are part of the expected text, including the one after a postfix operator and those
// around alphabetic ones. Parentheses follow the operator's type: + groups to the right, so
// +(?0,+(?1,?2)) is x+y+z while the left nesting needs (x+y)+z; the minus sign groups neither way,
// so its right nesting becomes x- (y-z).
const WriteCase kWriteCases[] = {
    // The examples of the writer's description, with the default operators.
    {"bar", "|(p(?0),q(?0))", "p(x)|q(x)"},
    {"bar_of_negations", "|(-(p(?0)),|(-(q(?0)),r(?0)))", "-p(x)| -q(x)|r(x)"},
    {"equality", "=(a,b)", "a=b"},
    {"negative_right_side", "=(a,-(b))", "a= -b"},
    {"double_negation", "=(a,-(-(b)))", "a= -(-b)"},
    {"sum_with_negation", "+(f(?0),-(g(?1)))", "f(x)+ -g(y)"},
    {"product_of_sum", "*(?0,+(?1,?2))", "x* (y+z)"},
    {"left_nested_sum", "+(+(?0,?1),?2)", "(x+y)+z"},
    {"right_nested_sum", "+(?0,+(?1,?2))", "x+y+z"},
    {"right_nested_difference", "-(?0,-(?1,?2))", "x- (y-z)"},
    {"alphanumeric_operator", "mod(a,b)", "a mod b"},
    {"list_with_tail", "$cons(a,$cons(b,c))", "[a,b|c]"},
    {"proper_list", "$cons(a,$cons(b,$nil))", "[a,b]"},
    {"empty_list_argument", "f($nil)", "f([])"},
    {"quantified", "$Quantified(all,?0,p(?0))", "all x p(x)"},
    {"quantified_in_operator", "|($Quantified(all,?0,p(?0)),q)", "(all x p(x))|q"},
    // More of the same rules.
    {"empty_list", "$nil", "[]"},
    {"quoted_names", "=('a b',f('x.y'))", "'a b'=f('x.y')"},
    {"symbol_constant_operand", "=(-,a)", "- =a"},
    {"symbol_constants_as_arguments", "f(-,+)", "f(-,+)"},
    {"operator_symbol_other_arity", "+(a,b,c)", "+(a,b,c)"},
    {"variables_beyond_w", "f(?6,?7,?5)", "f(v6,v7,w)"},
    {"quantified_body_in_parentheses", "$Quantified(all,?0,|(p(?0),q))", "all x (p(x)|q)"},
    {"quantified_under_prefix", "-($Quantified(exists,?0,p(?0)))", "-(exists x p(x))"},
    {"nested_quantifiers", "$Quantified(all,?0,$Quantified(exists,?1,p(?0,?1)))",
     "all x (exists y p(x,y))"},
    {"bar_inside_argument", "f(|(a,b))", "f(a|b)"},
    {"list_of_list", "$cons($cons(a,$nil),$cons(b,$nil))", "[[a],b]"},
    // A prefix operator before an operand whose first part is parenthesised
    // needs a space: "-(a*b)*c" would read as (-(a*b))*c.
    {"prefix_before_partly_parenthesised", "-(*(*(a,b),c))", "- (a*b)*c"},
    {"prefix_before_wholly_parenthesised", "-(+(a,b))", "-(a+b)"},
    // A bar at the level of a list element would end the element.
    {"bar_in_list_element", "$cons(|(a,b),$nil)", "[(a|b)]"},
    {"bar_in_list_tail", "$cons(a,|(b,c))", "[a|(b|c)]"},
    {"bar_below_arrow_in_list", "$cons(->(|(a,b),c),$nil)", "[(a|b->c)]"},
    {"bar_in_parentheses_in_list", "$cons(*(|(a,b),c),$nil)", "[(a|b)*c]"},
    {"bar_name_in_list", "$cons(|,$nil)", "[(|)]"},
    // Declared operators of the other types.
    {"alphanumeric_prefix", "neg(a)", " neg a"},
    {"alphanumeric_prefix_twice", "neg(neg(a))", " neg  neg a"},
    {"alphanumeric_infix", "is(a,+(b,c))", "a is b+c"},
    {"alphanumeric_postfix", "fact(a)", "a fact "},
    {"postfix", "!(a)", "a! "},
    {"postfix_before_infix", "=(!(a),b)", "a! =b"},
    {"postfix_under_prefix", "-(!(a))", "-a! "},
    {"prefix_under_postfix", "!(-(a))", "(-a)! "},
    {"yf_over_prefix", "@@(-(a))", "-a@@ "},
    {"yfx_left", "**(**(a,b),c)", "a**b**c"},
    {"yfx_right", "**(a,**(b,c))", "a** (b**c)"},
    {"fy_twice", "~(~(a))", "~ ~a"},
    {"fy_over_bar", "~(|(a,b))", "~a|b"},
    {"fy_under_bar", "|(~(a),b)", "(~a)|b"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriterTable, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flags that change the form of a written term.
struct FormCase {
  const char* name;
  // Index handed to flag(). A row turns on one flag only, so the forms are not tested in
  // combination.
  int flag_index;
  const char* term;
  const char* text;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class WriterForms : public JobTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(WriterForms, FlagSelectsForm) {
  const FormCase& c = GetParam();
  // The flag is set before the term is built and stays on for the writing, so both steps run under
  // it.
  flag(c.flag_index) = 1;
  term* t = build_term(c.term);
  EXPECT_EQ(captured([&](std::FILE* fp) { print_term(fp, t); }), c.text);
  zap_term(t);
}

// DISPLAY_TERMS drops operator, list and quantifier notation but still names variables, so ?0 is
// x. BIRD_PRINT writes a two-argument a as juxtaposition, with parentheses only around a
// right-nested application; a(b) has one argument and keeps the functional form, and so does
// +(c,d).
const FormCase kFormCases[] = {
    {"display_operators", DISPLAY_TERMS, "|(-(p(?0)),=(a,b))", "|(-(p(x)),=(a,b))"},
    {"display_lists", DISPLAY_TERMS, "$cons(a,$nil)", "$cons(a,$nil)"},
    {"display_quantified", DISPLAY_TERMS, "$Quantified(all,?0,p(?0))", "$Quantified(all,x,p(x))"},
    {"bird_left_nested", BIRD_PRINT, "a(a(?0,?1),?2)", "x y z"},
    {"bird_right_nested", BIRD_PRINT, "a(?0,a(?1,?2))", "x (y z)"},
    {"bird_inside_function", BIRD_PRINT, "f(a(b,c))", "f(b c)"},
    {"bird_function_inside", BIRD_PRINT, "a(f(b),+(c,d))", "f(b) +(c,d)"},
    {"bird_other_arity", BIRD_PRINT, "a(b)", "a(b)"},
    {"prolog_variables", PROLOG_STYLE_VARIABLES, "f(?0,?1,?25,?26)", "f(A,B,Z,A1)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, WriterForms, ::testing::ValuesIn(kFormCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WriterNull = JobTest;

// A null pointer yields a fixed text in the output instead of being followed. print_term gives the
// message of write_term, while display_term has its own. A null clause list is reported as nil,
// unlike a null term list, which prints just its end line.
TEST_F(WriterNull, NullTermsHaveTheirTexts) {
  EXPECT_EQ(captured([](std::FILE* fp) { write_term(fp, nullptr, 1000, CLS_PUNCT); }),
            "<write_term gets NULL pointer>");
  EXPECT_EQ(captured([](std::FILE* fp) { print_term(fp, nullptr); }),
            "<write_term gets NULL pointer>");
  EXPECT_EQ(captured([](std::FILE* fp) { display_term(fp, nullptr); }),
            "<display_term gets NULL pointer>");
  EXPECT_EQ(captured([](std::FILE* fp) { print_clause_list(fp, nullptr); }), "(list nil)\n");
}

// Variable names by number and style.
struct VariableCase {
  int varnum;
  bool prolog;
  const char* text;
};

// No name generator is given for this suite, so the tests are numbered by position and this text,
// such as "26 prolog", tells which row failed.
void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.varnum << (c.prolog ? " prolog" : ""); }

class VariableNames : public JobTest, public ::testing::WithParamInterface<VariableCase> {};

// The variable is a single hand-made node whose sym_num stays as get_term left it, so the name has
// to come from varnum. With no arguments below it, free_term is enough.
TEST_P(VariableNames, NumberGivesName) {
  const VariableCase& c = GetParam();
  flag(PROLOG_STYLE_VARIABLES) = c.prolog ? 1 : 0;
  term* v = get_term();
  v->type = VARIABLE;
  v->varnum = static_cast<std::uint16_t>(c.varnum);
  EXPECT_EQ(captured([&](std::FILE* fp) { print_variable(fp, v); }), c.text);
  free_term(v);
}

// In the default style 0 to 5 are x, y, z, u, v, w, and from 6 on the name is v plus the number.
// In Prolog style the letter is the number modulo 26 and the quotient follows unless it is zero:
// 63 is 2*26+11, which gives L2.
const VariableCase kVariableCases[] = {
    {0, false, "x"},  {1, false, "y"},  {2, false, "z"},  {3, false, "u"},   {4, false, "v"},
    {5, false, "w"},  {6, false, "v6"}, {7, false, "v7"}, {63, false, "v63"}, {0, true, "A"},
    {1, true, "B"},   {25, true, "Z"},  {26, true, "A1"}, {27, true, "B1"},  {52, true, "A2"},
    {63, true, "L2"},
};

INSTANTIATE_TEST_SUITE_P(Cases, VariableNames, ::testing::ValuesIn(kVariableCases));

// A variable that carries a symbol number is written by that symbol's name in both styles. Number
// 3 would otherwise give u or D, so a writer that ignored sym_num would fail here.
TEST_F(VariableNames, NamedVariableKeepsItsName) {
  term* v = get_term();
  v->type = VARIABLE;
  v->varnum = 3;
  v->sym_num = static_cast<std::uint16_t>(symbol_number("Xyz", 0));
  for (int prolog : {0, 1}) {
    flag(PROLOG_STYLE_VARIABLES) = prolog;
    EXPECT_EQ(captured([&](std::FILE* fp) { print_variable(fp, v); }), "Xyz");
  }
  free_term(v);
}

// Clauses built directly, so that the lines test the writer alone.
struct Lit {
  // The sign is kept apart from the atom, which is written without it. A false sign on the atom
  // -(p) is therefore a double negation and prints as -(-p).
  bool positive;
  const char* atom;
};

// A non-null sval makes a string attribute and ival is then ignored; with a null sval the number
// is used.
struct Attr {
  int number;
  int ival;
  const char* sval;
};

// Links literals, parents and attributes in the order of the vectors. The atoms are built for this
// clause alone, and the caller must release the whole clause with cl_del_unshared.
clause* make_clause(int id, const std::vector<Lit>& lits, const std::vector<int>& parents = {},
                    int heat = 0, const std::vector<Attr>& attrs = {}) {
  clause* cl = get_clause();
  cl->id = id;
  cl->heat_level = static_cast<std::uint8_t>(heat);
  // next holds the address of the link to fill, first the head and then the next_lit of the last
  // literal. This keeps the order without a special case for the first element, and an empty
  // vector leaves the head untouched, which gives the empty clause.
  literal** next = &cl->first_lit;
  for (const Lit& l : lits) {
    literal* lit = get_literal();
    lit->cont_cl = cl;
    lit->sign = l.positive ? 1 : 0;
    lit->atom = build_term(l.atom);
    // Atom and literal point at each other, and the literal in turn points at its clause, so the
    // structure can be climbed from the atom upwards.
    lit->atom->container = lit;
    set_atom_kind(lit->atom, NORM_ATOM);
    *next = lit;
    next = &lit->next_lit;
  }
  int_ptr** p = &cl->parents;
  for (int v : parents) {
    *p = get_int_ptr();
    (*p)->i = v;
    p = &(*p)->next;
  }
  cl_attribute** a = &cl->attributes;
  for (const Attr& at : attrs) {
    *a = get_cl_attribute();
    (*a)->name = at.number;
    // The value holds either a string or a number, and the choice must suit the attribute: number
    // 7 is written as label(c1) from its string, number 1 as bsub_hint_wt(5) from its integer.
    if (at.sval) {
      (*a)->value.s = at.sval;
    } else {
      (*a)->value.i = at.ival;
    }
    a = &(*a)->next;
  }
  return cl;
}

// One row describes a whole clause and its expected line. The strings are held by pointer, so
// whatever they point at must outlive the table.
struct ClauseCase {
  const char* name;
  int flag_index;  // a flag set for the case, or -1
  int id;
  std::vector<Lit> lits;
  std::vector<int> parents;
  int heat;
  std::vector<Attr> attrs;
  const char* line;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ClauseCase& c, std::ostream* os) { *os << c.name; }

class ClauseLines : public JobTest, public ::testing::WithParamInterface<ClauseCase> {};

// Only the flag named in the row is set, and -1 leaves the flags alone. The clause goes straight
// from make_clause to the writer, so no parsing or inference affects the line.
TEST_P(ClauseLines, WritesClauseLine) {
  const ClauseCase& c = GetParam();
  if (c.flag_index >= 0) flag(c.flag_index) = 1;
  clause* cl = make_clause(c.id, c.lits, c.parents, c.heat, c.attrs);
  EXPECT_EQ(captured([&](std::FILE* fp) { print_clause(fp, cl); }), c.line);
  cl_del_unshared(cl);
}

// These strings must stay above the case table. It takes c_str() pointers into kWide and kWideLine
// while it is being initialised, and objects in one source file are initialised in order of
// definition.
const std::string kA30(30, 'a');
const std::string kB30(30, 'b');
const std::string kC30(30, 'c');
// On one line this term takes 2+30+1+30+1+30+1 = 95 characters, too wide for the indented form, so
// each argument gets its own line in kWideLine.
const std::string kWide = "p(" + kA30 + "," + kB30 + "," + kC30 + ")";
const std::string kWideLine =
    "16 [] \np(\n    " + kA30 + ",\n    " + kB30 + ",\n    " + kC30 + "\n).\n";

const ClauseCase kClauseCases[] = {
    {"unit", -1, 1, {{true, "p(a)"}}, {}, 0, {}, "1 [] p(a).\n"},
    {"history_with_positions",
     -1,
     12,
     {{false, "p(?0)"}, {true, "q(?0)"}},
     {-1, 3, -1001, 1, 5, -1001, 2},
     0,
     {},
     "12 [binary,3.1,5.2] -p(x)|q(x).\n"},
    {"several_positions", -1, 3, {{true, "p"}}, {-5, 3, -1003, 1, 2, 1, 7}, 0, {},
     "3 [para_into,3.1.2.1,7] p.\n"},
    {"heat", -1, 4, {{true, "p"}}, {}, 2, {}, "4 (heat=2) [] p.\n"},
    {"empty_clause", -1, 5, {}, {-2, 1, 2}, 0, {}, "5 [hyper,1,2] $F.\n"},
    {"negative_equality", -1, 6, {{false, "=(a,b)"}}, {}, 0, {}, "6 [] a!=b.\n"},
    {"every_rule_word",
     -1,
     7,
     {{true, "p"}},
     {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16, -17, -18, -19},
     0,
     {},
     "7 [binary,hyper,neg_hyper,ur,para_into,para_from,linked_ur,gL,factor,new_demod,"
     "back_demod,demod,unit_del,eval,gL-id,factor_simp,copy,flip,clausify] p.\n"},
    {"other_numbers", -1, 8, {{true, "p"}}, {-20, 4, -1000, 0, -999}, 0, {},
     "8 [-20,4,0,-999] p.\n"},
    {"attributes", -1, 9, {{true, "p"}}, {}, 0, {{7, 0, "c1"}, {1, 5, nullptr}},
     "9 [] p   # label(c1)   # bsub_hint_wt(5).\n"},
    {"negated_negation", -1, 10, {{false, "-(p)"}}, {}, 0, {}, "10 [] -(-p).\n"},
    {"sequent", OUTPUT_SEQUENT, 11, {{false, "a"}, {false, "=(b,c)"}, {true, "d"}}, {-9, 2}, 0, {},
     "11 [factor,2] a, b=c -> d.\n"},
    {"sequent_without_hypotheses", OUTPUT_SEQUENT, 12, {{true, "c"}, {true, "d"}}, {}, 0, {},
     "12 []  -> c, d.\n"},
    {"sequent_without_conclusions", OUTPUT_SEQUENT, 13, {{false, "a"}}, {}, 0, {},
     "13 [] a -> .\n"},
    {"pretty_short", PRETTY_PRINT, 14, {{true, "p(a)"}, {false, "q(b)"}}, {}, 0, {},
     "14 [] \np(a) |\n-q(b).\n"},
    {"pretty_negative_operator", PRETTY_PRINT, 15, {{false, "=(a,b)"}}, {}, 0, {},
     "15 [] \n-(a=b).\n"},
    {"pretty_wide", PRETTY_PRINT, 16, {{true, kWide.c_str()}}, {}, 0, {}, kWideLine.c_str()},
    {"pretty_empty", PRETTY_PRINT, 17, {}, {}, 0, {}, "17 [] \n$F.\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClauseLines, ::testing::ValuesIn(kClauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

using WriterLists = JobTest;

// Both kinds of list are linked by hand and close with the same end line. A clause brings its own
// period and history, while a plain term gets only the period.
TEST_F(WriterLists, ClauseListAndTermList) {
  list* l = get_list();
  clause* c1 = make_clause(1, {{true, "p"}});
  clause* c2 = make_clause(2, {{false, "q(?0)"}}, {-1, 1, 1});
  l->first_cl = c1;
  c1->next_cl = c2;
  c2->prev_cl = c1;
  l->last_cl = c2;
  EXPECT_EQ(captured([&](std::FILE* fp) { print_clause_list(fp, l); }),
            "1 [] p.\n2 [binary,1,1] -q(x).\nend_of_list.\n");
  // The clauses are deleted one at a time, so the links between them are cut first and neither is
  // left pointing at a freed neighbour.
  c1->next_cl = nullptr;
  c2->prev_cl = nullptr;
  cl_del_unshared(c1);
  cl_del_unshared(c2);
  free_list(l);

  term_ptr* tp1 = get_term_ptr();
  term_ptr* tp2 = get_term_ptr();
  tp1->t = build_term("weight(f(?0),2)");
  tp2->t = build_term("+(a,b)");
  tp1->next = tp2;
  EXPECT_EQ(captured([&](std::FILE* fp) { print_term_list(fp, tp1); }),
            "weight(f(x),2).\na+b.\nend_of_list.\n");
  // An empty term list is a null pointer and still writes its end line.
  EXPECT_EQ(captured([](std::FILE* fp) { print_term_list(fp, nullptr); }), "end_of_list.\n");
  // The terms are released separately from the list nodes that point to them, and before those
  // nodes go.
  zap_term(tp1->t);
  zap_term(tp2->t);
  free_term_ptr(tp1);
  free_term_ptr(tp2);
}

TEST_F(WriterLists, TermPrintedWithNewlineOrPeriod) {
  term* t = build_term("=(a,b)");
  EXPECT_EQ(captured([&](std::FILE* fp) { print_term_nl(fp, t); }), "a=b\n");
  EXPECT_EQ(captured([&](std::FILE* fp) { print_term_period(fp, t); }), "a=b.\n");
  zap_term(t);
}

// Indented form and term width.
TEST_F(WriterLists, PrettyPrintSplitsOnlyWideTerms) {
  // The whole term is 100 characters wide and its q part 95, so both are split and the inner
  // arguments move to 8 spaces. The short d stays whole on its own line.
  term* t = build_term("p(q(" + kA30 + "," + kB30 + "," + kC30 + "),d)");
  EXPECT_EQ(captured([&](std::FILE* fp) { pretty_print_term(fp, t, 0); }),
            "p(\n    q(\n        " + kA30 + ",\n        " + kB30 + ",\n        " + kC30 +
                "\n    ),\n    d\n)");
  zap_term(t);
  // 4 spaces of indentation and 75 characters stay on one line; 76 do not.
  term* fits = build_term("f(" + std::string(72, 'a') + ")");
  // The width is 2 for the name and parenthesis, 72 for the constant and 1 for the closing
  // parenthesis. Level 1 adds 4 spaces, giving 79 columns.
  EXPECT_EQ(term_width(fits), 75);
  EXPECT_EQ(captured([&](std::FILE* fp) { pretty_print_term(fp, fits, 1); }),
            "    f(" + std::string(72, 'a') + ")");
  zap_term(fits);
  // One character more makes 4+76 = 80 columns and forces the split. The constant then stands at
  // column 8 and runs past that limit, but it has no arguments to split.
  term* wide = build_term("f(" + std::string(73, 'a') + ")");
  EXPECT_EQ(captured([&](std::FILE* fp) { pretty_print_term(fp, wide, 1); }),
            "    f(\n        " + std::string(73, 'a') + "\n    )");
  zap_term(wide);
  // The parameter is the number of spaces per level: with 2 in place of 4, level 1 starts at 2
  // spaces and its arguments at 4.
  parm(PRETTY_PRINT_INDENT) = 2;
  term* g = build_term("g(" + std::string(80, 'b') + ")");
  EXPECT_EQ(captured([&](std::FILE* fp) { pretty_print_term(fp, g, 1); }),
            "  g(\n    " + std::string(80, 'b') + "\n  )");
  zap_term(g);
}

// The large term would need 2+200+60*201+1 = 12263 characters, yet the result is exactly the
// limit, so a result equal to MAX_TERM_WIDTH means that width or more.
TEST_F(WriterLists, WidthCountsUpToTheLimit) {
  std::string big = "f(" + std::string(200, 'a');
  for (int i = 0; i < 60; i++) big += "," + std::string(200, 'a');
  big += ")";
  term* t = build_term(big);
  EXPECT_EQ(term_width(t), MAX_TERM_WIDTH);
  zap_term(t);
  term* s = build_term("+(a,*(b,c))");
  // The width is that of the operator form a+b*c, not of the longer prefix notation the term was
  // built from.
  EXPECT_EQ(term_width(s), 5);
  zap_term(s);
}

// output_fixup turns -(x = y) into x != y everywhere, and nothing else.
struct FixupCase {
  const char* term;
  const char* result;
};

void PrintTo(const FixupCase& c, std::ostream* os) { *os << c.term; }

class OutputFixup : public JobTest, public ::testing::WithParamInterface<FixupCase> {};

// The result is used in place of the argument, since the top node itself may be rewritten.
// Comparing prefix forms shows the exact symbols and arguments, whatever the operator notation.
TEST_P(OutputFixup, RewritesNegatedEqualities) {
  term* t = output_fixup(build_term(GetParam().term));
  EXPECT_EQ(prefix_form(t), GetParam().result);
  zap_term(t);
}

// Only a one-argument minus directly above a two-argument equality is rewritten, at any depth,
// even inside another rewritten equality. An equality with three arguments and a minus with two
// keep their form.
const FixupCase kFixupCases[] = {
    {"-(=(a,b))", "!=(a,b)"},
    {"f(-(=(a,-(=(b,c)))))", "f(!=(a,!=(b,c)))"},
    {"-(=(a,b,c))", "-(=(a,b,c))"},
    {"-(p)", "-(p)"},
    {"-(a,=(b,c))", "-(a,=(b,c))"},
    {"=(a,b)", "=(a,b)"},
};

INSTANTIATE_TEST_SUITE_P(Cases, OutputFixup, ::testing::ValuesIn(kFixupCases));

}  // namespace
}  // namespace tolvar::testing
