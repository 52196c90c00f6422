// What the input commands leave in the job: symbol properties, the float
// format, weight lists and overbeek terms, sequent clauses, include nesting,
// and one counted error per malformed command with reading going on.
#include <gtest/gtest.h>

#include <string>

#include "input/input.h"
#include "terms/writer.h"
#include "options/option_commands.h"
#include "options/options.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {
namespace {

class InputCommandsTest : public JobTest {
 protected:
  // The old job is destroyed before the new one is built, so two jobs never exist at once; a plain
  // assignment would construct the new one first. The new job has no lists until make_lists runs
  // again.
  void fresh_job() {
    job_.reset();
    job_ = std::make_unique<TestJob>();
  }
  void SetUp() override {
    JobTest::SetUp();
    make_lists();
  }
  // The lists read_and_process_input creates before the commands run.
  void make_lists() {
    TermsState& ts = job().terms;
    for (list** l : {&ts.usable, &ts.sos, &ts.demodulators, &ts.passive, &ts.hot, &ts.hints}) {
      *l = get_list();
    }
  }
  // A symbol is looked up by name and arity together, so f with one argument and f with none are
  // different entries.
  sym_ent* sym(const char* name, int arity) { return symbol_entry(symbol_number(name, arity)); }
  long errors() { return stat(INPUT_ERRORS); }
};

TEST_F(InputCommandsTest, LexGivesValuesInListOrder) {
  // Values start at 2 and go up by 2, so the entry at position i, counted from zero, gets 2*i + 2:
  // g(x,y) at position 3 gets 8. The arguments only serve to give the arity.
  run_quietly("lex([b, f(x), a, g(x,y)]).");
  EXPECT_EQ(sym("b", 0)->lex_val, 2);
  EXPECT_EQ(sym("f", 1)->lex_val, 4);
  EXPECT_EQ(sym("a", 0)->lex_val, 6);
  EXPECT_EQ(sym("g", 2)->lex_val, 8);
  EXPECT_TRUE(input_state().lex_given);
  EXPECT_EQ(errors(), 0);
}

TEST_F(InputCommandsTest, SymbolListCommandsMarkTheirSymbols) {
  run_quietly("skolem([sk, h(x)]). lrpo_multiset_status([m(x,y)]). special_unary([n(x)]).");
  EXPECT_EQ(sym("sk", 0)->skolem, 1);
  EXPECT_EQ(sym("h", 1)->skolem, 1);
  EXPECT_EQ(sym("h", 0)->skolem, 0);  // another arity is another symbol
  EXPECT_EQ(sym("m", 2)->lrpo_status, 0);
  EXPECT_EQ(sym("n", 1)->special_unary, 1);
  EXPECT_TRUE(input_state().special_unary_given);
  EXPECT_FALSE(input_state().lex_given);
}

TEST_F(InputCommandsTest, ListArgumentErrorsLeaveMarkersClear) {
  // One error for each command: a list with an open tail, an argument that is no list, two
  // arguments, and no argument. The "given" markers must stay false, since other steps take them
  // as proof that a usable list was read.
  run_quietly("lex([a|b]). special_unary(k). skolem([c], [d]). lex().");
  EXPECT_EQ(errors(), 4);
  EXPECT_FALSE(input_state().lex_given);
  EXPECT_FALSE(input_state().special_unary_given);
}

TEST_F(InputCommandsTest, OverbeekTermsAreCopiedWithNumberedVariablesAndReplaced) {
  run_quietly("overbeek_terms([f(x, y), g(y)]).");
  // A list term is a chain of pairs: argument 0 is the element and argument 1 the rest. So
  // arg(arg(l, 1), 0) is g(y), and its argument 0 is y, which shares number 1 with the y of f(x,
  // y).
  term* l = input_state().overbeek_terms;
  ASSERT_NE(l, nullptr);
  const term* first = arg(l, 0);
  EXPECT_EQ(arg(first, 0)->type, VARIABLE);
  EXPECT_EQ(arg(first, 0)->varnum, 0);
  EXPECT_EQ(arg(first, 1)->varnum, 1);
  EXPECT_EQ(arg(arg(arg(l, 1), 0), 0)->varnum, 1);  // y in g(y): one numbering for the list
  // The new list takes the place of the old one, so l and first must not be read after this
  // command.
  run_quietly("overbeek_terms([a]).");
  EXPECT_TRUE(is_symbol(arg(input_state().overbeek_terms, 0), "a", 0));
  free_input_lists();
  EXPECT_EQ(input_state().overbeek_terms, nullptr);
}

TEST_F(InputCommandsTest, FloatFormatIsReplacedOnlyByOneFloatConversion) {
  EXPECT_STREQ(float_format(), "%.12f");
  struct Case {
    const char* cmd;
    const char* format;  // the format afterwards
    long errors;
  };
  // A format is accepted with exactly one floating-point conversion; %% is literal text and does
  // not count. A refused format leaves the default in place, and '%.999f' is refused although its
  // conversion is of the right kind.
  const Case cases[] = {
      {"float_format('%.3f').", "%.3f", 0},
      {"float_format(\"%10.2e\").", "%10.2e", 0},
      {"float_format('x=%g%%').", "x=%g%%", 0},
      {"float_format('%s').", "%.12f", 1},
      {"float_format('%n').", "%.12f", 1},
      {"float_format('%f %f').", "%.12f", 1},
      {"float_format('plain').", "%.12f", 1},
      {"float_format('%.999f').", "%.12f", 1},
      {"float_format(a).", "%.12f", 1},
      {"float_format(a, b).", "%.12f", 1},
  };
  for (const Case& c : cases) {
    // The format and the error count both belong to the job, so each case needs a new one to start
    // from the default and from zero.
    fresh_job();
    make_lists();
    run_quietly(c.cmd);
    EXPECT_STREQ(float_format(), c.format) << c.cmd;
    EXPECT_EQ(errors(), c.errors) << c.cmd;
  }
}

TEST_F(InputCommandsTest, MakeEvaluableCopiesTheEvaluationCode) {
  // The symbol of the first argument takes over the evaluation code of the second argument's
  // symbol.
  run_quietly("make_evaluable(plus(x,y), $SUM(x,y)). make_evaluable(less(x,y), $LT(x,y)).");
  EXPECT_EQ(sym("plus", 2)->eval_code, 1001);
  EXPECT_EQ(sym("less", 2)->eval_code, 1008);
  // Both are refused and leave the code at 0: minus has one argument where $DIFF has two, and foo
  // has no evaluation code to copy.
  run_quietly("make_evaluable(minus(x), $DIFF(x,y)). make_evaluable(times(x,y), foo(x,y)).");
  EXPECT_EQ(sym("minus", 1)->eval_code, 0);
  EXPECT_EQ(sym("times", 2)->eval_code, 0);
  EXPECT_EQ(errors(), 2);
}

TEST_F(InputCommandsTest, WeightListSlotsAndReplacement) {
  run_quietly("weight_list(pick_and_purge). weight(a, 1). end_of_list.");
  InputState& s = input_state();
  ASSERT_NE(s.pick_weights, nullptr);
  // One list sits in both slots as the same pointer, so replacing or freeing through one slot has
  // to respect the other.
  EXPECT_EQ(s.pick_weights, s.purge_weights);
  EXPECT_EQ(errors(), 0);
  // A pick list replaces the shared one in its slot only.
  run_quietly("weight_list(pick_given). weight(b, 2). weight(c, 3). end_of_list.");
  // Filling a slot that already holds a list counts as an error, yet the new list still goes in.
  // The purge slot keeps the shared list, which therefore must not be released here.
  EXPECT_EQ(errors(), 1);
  ASSERT_NE(s.pick_weights, s.purge_weights);
  EXPECT_TRUE(is_symbol(arg(s.pick_weights->t, 0), "b", 0));
  EXPECT_TRUE(is_symbol(arg(s.purge_weights->t, 0), "a", 0));
  // The two weight entries are chained in the order read, b and then c.
  ASSERT_NE(s.pick_weights->next, nullptr);
  EXPECT_EQ(s.pick_weights->next->next, nullptr);
  run_quietly("weight_list(terms). end_of_list. weight_list(purge_gen). weight(d, 4). end_of_list.");
  // The empty terms list adds no error. The second one comes from purge_gen, whose slot still held
  // the list with a.
  EXPECT_EQ(errors(), 2);
  EXPECT_EQ(s.term_weights, nullptr);  // an empty list
  EXPECT_TRUE(is_symbol(arg(s.purge_weights->t, 0), "d", 0));
  free_input_lists();
  EXPECT_EQ(s.pick_weights, nullptr);
  EXPECT_EQ(s.purge_weights, nullptr);
}

// The clause of a sequent as "sign atom" pairs, e.g. "-a -b +c".
std::string literals_of(const clause* cl) {
  // Each literal starts with a space, so the expected strings do too, and a clause without
  // literals gives an empty string.
  return captured([&](std::FILE* fp) {
    for (const literal* l = cl->first_lit; l; l = l->next_lit) {
      std::fputs(l->sign ? " +" : " -", fp);
      print_term(fp, l->atom);
    }
  });
}

TEST_F(InputCommandsTest, SequentsGiveNegativeHypothesesThenPositiveConclusions) {
  struct Case {
    const char* text;
    const char* literals;
  };
  // Either side may be empty, and with both empty the result is a clause without literals, not a
  // null pointer. The text is split at the first arrow outside quotes: in "a | b -> c -> d." the
  // second arrow belongs to the atom c->d. Quoted names may hold arrows and periods.
  const Case cases[] = {
      {"a, b -> c.", " -a -b +c"},
      {"-> c.", " +c"},
      {"a -> .", " -a"},
      {"  ->  .", ""},
      {"p(x), q(x,f(y)) -> r(y), s.", " -p(x) -q(x,f(y)) +r(y) +s"},
      {"a = b -> b = a.", " -a=b +b=a"},
      {"'x->y' -> 'a.b'.", " -'x->y' +'a.b'"},
      // Each side is an argument list, so operators stay inside their atom.
      {"a | b -> c -> d.", " -a|b +c->d"},
  };
  for (const Case& c : cases) {
    ClauseRead r = sequent_text_to_clause(c.text);
    ASSERT_EQ(r.status, 1) << c.text;
    ASSERT_NE(r.cl, nullptr) << c.text;
    EXPECT_EQ(literals_of(r.cl), c.literals) << c.text;
    // The back pointers must be complete, from atom to literal and from literal to clause, because
    // the sequent reader builds the clause itself.
    for (const literal* l = r.cl->first_lit; l; l = l->next_lit) {
      EXPECT_EQ(l->atom->container, l) << c.text;
      EXPECT_EQ(l->cont_cl, r.cl) << c.text;
    }
    cl_del_unshared(r.cl);
  }
  EXPECT_EQ(errors(), 0);
  EXPECT_EQ(report(), "");
}

TEST_F(InputCommandsTest, SequentEqualityAtomsAreClassified) {
  ClauseRead r = sequent_text_to_clause("a = b -> c = d.");
  ASSERT_NE(r.cl, nullptr);
  // atom_kind is given the atom without its literal, yet must tell the sides apart: an equality
  // before the arrow is NEG_EQ, one after it POS_EQ.
  EXPECT_EQ(atom_kind(r.cl->first_lit->atom), NEG_EQ);
  EXPECT_EQ(atom_kind(r.cl->first_lit->next_lit->atom), POS_EQ);
  cl_del_unshared(r.cl);
}

TEST_F(InputCommandsTest, SequentEndMarkerAndErrors) {
  // The end marker needs no arrow and comes back as a clause with one literal, whose atom is the
  // constant end_of_list. Spaces around it do not matter.
  ClauseRead end = sequent_text_to_clause(" end_of_list .");
  ASSERT_NE(end.cl, nullptr);
  EXPECT_TRUE(is_symbol(end.cl->first_lit->atom, "end_of_list", 0));
  EXPECT_EQ(end.cl->first_lit->next_lit, nullptr);
  cl_del_unshared(end.cl);

  struct Case {
    const char* text;
    const char* report_start;
  };
  // The bare x fails because it is a variable standing as a whole literal. In the last case the
  // expected start is empty, so the prefix check holds for any text and the test relies on the
  // report not being empty.
  const Case bad[] = {
      {"a, b.", "\nERROR, arrow not found in sequent:\n"},
      {"x -> p.", "\nERROR, clause contains variable literal:\n"},
      {"p($c1) -> q.", "\nERROR, input clause contains Skolem symbol:\n"},
      // Parentheses in the text can regroup the built term.
      {"a) | (b -> c.", "\nERROR, bad sequent:\n"},
      {"a -> f(.", ""},  // the parser's own message
  };
  for (const Case& c : bad) {
    // A new job gives an empty report, so the message of this case is at its start.
    fresh_job();
    ClauseRead r = sequent_text_to_clause(c.text);
    EXPECT_EQ(r.status, 0) << c.text;
    EXPECT_EQ(r.cl, nullptr) << c.text;
    std::string rep = report();
    EXPECT_FALSE(rep.empty()) << c.text;
    EXPECT_EQ(rep.substr(0, std::string(c.report_start).size()), c.report_start) << c.text;
  }
}

TEST_F(InputCommandsTest, SequentListsReadUpToTheEndMarker) {
  // "bad text." has no arrow and is the one error. The other three sequents still join the list,
  // including the one with no conclusion and the one with no hypothesis.
  run_quietly("set(input_sequent). list(sos). a -> b. c, d -> . bad text. -> e. end_of_list. "
              "clear(input_sequent).");
  EXPECT_EQ(errors(), 1);
  const list* sos = job().terms.sos;
  int n = 0;
  for (const clause* c = sos->first_cl; c; c = c->next_cl) n++;
  EXPECT_EQ(n, 3);
  // The list had an error, so nothing was numbered.
  EXPECT_EQ(sos->first_cl->id, 0);
}

TEST_F(InputCommandsTest, ListsAreNumberedInOrderAndJoinTheirList) {
  // Numbers run on across lists in reading order: p(a) 1, q(b) 2, -p(x) 3, r(c) 4. The second
  // list(usable) appends to the first, so usable holds 1, 2 and 4.
  run_quietly("list(usable). p(a). q(b). end_of_list. list(sos). -p(x). end_of_list. "
              "list(usable). r(c). end_of_list.");
  EXPECT_EQ(errors(), 0);
  const list* u = job().terms.usable;
  ASSERT_NE(u->first_cl, nullptr);
  EXPECT_EQ(u->first_cl->id, 1);
  EXPECT_EQ(u->first_cl->next_cl->id, 2);
  EXPECT_EQ(u->last_cl->id, 4);
  EXPECT_EQ(job().terms.sos->first_cl->id, 3);
  EXPECT_EQ(stat(USABLE_SIZE), 3);
  EXPECT_EQ(stat(SOS_SIZE), 1);
}

TEST_F(InputCommandsTest, ProcessInputLeavesUsableAndSosUnnumbered) {
  run_quietly("set(process_input). list(usable). p(a). end_of_list. "
              "list(passive). q(a). end_of_list.");
  // p(a) stays at 0 and uses up no number, so q(a) in the passive list gets 1 and not 2.
  EXPECT_EQ(job().terms.usable->first_cl->id, 0);
  EXPECT_EQ(job().terms.passive->first_cl->id, 1);
}

TEST_F(InputCommandsTest, SelfIncludeStopsAtTheNestingLimit) {
  std::string dir = temp_dir();
  std::string path = dir + "/self.in";
  // The file includes itself, so each level opens the next until the limit refuses one. That
  // refusal is the single error, and the depth must be back at 0 once all levels have returned.
  write_file(path, "include('" + path + "').\n");
  run_quietly("include('" + path + "').");
  EXPECT_EQ(errors(), 1);
  EXPECT_EQ(input_state().include_depth, 0);
  std::remove(path.c_str());
}

TEST_F(InputCommandsTest, NotEchoedIncludesStillShowTheirErrors) {
  std::string dir = temp_dir();
  std::string path = dir + "/quiet.in";
  write_file(path, "set(hyper_res).\nset(bogus).\n");
  run_commands("clear(echo_included_files). include('" + path + "').");
  EXPECT_EQ(flag(HYPER_RES), 1);
  EXPECT_EQ(errors(), 1);
  // The include command itself is echoed because it is read from the outer input. From the file,
  // set(hyper_res) leaves no trace, while the message for set(bogus) still reaches the report.
  EXPECT_EQ(report(), "clear(echo_included_files).\ninclude('" + path +
                          "').\nERROR: set(bogus) flag name not found.\n");
  std::remove(path.c_str());
}

// Where the system has no discarding device, a not-echoed include still
// carries out its commands and keeps their echo out of the report.
TEST_F(InputCommandsTest, NotEchoedIncludesWorkWithoutADiscardingStream) {
  std::string dir = temp_dir();
  std::string path = dir + "/nosink.in";
  write_file(path, "set(hyper_res).\nlist(sos).\np(a).\nend_of_list.\n");
  std::FILE* sink = job().run.sink;
  job().run.sink = nullptr;
  run_commands("clear(echo_included_files). include('" + path + "').");
  // Put back before the checks, because a failing ASSERT leaves the test at once and the job would
  // be torn down without its stream.
  job().run.sink = sink;
  EXPECT_EQ(flag(HYPER_RES), 1);
  ASSERT_NE(job().terms.sos->first_cl, nullptr);
  EXPECT_EQ(job().terms.sos->first_cl->id, 1);
  EXPECT_EQ(errors(), 0);
  EXPECT_EQ(report(), "clear(echo_included_files).\ninclude('" + path + "').\n");
  std::remove(path.c_str());
}

// Every malformed command is one error, and the next command still runs.
TEST_F(InputCommandsTest, EachMalformedCommandIsOneErrorAndReadingGoesOn) {
  // These cover unknown commands, wrong argument counts and kinds, a file that cannot be opened,
  // and terms that do not parse. None of them may count twice, for example once in the parser and
  // again in the command.
  const char* malformed[] = {
      "foo.",
      "foo(bar).",
      "set(a, b).",
      "assign(max_weight).",
      "list(a, b).",
      "list(f(x)).",
      "formula_list(a, b).",
      "weight_list(x, y).",
      "include(f(x)).",
      "include('/nonexistent/dir/file.in').",
      "lex(a).",
      "lrpo_multiset_status(a, b).",
      "skolem(x).",
      "overbeek_terms(a).",
      "special_unary([a|b]).",
      "lrpo_lr_status(a).",
      "op(1000, xfx, f).",
      "op(200, abc, f).",
      "op(200, xfx).",
      "float_format.",
      "float_format('%d').",
      "make_evaluable(f).",
      "make_evaluable(f, g).",
      "make_evaluable(f(x), $SUM(x,y)).",
      "set(binary_res.",
      "p(a,).",
      "[a, b].",
  };
  for (const char* m : malformed) {
    fresh_job();
    make_lists();
    // After a syntax error such as "set(binary_res." reading must resume behind that term's
    // period, or set(hyper_res) would be swallowed. The fresh job ensures that the flag was not
    // left set by an earlier case.
    run_quietly(std::string(m) + "\nset(hyper_res).");
    EXPECT_EQ(errors(), 1) << m;
    EXPECT_EQ(flag(HYPER_RES), 1) << m;
  }
}

// The whole input phase on `text`; returns what went to standard error.
std::string read_job(const std::string& text) {
  std::string buf = text + "\n";
  std::FILE* in = fmemopen(buf.data(), buf.size(), "r");
  // The input phase takes its stream from the job. The pointer is cleared after the close, so the
  // job does not keep a closed stream.
  job().run.in = in;
  ::testing::internal::CaptureStderr();
  read_and_process_input();
  std::string err = ::testing::internal::GetCapturedStderr();
  std::fclose(in);
  job().run.in = nullptr;
  return err;
}

// No lists are made here, unlike in InputCommandsTest, because read_and_process_input creates
// them.
class InputPhaseTest : public JobTest {
 protected:
  sym_ent* sym(const char* name, int arity) { return symbol_entry(symbol_number(name, arity)); }
};

// An array and not a pointer, so sizeof gives the text length plus the final zero byte; the tests
// subtract that one.
const char kEndOfInput[] = "\n======= end of input processing =======\n";

TEST_F(InputPhaseTest, AfterInputStepsOrderSymbolsAndWeighSos) {
  std::string err = read_job("set(binary_res). set(input_sos_first). list(sos). p(a). end_of_list.");
  EXPECT_EQ(err, "");  // binary_res is set, nothing else to warn about
  const clause* c = job().terms.sos->first_cl;
  ASSERT_NE(c, nullptr);
  // input_sos_first gives the clause a weight one above the smallest 32-bit int, which puts it
  // ahead of clauses with ordinary weights.
  EXPECT_EQ(c->pick_weight, -2147483647);
  // Without a lex command every symbol gets an automatic lexical value.
  EXPECT_LT(sym("p", 1)->lex_val, 2147483645);
  EXPECT_LT(sym("a", 0)->lex_val, 2147483645);
  std::string rep = report();
  // A shorter report would make the subtraction below wrap around and substr throw.
  ASSERT_GE(rep.size(), sizeof kEndOfInput - 1);
  EXPECT_EQ(rep.substr(rep.size() - (sizeof kEndOfInput - 1)), kEndOfInput);
}

TEST_F(InputPhaseTest, LexCommandKeepsTheAutomaticOrderAway) {
  std::string err = read_job("lex([p(x), a]). list(usable). p(a). q(b). end_of_list.");
  EXPECT_EQ(err, "\nWARNING: no inference rules are set.\n");
  EXPECT_EQ(sym("p", 1)->lex_val, 2);
  EXPECT_EQ(sym("a", 0)->lex_val, 4);
  // q is not named in the lex command and the automatic order did not run, so it keeps the value
  // of an unordered symbol.
  EXPECT_EQ(sym("q", 1)->lex_val, 2147483645);
}

TEST_F(InputPhaseTest, InputErrorsSkipTheAfterInputSteps) {
  // One bad command is enough: sos weights stay 0 despite input_sos_first, symbols stay unordered,
  // and the missing inference rules bring no warning. The closing line is still written.
  std::string err = read_job("set(input_sos_first). list(sos). p(a). end_of_list. set(oops).");
  EXPECT_EQ(err, "");  // no consistency check
  EXPECT_EQ(stat(INPUT_ERRORS), 1);
  EXPECT_EQ(job().terms.sos->first_cl->pick_weight, 0);
  EXPECT_EQ(sym("p", 1)->lex_val, 2147483645);
  std::string rep = report();
  EXPECT_EQ(rep.substr(rep.size() - (sizeof kEndOfInput - 1)), kEndOfInput);
}

TEST_F(InputPhaseTest, FormulaListHeadersNameTheirList) {
  struct Case {
    const char* name;
    const char* header;
  };
  // axioms is another name for usable: the echo keeps the name as typed, but the header says
  // usable. For hot, the heading reads "hot list" while the list command has plain hot.
  const Case cases[] = {
      {"usable", "\n-------> usable clausifies to:\n\nlist(usable).\n"},
      {"axioms", "\n-------> usable clausifies to:\n\nlist(usable).\n"},
      {"sos", "\n-------> sos clausifies to:\n\nlist(sos).\n"},
      {"passive", "\n-------> passive clausifies to:\n\nlist(passive).\n"},
      {"hints", "\n-------> hints clausifies to:\n\nlist(hints).\n"},
      {"hot", "\n-------> hot list clausifies to:\n\nlist(hot).\n"},
  };
  for (const Case& c : cases) {
    job_.reset();
    job_ = std::make_unique<TestJob>();
    read_job(std::string("formula_list(") + c.name + "). p. end_of_list.");
    std::string expected_echo =
        std::string("\nformula_list(") + c.name + ").\np.\nend_of_list.\n" + c.header;
    // Only the start of the report is compared; the clauses follow the header and are not checked
    // here.
    EXPECT_EQ(report().substr(0, expected_echo.size()), expected_echo) << c.name;
    EXPECT_EQ(stat(INPUT_ERRORS), 0) << c.name;
  }
}

}  // namespace
}  // namespace tolvar::testing
