// Property tests: whatever the writer writes, the reader reads back as the
// same term; and no input, however malformed, crashes the reader or loses
// records.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "io/io_helpers.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

struct Op {
  const char* name;
  int type;
  int prec;
};

// Declared on top of the default table: all seven types, several
// precedences, symbol and alphanumeric names, and a name holding a bar.
const Op kDeclared[] = {
    {"<<", XFX, 650}, {"^^", XFY, 450}, {"**", YFX, 450}, {"~", FY, 900},   {"~~", FX, 300},
    {"!", XF, 200},   {"@@", YF, 600},  {"neg", FY, 150}, {"fact", XF, 250}, {"is", XFX, 700},
    {"rem", YFX, 400}, {"|-", XFY, 850}, {"??", YF, 950},  {"::", XFX, 100},
};

const char* const kBinary[] = {"#",  "->", "<->", "|",  "&",   "=",  "<",   ">",   "<=", ">=",
                               "==", "=/=", "@<", "@>", "@<=", "@>=", "+",  "-",  "*",  "/",
                               "mod", "<<", "^^", "**", "is",  "rem", "|-", "::"};
const char* const kUnary[] = {"+", "-", "~", "~~", "!", "@@", "neg", "fact", "??"};
const char* const kConstants[] = {"a", "b", "c", "x", "zz", "3", "'q x'", "'a.b'", "\"s\"", "$nil"};

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  term* gen(int depth) {
    const int choice = depth <= 0 ? 0 : pick(10);
    switch (choice) {
      case 0:
      case 1:
        return name(kConstants[pick(std::size(kConstants))]);
      case 2:
        return fn("f", {gen(depth - 1)});
      case 3:
        return fn(pick(2) ? "g" : "h", pick(2) ? std::vector<term*>{gen(depth - 1), gen(depth - 1)}
                                                : std::vector<term*>{gen(depth - 1), gen(depth - 1),
                                                                     gen(depth - 1)});
      case 4:
      case 5:
        return fn(kBinary[pick(std::size(kBinary))], {gen(depth - 1), gen(depth - 1)});
      case 6:
      case 7: {
        const char* op = kUnary[pick(std::size(kUnary))];
        term* operand = gen(depth - 1);
        // -(3) and +(3) read as the constants -3 and +3.
        if ((std::string(op) == "-" || std::string(op) == "+") && operand->type == NAME &&
            str_is_integer(symbol_name(operand->sym_num))) {
          zap_term(operand);
          operand = name("a");
        }
        return fn(op, {operand});
      }
      case 8:
        return list(depth);
      default: {
        std::vector<term*> args{name(pick(2) ? "all" : "exists"), name("x")};
        if (pick(2)) args.push_back(name("y"));
        args.push_back(gen(depth - 1));
        return fn("$Quantified", args);
      }
    }
  }

 private:
  int pick(size_t n) { return static_cast<int>(rng_() % n); }

  term* name(const char* n) { return make_name_term(symbol_number(n, 0)); }

  term* fn(const char* n, const std::vector<term*>& args) { return complex_term(n, args); }

  term* list(int depth) {
    const int n = 1 + pick(3);
    term* rest = pick(2) ? name("$nil") : gen(depth - 1);
    for (int i = 0; i < n; i++) rest = fn("$cons", {gen(depth - 1), rest});
    return rest;
  }

  std::mt19937 rng_;
};

// Writes t, reads the text back and compares: "" when the same term comes
// back, otherwise what was written and what was read.
std::string read_back_failure(const term* t) {
  const std::string text = term_string(t);
  std::FILE* in = text_stream(text + ".");
  ReadResult r = read_next_term(in);
  std::fclose(in);
  std::string failure;
  if (r.status != 1 || !same_term(t, r.t))
    failure = "wrote " + text + "\n  term " + prefix_form(t) + "\n  read " + prefix_form(r.t);
  if (r.t) zap_term(r.t);
  return failure;
}

using RoundTrip = JobTest;

TEST_F(RoundTrip, WrittenTermsReadBackIdentical) {
  for (const Op& op : kDeclared) ASSERT_EQ(define_operator(op.prec, op.type, op.name), 1);
  Generator g(20240611u);
  int failures = 0;
  for (int i = 0; i < 1500 && failures < 5; i++) {
    term* t = g.gen(1 + i % 5);
    const std::string failure = read_back_failure(t);
    if (!failure.empty()) {
      failures++;
      ADD_FAILURE() << "case " << i << ": " << failure << "\n  report " << report();
    }
    zap_term(t);
  }
  EXPECT_EQ(report(), "");
}

// Random operator tables whose precedences collide (a few values for all
// seven types, names shared between a binary and a unary operator, names
// that also occur as constants, all and exists as constants) and random
// terms over them: whatever the writer writes reads back as the same term.
// This is what decides, level by level, whether the reader's choice of
// reading has to be run at all; a level that skipped it wrongly shows here
// as a term read back differently.
class TableGenerator {
 public:
  explicit TableGenerator(unsigned seed) : rng_(seed) {}

