// The option tables, the set/clear/assign commands with their messages,
// the dependent settings, the options block and the consistency warnings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/option_index.h"
#include "options/options.h"
#include "options/option_commands.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// Feeds job-file text to the command loop and checks what it leaves behind: option values, report
// text, the input error count and text on standard error. The state under test lives in the
// current job, so commands in one test build on each other until a new job replaces it. Tests that
// check the echo use run_commands, while those that need only the resulting values use
// run_quietly, which keeps the report empty. The table-driven tests start a fresh job for each
// row, because options, report and error count would otherwise carry over.
class OptionsTest : public JobTest {
 protected:
  // Reads the counter from the current job, so it starts again at zero after fresh_job().
  long errors() { return stat(INPUT_ERRORS); }
  // One job at a time: the old one ends before the next one starts.
  void fresh_job() {
    // Assignment alone would build the new TestJob first and destroy the old one afterwards, so
    // both would exist for a moment.
    job_.reset();
    job_ = std::make_unique<TestJob>();
  }
};

// Named slots and empty slots have to add up: 94 flags and six empty indexes make 100, and 41
// parameters and nine empty indexes make 50. Adding or retiring an option means changing the
// counts, the lists of empty slots and the line arithmetic in OptionsBlockLayout together.
TEST_F(OptionsTest, TablesHaveTheirNamesDefaultsAndUnusedSlots) {
  const OptionsState& o = job().options;
  int flags = 0, parms = 0;
  // An unused slot has an empty name rather than a null one, so looking at the first character is
  // enough. The comparison adds 0 or 1 to the count.
  for (const FlagEntry& f : o.flags) flags += f.name[0] != 0;
  for (const ParmEntry& p : o.parms) parms += p.name[0] != 0;
  EXPECT_EQ(flags, 94);
  EXPECT_EQ(parms, 41);
  for (int i : {0, 74, 96, 97, 98, 99}) EXPECT_STREQ(o.flags[i].name, "") << i;
  for (int i : {0, 25, 43, 44, 45, 46, 47, 48, 49}) EXPECT_STREQ(o.parms[i].name, "") << i;

  struct P { int index; const char* name; int val, min, max; };
  // These rows pin defaults and limits that other tests lean on. For example, max_weight has
  // -2147483647 as its minimum, so -2147483648 is refused, and stats_level runs from 0 to 4 with
  // default 2.
  const P parm_cases[] = {
      {MAX_WEIGHT, "max_weight", 2147483647, -2147483647, 2147483647},
      {STATS_LEVEL, "stats_level", 2, 0, 4},
      {MIN_BIT_WIDTH, "min_bit_width", 32, 1, 32},
      {DYNAMIC_HEAT_WEIGHT, "dynamic_heat_weight", -2147483647, -2147483647, 2147483647},
      {NEW_SYMBOL_LEX_POSITION, "new_symbol_lex_position", 1073741823, 1, 1073741823},
      {GEO_GIVEN_RATIO, "geo_given_ratio", 1, -1, 2147483647},
  };
  for (const P& p : parm_cases) {
    EXPECT_STREQ(o.parms[p.index].name, p.name);
    EXPECT_EQ(o.parms[p.index].val, p.val) << p.name;
    EXPECT_EQ(o.parms[p.index].min, p.min) << p.name;
    EXPECT_EQ(o.parms[p.index].max, p.max) << p.name;
  }
  // Lookup gives the table index, with empty slots counted: linked_ur_res sits at 75, right after
  // the empty slot 74, and heat at 26, after the empty slot 25.
  EXPECT_EQ(flag_index("linked_ur_res"), 75);
  EXPECT_EQ(flag_index("dp_int_domain"), 95);
  EXPECT_EQ(flag_index("LRPO"), -1);  // names are case-sensitive
  EXPECT_EQ(flag_index(""), -1);      // unused slots are never found
  EXPECT_EQ(parm_index("heat"), 26);
  EXPECT_EQ(parm_index(""), -1);
}

