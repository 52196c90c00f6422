// The superposition strategy's own option table.
#include "options/super_options.h"

#include <cstring>
#include <string>

#include "terms/writer.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// Accepts names and variables, whose sym_num is then looked up as one word. A compound argument
// such as f(a) fails, and so does null.
bool simple(const term* t) { return t && t->type != COMPLEX; }

// Nothing is added around `tail`, so callers start it with a blank and end it with a newline to
// get one whole report line behind the printed command.
void error(const term* cmd, const char* tail) {
  std::FILE* fp = out();
  std::fputs("ERROR: ", fp);
  print_term(fp, cmd);
  std::fputs(tail, fp);
}

// A null `fp` turns the echo off; the command itself is still applied by the caller.
void echo(std::FILE* fp, const term* cmd) {
  if (!fp) return;
  print_term(fp, cmd);
  std::fputs(".\n", fp);
}

// Reads digits only, so a sign, a blank or an empty string fails. `*v` is written on success
// alone, which lets the caller keep its own start value otherwise. "100" runs through n = 1, 10,
// 100.
bool parse_small_int(const char* s, int* v) {
  if (!*s) return false;
  long n = 0;
  for (const char* p = s; *p; p++) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
    // Tested after every digit: n is at most 1000000 before the next step and so at most 10000009
    // after it. However long the string, neither the long nor the later cast to int overflows.
    if (n > 1000000) return false;
  }
  *v = static_cast<int>(n);
  return true;
}

}  // namespace

// The position of a word is the value stored, so the order has to match ORDERING_KBO = 0 and
// ORDERING_LRPO = 1. The null entry ends the loops that walk the list.
const char* const kOrderingWords[] = {"kbo", "lrpo", nullptr};
// Also indexed by the stored value when the options are printed, so a new loop constant needs its
// word at the same position.
const char* const kLoopWords[] = {"otter", "discount", nullptr};
const char* const kPredicateWords[] = {"above", "below", "among", nullptr};

// The row number is the key that store() switches on. A row put in the middle shifts all later
// rows to the wrong field unless the cases there are renumbered with it. For a parameter with
// words, minimum and maximum are not checked by the command, since a matching word already gives a
// valid index.
const SuperOptionInfo kSuperOptionTable[] = {
    {"superposition", true, 0, 0, 1, nullptr,
     "run the superposition strategy (ordered resolution, superposition, factoring)"},
    {"kbo_zero_unary", true, 0, 0, 1, nullptr,
     "superposition, KBO: the most frequent unary function symbol weighs 0"},
    {"selection", false, SELECT_HEAVIEST_NEGATIVE, 0, SELECT_MAX, nullptr,
     "superposition literal selection: 0 none, 1 heaviest negative, 2 all negative of "
     "non-Horn clauses, 3 negative with fewest variables, 4 ground negative first, then "
     "greatest side weight difference, 5 as 4 but none in a Horn clause with a unique maximal "
     "positive literal"},
    {"ordering", false, ORDERING_KBO, ORDERING_KBO, ORDERING_LRPO, kOrderingWords,
     "superposition term ordering, written by name: 0 kbo, 1 lrpo"},
    {"goal_ratio", false, 0, 0, 100, nullptr,
     "superposition: N of every N+1 picks by weight take the least goal weight (goal "
     "symbols 1, others 2); 0 never"},
    {"super_loop", false, LOOP_OTTER, LOOP_OTTER, LOOP_DISCOUNT, kLoopWords,
     "superposition given-clause loop, written by name: 0 otter (every kept clause simplifies "
     "and is simplified), 1 discount (only active clauses; a passive one when it is picked)"},
    {"destructive_er", true, 0, 0, 1, nullptr,
     "superposition: a new clause with a literal x != t (x not in t) is replaced by its equality "
     "resolvent on it"},
    {"kbo_unfold", true, 0, 0, 1, nullptr,
     "superposition, KBO: a constant defined by an input unit c = t (t ground) weighs more than "
     "t, so rewriting unfolds it"},
    {"kbo_predicates", false, KBO_PREDICATES_ABOVE, KBO_PREDICATES_ABOVE, KBO_PREDICATES_AMONG, kPredicateWords,
     "superposition, KBO: predicate symbols in the precedence, written by name: 0 above the "
     "functions, 1 below them, 2 among them by arity and frequency"},
    {"subsumption_resolution", true, 0, 0, 1, nullptr,
     "superposition: a literal L of a new clause C goes when a kept clause subsumes C with L "
     "negated"},
    {"goal_descendants", true, 0, 0, 1, nullptr,
     "superposition: the goal queue takes clauses that descend from the goals first"},
    {"sine_depth", false, 0, 0, 100, nullptr,
     "TPTP problems: keep the axioms that N rounds of symbol-relevance selection reach from "
     "the goals; 0 keeps all"},
    {"sine_tolerance", false, 100, 100, 1000, nullptr,
     "TPTP axiom selection: a symbol triggers an axiom when at most P/100 times as common as "
     "its rarest symbol"},
    {"lazy_rewrite", true, 0, 0, 1, nullptr,
     "superposition, otter loop: backward rewriting reaches the active clauses only; a passive "
     "clause is rewritten when it is picked"},
    {"lazy_back_sub", true, 0, 0, 1, nullptr,
     "superposition, otter loop: a kept clause subsumes backward when it is picked; a picked "
     "clause that another kept clause subsumes is dropped"},
    {"lazy_subsume", true, 0, 0, 1, nullptr,
     "superposition, otter loop: as lazy_back_sub, and passive clauses of two or more literals "
     "take part in subsumption from their pick on"},
    {"active_rules", true, 0, 0, 1, nullptr,
     "superposition, otter loop: a kept unit equation rewrites from its pick on"},
    {"max_term_weight", false, 100, 0, 1000, nullptr,
     "superposition: percent at which the pick weight counts the greater side of each equation "
     "(both when unordered; the atom of other literals)"},
    {"max_lit_weight", false, 100, 0, 1000, nullptr,
     "superposition: percent at which the pick weight counts the maximal literals"},
    {"max_pred_weight", false, 100, 0, 1000, nullptr,
     "superposition: percent at which the pick weight counts the maximal literals that are not "
     "equations, on top of max_lit_weight"},
};
const int kSuperOptionCount = static_cast<int>(sizeof kSuperOptionTable / sizeof kSuperOptionTable[0]);