  void declare_table() {
    static const char* const kNames[] = {"+", "-", "*", "^^", "**", "~", "is", "b", "@", "<<"};
    static const int kPrecs[] = {200, 450, 451, 500, 700, 780, 790};
    const int n = 3 + pick(6);
    for (int i = 0; i < n; i++) {
      const char* nm = kNames[pick(std::size(kNames))];
      const int type = XFX + pick(7);
      ASSERT_EQ(define_operator(kPrecs[pick(std::size(kPrecs))], type, nm), 1);
    }
    ops_.clear();
    // x != y is read as -(x = y).
    for (int num : job().io.op_syms) {
      if (std::string(symbol_name(num)) != "!=") ops_.push_back(num);
    }
  }

  term* gen(int depth) {
    const int choice = depth <= 0 ? 0 : pick(12);
    if (choice <= 1) {
      static const char* const kConstants[] = {"a", "b", "c", "all", "exists", "-3",
                                               "+", "-", "~", "is", "*", "3"};
      return make_name_term(symbol_number(kConstants[pick(std::size(kConstants))], 0));
    }
    if (choice == 2) return complex_term("f", {gen(depth - 1)});
    if (choice == 3) {
      std::vector<term*> args{make_name_term(symbol_number(pick(2) ? "all" : "exists", 0)),
                              make_name_term(symbol_number("x", 0)), gen(depth - 1)};
      return complex_term("$Quantified", args);
    }
    const sym_ent* e = symbol_entry(ops_[static_cast<size_t>(pick(ops_.size()))]);
    if (e->arity == 2) return complex_term(e->name, {gen(depth - 1), gen(depth - 1)});
    term* operand = gen(depth - 1);
    // A sign applied to digits is read as the signed number.
    if ((e->name[0] == '-' || e->name[0] == '+') && e->name[1] == '\0' &&
        operand->type == NAME && str_is_integer(symbol_name(operand->sym_num))) {
      zap_term(operand);
      operand = make_name_term(symbol_number("a", 0));
    }
    return complex_term(e->name, {operand});
  }

 private:
  int pick(size_t n) { return static_cast<int>(rng_() % n); }

  std::mt19937 rng_;
  std::vector<int> ops_;
};

TEST(RandomTableRoundTrip, WrittenTermsReadBackIdentical) {
  int failures = 0;
  for (unsigned seed = 1; seed <= 80 && failures < 5; seed++) {
    TestJob tj;
    TableGenerator g(seed);
    g.declare_table();
    for (int i = 0; i < 40 && failures < 5; i++) {
      term* t = g.gen(1 + i % 4);
      const std::string failure = read_back_failure(t);
      if (!failure.empty()) {
        failures++;
        ADD_FAILURE() << "seed " << seed << " case " << i << ": " << failure << "\n  report "
                      << tj.report();
      }
      zap_term(t);
    }
  }
}

// Random text over the characters that matter to the reader: every read
// ends, gives a term or an error, and gives back every record it took.
TEST(ReaderRobustness, GarbageNeverCrashesOrLeaks) {
  const std::string alphabet = "()[]{},.|%-+=*ab' \n\t\x01\xC3\xA9";
  std::mt19937 rng(77u);
  for (int c = 0; c < 300; c++) {
    TestJob tj;
    std::string text;
    const int len = 1 + static_cast<int>(rng() % 120);
    for (int i = 0; i < len; i++) {
      const size_t k = rng() % (alphabet.size() + 1);
      text += k == alphabet.size() ? '\0' : alphabet[k];
    }
    const PoolCounters before_terms = pool_state().pools[POOL_TERM];
    const PoolCounters before_rels = pool_state().pools[POOL_REL];
    std::FILE* in = text_stream(text);
    int reads = 0;
    bool ended = false;
    for (;; reads++) {
      ASSERT_LT(reads, len + 2) << "reading does not end";
      try {
        ReadResult r = read_next_term(in);
        if (r.t) zap_term(r.t);
        if (job_over() || (r.status == 1 && !r.t)) break;
      } catch (const JobEnded&) {
        // An abnormal end unwinds; what it leaves goes back with the job.
        ended = true;
        break;
      }
    }
    std::fclose(in);
    if (ended) continue;
    const PoolCounters& t = pool_state().pools[POOL_TERM];
    const PoolCounters& l = pool_state().pools[POOL_REL];
    EXPECT_EQ(t.gets - before_terms.gets, t.frees - before_terms.frees) << "text: " << text;
    EXPECT_EQ(l.gets - before_rels.gets, l.frees - before_rels.frees) << "text: " << text;
    EXPECT_EQ(tj.get().io.read_depth, 0);
  }
}

}  // namespace
}  // namespace tolvar::testing