// The reset has to cover settings that were made indirectly too. set(auto) moves max_mem to 12000
// as a dependent, and after the reset it must be back at -1.
TEST_F(OptionsTest, InitOptionsResetsEveryChange) {
  run_quietly("set(auto). assign(max_weight, 3). clear(print_given).");
  // Called on the job that already holds the changes, so the defaults checked below come from this
  // call and not from a new job.
  init_options();
  EXPECT_EQ(flag(AUTO), 0);
  EXPECT_EQ(flag(PRINT_GIVEN), 1);
  EXPECT_EQ(flag(PROCESS_INPUT), 0);
  EXPECT_EQ(parm(MAX_WEIGHT), 2147483647);
  EXPECT_EQ(parm(MAX_MEM), -1);
}

// One row of a command table. The text may hold several commands, which run in order in the same
// job.
struct CommandCase {
  const char* text;
  // The whole report, compared exactly. The echo is rebuilt from the parsed command, so the space
  // after a comma is gone: "assign(max_weight, 30)." comes back as "assign(max_weight,30).". A
  // refused command appears only inside its ERROR line and gets no echo of its own.
  const char* report;
  // Expected INPUT_ERRORS count. Warnings leave it at 0, and the command they belong to is still
  // echoed.
  long errors;
};

// Each command alone on default options: its echo and messages exactly.
const CommandCase kCommandCases[] = {
    {"set(binary_res).", "set(binary_res).\n   dependent: set(factor).\n   dependent: set(unit_deletion).\n", 0},
    {"clear(binary_res).", "WARNING: clear(binary_res) flag already clear.\nclear(binary_res).\n", 0},
    {"set(print_given).", "WARNING: set(print_given) flag already set.\nset(print_given).\n", 0},
    {"clear(print_given).", "clear(print_given).\n", 0},
    {"set(no_such_flag).", "ERROR: set(no_such_flag) flag name not found.\n", 1},
    {"set(binary_res, hyper_res).", "ERROR: set(binary_res,hyper_res) must have one simple argument.\n", 1},
    {"set(f(x)).", "ERROR: set(f(x)) must have one simple argument.\n", 1},
    {"clear(f(x)).", "ERROR: clear(f(x)) must have one simple argument.\n", 1},
    {"assign(max_weight, 30).", "assign(max_weight,30).\n", 0},
    {"assign(neg_weight, -5).", "assign(neg_weight,-5).\n", 0},
    {"assign(max_seconds, +7).", "assign(max_seconds,+7).\n", 0},
    {"assign(stats_level, 4).", "assign(stats_level,4).\n", 0},
    {"assign(stats_level, 0).", "assign(stats_level,0).\n", 0},
    {"assign(stats_level, 5).", "ERROR: assign(stats_level,5) integer must be in range [0,4].\n", 1},
    {"assign(stats_level, -1).", "ERROR: assign(stats_level,-1) integer must be in range [0,4].\n", 1},
    {"assign(max_weight, 2147483647).",
     "WARNING: assign(max_weight,2147483647) already has that value.\nassign(max_weight,2147483647).\n", 0},
    {"assign(max_weight, 2147483648).",
     "ERROR: assign(max_weight,2147483648) integer must be in range [-2147483647,2147483647].\n", 1},
    {"assign(max_weight, 99999999999999999999999).",
     "ERROR: assign(max_weight,99999999999999999999999) integer must be in range "
     "[-2147483647,2147483647].\n", 1},
    {"assign(max_weight, -2147483648).",
     "ERROR: assign(max_weight,-2147483648) integer must be in range [-2147483647,2147483647].\n", 1},
    {"assign(max_weight, abc).", "ERROR: assign(max_weight,abc) second argument must be integer.\n", 1},
    {"assign(max_weight, '12').", "ERROR: assign(max_weight,'12') second argument must be integer.\n", 1},
    {"assign(max_weight).", "ERROR: assign(max_weight) must have two simple arguments.\n", 1},
    {"assign(max_weight, f(3)).", "ERROR: assign(max_weight,f(3)) must have two simple arguments.\n", 1},
    {"assign(f(x), 3).", "ERROR: assign(f(x),3) must have two simple arguments.\n", 1},
    {"assign(a, b, c).", "ERROR: assign(a,b,c) must have two simple arguments.\n", 1},
    {"assign(no_such_parm, 3).", "ERROR: assign(no_such_parm,3) parameter name not found.\n", 1},
};

