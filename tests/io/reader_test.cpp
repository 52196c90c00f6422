// The term reader: each input with the term it gives (in prefix form) or
// the exact error text it writes, plus the limits of read_buf.
#include <gtest/gtest.h>

#include <string>

#include "io/io_helpers.h"
#include "terms/reader.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

// Must be defined before the case tables: combine_error reads it while they are being initialized,
// and objects in one source file are initialized in order of definition.
const std::string kCombineHead =
    "\nERROR, the %d terms/operators in the following sequence are OK, but they\n"
    "could not be combined into a single term with special operators.\n";

// The "could not be combined" report for the given entries and context.
std::string combine_error(const std::vector<std::string>& entries, const std::string& context) {
  // Each entry is followed by a newline and two spaces, the last one included. For {"p", "a"} the
  // head says 2 and the list is "p", newline, two spaces, "a", newline, two spaces, and then the
  // newline that opens the context part.
  std::string s = kCombineHead;
  s.replace(s.find("%d"), 2, std::to_string(entries.size()));
  for (const std::string& e : entries) s += e + "\n  ";
  s += "\nThe context of the bad sequence is:\n" + context + "\n";
  return s;
}

struct ReadCase {
  const char* name;
  // A std::string rather than a char pointer, because the nul_byte case has a NUL inside its input
  // and its report.
  std::string input;
  std::string term;    // prefix form of the term read; empty when refused
  std::string report;  // everything the reader writes
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReaderTable : public JobTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReaderTable, ReadsTermOrReportsError) {
  const ReadCase& c = GetParam();
  // These are copies taken before the read, since the pool's own counters move on while the reader
  // works.
  PoolCounters before_terms = pool_state().pools[POOL_TERM];
  PoolCounters before_rels = pool_state().pools[POOL_REL];
  std::FILE* in = text_stream(c.input);
  ReadResult r = read_next_term(in);
  std::fclose(in);
  // An empty expected term stands for a refusal with status 0. The end of the input, which gives
  // status 1 and a null term, cannot be written in this table and is tested under ReadBuf.
  if (c.term.empty()) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.t, nullptr);
  } else {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(prefix_form(r.t), c.term);
  }
  EXPECT_EQ(report(), c.report);
  // Giving the term back must come before the counters are compared; otherwise each successful
  // case would show records still in use.
  if (r.t) zap_term(r.t);
  // Every record the reader took is given back, on the error paths too.
  const PoolCounters& t = pool_state().pools[POOL_TERM];
  // Only the growth since the copies counts, so records taken earlier by the job do not matter.
  // Gets and frees must have grown by the same amount.
  const PoolCounters& l = pool_state().pools[POOL_REL];
  EXPECT_EQ(t.gets - before_terms.gets, t.frees - before_terms.frees);
  EXPECT_EQ(l.gets - before_rels.gets, l.frees - before_rels.frees);
  // A syntax error is reported and the job goes on, unlike the text limits tested in BufLimits.
  EXPECT_FALSE(job_over());
}

// These strings sit on both sides of the name limit: 255 characters are accepted and 256 refused.
// They must precede kReadCases, which is built from them.
const std::string k255(255, 'n');
const std::string k256(256, 'n');
// The quotes count toward the limit: 253 letters and two quotes make 255.
const std::string kQuoted255 = "'" + std::string(253, 'q') + "'";

// spaced_names(3) gives "a a a". With no operator between them the names stay separate entries, so
// 1000 of them get as far as the combining step and fail there, while 1001 are refused earlier as
// too big.
std::string spaced_names(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += i ? " a" : "a";
  return s;
}

// nested(2, "(", ")") gives "((a))". Depth 499 is accepted and depth 500 refused, with the marker
// placed behind the 500th opening bracket. Lists fall under the same limit: of 600 opening
// brackets, 100 are still shown after the marker.
std::string nested(int depth, const std::string& open, const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; i++) s += open;
  s += "a";
  for (int i = 0; i < depth; i++) s += close;
  return s;
}

