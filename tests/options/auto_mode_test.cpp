// Automatic mode: the scan of the input clauses, the strategy chosen for
// each kind of clause set with every line it writes, the move of the
// positive clauses to sos, and the refused inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/auto_mode.h"
#include "options/option_commands.h"
#include "options/options.h"
#include "base/exit.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "terms/clauses.h"

namespace tolvar::testing {
namespace {

// Gives each test a job with empty clause lists and a way to run automatic mode by itself, without
// the search that would follow. Tests that loop over a table call fresh_job for each case, so that
// options, counters and clauses from one case do not carry over to the next.
class AutoModeTest : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    make_lists();
  }
  void fresh_job() {
    // The old job is destroyed before the new one is built. With the assignment alone, the second
    // TestJob would be constructed while the first was still alive.
    job_.reset();
    job_ = std::make_unique<TestJob>();
    make_lists();
  }
  // The lists that the input phase creates before the commands run.
  void make_lists() {
    TermsState& ts = job().terms;
    // The loop goes over the addresses of the list pointers, so that each assignment lands in the
    // job's own field and not in a copy of the pointer.
    for (list** l : {&ts.usable, &ts.sos, &ts.demodulators, &ts.passive, &ts.hot, &ts.hints}) {
      *l = get_list();
    }
  }
  // Reads `commands` quietly, runs automatic mode and returns what it
  // wrote to the report.
  std::string run_auto(const std::string& commands) {
    run_quietly(commands);
    // A mistake in the commands would leave clauses or options out and make the later checks
    // misleading, so it is reported here together with the text that caused it.
    EXPECT_EQ(stat(INPUT_ERRORS), 0) << commands;
    // The report already holds whatever the commands wrote. Remembering its length lets the
    // function return only the part added by automatic_settings.
    size_t before = report().size();
    // A refused list ends the job (JobEnded) after its block is written.
    try {
      // The exception is swallowed so that the caller can still look at the job and the text after
      // a refusal. A caller that cares whether the job ended has to ask job_over().
      automatic_settings();
    } catch (const JobEnded&) {
    }
    return report().substr(before);
  }
  static std::vector<clause*> members(const list* l) {
    std::vector<clause*> v;
    // Collects the clause pointers in list order, so comparing two results checks both the
    // identity and the order of the clauses. A null list gives an empty vector.
    for (clause* c = l ? l->first_cl : nullptr; c; c = c->next_cl) v.push_back(c);
    return v;
  }
};

std::string usable(const std::string& clauses) {
  return "list(usable).\n" + clauses + "\nend_of_list.\n";
}

// ---------------------------------------------------------------------------
// The scan.