TEST_F(OptionsTest, CommandsWriteTheirEchoAndMessages) {
  for (const CommandCase& c : kCommandCases) {
    // Rows rely on default values. In a shared job the second row, clear(binary_res), would find
    // the flag set by the first row and would not give its "already clear" warning.
    fresh_job();
    run_commands(c.text);
    EXPECT_EQ(report(), c.report) << c.text;
    EXPECT_EQ(errors(), c.errors) << c.text;
  }
}

TEST_F(OptionsTest, ValuesTakeEffectAndErrorsChangeNothing) {
  run_quietly("assign(max_weight, 30). assign(neg_weight, -5). assign(max_seconds, +7).");
  EXPECT_EQ(parm(MAX_WEIGHT), 30);
  EXPECT_EQ(parm(NEG_WEIGHT), -5);
  // The plus sign is accepted as part of the integer and the stored value is plain 7, although the
  // echo keeps "+7".
  EXPECT_EQ(parm(MAX_SECONDS), 7);
  // Three different failures: out of range, not an integer, and too large for the range.
  // max_weight was moved to 30 beforehand, so the check below tells an untouched value from one
  // put back to its default.
  run_quietly("assign(stats_level, 5). assign(max_weight, abc). assign(max_weight, 2147483648).");
  EXPECT_EQ(parm(STATS_LEVEL), 2);
  EXPECT_EQ(parm(MAX_WEIGHT), 30);
  run_quietly("set(sos_queue). clear(print_kept).");
  EXPECT_EQ(flag(SOS_QUEUE), 1);
  EXPECT_EQ(flag(PRINT_KEPT), 0);
  // A later command overrides an earlier one.
  run_quietly("set(sos_stack). clear(sos_stack).");
  EXPECT_EQ(flag(SOS_STACK), 0);
}

// A refused name is reported in two places, and each row gives both: the ERROR line in the report
// and a separate notice on standard error.
struct RetiredCase {
  const char* text;
  const char* report;
  // Empty when no notice is expected, as for a name that is merely unknown.
  const char* err;
};

TEST_F(OptionsTest, RetiredNamesAreErrorsWithANoticeOnStandardError) {
  // The last row is the control: no_such_flag gets the same kind of report line as the retired
  // names but must write nothing to standard error.
  const RetiredCase cases[] = {
      {"set(lex_rpo).", "ERROR: set(lex_rpo) flag name not found.\n",
       "\nERROR, flag `lex_rpo' has been changed to `lrpo'.\n"},
      {"clear(print_level).", "ERROR: clear(print_level) flag name not found.\n",
       "\nERROR, flag `print_level' no longer exists.\n"},
      {"set(new_functions).", "ERROR: set(new_functions) flag name not found.\n",
       "\nERROR, flag `new_functions' no longer exists.\n"},
      {"assign(reduce_weight_limit, 3).",
       "ERROR: assign(reduce_weight_limit,3) parameter name not found.\n",
       "\nERROR, parameter `reduce_weight_limit' has been changed to\n"
       "the pair `change_limit_after' and `new_max_weight'.\n"},
      {"set(no_such_flag).", "ERROR: set(no_such_flag) flag name not found.\n", ""},
  };
  for (const RetiredCase& c : cases) {
    // The job is replaced before capturing starts, so that nothing written while building it can
    // mix with the notice.
    fresh_job();
    ::testing::internal::CaptureStderr();
    run_commands(c.text);
    // Fetching the text also ends the capture. It has to happen in every round, since Google Test
    // allows only one capture of standard error at a time.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err) << c.text;
    EXPECT_EQ(report(), c.report) << c.text;
    // The notice and the ERROR line together count as one error.
    EXPECT_EQ(errors(), 1) << c.text;
  }
}