namespace {

// The field of the running job's options that table row i sets.
void store(int i, int v) {
  // The case numbers follow the rows of kSuperOptionTable from 0. Flags arrive as 0 or 1 and
  // become bool; parameters are stored as they come, so range checks belong before this call.
  SuperOptions& opts = super_options();
  switch (i) {
    case 0: opts.superposition = v != 0; break;
    case 1: opts.kbo_zero_unary = v != 0; break;
    case 2: opts.selection = v; break;
    case 3: opts.ordering = v; break;
    case 4: opts.goal_ratio = v; break;
    case 5: opts.loop = v; break;
    case 6: opts.destructive_er = v != 0; break;
    case 7: opts.kbo_unfold = v != 0; break;
    case 8: opts.kbo_predicates = v; break;
    case 9: opts.subsumption_resolution = v != 0; break;
    case 10: opts.goal_descendants = v != 0; break;
    case 11: opts.sine_depth = v; break;
    case 12: opts.sine_tolerance = v; break;
    case 13: opts.lazy_rewrite = v != 0; break;
    case 14: opts.lazy_back_sub = v != 0; break;
    case 15: opts.lazy_subsume = v != 0; break;
    case 16: opts.active_rules = v != 0; break;
    case 17: opts.max_term_weight = v; break;
    case 18: opts.max_lit_weight = v; break;
    case 19: opts.max_pred_weight = v; break;
    // A row without a case ends up here: its command would be accepted and echoed, yet no field
    // would change.
    default: break;
  }
}

// The kind has to match as well as the name. A flag is therefore not found by assign, nor a
// parameter by set or clear: set(selection) gives -1 although the name is in the table.
int find_option(const char* name, bool is_flag) {
  for (int i = 0; i < kSuperOptionCount; i++) {
    if (kSuperOptionTable[i].is_flag == is_flag && std::strcmp(kSuperOptionTable[i].name, name) == 0)
      return i;
  }
  return -1;
}

}  // namespace

void init_super_options() {
  SuperOptions& opts = super_options();
  // Clears any_set too, which no table row covers; without this a setting of an earlier use of the
  // state would keep the options lines printed.
  opts = SuperOptions{};
  // The table's defaults are written over the member initialisers, so where the two differ the
  // table wins. Going through store() directly leaves any_set false.
  for (int i = 0; i < kSuperOptionCount; i++) store(i, kSuperOptionTable[i].default_value);
}