TEST_F(AutoModeTest, ScanClassifiesTheInputClauses) {
  struct Case {
    const char* clauses;
    AutoScan want;  // prop, horn, equality, symmetry, max_lits
  };
  // The flags start from the assumption that nothing speaks against them: an empty list is both
  // propositional and Horn. Two positive literals in one clause are enough to clear horn, as in "p
  // | q.", and max_lits takes the longest clause, so "p. q | r | s. t | o." gives 3. An equality
  // of either sign counts. Symmetry needs exactly two literals besides answer literals, with
  // opposite signs, the same equality predicate and swapped arguments; each near miss breaks one
  // of these.
  const Case cases[] = {
      {"", {1, 1, 0, 0, 0}},
      {"p. -q | r.", {1, 1, 0, 0, 2}},
      {"p | q.", {1, 0, 0, 0, 2}},
      {"p. P(a).", {0, 1, 0, 0, 1}},
      // An answer literal has arguments, so the set is not propositional;
      // it counts neither as a positive literal nor for max_lits.
      {"p | $ANS(a).", {0, 1, 0, 0, 1}},
      {"P(x) | $ANS(x) | -Q(x).", {0, 1, 0, 0, 2}},
      {"P(x) | R(x) | $ANS(x).", {0, 0, 0, 0, 2}},
      {"p. q | r | s. t | o.", {1, 0, 0, 0, 3}},
      {"f(x) = x.", {0, 1, 1, 0, 1}},
      {"-(a = b) | P(a).", {0, 1, 1, 0, 2}},
      {"eq(a, b).", {0, 1, 1, 0, 1}},
      // Symmetry axioms.
      {"x = y | -(y = x).", {0, 1, 1, 1, 2}},
      {"-(y = x) | x = y.", {0, 1, 1, 1, 2}},
      {"P(a). f(y) = g(x) | -(g(x) = f(y)).", {0, 1, 1, 1, 2}},
      {"$ANS(x) | x = y | -(y = x).", {0, 1, 1, 1, 2}},
      // Near misses: same signs, arguments not swapped, different
      // predicates, first literal not an equality, a third literal.
      {"x = y | y = x.", {0, 0, 1, 0, 2}},
      {"x = y | -(x = y).", {0, 1, 1, 0, 2}},
      {"x = y | -EQ(y, x).", {0, 1, 1, 0, 2}},
      {"P(x, y) | -P(y, x).", {0, 1, 0, 0, 2}},
      {"-P(y, x) | x = y.", {0, 1, 1, 0, 2}},
      {"x = y | -(y = x) | p.", {0, 0, 1, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clauses);
    fresh_job();
    run_quietly("set(auto).\n" + usable(c.clauses));
    ASSERT_EQ(stat(INPUT_ERRORS), 0);
    // The scan is called directly, without automatic_settings, so no strategy is chosen and only
    // the classification is under test.
    AutoScan s = scan_input_clauses(job().terms.usable);
    EXPECT_EQ(s.prop, c.want.prop);
    EXPECT_EQ(s.horn, c.want.horn);
    EXPECT_EQ(s.equality, c.want.equality);
    EXPECT_EQ(s.symmetry, c.want.symmetry);
    EXPECT_EQ(s.max_lits, c.want.max_lits);
  }
}

// ---------------------------------------------------------------------------
// The strategies.

TEST_F(AutoModeTest, EachKindOfInputGetsItsStrategy) {
  // The two index vectors name clauses by their place in the input list, counted from 0. Together
  // they must account for each input clause, since automatic mode moves clauses but does not drop
  // them.
  struct Case {
    const char* name;
    std::string commands;  // after set(auto).
    std::string written;
    std::vector<int> usable_left;  // positions in the input usable list
    std::vector<int> sos_after;
  };
  // The propositional strategy is taken whether or not the set is Horn; next come unit sets with
  // equality, and the rest divide by Horn and equality. In the first case only "p | q" has no
  // negative literal, so clause 0 moves to sos and 1, 2 and 3 stay. In the two unit equality cases
  // the only difference in the output is the notice about the missing negative clause with its
  // print_lists_at_end line. Symmetry adds its block after the strategy's own lines.
  const Case cases[] = {
      {"propositional",
       usable("p | q. -p | q. p | -q. -p | -q."),
       "\nSCAN INPUT: prop=1, horn=0, equality=0, symmetry=0, max_lits=2.\n"
       "\nThe clause set is propositional; the strategy will be\n"
       "ordered hyperresolution with the propositional\n"
       "optimizations, with satellites in sos and nuclei in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: set(propositional).\n"
       "   dependent: set(sort_literals).\n",
       {1, 2, 3},
       {0}},
      {"empty usable",
       "",
       "\nSCAN INPUT: prop=1, horn=1, equality=0, symmetry=0, max_lits=0.\n"
       "\nThe clause set is propositional; the strategy will be\n"
       "ordered hyperresolution with the propositional\n"
       "optimizations, with satellites in sos and nuclei in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: set(propositional).\n"
       "   dependent: set(sort_literals).\n",
       {},
       {}},
      {"unit equality without negative clauses",
       usable("f(a) = b. g(x) = x. P(c)."),
       "\nSCAN INPUT: prop=0, horn=1, equality=1, symmetry=0, max_lits=1.\n"
       "\nAll clauses are units, and equality is present; the\n"
       "strategy will be Knuth-Bendix with positive clauses in sos.\n\n"
       "\nThere is no negative clause, so all clause lists will\n"
       "be printed at the end of the search.\n\n" +
           std::string(kAutoKnuthBendix) + "   dependent: set(print_lists_at_end).\n",
       {},
       {0, 1, 2}},
      {"unit equality with a negative clause",
       usable("f(a) = b. -(f(b) = a). g(x) = x."),
       "\nSCAN INPUT: prop=0, horn=1, equality=1, symmetry=0, max_lits=1.\n"
       "\nAll clauses are units, and equality is present; the\n"
       "strategy will be Knuth-Bendix with positive clauses in sos.\n\n" +
           std::string(kAutoKnuthBendix),
       {1},
       {0, 2}},
      {"non-Horn without equality",
       usable("-P(x) | Q(x) | R(x). P(a). -Q(a). -R(a)."),
       "\nSCAN INPUT: prop=0, horn=0, equality=0, symmetry=0, max_lits=3.\n"
       "\nThis is a non-Horn set without equality.  The strategy will\n"
       "be ordered hyper_res, unit deletion, and factoring, with\n"
       "satellites in sos with and nuclei in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: set(factor).\n"
       "   dependent: set(unit_deletion).\n",
       {0, 2, 3},
       {1}},
      {"Horn without equality",
       usable("-P(x) | Q(x). P(a). -Q(x) | R(x). Q(b). -R(a)."),
       "\nSCAN INPUT: prop=0, horn=1, equality=0, symmetry=0, max_lits=2.\n"
       "\nThis is a Horn set without equality.  The strategy will\n"
       "be hyperresolution, with satellites in sos and nuclei\n"
       "in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: clear(order_hyper).\n",
       {0, 2, 4},
       {1, 3}},
      {"non-Horn with equality",
       usable("x = a | x = b. -(c = a). -(c = b)."),
       "\nSCAN INPUT: prop=0, horn=0, equality=1, symmetry=0, max_lits=2.\n"
       "\nThis ia a non-Horn set with equality.  The strategy will be\n"
       "Knuth-Bendix, ordered hyper_res, factoring, and unit\n"
       "deleteion, with positive clauses in sos and nonpositive\n"
       "clauses in usable.\n\n" +
           std::string(kAutoKnuthBendix) +
           "   dependent: set(hyper_res).\n"
           "   dependent: set(unit_deletion).\n"
           "   dependent: set(factor).\n",
       {1, 2},
       {0}},
      {"non-Horn with equality and symmetry",
       usable("x = y | -(y = x). P(x) | Q(x). -P(a)."),
       "\nSCAN INPUT: prop=0, horn=0, equality=1, symmetry=1, max_lits=2.\n"
       "\nThis ia a non-Horn set with equality.  The strategy will be\n"
       "Knuth-Bendix, ordered hyper_res, factoring, and unit\n"
       "deleteion, with positive clauses in sos and nonpositive\n"
       "clauses in usable.\n\n" +
           std::string(kAutoKnuthBendix) +
           "   dependent: set(hyper_res).\n"
           "   dependent: set(unit_deletion).\n"
           "   dependent: set(factor).\n"
           "\nThere is a clause for symmetry of equality is, so it is\n"
           "assumed that equality is fully axiomatized; therefore,\n"
           "paramodulation is disabled.\n\n"
           "   dependent: clear(para_from).\n"
           "   dependent: clear(para_into).\n",
       {0, 2},
       {1}},
      {"Horn with equality",
       usable("-P(x) | f(x) = x. P(a). -(f(a) = a)."),
       "\nSCAN INPUT: prop=0, horn=1, equality=1, symmetry=0, max_lits=2.\n"
       "\nThis is a Horn set with equality.  The strategy will be\n"
       "Knuth-Bendix and hyper_res, with positive clauses in\n"
       "sos and nonpositive clauses in usable.\n\n" +
           std::string(kAutoKnuthBendix) +
           "   dependent: set(hyper_res).\n"
           "   dependent: clear(order_hyper).\n",
       {0, 2},
       {1}},
      {"Horn with equality and symmetry",
       usable("x = y | -(y = x). f(a) = b. -(b = f(a))."),
       "\nSCAN INPUT: prop=0, horn=1, equality=1, symmetry=1, max_lits=2.\n"
       "\nThis is a Horn set with equality.  The strategy will be\n"
       "Knuth-Bendix and hyper_res, with positive clauses in\n"
       "sos and nonpositive clauses in usable.\n\n" +
           std::string(kAutoKnuthBendix) +
           "   dependent: set(hyper_res).\n"
           "   dependent: clear(order_hyper).\n"
           "\nThere is a clause for symmetry of equality is, so it is\n"
           "assumed that equality is fully axiomatized; therefore,\n"
           "paramodulation is disabled.\n\n"
           "   dependent: clear(para_from).\n"
           "   dependent: clear(para_into).\n",
       {0, 2},
       {1}},
      // Options the user set already are not mentioned again: binary_res
      // brought factor and unit_deletion, hyper_res is set.
      {"non-Horn after set(binary_res)",
       "set(binary_res).\nset(hyper_res).\n" + usable("P(x) | Q(x). -P(a). -Q(a)."),
       "\nSCAN INPUT: prop=0, horn=0, equality=0, symmetry=0, max_lits=2.\n"
       "\nThis is a non-Horn set without equality.  The strategy will\n"
       "be ordered hyper_res, unit deletion, and factoring, with\n"
       "satellites in sos with and nuclei in usable.\n\n",
       {1, 2},
       {0}},
      {"Horn with order_hyper already clear",
       "clear(order_hyper).\n" + usable("-P(x) | Q(x). P(a)."),
       "\nSCAN INPUT: prop=0, horn=1, equality=0, symmetry=0, max_lits=2.\n"
       "\nThis is a Horn set without equality.  The strategy will\n"
       "be hyperresolution, with satellites in sos and nuclei\n"
       "in usable.\n\n"
       "   dependent: set(hyper_res).\n",
       {0},
       {1}},
      // A clause whose only other literals are answer literals is positive
      // and moves; a negative one with an answer literal stays.
      {"answer literals and the move",
       usable("-P(x) | $ANS(x). P(a) | $ANS(a). -Q(x) | P(x)."),
       "\nSCAN INPUT: prop=0, horn=1, equality=0, symmetry=0, max_lits=2.\n"
       "\nThis is a Horn set without equality.  The strategy will\n"
       "be hyperresolution, with satellites in sos and nuclei\n"
       "in usable.\n\n"
       "   dependent: set(hyper_res).\n"
       "   dependent: clear(order_hyper).\n",
       {0, 2},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_job();
    // run_auto is not used here because the clause pointers and counters have to be taken between
    // reading the commands and applying the settings.
    run_quietly("set(auto).\n" + c.commands);
    ASSERT_EQ(stat(INPUT_ERRORS), 0);
    // The pointers are saved while all clauses are still in usable; after the move their input
    // positions could no longer be read from the lists.
    std::vector<clause*> input = members(job().terms.usable);
    long usable_size = stat(USABLE_SIZE), sos_size = stat(SOS_SIZE);
    size_t before = report().size();
    automatic_settings();
    EXPECT_FALSE(job_over());
    // An exact comparison: an option that was already in the wanted state must not produce a
    // "dependent" line, and the order of the lines counts too.
    EXPECT_EQ(report().substr(before), c.written);

    std::vector<clause*> want_usable, want_sos;
    for (int i : c.usable_left) want_usable.push_back(input.at(i));
    for (int i : c.sos_after) want_sos.push_back(input.at(i));
    // Comparing pointers shows that the clauses were moved and not copied, and that both lists
    // keep the input order.
    EXPECT_EQ(members(job().terms.usable), want_usable);
    EXPECT_EQ(members(job().terms.sos), want_sos);
    // Each clause also points back to the list that holds it, so a move has to update this link as
    // well as the chain.
    for (clause* cl : want_usable) EXPECT_EQ(cl->container, job().terms.usable);
    for (clause* cl : want_sos) EXPECT_EQ(cl->container, job().terms.sos);
    // The size counters follow the move.
    long moved = static_cast<long>(want_sos.size());
    // Checked as a difference from the earlier value. In "Horn without equality" two of five
    // clauses are positive, so the usable count falls by 2 and the sos count rises by 2.
    EXPECT_EQ(stat(USABLE_SIZE), usable_size - moved);
    EXPECT_EQ(stat(SOS_SIZE), sos_size + moved);
  }
}

TEST_F(AutoModeTest, StrategiesLeaveTheirOptionsInForce) {
  struct Case {
    const char* clauses;
    std::vector<int> set;
    std::vector<int> clear;
  };
  // This looks at the flags themselves, which shows effects that the report lines for the strategy
  // do not name, such as PROCESS_INPUT in the propositional case. The second and third entries
  // differ in having a negative clause, which decides PRINT_LISTS_AT_END. ORDER_HYPER stays on for
  // the non-Horn sets and is cleared for the Horn ones that use hyperresolution.
  const Case cases[] = {
      {"p | q. -p.", {HYPER_RES, PROPOSITIONAL, SORT_LITERALS, PROCESS_INPUT},
       {KNUTH_BENDIX, FACTOR}},
      {"a = b. f(a) = c.",
       {KNUTH_BENDIX, PRINT_LISTS_AT_END, PARA_FROM, PARA_INTO, LRPO, BACK_DEMOD},
       {HYPER_RES}},
      {"a = b. -(f(a) = f(b)).", {KNUTH_BENDIX}, {PRINT_LISTS_AT_END, HYPER_RES}},
      {"P(x) | Q(x). -P(a).", {HYPER_RES, FACTOR, UNIT_DELETION, ORDER_HYPER},
       {KNUTH_BENDIX, PROPOSITIONAL}},
      {"-P(x) | Q(x). P(a).", {HYPER_RES}, {ORDER_HYPER, FACTOR, UNIT_DELETION}},
      // Paramodulation is switched off after Knuth-Bendix switched it on.
      {"x = y | -(y = x). -P(x) | f(x) = x.", {KNUTH_BENDIX, HYPER_RES, LRPO},
       {PARA_FROM, PARA_INTO, ORDER_HYPER}},
      {"x = y | -(y = x). f(x) = a | f(x) = b.",
       {KNUTH_BENDIX, HYPER_RES, FACTOR, UNIT_DELETION, ORDER_HYPER}, {PARA_FROM, PARA_INTO}},
      {"x = a | x = b. -(c = a).", {KNUTH_BENDIX, PARA_FROM, PARA_INTO, FACTOR}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clauses);
    fresh_job();
    // The returned text is ignored, since the previous test compares it in full; only the
    // resulting options matter here.
    run_auto("set(auto).\n" + usable(c.clauses));
    for (int f : c.set) EXPECT_EQ(flag(f), 1) << job().options.flags[f].name;
    for (int f : c.clear) EXPECT_EQ(flag(f), 0) << job().options.flags[f].name;
  }
}

// ---------------------------------------------------------------------------
// Refusals.

TEST_F(AutoModeTest, OtherListsAndWeightListsAreRefusedInOrder) {
  const std::string passive = "list(passive).\nP(b).\nend_of_list.\n";
  const std::string demods = "list(demodulators).\nf(x) = x.\nend_of_list.\n";
  const std::string sos = "list(sos).\nP(c).\nend_of_list.\n";
  struct Case {
    std::string commands;
    const char* message;
  };
  // The combined entries give the lists in a different order from the one in which they are
  // refused. With sos, demodulators and passive read in that order, the message still names the
  // passive list, so the order of the checks decides and not the order of the input. Each of the
  // four kinds of weight list leads to the same message.
  const Case cases[] = {
      {passive, "Passive list not accepted in automatic mode."},
      {demods, "Demodulators list not accepted in automatic mode."},
      {sos, "Sos list not accepted in automatic mode."},
      {"weight_list(pick_given).\nweight(a, 3).\nend_of_list.\n",
       "Weight lists not accepted in automatic mode."},
      {"weight_list(purge_gen).\nweight(a, 3).\nend_of_list.\n",
       "Weight lists not accepted in automatic mode."},
      {"weight_list(pick_and_purge).\nweight(a, 3).\nend_of_list.\n",
       "Weight lists not accepted in automatic mode."},
      {"weight_list(terms).\nweight(a, 3).\nend_of_list.\n",
       "Weight lists not accepted in automatic mode."},
      // The first refusal in the order passive, demodulators, sos, weights.
      {sos + demods + passive, "Passive list not accepted in automatic mode."},
      {sos + demods, "Demodulators list not accepted in automatic mode."},
      {"weight_list(terms).\nweight(a, 3).\nend_of_list.\n" + sos,
       "Sos list not accepted in automatic mode."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    fresh_job();
    // The usable list is an ordinary Horn set that would be accepted by itself, so the refusal can
    // come only from the commands added after it.
    std::string written = run_auto("set(auto).\n" + usable("-P(x) | Q(x). P(a).") + c.commands);
    EXPECT_TRUE(job_over());
    EXPECT_EQ(job().run.exit_code, EXIT_ABNORMAL_END);
    std::string block = "\n********** ABNORMAL END **********\n\n********** " +
                        std::string(c.message) + "\n";
    // Guards the unsigned subtraction in the next check, which would wrap round if less than the
    // whole block had been written.
    ASSERT_GE(written.size(), block.size());
    EXPECT_EQ(written.substr(written.size() - block.size()), block);
    // Nothing else is done: no scan, no settings, no move.
    EXPECT_EQ(written.find("SCAN INPUT"), std::string::npos);
    EXPECT_EQ(written.find("dependent:"), std::string::npos);
    // A Horn set without equality would turn HYPER_RES on and ORDER_HYPER off. Finding both at
    // their old values shows that the refusal came before any strategy was applied.
    EXPECT_EQ(flag(HYPER_RES), 0);
    EXPECT_EQ(flag(ORDER_HYPER), 1);
    // P(a) is positive and would have moved to sos, so two clauses in usable mean that no move
    // took place.
    EXPECT_EQ(members(job().terms.usable).size(), 2u);
  }
}

TEST_F(AutoModeTest, EmptyListsAreAccepted) {
  // The three lists are named in the input but have no members. What leads to a refusal is a
  // clause in the list, not the list command.
  std::string written = run_auto(
      "set(auto).\nlist(passive).\nend_of_list.\nlist(demodulators).\nend_of_list.\n"
      "list(sos).\nend_of_list.\n" +
      usable("-P(x) | Q(x). P(a)."));
  EXPECT_FALSE(job_over());
  // rfind with position 0 can match only at the very start, so this checks that the scan line is
  // the first thing written, with no message about the empty lists before it.
  EXPECT_EQ(written.rfind("\nSCAN INPUT: prop=0, horn=1, equality=0, symmetry=0, max_lits=2.\n", 0),
            0u);
  // P(a) has moved and the rule with a negative literal has stayed, which is the normal outcome
  // for this Horn set.
  EXPECT_EQ(members(job().terms.sos).size(), 1u);
  EXPECT_EQ(members(job().terms.usable).size(), 1u);
}

}  // namespace
}  // namespace tolvar::testing
