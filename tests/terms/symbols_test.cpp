// Symbol numbering, lookup, the built-in symbols, Skolem names, variable
// names and the automatic lexical order.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "build_terms.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "support/job_fixture.h"

namespace tolvar {
namespace {

using testing::JobTest;

const std::string kAbend = "\n********** ABNORMAL END **********\n\n********** ";

bool ends_with(const std::string& s, const std::string& tail) {
  // The size test must come first: with a tail longer than s the unsigned subtraction would wrap
  // round, and compare would throw std::out_of_range for the position.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Adds nothing to JobTest. Tests change the job's state directly through job(), parm() and flag()
// and read what was printed with report(). The built-in symbols are already in the table when a
// test starts, so the tests that need exact ranks empty it first.
class SymbolTest : public JobTest {};

TEST_F(SymbolTest, NumbersSkipMultiplesOf256) {
  struct Case {
    int counter;   // counter before the call
    int expected;  // number returned
  };
  // 256 is skipped, so 255 leads to 257; 65280 is 255 * 256, so 65279 leads to 65281. The last row
  // shows that 65535 itself can still be given out.
  const Case cases[] = {{0, 1}, {254, 255}, {255, 257}, {510, 511}, {511, 513},
                        {767, 769}, {65279, 65281}, {65533, 65534}, {65534, 65535}};
  for (const Case& c : cases) {
    // Set by hand for each row, so that no row depends on the one before it.
    job().terms.sym_counter = c.counter;
    EXPECT_EQ(new_sym_num(), c.expected) << "after " << c.counter;
  }
  EXPECT_FALSE(job_over());
}

TEST_F(SymbolTest, TheCallThatWouldPass65535EndsTheJob) {
  job().terms.sym_counter = 65534;
  EXPECT_EQ(new_sym_num(), 65535);
  EXPECT_FALSE(job_over());
  // code_of_job_end runs the call and hands back the exit code, so the test goes on after the job
  // has ended and can still look at the report and the table.
  EXPECT_EQ(testing::code_of_job_end([&] { new_sym_num(); }), EXIT_ABNORMAL_END);
  EXPECT_TRUE(ends_with(report(), kAbend + "new_sym_num: too many symbols requested.\n"));
  // No entry is made with an impossible number.
  EXPECT_EQ(testing::code_of_job_end([&] { insert_symbol("late", 0); }), EXIT_ABNORMAL_END);
  // 0 is the answer for an absent symbol. It cannot be mistaken for a real one, because 0 is a
  // multiple of 256 and is not given out.
  EXPECT_EQ(find_symbol("late", 0), 0);
}

TEST_F(SymbolTest, TheFirst256NumbersFromAFreshCounter) {
  job().terms.sym_counter = 0;
  std::vector<int> got;
  // The first 255 calls give 1 to 255 and the other 45 give 257 to 301.
  for (int i = 0; i < 300; i++) got.push_back(new_sym_num());
  EXPECT_EQ(got[254], 255);
  EXPECT_EQ(got[255], 257);  // the 256th call
  for (int n : got) EXPECT_NE(n % 256, 0) << n;
  // Strictly rising numbers also rule out that one number is given out twice.
  for (size_t i = 1; i < got.size(); i++) EXPECT_GT(got[i], got[i - 1]);
}

TEST_F(SymbolTest, BuiltInsComeFirstInTheirOrder) {
  struct Row {
    const char* name;
    int arity;
    int eval_code;
  };
  // The position of a row is its symbol number: $cons is 1, $nil is 2, and nothing is skipped
  // because there are fewer than 256 rows. A row added in the middle shifts all numbers after it.
  // The evaluation codes do not follow this order ($TRUE has 1028, between 1014 and 1022), and 0
  // marks a symbol without an evaluation code.
  const Row rows[] = {
      {"$cons", 2, 0}, {"$nil", 0, 0}, {"$IGNORE", 1, 0}, {"$CHR", 1, 0}, {"$dots", 1, 0},
      {"$", 1, 0}, {"$SUM", 2, 1001}, {"$PROD", 2, 1002}, {"$DIFF", 2, 1003},
      {"$DIV", 2, 1004}, {"$MOD", 2, 1005}, {"$EQ", 2, 1006}, {"$NE", 2, 1007},
      {"$LT", 2, 1008}, {"$LE", 2, 1009}, {"$GT", 2, 1010}, {"$GE", 2, 1011},
      {"$AND", 2, 1012}, {"$OR", 2, 1013}, {"$NOT", 1, 1014}, {"$TRUE", 1, 1028},
      {"$T", 0, 1022}, {"$F", 0, 1023}, {"$ID", 2, 1016}, {"$LNE", 2, 1017},
      {"$LLT", 2, 1018}, {"$LLE", 2, 1019}, {"$LGT", 2, 1020}, {"$LGE", 2, 1021},
      {"$BIT_AND", 2, 1030}, {"$BIT_OR", 2, 1031}, {"$BIT_XOR", 2, 1032},
      {"$BIT_NOT", 1, 1033}, {"$SHIFT_LEFT", 2, 1034}, {"$SHIFT_RIGHT", 2, 1035},
      {"$INT_TO_BITS", 1, 1049}, {"$BITS_TO_INT", 1, 1050}, {"$IF", 3, 1015},
      {"$NEXT_CL_NUM", 0, 1024}, {"$ATOMIC", 1, 1025}, {"$INT", 1, 1026},
      {"$BITS", 1, 1048}, {"$VAR", 1, 1027}, {"$GROUND", 1, 1036}, {"$OUT", 1, 1029},
      {"$FSUM", 2, 1037}, {"$FPROD", 2, 1038}, {"$FDIFF", 2, 1039}, {"$FDIV", 2, 1040},
      {"$FEQ", 2, 1041}, {"$FNE", 2, 1042}, {"$FLT", 2, 1043}, {"$FLE", 2, 1044},
      {"$FGT", 2, 1045}, {"$FGE", 2, 1046}, {"$COMMON_EXPRESSION", 3, 1047},
      {"$RENAME", 2, 1051}, {"$UNIQUE_NUM", 0, 1052},
  };
  ASSERT_EQ(std::size(rows), 58u);
  int num = 1;
  for (const Row& r : rows) {
    sym_ent* s = symbol_entry(num);
    // Must be an ASSERT, since the checks below read through the pointer.
    ASSERT_NE(s, nullptr) << num;
    EXPECT_STREQ(s->name, r.name) << num;
    EXPECT_EQ(s->arity, r.arity) << r.name;
    EXPECT_EQ(s->eval_code, r.eval_code) << r.name;
    num++;
  }
  // The numbers kept in TermsState have to agree with the first five rows above.
  const TermsState& ts = job().terms;
  EXPECT_EQ(ts.cons_sym, 1);
  EXPECT_EQ(ts.nil_sym, 2);
  EXPECT_EQ(ts.ignore_sym, 3);
  EXPECT_EQ(ts.chr_sym, 4);
  EXPECT_EQ(ts.dots_sym, 5);
}

TEST_F(SymbolTest, NewEntryFields) {
  parm(NEW_SYMBOL_LEX_POSITION) = 7;
  sym_ent* s = insert_symbol("'a b'", 3);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->name, "'a b'");  // quotes are part of the name
  EXPECT_EQ(s->arity, 3);
  // Position 7 gives 2 * 7 - 1 = 13. The values set by auto_lex_order are even (2, 4, 6, ...), so
  // an odd value falls between two of them and ties with neither.
  EXPECT_EQ(s->lex_val, 13);
  EXPECT_EQ(s->lrpo_status, 1);
  EXPECT_EQ(s->eval_code, 0);
  EXPECT_EQ(s->skolem, 0);
  EXPECT_EQ(s->special_unary, 0);
  EXPECT_EQ(s->special_op, 0);
  EXPECT_EQ(s->op_type, 0);
  EXPECT_EQ(s->op_prec, 0);
  // New entries go to the front of the chain, so of two equal entries in one bucket a scan meets
  // the newer one first.
  EXPECT_EQ(job().terms.sym_tab[s->sym_num % SYM_TAB_SIZE], s);  // head of its bucket
}

// symbol_number finds or creates: the first two calls make entries, and the repeated calls must
// return the same numbers. Name and arity together form the key.
TEST_F(SymbolTest, SameNameWithTwoAritiesIsTwoSymbols) {
  int c = symbol_number("k", 0);
  int f = symbol_number("k", 2);
  EXPECT_NE(c, f);
  EXPECT_EQ(symbol_number("k", 0), c);
  EXPECT_EQ(symbol_number("k", 2), f);
  EXPECT_EQ(symbol_arity(c), 0);
  EXPECT_EQ(symbol_arity(f), 2);
  EXPECT_STREQ(symbol_name(f), "k");
  // Only the name counts here, whatever the arity.
  EXPECT_EQ(name_in_use("k"), 1);
  EXPECT_EQ(name_in_use("kk"), 0);
}

TEST_F(SymbolTest, LookupByNumberPast255) {
  // Enough symbols that numbers pass 256 and 512: every one is found by its
  // number and has its own name.
  std::vector<int> nums;
  for (int i = 0; i < 600; i++) nums.push_back(symbol_number(("s" + std::to_string(i)).c_str(), 1));
  for (int i = 0; i < 600; i++) {
    EXPECT_NE(nums[i] % 256, 0);
    EXPECT_EQ(symbol_name(nums[i]), "s" + std::to_string(i));
    // The second request must find the entry made above. If it made a new one, the number would
    // differ from nums[i].
    EXPECT_EQ(symbol_number(("s" + std::to_string(i)).c_str(), 1), nums[i]);
  }
}

TEST_F(SymbolTest, MissingNumbersAnswerEmpty) {
  // 0 and 256 are multiples of 256 and so belong to no symbol, 40000 is within the range but
  // unused, and -3 must not end up as an array subscript.
  for (int n : {0, 256, 40000, -3}) {
    EXPECT_EQ(symbol_entry(n), nullptr) << n;
    EXPECT_STREQ(symbol_name(n), "") << n;
    // -1 is used because 0 is a real answer, the arity of a constant; likewise 0 is the evaluation
    // code of a plain symbol.
    EXPECT_EQ(symbol_arity(n), -1) << n;
    EXPECT_EQ(symbol_eval_code(n), -1) << n;
  }
}

TEST_F(SymbolTest, DollarPresentOnlyForExistingEvaluableSymbols) {
  // $SUM is in the table already, yet the flag is clear: entering the built-ins does not set it,
  // only a later request for one that has an evaluation code.
  EXPECT_FALSE(job().terms.dollar_present);
  symbol_number("$cons", 2);  // built-in without an evaluation code
  symbol_number("p", 1);
  symbol_number("$SUM", 1);   // another arity: a new, plain symbol
  EXPECT_FALSE(job().terms.dollar_present);
  symbol_number("$SUM", 2);
  EXPECT_TRUE(job().terms.dollar_present);
}

TEST_F(SymbolTest, IsSymbolChecksNameAndArity) {
  term* t = testing::build("f(a,b)");
  EXPECT_EQ(is_symbol(t, "f", 2), 1);
  EXPECT_EQ(is_symbol(t, "f", 1), 0);
  EXPECT_EQ(is_symbol(t, "g", 2), 0);
  EXPECT_EQ(is_symbol(arg(t, 0), "a", 0), 1);
  zap_term(t);
  // build_vars also turns variable names into variables, which build leaves undone.
  term* v = testing::build_vars("x");
  EXPECT_EQ(is_symbol(v, "x", 0), 0);  // a variable is no symbol
  zap_term(v);
}

TEST_F(SymbolTest, SkolemMarks) {
  // The mark belongs to the entry and not to the name: "sk" does not have the form that
  // is_skolem_name accepts, but it can be marked.
  int s = symbol_number("sk", 1);
  EXPECT_EQ(is_skolem(s), 0);
  mark_as_skolem(s);
  EXPECT_EQ(is_skolem(s), 1);
  EXPECT_FALSE(job_over());
}

TEST_F(SymbolTest, SkolemMarkOnMissingSymbolEndsTheJob) {
  EXPECT_EQ(testing::code_of_job_end([&] { mark_as_skolem(4000); }), EXIT_ABNORMAL_END);
  EXPECT_TRUE(ends_with(report(), kAbend + "mark_as_skolem, no symbol for 4000.\n"));
}

TEST_F(SymbolTest, SkolemQueryOnMissingSymbolEndsTheJob) {
  // Unlike symbol_arity, which answers -1 for a missing number, this query ends the job, so
  // callers need a number that has an entry.
  EXPECT_EQ(testing::code_of_job_end([&] { is_skolem(4001); }), EXIT_ABNORMAL_END);
  EXPECT_TRUE(ends_with(report(), kAbend + "is_skolem, no symbol for 4001.\n"));
}

TEST_F(SymbolTest, SkolemNameForm) {
  struct Case {
    const char* name;
    int expected;
  };
  // The accepted form is $, then a small c or f, at most one sign, and one or more digits up to
  // the end. So $f-04 passes, while $c+-1 has two signs and $c1a has a letter after the digits.
  const Case cases[] = {{"$c1", 1},  {"$f12", 1}, {"$c+3", 1}, {"$f-04", 1}, {"$c", 0},
                        {"$f+", 0},  {"$c1a", 0}, {"$g1", 0},  {"c1", 0},    {"$C1", 0},
                        {"$c 1", 0}, {"$c+-1", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(is_skolem_name(symbol_number(c.name, 0)), c.expected) << c.name;
  }
  // Three places to look: a constant deep inside, the functor of the whole term, and a near miss
  // ($c without digits) that must not count.
  term* t = testing::build("f(a,g(x,$c7))");
  EXPECT_EQ(contains_skolem_name(t), 1);
  zap_term(t);
  t = testing::build("$f2(a)");
  EXPECT_EQ(contains_skolem_name(t), 1);
  zap_term(t);
  t = testing::build("f(a,g(b,$c))");
  EXPECT_EQ(contains_skolem_name(t), 0);
  zap_term(t);
}

TEST_F(SymbolTest, EqualitySymbols) {
  struct Case {
    const char* name;
    int arity;
    int expected;
  };
  // The arity must be 2, and the name must be exactly = or start with EQ, Eq or eq. So eqv counts,
  // while ==, eQ and $EQ do not.
  const Case cases[] = {{"=", 2, 1},  {"EQ", 2, 1},  {"eq", 2, 1},  {"Equal", 2, 1},
                        {"eqv", 2, 1}, {"=", 1, 0},  {"eq", 3, 0},  {"qe", 2, 0},
                        {"eQ", 2, 0},  {"==", 2, 0}, {"$EQ", 2, 0}, {"Eq", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(is_equality_symbol(symbol_number(c.name, c.arity)), c.expected)
        << c.name << "/" << c.arity;
  }
}

TEST_F(SymbolTest, VariableNamesForBothSettings) {
  struct Case {
    const char* name;
    int plain;   // prolog_style_variables clear
    int prolog;  // prolog_style_variables set
  };
  // With the flag clear, a first letter from u to z makes a variable; with it set, an upper-case
  // letter or an underscore does. Only the first character decides, so 1x and $x are variables
  // under neither setting.
  const Case cases[] = {{"x", 1, 0},   {"u1", 1, 0}, {"zz", 1, 0}, {"v", 1, 0},  {"w", 1, 0},
                        {"y", 1, 0},   {"a", 0, 0},  {"t", 0, 0},  {"X", 0, 1},  {"_1", 0, 1},
                        {"Abc", 0, 1}, {"Z", 0, 1},  {"_", 0, 1},  {"1x", 0, 0}, {"$x", 0, 0}};
  for (const Case& c : cases) {
    flag(PROLOG_STYLE_VARIABLES) = 0;
    EXPECT_EQ(is_variable_name(c.name), c.plain) << c.name;
    flag(PROLOG_STYLE_VARIABLES) = 1;
    EXPECT_EQ(is_variable_name(c.name), c.prolog) << c.name;
  }
}

TEST_F(SymbolTest, AutoLexOrderOfTheExampleSymbols) {
  // Without the built-ins the five symbols below get the lowest ranks, and the values can be
  // written down exactly.
  free_symbol_table();
  int b = symbol_number("b", 0);
  int h = symbol_number("h", 2);
  int f = symbol_number("f", 1);
  int a = symbol_number("a", 0);
  int g = symbol_number("g", 2);
  int before = job().terms.sym_counter;
  auto_lex_order();
  EXPECT_FALSE(job_over());
  EXPECT_EQ(job().terms.sym_counter, before + 1);  // one number is used up
  // Constants come first, then arity 2, and arity 1 last; within one arity the name decides. The
  // ranks 0 to 4 become 2, 4, 6, 8 and 10.
  EXPECT_EQ(symbol_entry(a)->lex_val, 2);
  EXPECT_EQ(symbol_entry(b)->lex_val, 4);
  EXPECT_EQ(symbol_entry(g)->lex_val, 6);
  EXPECT_EQ(symbol_entry(h)->lex_val, 8);
  EXPECT_EQ(symbol_entry(f)->lex_val, 10);
}

TEST_F(SymbolTest, AutoLexOrderAcrossArities) {
  free_symbol_table();
  // Constants by name (byte order, so upper case first), then arity 3, 2, 1.
  const char* names[] = {"p", "B", "x", "$nil", "q", "r", "p", "a"};
  const int arities[] = {1, 0, 0, 0, 3, 2, 2, 0};
  int nums[8];
  for (int i = 0; i < 8; i++) nums[i] = symbol_number(names[i], arities[i]);
  auto_lex_order();
  // Expected ranks: $nil/0 B/0 a/0 x/0 q/3 p/2 r/2 p/1.
  const int rank[] = {7, 1, 3, 0, 4, 6, 5, 2};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(symbol_entry(nums[i])->lex_val, 2 * rank[i] + 2) << names[i] << "/" << arities[i];
  }
}

TEST_F(SymbolTest, AutoLexOrderWithDuplicateEntryEndsTheJob) {
  // insert_symbol does not look for an existing entry, which is the way to get two with the same
  // name and arity. The sort cannot order such a pair.
  insert_symbol("dup", 1);
  insert_symbol("dup", 1);
  EXPECT_EQ(testing::code_of_job_end([&] { auto_lex_order(); }), EXIT_ABNORMAL_END);
  EXPECT_TRUE(
      ends_with(report(), kAbend + "compare_for_auto_lex_order, strings the same: dup.\n"));
}

TEST_F(SymbolTest, AutoLexOrderWithMoreSymbolsThanOneBlockOfPointers) {
  // 5000 entries do not fit in one allocator block of pointers; the order
  // is still computed and the job goes on.
  for (int i = 0; i < 5000; i++) symbol_number(("c" + std::to_string(i)).c_str(), 0);
  auto_lex_order();
  EXPECT_FALSE(job_over());
  std::set<int> vals;
  for (sym_ent* head : job().terms.sym_tab) {
    for (sym_ent* s = head; s; s = s->next) vals.insert(s->lex_val);
  }
  // A set keeps equal values once, so widespread ties would bring it below 5000. The built-ins are
  // in the table too, hence at least and not exactly.
  EXPECT_GE(vals.size(), 5000u);
  // Names are compared as strings and not as numbers: c10 comes before c2 because '1' is less than
  // '2'.
  EXPECT_LT(symbol_entry(symbol_number("c10", 0))->lex_val,
            symbol_entry(symbol_number("c2", 0))->lex_val);
}

TEST_F(SymbolTest, FreeSymbolTableReturnsEveryEntry) {
  for (int i = 0; i < 100; i++) symbol_number(("n" + std::to_string(i)).c_str(), i % 3);
  // More than 100 because the built-ins hold records as well; freeing must return those too.
  EXPECT_GT(testing::in_use(POOL_SYM_ENT), 100);
  free_symbol_table();
  EXPECT_EQ(testing::in_use(POOL_SYM_ENT), 0);
  // The bucket heads must be cleared, or later scans would walk through freed records.
  for (sym_ent* head : job().terms.sym_tab) EXPECT_EQ(head, nullptr);
}

}  // namespace
}  // namespace tolvar

namespace tolvar {
namespace {

// The first entry a scan of the table finds: buckets 0 to 49, each chain
// from its head.
sym_ent* scanned(const char* name, int arity) {
  for (sym_ent* head : job().terms.sym_tab) {
    // The bucket decides before the age does. Equal entries with numbers 59 and 100 lie in buckets
    // 9 and 0, so 100 is found; 59 and 109 share bucket 9, where the newer 109 stands first.
    for (sym_ent* s = head; s; s = s->next) {
      if (s->arity == arity && std::strcmp(s->name, name) == 0) return s;
    }
  }
  return nullptr;
}

// Lookups go through indexes; they must answer as the table scan does,
// even for entries entered twice (insert_symbol does not check), whose
// numbers fall in every bucket in turn.
TEST_F(SymbolTest, IndexedLookupsAnswerAsTheTableScan) {
  for (int i = 0; i < 120; i++) {
    sym_ent* e = insert_symbol("twice", 1);
    ASSERT_NE(e, nullptr);
    // Every seventh round another symbol takes a number, so the numbers of the equal entries are
    // not simply consecutive.
    if (i % 7 == 0) insert_symbol("other", 2);
    sym_ent* first = scanned("twice", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(find_symbol("twice", 1), first->sym_num) << "after " << i + 1 << " entries";
    // Must return the existing number. A new entry made here would change what later rounds find.
    EXPECT_EQ(symbol_number("twice", 1), first->sym_num);
    // Lookup by number still gives exactly this entry, even when the lookup by name answers with
    // another one.
    EXPECT_EQ(symbol_entry(e->sym_num), e);
  }
  EXPECT_EQ(find_symbol("twice", 2), 0);
  EXPECT_TRUE(name_in_use("twice"));
  EXPECT_FALSE(name_in_use("thrice"));
  // The highest number that can be given out, here without an entry, tests the upper end of the
  // lookup by number.
  EXPECT_EQ(symbol_entry(65535), nullptr);
  EXPECT_EQ(symbol_entry(0), nullptr);
}

}  // namespace
}  // namespace tolvar