// The result tells whether the command was dealt with, not whether it succeeded. A known parameter
// with a bad value is reported and still gives true, while a wrong shape or an unknown name gives
// false without any output.
bool super_option_command(const term* cmd, std::FILE* echo_fp) {
  if (!cmd || cmd->type != COMPLEX) return false;
  const char* op = symbol_name(cmd->sym_num);
  const bool set = std::strcmp(op, "set") == 0;
  const bool clear = std::strcmp(op, "clear") == 0;
  const bool assign = std::strcmp(op, "assign") == 0;
  if (set || clear) {
    if (arg_count(cmd) != 1 || !simple(arg(cmd, 0))) return false;
    const int i = find_option(symbol_name(arg(cmd, 0)->sym_num), true);
    if (i < 0) return false;
    store(i, set ? 1 : 0);
    // Naming an option counts even if its value stays the same, so clear(superposition) on a fresh
    // job also brings up the options lines.
    super_options().any_set = true;
    echo(echo_fp, cmd);
    return true;
  }
  if (!assign || arg_count(cmd) != 2 || !simple(arg(cmd, 0)) || !simple(arg(cmd, 1))) return false;
  const int i = find_option(symbol_name(arg(cmd, 0)->sym_num), false);
  if (i < 0) return false;
  const SuperOptionInfo& o = kSuperOptionTable[i];
  const char* value = symbol_name(arg(cmd, 1)->sym_num);
  // No word has index -1, so a value still negative after the search means that nothing matched.
  int v = -1;
  if (o.words) {
    // Only the word is accepted, not its number: assign(kbo_predicates, among) stores 2, but
    // assign(kbo_predicates, 2) is an error.
    for (int k = 0; o.words[k]; k++) {
      if (std::strcmp(value, o.words[k]) == 0) v = k;
    }
    if (v < 0) {
      std::string tail = " second argument must be ";
      // Looking one word ahead finds the last one, which gets " or " in front. The three predicate
      // words give "above, below or among", the two ordering words "kbo or lrpo".
      for (int k = 0; o.words[k]; k++) tail += std::string(k == 0 ? "" : o.words[k + 1] ? ", " : " or ") + o.words[k];
      error(cmd, (tail + ".\n").c_str());
      return true;
    }
  } else if (!parse_small_int(value, &v) || v < o.minimum || v > o.maximum) {
    // Text that is not a number and a number out of range share this message. For sine_tolerance,
    // both "x" and 50 report the range [100,1000].
    const std::string tail = " integer must be in range [" + std::to_string(o.minimum) + "," +
                             std::to_string(o.maximum) + "].\n";
    error(cmd, tail.c_str());
    return true;
  }
  // Both branches have left v within the option's range here, which the word lookups in
  // print_super_options rely on.
  store(i, v);
  super_options().any_set = true;
  echo(echo_fp, cmd);
  return true;
}

void print_super_options(std::FILE* fp) {
  const SuperOptions& opts = super_options();
  // any_set, not a comparison with the defaults, decides: a job that assigns a default value still
  // gets the lines.
  if (!opts.any_set) return;
  std::fprintf(fp, "\n%s(superposition). %s(kbo_zero_unary). assign(selection, %d). assign(ordering, %s).\n",
               opts.superposition ? "set" : "clear", opts.kbo_zero_unary ? "set" : "clear",
               opts.selection, opts.ordering == ORDERING_KBO ? "kbo" : "lrpo");
  std::fprintf(fp, "assign(goal_ratio, %d).\n", opts.goal_ratio);
  // The index is not checked here; it holds because store() gets a table default or a value that
  // the command has checked.
  std::fprintf(fp, "assign(super_loop, %s).\n", kLoopWords[opts.loop]);
  std::fprintf(fp, "%s(destructive_er).\n", opts.destructive_er ? "set" : "clear");
  std::fprintf(fp, "%s(kbo_unfold).\n", opts.kbo_unfold ? "set" : "clear");
  std::fprintf(fp, "assign(kbo_predicates, %s).\n", kPredicateWords[opts.kbo_predicates]);
  std::fprintf(fp, "%s(subsumption_resolution).\n", opts.subsumption_resolution ? "set" : "clear");
  std::fprintf(fp, "%s(goal_descendants).\n", opts.goal_descendants ? "set" : "clear");
  std::fprintf(fp, "assign(sine_depth, %d). assign(sine_tolerance, %d).\n", opts.sine_depth,
               opts.sine_tolerance);
  std::fprintf(fp, "%s(lazy_rewrite).\n", opts.lazy_rewrite ? "set" : "clear");
  std::fprintf(fp, "%s(lazy_back_sub).\n", opts.lazy_back_sub ? "set" : "clear");
  std::fprintf(fp, "%s(lazy_subsume).\n", opts.lazy_subsume ? "set" : "clear");
  std::fprintf(fp, "%s(active_rules).\n", opts.active_rules ? "set" : "clear");
  // Written only when used, so that the options block of the jobs before
  // these weights stays as it was.
  if (opts.max_term_weight != 100 || opts.max_lit_weight != 100 || opts.max_pred_weight != 100)
    std::fprintf(fp, "assign(max_term_weight, %d). assign(max_lit_weight, %d). assign(max_pred_weight, %d).\n",
                 opts.max_term_weight, opts.max_lit_weight, opts.max_pred_weight);
}

}  // namespace tolvar