// Dependents are followed depth first: dynamic_demod_all brings in dynamic_demod, which brings in
// order_eq, before the list goes on with back_demod. By then dynamic_demod is already set, so
// back_demod adds no line of its own for it.
TEST_F(OptionsTest, KnuthBendixChainsThroughDynamicDemodAll) {
  run_commands("set(knuth_bendix).");
  EXPECT_EQ(report(),
            "set(knuth_bendix).\n"
            "   dependent: set(para_from).\n"
            "   dependent: set(para_into).\n"
            "   dependent: clear(para_from_right).\n"
            "   dependent: clear(para_into_right).\n"
            "   dependent: set(para_from_vars).\n"
            "   dependent: set(eq_units_both_ways).\n"
            "   dependent: set(dynamic_demod_all).\n"
            "   dependent: set(dynamic_demod).\n"
            "   dependent: set(order_eq).\n"
            "   dependent: set(back_demod).\n"
            "   dependent: set(process_input).\n"
            "   dependent: set(lrpo).\n");
  // The left-side flags are 1 without a line in the echo above, because only real changes are
  // reported.
  EXPECT_EQ(flag(PARA_FROM_LEFT), 1);
  EXPECT_EQ(flag(PARA_INTO_LEFT), 1);
  EXPECT_EQ(flag(PARA_FROM_RIGHT), 0);
  EXPECT_EQ(flag(ORDER_EQ), 1);
}

TEST_F(OptionsTest, AutoSetsSixFlagsAndFourParameters) {
  run_commands("set(auto).");
  EXPECT_EQ(report(), kAutoEcho);
  // Both values differ from their defaults, which are -1 for max_mem and 2 for stats_level.
  EXPECT_EQ(parm(MAX_MEM), 12000);
  EXPECT_EQ(parm(STATS_LEVEL), 1);
}

TEST_F(OptionsTest, DependentSettingsOfTheOtherFlags) {
  // In the last row the second set(binary_res) warns that the flag is already set but still goes
  // through its dependents. Only factor had been cleared, so only factor is reported, while
  // unit_deletion stays silent.
  const CommandCase cases[] = {
      {"set(para_all).", "set(para_all).\n   dependent: clear(detailed_history).\n", 0},
      {"set(very_verbose).", "set(very_verbose).\n", 0},  // print_kept is already set
      {"clear(print_kept). set(very_verbose).",
       "clear(print_kept).\nset(very_verbose).\n   dependent: set(print_kept).\n", 0},
      {"set(dynamic_demod).", "set(dynamic_demod).\n   dependent: set(order_eq).\n", 0},
      {"set(back_demod).",
       "set(back_demod).\n   dependent: set(dynamic_demod).\n   dependent: set(order_eq).\n", 0},
      {"set(propositional).",
       "set(propositional).\n   dependent: set(sort_literals).\n   dependent: set(process_input).\n", 0},
      {"set(build_proof_object).", "set(build_proof_object).\n   dependent: set(order_history).\n", 0},
      // Clearing never changes other options.
      {"clear(para_all).", "WARNING: clear(para_all) flag already clear.\nclear(para_all).\n", 0},
      // Only the first set prints the dependents; a re-set prints only what changed.
      {"set(binary_res). set(binary_res).",
       "set(binary_res).\n   dependent: set(factor).\n   dependent: set(unit_deletion).\n"
       "WARNING: set(binary_res) flag already set.\nset(binary_res).\n", 0},
      {"set(binary_res). clear(factor). set(binary_res).",
       "set(binary_res).\n   dependent: set(factor).\n   dependent: set(unit_deletion).\n"
       "clear(factor).\n"
       "WARNING: set(binary_res) flag already set.\nset(binary_res).\n   dependent: set(factor).\n", 0},
  };
  for (const CommandCase& c : cases) {
    // Dependent lines depend on what is already set: after the dynamic_demod row, set(back_demod)
    // in the same job would lose both of its lines.
    fresh_job();
    run_commands(c.text);
    EXPECT_EQ(report(), c.report) << c.text;
    EXPECT_EQ(errors(), c.errors) << c.text;
  }
}

