// Flags and parameters: the tables of the running job, the set/clear/assign
// commands with their messages, the dependent settings, the options block
// and the consistency warnings written once the input has been read.
#include "options/options.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "terms/writer.h"
#include "options/option_table.h"
#include "base/frame.h"
#include "terms/io_state.h"
#include "options/super_options.h"
#include "terms/terms.h"
#include "terms/diagnostics.h"

namespace tolvar {

// Every slot is reset before the defaults are copied in, so nothing survives from earlier
// settings. The default rows carry their own index and may stand in any order; flag_index,
// parm_index and print_options pass over slots whose name is empty.
void init_options() {
  init_super_options();
  OptionsState& o = options_state();
  for (FlagEntry& f : o.flags) f = FlagEntry{};
  for (ParmEntry& p : o.parms) p = ParmEntry{};
  for (int i = 0; i < kFlagDefaultCount; i++) {
    o.flags[kFlagDefaults[i].index] = {kFlagDefaults[i].name, kFlagDefaults[i].value};
  }
  for (int i = 0; i < kParmDefaultCount; i++) {
    const ParmDefault& p = kParmDefaults[i];
    o.parms[p.index] = {p.name, p.value, p.min, p.max};
  }
}

// Returns the slot whose name matches exactly, including case, or -1. A null or empty name is
// turned away first.
int flag_index(const char* name) {
  if (!name || !*name) return -1;
  const OptionsState& o = options_state();
  for (int i = 0; i < MAX_FLAGS; i++) {
    if (o.flags[i].name[0] && std::strcmp(o.flags[i].name, name) == 0) return i;
  }
  return -1;
}

// The same search over the parameter table. Flag and parameter indexes are separate numberings, so
// a result from here must not be used with flag().
int parm_index(const char* name) {
  if (!name || !*name) return -1;
  const OptionsState& o = options_state();
  for (int i = 0; i < MAX_PARMS; i++) {
    if (o.parms[i].name[0] && std::strcmp(o.parms[i].name, name) == 0) return i;
  }
  return -1;
}

namespace {

// An argument is simple when it is a name (or a variable), not a compound.
bool simple(const term* t) { return t && t->type != COMPLEX; }

// Reports a rejected command twice, through input_error and as one line in the report made of
// before, the command and after. The increment of INPUT_ERRORS is what makes
// read_and_process_input skip the after-input steps, so every rejection here has to pass through
// this function.
void write_error(const char* before, const term* cmd, const char* after) {
  input_error(after, cmd);
  std::FILE* fp = out();
  std::fputs(before, fp);
  print_term(fp, cmd);
  std::fputs(after, fp);
  stat(INPUT_ERRORS)++;
}

// An optional sign followed by one or more decimal digits and nothing else.
// Values outside the 32-bit range are clamped to one past it so that the
// range check rejects them.
bool parse_integer(const char* s, long long* value) {
  const char* p = s;
  bool neg = false;
  if (*p == '+' || *p == '-') {
    neg = *p == '-';
    p++;
  }
  // Rejects an empty string and a sign with no digits after it.
  if (!*p) return false;
  long long v = 0;
  for (; *p; p++) {
    if (*p < '0' || *p > '9') return false;
    // Digits stop being added once v exceeds 21474836470, which keeps v below 214748364710 and so
    // far from overflowing however long the text is. The loop still runs to the end so that a
    // stray character is rejected. For 99999999999 the clamp below then gives 2147483648, above
    // any int maximum.
    if (v <= 10LL * INT_MAX) v = v * 10 + (*p - '0');
  }
  if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  *value = neg ? -v : v;
  return true;
}

}  // namespace

// Carries out set(name) with value 1 and clear(name) with value 0. Returns the flag's index, or -1
// after an error that has been written and counted. It changes only the named flag; the dependent
// settings are made by apply_flag_dependencies, which takes the returned index.
int set_or_clear_flag(const term* cmd, int value) {
  if (cmd->type != COMPLEX || arg_count(cmd) != 1 || !simple(arg(cmd, 0))) {
    write_error("ERROR: ", cmd, " must have one simple argument.\n");
    return -1;
  }
  const char* name = symbol_name(arg(cmd, 0)->sym_num);
  int i = flag_index(name);
  if (i < 0) {
    write_error("ERROR: ", cmd, " flag name not found.\n");
    // A retired name is still an error; these branches only add a hint on stderr. For set(lex_rpo)
    // the report gets the name-not-found line and stderr points to lrpo.
    if (std::strcmp(name, "lex_rpo") == 0) {
      std::fprintf(stderr, "\nERROR, flag `lex_rpo' has been changed to `lrpo'.\n");
    } else if (std::strcmp(name, "print_level") == 0) {
      std::fprintf(stderr, "\nERROR, flag `print_level' no longer exists.\n");
    } else if (std::strcmp(name, "new_functions") == 0) {
      std::fprintf(stderr, "\nERROR, flag `new_functions' no longer exists.\n");
    }
    return -1;
  }
  // A command that changes nothing earns a warning but no error count, and the index is still
  // returned as for a successful command.
  if (flag(i) == value) {
    std::FILE* fp = out();
    input_warning(value ? "flag already set:" : "flag already clear:", cmd);
    std::fputs("WARNING: ", fp);
    print_term(fp, cmd);
    std::fputs(value ? " flag already set.\n" : " flag already clear.\n", fp);
  } else {
    flag(i) = value;
  }
  return i;
}

// Carries out assign(name, value) and returns the parameter's index, or -1 after a counted error.
// The checks run from shape to name to integer to range, and the stored value is touched only
// after all of them pass.
int assign_parm(const term* cmd) {
  if (cmd->type != COMPLEX || arg_count(cmd) != 2 || !simple(arg(cmd, 0)) ||
      !simple(arg(cmd, 1))) {
    write_error("ERROR: ", cmd, " must have two simple arguments.\n");
    return -1;
  }
  const char* name = symbol_name(arg(cmd, 0)->sym_num);
  int i = parm_index(name);
  if (i < 0) {
    write_error("ERROR: ", cmd, " parameter name not found.\n");
    if (std::strcmp(name, "reduce_weight_limit") == 0) {
      std::fprintf(stderr,
                   "\nERROR, parameter `reduce_weight_limit' has been changed to\n"
                   "the pair `change_limit_after' and `new_max_weight'.\n");
    }
    return -1;
  }
  long long v = 0;
  if (!parse_integer(symbol_name(arg(cmd, 1)->sym_num), &v)) {
    write_error("ERROR: ", cmd, " second argument must be integer.\n");
    return -1;
  }
  ParmEntry& p = options_state().parms[i];
  // The comparison is made in long long, before any narrowing, so an oversized number cannot wrap
  // into the allowed range. The cast below loses nothing because v then lies between two int
  // bounds.
  if (v < p.min || v > p.max) {
    char tail[96];
    // The longest text, with two 11-character numbers, takes 53 characters and the terminator,
    // well within the 96 bytes.
    std::snprintf(tail, sizeof tail, " integer must be in range [%d,%d].\n", p.min, p.max);
    write_error("ERROR: ", cmd, tail);
    return -1;
  }
  if (p.val == v) {
    std::FILE* fp = out();
    input_warning("parameter already has that value:", cmd);
    std::fputs("WARNING: ", fp);
    print_term(fp, cmd);
    std::fputs(" already has that value.\n", fp);
  } else {
    p.val = static_cast<int>(v);
  }
  return i;
}

// Makes the settings that follow from a flag that is now set. Clearing a flag triggers nothing and
// does not restore what setting it changed. The index test lets the -1 of a failed command pass
// through without effect, and slot 0 has no dependents. Each setting goes through
// set_dependent_flag, which calls back here, so chains are followed to their end.
void apply_flag_dependencies(int index) {
  if (index <= 0 || index >= MAX_FLAGS || !flag(index)) return;
  switch (index) {
    case BINARY_RES:
      set_dependent_flag(FACTOR, 1);
      set_dependent_flag(UNIT_DELETION, 1);
      break;
    case PARA_ALL:
      set_dependent_flag(DETAILED_HISTORY, 0);
      break;
    case VERY_VERBOSE:
      set_dependent_flag(PRINT_KEPT, 1);
      break;
    case DYNAMIC_DEMOD:
      set_dependent_flag(ORDER_EQ, 1);
      break;
    case DYNAMIC_DEMOD_ALL:
      // One link of a chain: setting DYNAMIC_DEMOD_ALL sets DYNAMIC_DEMOD, which in turn sets
      // ORDER_EQ.
      set_dependent_flag(DYNAMIC_DEMOD, 1);
      break;
    case BACK_DEMOD:
      set_dependent_flag(DYNAMIC_DEMOD, 1);
      break;
    case KNUTH_BENDIX:
      set_dependent_flag(PARA_FROM, 1);
      set_dependent_flag(PARA_INTO, 1);
      set_dependent_flag(PARA_FROM_LEFT, 1);
      set_dependent_flag(PARA_FROM_RIGHT, 0);
      set_dependent_flag(PARA_INTO_LEFT, 1);
      set_dependent_flag(PARA_INTO_RIGHT, 0);
      set_dependent_flag(PARA_FROM_VARS, 1);
      set_dependent_flag(EQ_UNITS_BOTH_WAYS, 1);
      // By the time BACK_DEMOD is set on the next line, DYNAMIC_DEMOD is already on through this
      // call, so that dependency returns early and writes no second line.
      set_dependent_flag(DYNAMIC_DEMOD_ALL, 1);
      set_dependent_flag(BACK_DEMOD, 1);
      set_dependent_flag(PROCESS_INPUT, 1);
      set_dependent_flag(LRPO, 1);
      break;
    case PROPOSITIONAL:
      set_dependent_flag(SORT_LITERALS, 1);
      set_dependent_flag(PROCESS_INPUT, 1);
      break;
    case AUTO:
      // These settings are made when the flag itself takes effect. The choice of a strategy waits
      // for automatic_settings, which needs the complete input.
      set_dependent_flag(PROCESS_INPUT, 1);
      set_dependent_flag(PRINT_KEPT, 0);
      set_dependent_flag(PRINT_NEW_DEMOD, 0);
      set_dependent_flag(PRINT_BACK_DEMOD, 0);
      set_dependent_flag(PRINT_BACK_SUB, 0);
      set_dependent_flag(CONTROL_MEMORY, 1);
      assign_dependent_parm(MAX_MEM, 12000);
      assign_dependent_parm(PICK_GIVEN_RATIO, 4);
      assign_dependent_parm(STATS_LEVEL, 1);
      assign_dependent_parm(MAX_SECONDS, 10800);
      break;
    case BUILD_PROOF_OBJECT:
      set_dependent_flag(ORDER_HISTORY, 1);
      set_dependent_flag(DETAILED_HISTORY, 1);
      break;
    default:
      break;
  }
}

namespace {
// The dependent lines follow the echo of the command that caused them.
std::FILE* dependent_stream() {
  std::FILE* fp = io_state().input.dependent_echo;
  return fp ? fp : out();
}
}  // namespace

// Returning early when the value already holds avoids repeated lines and ends the recursion. The
// flag must be stored before apply_flag_dependencies is called, because that function does nothing
// for a flag that reads as clear.
void set_dependent_flag(int index, int value) {
  if (flag(index) == value) return;
  std::fprintf(dependent_stream(), "   dependent: %s(%s).\n", value ? "set" : "clear",
               options_state().flags[index].name);
  flag(index) = value;
  apply_flag_dependencies(index);
}

// The value is not compared with the parameter's min and max as in assign_parm, so callers must
// pass one within range. Parameters have no dependents of their own.
void assign_dependent_parm(int index, int value) {
  if (parm(index) == value) return;
  std::fprintf(dependent_stream(), "   dependent: assign(%s, %d).\n", options_state().parms[index].name, value);
  parm(index) = value;
}

// Writes each option as a command, such as set(auto). or assign(stats_level, 1)., three to a line.
// The counter advances only for named slots, so gaps in the table do not upset the line breaks; it
// restarts for the parameters.
void print_options(std::FILE* fp) {
  const OptionsState& o = options_state();
  std::fprintf(fp, "\n--------------- options ---------------\n");
  int written = 0;
  for (const FlagEntry& f : o.flags) {
    if (!f.name[0]) continue;
    std::fprintf(fp, "%s%s). ", f.val ? "set(" : "clear(", f.name);
    if (++written % 3 == 0) std::fprintf(fp, "\n");
  }
  std::fprintf(fp, "\n\n");
  written = 0;
  for (const ParmEntry& p : o.parms) {
    if (!p.name[0]) continue;
    std::fprintf(fp, "assign(%s, %d). ", p.name, p.val);
    if (++written % 3 == 0) std::fprintf(fp, "\n");
  }
  std::fprintf(fp, "\n");
  print_super_options(fp);
}

// Only writes warnings to stderr: no option is changed and no input error is counted. It runs
// after automatic mode in the after-input steps, so it judges the settings the search will really
// use.
void check_option_consistency() {
  std::FILE* e = stderr;
  // Superposition is kept in the super options rather than in a flag, so it has to be tested
  // separately here to count as an inference rule.
  if (!super_options().superposition && !flag(BINARY_RES) && !flag(HYPER_RES) &&
      !flag(NEG_HYPER_RES) && !flag(UR_RES) &&
      !flag(PARA_FROM) && !flag(PARA_INTO) && !flag(DEMOD_INF) && !flag(GEOMETRIC_RULE) &&
      !flag(LINKED_UR_RES)) {
    std::fprintf(e, "\nWARNING: no inference rules are set.\n");
  }
  if (flag(PARA_FROM) && !flag(PARA_FROM_RIGHT) && !flag(PARA_FROM_LEFT)) {
    std::fprintf(e, "\nWARNING: PARA_FROM is set, but PARA_FROM_LEFT and\nPARA_FROM_RIGHT are both clear.\n");
  }
  // The into-rule test looks at the from-side flags, as its message says.
  if (flag(PARA_INTO) && !flag(PARA_FROM_RIGHT) && !flag(PARA_FROM_LEFT)) {
    std::fprintf(e, "\nWARNING: PARA_INTO is set, but PARA_FROM_LEFT and\nPARA_FROM_RIGHT are both clear.\n");
  }
  if (!flag(PARA_FROM) && !flag(PARA_INTO) && flag(PARA_ONES_RULE)) {
    std::fprintf(e, "\nWARNING: PARA_FROM, PARA_INTO rules are clear, but PARA_ONES_RULE is set.\n");
  }
  if (flag(NO_FAPL) && !flag(HYPER_RES)) {
    std::fprintf(e, "\nWARNING: NO_FAPL is set, but HYPER_RES is clear.\n");
  }
  if (flag(NO_FAPL) && flag(FOR_SUB_FPA)) {
    std::fprintf(e, "\nWARNING: NO_FAPL and FOR_SUB_FPA are both set.\n");
  }
  if (flag(NO_FAPL) && flag(BACK_SUB)) {
    std::fprintf(e, "\nWARNING: NO_FAPL and BACK_SUB are both set.\n");
  }
  // Setting KNUTH_BENDIX also sets LRPO, so this case arises when LRPO is cleared afterwards.
  if (flag(KNUTH_BENDIX) && !flag(LRPO)) {
    std::fprintf(e, "\nWARNING: KNUTH_BENDIX is set and LRPO is clear.\n");
  }
  if (parm(DEMOD_LIMIT) == 0) {
    std::fprintf(e, "\nWARNING: demod_limit=0; set it to -1 for no limit.\n");
  }
  if (parm(MAX_LITERALS) == 0) {
    std::fprintf(e, "\nWARNING: max_literals=0; set it to -1 for no limit.\n");
  }
  if (parm(MAX_PROOFS) == 0) {
    std::fprintf(e, "\nWARNING: max_proofs=0; set it to -1 for no limit.\n");
  }
  // A ratio of -1 means that none is in use. Since AUTO assigns 4, having INTERACTIVE_GIVEN set
  // together with it is enough to bring up this warning.
  if (flag(INTERACTIVE_GIVEN) &&
      (parm(PICK_GIVEN_RATIO) != -1 || flag(SOS_STACK) || flag(SOS_QUEUE))) {
    std::fprintf(e, "WARNING: INTERACTIVE_GIVEN has highest precedence\n"
                    "         for picking given clause.\n");
  }
  if (parm(PICK_GIVEN_RATIO) != -1) {
    if (flag(SOS_STACK)) {
      std::fprintf(e, "\nWARNING: SOS_STACK has priority over PICK_GIVEN_RATIO.\n");
    } else if (flag(SOS_QUEUE)) {
      std::fprintf(e, "\nWARNING: SOS_QUEUE has priority over PICK_GIVEN_RATIO.\n");
    }
  }
  if (flag(SOS_STACK) && flag(SOS_QUEUE)) {
    std::fprintf(e, "\nWARNING, SOS_QUEUE has priority over SOS_STACK.\n");
  }
  if (flag(SOS_STACK) && flag(INPUT_SOS_FIRST)) {
    std::fprintf(e, "\nWARNING, INPUT_SOS_FIRST ignored, because SOS_STACK is set.\n");
  }
  // Setting PARA_ALL clears DETAILED_HISTORY, but a later setting can turn it on again, for
  // instance as a dependent of BUILD_PROOF_OBJECT.
  if (flag(PARA_ALL) && flag(DETAILED_HISTORY)) {
    std::fprintf(e, "\nWARNING, detailed paramod history is ignored when para_all is set.\n");
  }
}

}  // namespace tolvar