// An x operand must have a lower precedence than its operator; a y operand may equal it. So xfy
// "+" at 500 groups "a + b + c" to the right, and xfx "-" refuses a chain. "-a + b" fails because
// -(a) already has 500 and the left side of "+" must be below that, while "a + -b" works since the
// right side may reach 500. In "- - a" the prefix reading is ruled out for the same reason, which
// leaves the first "-" as a plain name and the second as infix.
const ReadCase kReadCases[] = {
    // Functional notation, spaces and the period.
    {"plain", "p(a).", "p(a)", ""},
    {"space_before_period", "p(a) .", "p(a)", ""},
    {"space_before_paren", "p (a).", "",
     combine_error({"p", "a"}, " ***HERE*** p (a).")},
    {"trailing_comma", "f(a,).", "f(a)", ""},
    {"comma_then_space", "f(a, ).", "", "\nERROR, name expected:\nf(a,  ***HERE*** ).\n"},
    {"no_arguments", "f().", "", "\nERROR, functor has no arguments:\nf( ***HERE*** ).\n"},
    {"double_parens", "p((a)).", "p(a)", ""},
    {"quoted_functor", "'p.q'(a).", "'p.q'(a)", ""},
    {"operators_as_arguments", "f(+,-).", "f(+,-)", ""},
    {"lone_operator", "- .", "-", ""},
    {"lone_bar", "|.", "|", ""},
    // Operators.
    {"one_symbol_token", "a=-b.", "", combine_error({"a", "=-", "b"}, " ***HERE*** a=-b.")},
    {"prefix_after_infix", "a = -b.", "=(a,-(b))", ""},
    {"xfy_groups_right", "a + b + c.", "+(a,+(b,c))", ""},
    {"xfx_refuses_chain", "a - b - c.", "",
     combine_error({"a", "-", "b", "-", "c"}, " ***HERE*** a - b - c.")},
    {"prefix_below_bar", "-a | b.", "|(-(a),b)", ""},
    {"prefix_as_right_operand", "a + -b.", "+(a,-(b))", ""},
    {"prefix_too_high_for_left", "-a + b.", "",
     combine_error({"-", "a", "+", "b"}, " ***HERE*** -a + b.")},
    {"prefix_then_xfx", "- a - b.", "",
     combine_error({"-", "a", "-", "b"}, " ***HERE*** - a - b.")},
    {"functional_prefix", "-(a) + b.", "+(-(a),b)", ""},
    {"leftmost_reading_wins", "- - a.", "-(-,a)", ""},
    {"alphanumeric_operator", "a mod b.", "mod(a,b)", ""},
    {"precedence", "a | b & c = d + e * f.", "|(a,&(b,=(c,+(d,*(e,f)))))", ""},
    {"braces_group", "{a+b}*c.", "*(+(a,b),c)", ""},
    {"braces_alone", "{a}.", "a", ""},
    {"symbol_not_an_operator", "f(a;b).", "",
     combine_error({"a", ";", "b"}, "f( ***HERE*** a;b).")},
    {"two_terms_in_argument", "f(a b).", "", combine_error({"a", "b"}, "f( ***HERE*** a b).")},
    {"leading_newline_not_shown", "\np q.", "", combine_error({"p", "q"}, " ***HERE*** p q.")},
    // Lists.
    {"empty_list", "[].", "$nil", ""},
    {"spaced_brackets", "[ ].", "", "\nERROR, name expected:\n[  ***HERE*** ].\n"},
    {"one_element", "[a].", "$cons(a,$nil)", ""},
    {"tail", "[a|b].", "$cons(a,b)", ""},
    {"two_and_tail", "[a,b|c].", "$cons(a,$cons(b,c))", ""},
    {"bar_inside_arguments", "[f(a|b)].", "$cons(f(|(a,b)),$nil)", ""},
    {"bar_in_parentheses", "[(a|b)].", "$cons(|(a,b),$nil)", ""},
    {"bar_ends_symbol_token", "[a-|b].", "", combine_error({"a", "-"}, "[ ***HERE*** a-|b].")},
    {"bar_in_symbol_outside_list", "p(a|-b).", "",
     combine_error({"a", "|-", "b"}, "p( ***HERE*** a|-b).")},
    {"second_bar", "[a|b|c].", "", "\nERROR, ']' expected in list:\n[a|b ***HERE*** |c].\n"},
    {"comma_after_tail", "[a|b,c].", "", "\nERROR, ']' expected in list:\n[a|b ***HERE*** ,c].\n"},
    {"bad_list_end", "[a).", "", "\nERROR, ], |, or comma expected in list:\n[a ***HERE*** ).\n"},
    // Fix-ups.
    {"not_equal", "x != y.", "-(=(x,y))", ""},
    {"negative_number", "-(3).", "-3", ""},
    {"spaced_negative_number", "- 3.", "-3", ""},
    {"positive_number", "+(3).", "+3", ""},
    {"negated_name_stays", "-(a).", "-(a)", ""},
    {"fixups_inside", "f(a != b, -(7)).", "f(-(=(a,b)),-7)", ""},
    // Quantifiers.
    {"quantifier", "all x y p(x,y).", "$Quantified(all,x,y,p(x,y))", ""},
    {"nested_quantifiers", "all x exists y p.", "$Quantified(all,x,exists,y,p)", ""},
    {"adjusted", "all x -p(x).", "$Quantified(all,x,-(p(x)))", "adjusted term: -p(x)\n"},
    {"adjusted_needs_variable", "all - p.", "",
     "\nERROR in quantifier prefix starting here:\n ***HERE*** all - p.\n"},
    {"quantifier_variable_not_name", "exists f(x) p.", "",
     "\nERROR in quantifier prefix starting here:\n ***HERE*** exists f(x) p.\n"},
    {"two_entries_not_quantified", "all p.", "", combine_error({"all", "p"}, " ***HERE*** all p.")},
    // Tokens and quotes.
    {"quoted_period", "'a.b'.", "'a.b'", ""},
    {"quoted_percent", "'a%b'.", "'a%b'", ""},
    {"comment_inside", "p(a % note\n, b).", "p(a,b)", ""},
    {"name_of_255", "p(" + k255 + ").", "p(" + k255 + ")", ""},
    {"name_of_256", "p(" + k256 + ").", "",
     "\nERROR, name too big, max is 255; \nERROR, name expected:\np( ***HERE*** " + k256 +
         ").\n"},
    {"quoted_name_of_255", kQuoted255 + ".", kQuoted255, ""},
    {"quoted_name_of_256", "'" + std::string(254, 'q') + "'.", "",
     "\nERROR, name too big, max is 255; \nERROR, name expected:\n ***HERE*** '" +
         std::string(254, 'q') + "'.\n"},
    {"non_ascii", "p(\xC3\xA9).", "", "\nERROR, name expected:\np( ***HERE*** \xC3\xA9).\n"},
    {"nul_byte", std::string("p(\0).", 5), "",
     std::string("\nERROR, name expected:\np( ***HERE*** ") + '\0' + ").\n"},
    // Structure errors.
    {"unclosed_paren", "(a.", "", "\nERROR, ')' expected:\n(a ***HERE*** .\n"},
    {"paren_closed_by_comma", "f (a,b).", "", "\nERROR, ')' expected:\nf (a ***HERE*** ,b).\n"},
    {"brace_closed_by_paren", "{a).", "", "\nERROR, '}' expected:\n{a ***HERE*** ).\n"},
    {"unclosed_arguments", "p(a. b).", "", "\nERROR, comma or ) expected:\np(a ***HERE*** .\n"},
    {"text_after_term", "p(a)).", "", "\nERROR, text after term:\np(a) ***HERE*** ).\n"},
    {"only_period", ".", "", "\nERROR, name expected:\n ***HERE*** .\n"},
    {"only_comma", ",.", "", "\nERROR, name expected:\n ***HERE*** ,.\n"},
    {"missing_period", "p(a)", "", "\nERROR, characters after last period: p(a)\n"},
    {"missing_period_after_comment", "p(a) % c", "",
     "\nERROR, characters after last period: p(a) \n"},
    // Sizes.
    {"entries_1000", spaced_names(1000) + ".", "",
     combine_error(std::vector<std::string>(1000, "a"), " ***HERE*** " + spaced_names(1000) + ".")},
    {"entries_1001", spaced_names(1001) + ".", "",
     "\nERROR, term too big:\n" + spaced_names(1001) + " ***HERE*** .\n"},
    {"nesting_499_parens", nested(499, "(", ")") + ".", "a", ""},
    {"nesting_500_parens", nested(500, "(", ")") + ".", "",
     "\nERROR, term nested too deeply, max is 500:\n" + std::string(500, '(') + " ***HERE*** a" +
         std::string(500, ')') + ".\n"},
    {"nesting_lists", nested(600, "[", "]") + ".", "",
     "\nERROR, term nested too deeply, max is 500:\n" + std::string(500, '[') + " ***HERE*** " +
         std::string(100, '[') + "a" + std::string(600, ']') + ".\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReaderTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Declared operators of every type: which sequences combine and how.
class DeclaredOperatorReading : public JobTest, public ::testing::WithParamInterface<ReadCase> {
 protected:
  // The operators cover all seven types. A failed declaration stops the setup, and the test body
  // is then not run.
  void SetUp() override {
    // The base setup has to come first, since the declarations below go into the operator table of
    // the current job.
    JobTest::SetUp();
    ASSERT_EQ(define_operator(200, XF, "!"), 1);
    ASSERT_EQ(define_operator(600, YF, "@@"), 1);
    ASSERT_EQ(define_operator(900, FY, "~"), 1);
    ASSERT_EQ(define_operator(300, FX, "~~"), 1);
    // "**" and "^^" share precedence 450 but group in opposite directions, which is what makes a
    // mix of the two impossible to combine.
    ASSERT_EQ(define_operator(450, YFX, "**"), 1);
    ASSERT_EQ(define_operator(450, XFY, "^^"), 1);
    ASSERT_EQ(define_operator(650, XFX, "<<"), 1);
    ASSERT_EQ(define_operator(150, FY, "neg"), 1);
    ASSERT_EQ(define_operator(250, XF, "fact"), 1);
    // Lies above the 900 of "~", so that a postfix operator can take a whole prefix term as its
    // operand.
    ASSERT_EQ(define_operator(950, YF, "??"), 1);
  }
};

TEST_P(DeclaredOperatorReading, CombinesByTypeAndPrecedence) {
  const ReadCase& c = GetParam();
  std::FILE* in = text_stream(c.input);
  ReadResult r = read_next_term(in);
  std::fclose(in);
  EXPECT_EQ(r.status, c.term.empty() ? 0 : 1);
  // A refused read has no term to display and is compared as an empty string.
  EXPECT_EQ(r.t ? prefix_form(r.t) : "", c.term);
  EXPECT_EQ(report(), c.report);
  if (r.t) zap_term(r.t);
}

const ReadCase kDeclaredCases[] = {
    {"xf_does_not_chain", "a ! !.", "", combine_error({"a", "!", "!"}, " ***HERE*** a ! !.")},
    {"yf_chains", "a @@ @@.", "@@(@@(a))", ""},
    {"fy_chains", "~ ~ a.", "~(~(a))", ""},
    {"fx_does_not_chain", "~~ ~~ a.", "", combine_error({"~~", "~~", "a"}, " ***HERE*** ~~ ~~ a.")},
    {"yfx_groups_left", "a ** b ** c.", "**(**(a,b),c)", ""},
    {"xfy_groups_right", "a ^^ b ^^ c.", "^^(a,^^(b,c))", ""},
    {"xfx_does_not_chain", "a << b << c.", "",
     combine_error({"a", "<<", "b", "<<", "c"}, " ***HERE*** a << b << c.")},
    {"yfx_then_xfy_same_precedence", "a ** b ^^ c.", "",
     combine_error({"a", "**", "b", "^^", "c"}, " ***HERE*** a ** b ^^ c.")},
    {"alphanumeric_prefix", "neg neg a.", "neg(neg(a))", ""},
    {"alphanumeric_postfix", "a fact.", "fact(a)", ""},
    {"postfix_inside_prefix", "- a !.", "-(!(a))", ""},
    {"postfix_over_prefix", "~ a ??.", "\?\?(~(a))", ""},
    {"postfix_before_infix", "a ! + b.", "+(!(a),b)", ""},
    {"prefix_limit_of_position", "a ^^ ~ b.", "", combine_error({"a", "^^", "~", "b"}, " ***HERE*** a ^^ ~ b.")},
    {"postfix_binds_tighter", "a + b ! .", "+(a,!(b))", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, DeclaredOperatorReading, ::testing::ValuesIn(kDeclaredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// parse_term on text it is given directly, as the sequent reader does.
struct ParseCase {
  const char* name;
  std::string text;
  // When set, a "|" ends the term, as it must before a list tail; when 0, the bar is read as an
  // operator.
  int in_list;
  std::string term;  // empty when refused
  // Not checked for refused text.
  int end;           // where the position is left on success
  std::string report;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseTable : public JobTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, ParsesToStopCharacter) {
  const ParseCase& c = GetParam();
  int pos = 0;
  term* t = parse_term(c.text, &pos, c.in_list);
  if (c.term.empty()) {
    EXPECT_EQ(t, nullptr);
  } else {
    EXPECT_EQ(prefix_form(t), c.term);
    // The position is left on the stop character, past any blanks before it: in "f(x) , g" the
    // term ends at 4 and the comma is at 5.
    EXPECT_EQ(pos, c.end);
  }
  EXPECT_EQ(report(), c.report);
  if (t) zap_term(t);
}

// The error display shows the text with comments removed but their newline kept, and the marker
// stands directly behind the comma where the bad sequence starts. A "%" within quotes starts no
// comment and is shown. An unclosed quote gives two messages in a row, first the one about the
// quote and then the general one about the missing name.
const ParseCase kParseCases[] = {
    {"stops_at_bar_in_list", "a|b", 1, "a", 1, ""},
    {"bar_is_operator_outside_list", "a|b", 0, "|(a,b)", 3, ""},
    {"stops_at_comma", "f(x) , g", 0, "f(x)", 5, ""},
    {"end_of_text_ends", "p", 0, "p", 1, ""},
    {"quoted_name_without_end", "'abc", 0, "", 0,
     "\nERROR, quoted name has no end; \nERROR, name expected:\n ***HERE*** 'abc\n"},
    {"comment_not_shown", "f(a, % note\n b c)", 0, "", 0,
     combine_error({"b", "c"}, "f(a, ***HERE***  \n b c)")},
    {"quoted_percent_shown", "'%' q", 0, "", 0, combine_error({"'%'", "q"}, " ***HERE*** '%' q")},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// read_buf: the text of one term at a time, and the end of the input.
using ReadBuf = JobTest;

TEST_F(ReadBuf, CollectsTermsDropsCommentsAndSeesTheEnd) {
  std::FILE* in = text_stream("p(a). % first\nq('x.%y'). % tail\n  \n% last");
  std::string buf;
  EXPECT_EQ(read_buf(in, buf), 1);
  // The text stops at the period, and what follows on the same line is left for the next call.
  EXPECT_EQ(buf, "p(a).");
  EXPECT_EQ(read_buf(in, buf), 1);
  // The blank and the newline around the dropped comment open this text. The period and the
  // percent sign within quotes neither end the term nor start a comment.
  EXPECT_EQ(buf, " \nq('x.%y').");
  // The end of the input is shown by the empty buffer and not by the return value, which is 1 here
  // too. Trailing blanks and a last comment without a newline do not count as text.
  EXPECT_EQ(read_buf(in, buf), 1);
  EXPECT_EQ(buf, "");
  std::fclose(in);
  EXPECT_EQ(report(), "");
}

TEST_F(ReadBuf, ReadingGoesOnAfterAnError) {
  // The period after "f(" ends the bad text, so the next read begins at " p(b)." and finds a whole
  // term.
  std::FILE* in = text_stream("f(. p(b).");
  ReadResult bad = read_next_term(in);
  ReadResult good = read_next_term(in);
  ReadResult end = read_next_term(in);
  std::fclose(in);
  EXPECT_EQ(bad.status, 0);
  // All three reads are done by now, so this also shows that the later two wrote nothing.
  EXPECT_EQ(report(), "\nERROR, name expected:\nf( ***HERE*** .\n");
  ASSERT_EQ(good.status, 1);
  EXPECT_EQ(prefix_form(good.t), "p(b)");
  // The end of the input is a success without a term, which sets it apart from an error with
  // status 0.
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.t, nullptr);
  zap_term(good.t);
}

// The comment lines before a term stay in the text the error display
// shows, as newlines; the leading one is skipped.
TEST_F(ReadBuf, ErrorDisplayShowsTheNewlinesOfCommentLinesBeforeTheTerm) {
  // Four newlines precede "f(": the one ending the line of p(a), one for each comment line and one
  // for the blank line. The display skips the first and shows three.
  std::FILE* in = text_stream("p(a).\n% one\n% two\n\nf(. q.");
  ReadResult good = read_next_term(in);
  ReadResult bad = read_next_term(in);
  std::fclose(in);
  ASSERT_EQ(good.status, 1);
  zap_term(good.t);
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(report(), "\nERROR, name expected:\n\n\n\nf( ***HERE*** .\n");
}

// Used for text such as 50 short comment lines; the "%c" passed there is a comment holding the
// letter c, not a format.
std::string repeated(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; i++) r += s;
  return r;
}

struct BufLimitCase {
  const char* name;
  std::string input;
  // Chooses how result is read: as the message of the abnormal end when true, as the exact buffer
  // when false.
  bool ends_job;
  std::string result;  // the abnormal-end message, or the text read
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const BufLimitCase& c, std::ostream* os) { *os << c.name; }

class BufLimits : public JobTest, public ::testing::WithParamInterface<BufLimitCase> {};

TEST_P(BufLimits, LongOrOpenTextEndsTheJob) {
  const BufLimitCase& c = GetParam();
  std::FILE* in = text_stream(c.input);
  std::string buf;
  int r = 0;
  bool ended = false;
  // Text over the limit or with an open quote does not come back as a return value: read_buf
  // leaves by the JobEnded exception. Catching it here lets the stream be closed on both paths.
  try {
    r = read_buf(in, buf);
  } catch (const JobEnded&) {
    ended = true;
  }
  std::fclose(in);
  EXPECT_EQ(ended, c.ends_job);
  if (!c.ends_job) {
    EXPECT_EQ(r, 1);
    EXPECT_EQ(buf, c.result);
    EXPECT_FALSE(job_over());
    EXPECT_EQ(report(), "");
    return;
  }
  EXPECT_EQ(job().run.exit_code, EXIT_ABNORMAL_END);
  const std::string rep = report();
  const std::string block = "\n********** ABNORMAL END **********\n\n********** " + c.result + "\n";
  // Needed before the subtraction below: with a report shorter than the block, the unsigned
  // difference would wrap around and substr would throw.
  ASSERT_GE(rep.size(), block.size());
  // Only the tail is compared, so whatever the report holds before the block does not matter.
  EXPECT_EQ(rep.substr(rep.size() - block.size()), block);
}

// The two text_of names count the characters before the period: "p" and 9998 blanks make 9999 and
// pass, one more blank is refused. Newlines within a term count when they are blank lines but not
// when they end comments, so 9999 characters plus 50 comment newlines still pass. The message
// about an open quote repeats at most 100 characters of the text, here the quote and 99 letters.
const BufLimitCase kBufLimitCases[] = {
    {"text_of_9999", "p" + std::string(9998, ' ') + ".", false,
     "p" + std::string(9998, ' ') + "."},
    {"text_of_10000", "p" + std::string(9999, ' ') + ".", true,
     "read_buf, input string has more than 10000 characters, increase MAX_BUF"},
    // The white space in front of a term and the newlines that end
    // comments are kept as they are (error displays show them) but do not
    // count against the limit.
    {"leading_blank_lines_do_not_count",
     std::string(20000, '\n') + " \t" + "p" + std::string(9998, ' ') + ".", false,
     std::string(20000, '\n') + " \t" + "p" + std::string(9998, ' ') + "."},
    {"comment_lines_before_a_term_do_not_count", repeated("% note\n", 20000) + "p(a).", false,
     std::string(20000, '\n') + "p(a)."},
    {"comment_newlines_inside_a_term_do_not_count",
     "p" + std::string(9998, ' ') + repeated("%c\n", 50) + ".", false,
     "p" + std::string(9998, ' ') + std::string(50, '\n') + "."},
    {"blank_lines_inside_a_term_count", "p" + std::string(9999, '\n') + ".", true,
     "read_buf, input string has more than 10000 characters, increase MAX_BUF"},
    {"text_after_leading_blanks_still_limited", std::string(500, '\n') + "p" +
                                                     std::string(9999, ' ') + ".",
     true, "read_buf, input string has more than 10000 characters, increase MAX_BUF"},
    {"quoted_text_of_10000", "'" + std::string(9999, 'q') + "'.", true,
     "read_buf, input string (which contains quote mark) has more than 10000 characters, "
     "increase MAX_BUF"},
    {"comments_do_not_count", std::string(5000, ' ') + "%" + std::string(20000, 'c') + "\n" +
                                  std::string(4000, ' ') + ".",
     false, std::string(5000, ' ') + "\n" + std::string(4000, ' ') + "."},
    {"quote_without_end", "p('abc. q.", true, "read_buf, quoted string has no end:p('abc. q."},
    {"quote_without_end_cut_at_100", "'" + std::string(200, 'z'), true,
     "read_buf, quoted string has no end:'" + std::string(99, 'z')},
};

INSTANTIATE_TEST_SUITE_P(Cases, BufLimits, ::testing::ValuesIn(kBufLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvar::testing