TEST_F(OptionsTest, ClearingAFlagKeepsWhatItsSetMade) {
  run_commands("set(knuth_bendix). clear(knuth_bendix).");
  EXPECT_EQ(flag(KNUTH_BENDIX), 0);
  EXPECT_EQ(flag(PARA_FROM), 1);
  EXPECT_EQ(flag(LRPO), 1);
  // The leading newline makes the match start at a line beginning. As this is the end of the
  // report, it also shows that clearing wrote no dependent lines.
  const std::string last = "\nclear(knuth_bendix).\n";
  EXPECT_EQ(report().substr(report().size() - last.size()), last);
}

TEST_F(OptionsTest, DependentHelpersReportOnlyChanges) {
  // Both calls ask for the value that the default options already hold, so neither may write
  // anything.
  set_dependent_flag(FACTOR, 0);
  assign_dependent_parm(MAX_WEIGHT, 2147483647);
  EXPECT_EQ(report(), "");
  // No range check for dependent values.
  assign_dependent_parm(STATS_LEVEL, 9);
  // The helper follows the flag's own dependents, just as a set command does.
  set_dependent_flag(DYNAMIC_DEMOD_ALL, 1);
  EXPECT_EQ(report(),
            "   dependent: assign(stats_level, 9).\n"
            "   dependent: set(dynamic_demod_all).\n"
            "   dependent: set(dynamic_demod).\n"
            "   dependent: set(order_eq).\n");
  // The command loop would refuse this value, since stats_level ends at 4; the helper stores 9 as
  // given.
  EXPECT_EQ(parm(STATS_LEVEL), 9);
}

TEST_F(OptionsTest, OptionsBlockLayout) {
  const std::string text = captured([](std::FILE* fp) { print_options(fp); });

  // Three entries go on a line, and each entry ends with a period and a space, so every full line
  // has a space before its newline.
  const std::string head =
      "\n--------------- options ---------------\n"
      "clear(sos_queue). clear(sos_stack). clear(input_sos_first). \n"
      "clear(interactive_given). set(print_given). clear(print_lists_at_end). \n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // 94 flags: 31 full lines and one with the last flag, then an empty line.
  EXPECT_NE(text.find("\nset(dp_int_domain). \n\nassign(report, -1). assign(max_seconds, -1). "
                      "assign(max_gen, -1). \n"),
            std::string::npos);
  // 41 parameters: the last line has two entries.
  const std::string tail =
      "assign(distinct_vars_factor, 0). assign(new_symbol_lex_position, 1073741823). \n";
  // The sizes are unsigned, so with a shorter text the subtraction below would wrap around. ASSERT
  // stops the test before that.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  std::vector<std::string> lines = lines_of(text);
  // "", the title, 32 flag lines, "", 14 parameter lines.
  ASSERT_EQ(lines.size(), 2u + 32u + 1u + 14u);
  EXPECT_EQ(lines[34], "");
  // Unused indexes leave no trace, and values show as they are.
  EXPECT_EQ(text.find("(). "), std::string::npos);
  EXPECT_NE(text.find("assign(max_weight, 2147483647). "), std::string::npos);
}

TEST_F(OptionsTest, OptionsBlockShowsCurrentValues) {
  run_quietly("set(binary_res). assign(max_weight, -3).");
  const std::string text = captured([](std::FILE* fp) { print_options(fp); });
  // The leading newline fixes binary_res as the first entry of its line, and its neighbour
  // hyper_res must still show as clear.
  EXPECT_NE(text.find("\nset(binary_res). clear(hyper_res). "), std::string::npos);
  EXPECT_NE(text.find("assign(max_weight, -3). "), std::string::npos);
}

// The setup commands run first, and then the exact text on standard error is compared. An empty
// err means that the combination must pass without a warning.
struct ConsistencyCase {
  const char* setup;
  const char* err;
};

// Many rows set binary_res only to silence the "no inference rules" warning, so that the wanted
// one stands alone. Defaults and dependents matter too: back_sub starts out set, so no_fapl
// clashes with it until it is cleared, and para_all clears detailed_history, so that flag must be
// set afterwards to get the warning. With both sos_queue and sos_stack set, the pick_given_ratio
// warning names only the stack.
const ConsistencyCase kConsistencyCases[] = {
    {"", "\nWARNING: no inference rules are set.\n"},
    {"set(binary_res).", ""},
    {"set(linked_ur_res).", ""},
    {"set(para_from). clear(para_from_left). clear(para_from_right).",
     "\nWARNING: PARA_FROM is set, but PARA_FROM_LEFT and\nPARA_FROM_RIGHT are both clear.\n"},
    {"set(para_into). clear(para_from_left). clear(para_from_right).",
     "\nWARNING: PARA_INTO is set, but PARA_FROM_LEFT and\nPARA_FROM_RIGHT are both clear.\n"},
    // The into test looks at the from-side flags only.
    {"set(para_into). clear(para_into_left). clear(para_into_right).", ""},
    {"set(para_ones_rule).",
     "\nWARNING: no inference rules are set.\n"
     "\nWARNING: PARA_FROM, PARA_INTO rules are clear, but PARA_ONES_RULE is set.\n"},
    {"set(binary_res). set(no_fapl).",
     "\nWARNING: NO_FAPL is set, but HYPER_RES is clear.\n"
     "\nWARNING: NO_FAPL and BACK_SUB are both set.\n"},
    {"set(hyper_res). set(no_fapl). set(for_sub_fpa). clear(back_sub).",
     "\nWARNING: NO_FAPL and FOR_SUB_FPA are both set.\n"},
    {"set(knuth_bendix). clear(lrpo).", "\nWARNING: KNUTH_BENDIX is set and LRPO is clear.\n"},
    {"set(binary_res). assign(demod_limit, 0). assign(max_literals, 0). assign(max_proofs, 0).",
     "\nWARNING: demod_limit=0; set it to -1 for no limit.\n"
     "\nWARNING: max_literals=0; set it to -1 for no limit.\n"
     "\nWARNING: max_proofs=0; set it to -1 for no limit.\n"},
    {"set(binary_res). set(interactive_given). set(sos_queue).",
     "WARNING: INTERACTIVE_GIVEN has highest precedence\n         for picking given clause.\n"},
    {"set(binary_res). set(interactive_given).", ""},
    {"set(binary_res). set(interactive_given). assign(pick_given_ratio, 3). set(sos_stack).",
     "WARNING: INTERACTIVE_GIVEN has highest precedence\n         for picking given clause.\n"
     "\nWARNING: SOS_STACK has priority over PICK_GIVEN_RATIO.\n"},
    {"set(binary_res). assign(pick_given_ratio, 3). set(sos_queue).",
     "\nWARNING: SOS_QUEUE has priority over PICK_GIVEN_RATIO.\n"},
    {"set(binary_res). assign(pick_given_ratio, 3). set(sos_queue). set(sos_stack).",
     "\nWARNING: SOS_STACK has priority over PICK_GIVEN_RATIO.\n"
     "\nWARNING, SOS_QUEUE has priority over SOS_STACK.\n"},
    {"set(binary_res). set(sos_stack). set(input_sos_first).",
     "\nWARNING, INPUT_SOS_FIRST ignored, because SOS_STACK is set.\n"},
    {"set(binary_res). set(para_all).", ""},
    {"set(binary_res). set(para_all). set(detailed_history).",
     "\nWARNING, detailed paramod history is ignored when para_all is set.\n"},
};

TEST_F(OptionsTest, ConsistencyWarningsGoToStandardErrorInOrder) {
  for (const ConsistencyCase& c : kConsistencyCases) {
    fresh_job();
    // Runs quietly because the report must still be empty after the check, and before the capture
    // so that only the check's own output is compared.
    run_quietly(c.setup);
    ::testing::internal::CaptureStderr();
    check_option_consistency();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err) << c.setup;
    EXPECT_EQ(report(), "") << c.setup;
    // Consistency warnings do not count as input errors. A zero here also shows that the setup
    // commands were accepted, since a misspelled option name would have raised the count.
    EXPECT_EQ(errors(), 0) << c.setup;
  }
}

}  // namespace
}  // namespace tolvar::testing
