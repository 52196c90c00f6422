/*
 * Prints what a job has counted and timed, at the end of the search or as a short log of plain
 * name and number lines. end_of_search writes the closing block and hands the STATS_LEVEL
 * parameter to print_report, which selects the parts and their long or short form. Most lines of
 * the long form come from constant tables that pair a counter or clock with its format and the
 * condition for showing it. Counters, clocks, flags and lists are shared state that is read here
 * and not changed.
 */
#include "control/report.h"

#include <iterator>

#include "terms/writer.h"
#include "options/options.h"
#include "control/job.h"
#include "base/stats.h"
#include "base/timing.h"
#include "base/pools.h"

namespace tolvar {

namespace {

// A missing list and a list without clauses count the same. The answer decides whether the
// hot-list lines appear in the statistics and times.
bool hot_list_not_empty() {
  const list* h = terms_state().hot;
  return h != nullptr && h->first_cl != nullptr;
}

bool demodulators_not_empty() {
  const list* d = terms_state().demodulators;
  return d != nullptr && d->first_cl != nullptr;
}

double clock_seconds(int n) { return static_cast<double>(clock_value_ms(n)) / 1000.0; }

// When a line of the long statistics is shown.
enum class Show { ALWAYS, HOT, FLAG };

// A table row for one counter. format must take exactly one long. flag is read only when show is
// FLAG; the 0 in the other rows is a filler and tests nothing.
struct StatLine {
  int counter;
  const char* format;
  Show show;
  int flag;  // for Show::FLAG
};

// The long statistics from clauses_given to Kbytes malloced, in order.
constexpr StatLine kLongStats[] = {
    {CLAUSES_GIVEN, "clauses given            %7ld\n", Show::ALWAYS, 0},
    {CLAUSES_GENERATED, "clauses generated        %7ld\n", Show::ALWAYS, 0},
    {HOT_GENERATED, "  (hot clauses generated)%7ld\n", Show::HOT, 0},
    {BINARY_RES_GENERATED, "  binary_res generated   %7ld\n", Show::FLAG, BINARY_RES},
    {HYPER_RES_GENERATED, "  hyper_res generated    %7ld\n", Show::FLAG, HYPER_RES},
    {NEG_HYPER_RES_GENERATED, "  neg_hyper_res generated%7ld\n", Show::FLAG, NEG_HYPER_RES},
    {PARA_FROM_GENERATED, "  para_from generated    %7ld\n", Show::FLAG, PARA_FROM},
    {PARA_INTO_GENERATED, "  para_into generated    %7ld\n", Show::FLAG, PARA_INTO},
    {FACTORS_GENERATED, "  factors generated      %7ld\n", Show::FLAG, FACTOR},
    {GL_RULE_GENERATED, "  gL rule generated      %7ld\n", Show::FLAG, GEOMETRIC_RULE},
    {DEMOD_INF_GENERATED, "  demod_inf generated    %7ld\n", Show::FLAG, DEMOD_INF},
    {UR_RES_GENERATED, "  ur_res generated       %7ld\n", Show::FLAG, UR_RES},
    {LINKED_UR_RES_GENERATED, "  linked_ur_res generated%7ld\n", Show::FLAG, LINKED_UR_RES},
    {DEMOD_EVAL_REWRITES, "demod & eval rewrites    %7ld\n", Show::ALWAYS, 0},
    {CLAUSES_WT_LIT_SK_DELETED, "clauses wt,lit,sk delete %7ld\n", Show::ALWAYS, 0},
    {TAUTOLOGIES_DELETED, "tautologies deleted      %7ld\n", Show::ALWAYS, 0},
    {CLAUSES_FORWARD_SUBSUMED, "clauses forward subsumed %7ld\n", Show::ALWAYS, 0},
    {NOT_ANCESTOR_SUBSUMED, "cl not subsumed due to ancestor_subsume %7ld\n", Show::FLAG,
     ANCESTOR_SUBSUME},
    {SUBSUMED_BY_SOS, "  (subsumed by sos)      %7ld\n", Show::ALWAYS, 0},
    {UNIT_DELETIONS, "unit deletions           %7ld\n", Show::ALWAYS, 0},
    {FACTOR_SIMPLIFICATIONS, "factor simplifications   %7ld\n", Show::ALWAYS, 0},
    {CLAUSES_KEPT, "clauses kept             %7ld\n", Show::ALWAYS, 0},
    {HOT_KEPT, "  (hot clauses kept)     %7ld\n", Show::HOT, 0},
    {NEW_DEMODULATORS, "new demodulators         %7ld\n", Show::ALWAYS, 0},
    {EMPTY_CLAUSES, "empty clauses            %7ld\n", Show::ALWAYS, 0},
    {CLAUSES_BACK_DEMODULATED, "clauses back demodulated %7ld\n", Show::ALWAYS, 0},
    {CLAUSES_BACK_SUBSUMED, "clauses back subsumed    %7ld\n", Show::ALWAYS, 0},
    {USABLE_SIZE, "usable size              %7ld\n", Show::ALWAYS, 0},
    {SOS_SIZE, "sos size                 %7ld\n", Show::ALWAYS, 0},
    {DEMODULATORS_SIZE, "demodulators size        %7ld\n", Show::ALWAYS, 0},
    {PASSIVE_SIZE, "passive size             %7ld\n", Show::ALWAYS, 0},
    {HOT_SIZE, "hot size                 %7ld\n", Show::ALWAYS, 0},
    {KBYTES_MALLOCED, "Kbytes malloced          %7ld\n", Show::ALWAYS, 0},
};

// Written only when their counter is not 0.
constexpr StatLine kNonzeroStats[] = {
    {CLAUSES_VAR_DELETED, "cl deletes, too many vars      %7ld\n", Show::ALWAYS, 0},
    {FPA_OVERLOADS, "fpa argument overloads         %7ld\n", Show::ALWAYS, 0},
    {FPA_UNDERLOADS, "fpa argument underloads        %7ld\n", Show::ALWAYS, 0},
    {DEMOD_LIMIT_STOPS, "demodulations stopped by limit %7ld\n", Show::ALWAYS, 0},
};

// A table row for one clock. format must take one double, the time in seconds.
struct ClockLine {
  int clock;
  const char* format;
  int flag;  // -1: always
};

// The rule clocks, each shown when its rule's flag is set.
constexpr ClockLine kLongRuleClocks[] = {
    {CLOCK_BINARY_RES, "binary_res time  %10.2f\n", BINARY_RES},
    {CLOCK_HYPER_RES, "hyper_res time   %10.2f\n", HYPER_RES},
    {CLOCK_NEG_HYPER_RES, "neg_hyper_res time%9.2f\n", NEG_HYPER_RES},
    {CLOCK_UR_RES, "ur_res time      %10.2f\n", UR_RES},
    {CLOCK_PARA_INTO, "para_into time   %10.2f\n", PARA_INTO},
    {CLOCK_PARA_FROM, "para_from time   %10.2f\n", PARA_FROM},
    {CLOCK_LINKED_UR, "linked_ur time   %10.2f\n", LINKED_UR_RES},
};

// Holds the same clocks and flags as kLongRuleClocks; only the labels for neg_hyper_res and ur_res
// differ. A new rule clock has to be entered in both tables to show in both forms.
constexpr ClockLine kShortRuleClocks[] = {
    {CLOCK_BINARY_RES, "binary_res time  %10.2f\n", BINARY_RES},
    {CLOCK_HYPER_RES, "hyper_res time   %10.2f\n", HYPER_RES},
    {CLOCK_NEG_HYPER_RES, "neg_hyper   time %10.2f\n", NEG_HYPER_RES},
    {CLOCK_UR_RES, "UR_res time      %10.2f\n", UR_RES},
    {CLOCK_PARA_INTO, "para_into time   %10.2f\n", PARA_INTO},
    {CLOCK_PARA_FROM, "para_from time   %10.2f\n", PARA_FROM},
    {CLOCK_LINKED_UR, "linked_ur time   %10.2f\n", LINKED_UR_RES},
};

// The processing clocks of the long times block, always shown.
constexpr ClockLine kLongProcessClocks[] = {
    {CLOCK_PRE_PROCESS, "pre_process time %10.2f\n", -1},
    {CLOCK_RENUMBER, "  renumber time  %10.2f\n", -1},
    {CLOCK_DEMOD, "  demod time     %10.2f\n", -1},
    {CLOCK_ORDER_EQ, "  order equalities%9.2f\n", -1},
    {CLOCK_UNIT_DELETION, "  unit deleletion%10.2f\n", -1},
    {CLOCK_FACTOR_SIMPLIFY, "  factor simplify%10.2f\n", -1},
    {CLOCK_WEIGH_CL, "  weigh cl time  %10.2f\n", -1},
    {CLOCK_HINTS_KEEP, "  hints keep time%10.2f\n", -1},
    {CLOCK_SORT_LITS, "  sort lits time %10.2f\n", -1},
    {CLOCK_FORWARD_SUBSUME, "  forward subsume%10.2f\n", -1},
    {CLOCK_DELETE_CL, "  delete cl time %10.2f\n", -1},
    {CLOCK_KEEP_CL, "  keep cl time   %10.2f\n", -1},
    {CLOCK_HINTS, "    hints time   %10.2f\n", -1},
    {CLOCK_PRINT_CL, "  print_cl time  %10.2f\n", -1},
    {CLOCK_CONFLICT, "  conflict time  %10.2f\n", -1},
    {CLOCK_NEW_DEMOD, "  new demod time %10.2f\n", -1},
    {CLOCK_POST_PROCESS, "post_process time%10.2f\n", -1},
    {CLOCK_BACK_DEMOD, "  back demod time%10.2f\n", -1},
    {CLOCK_BACK_SUBSUME, "  back subsume   %10.2f\n", -1},
    {CLOCK_FACTOR, "  factor time    %10.2f\n", -1},
};

void print_clock_lines(std::FILE* fp, const ClockLine* lines, int n) {
  for (int i = 0; i < n; i++) {
    // The test for -1 comes first so that flag() is not called with it.
    if (lines[i].flag == -1 || flag(lines[i].flag)) {
      std::fprintf(fp, lines[i].format, clock_seconds(lines[i].clock));
    }
  }
}

// The hour, minute and second breakdown of a time in milliseconds.
void print_hms(std::FILE* fp, const char* format, long long ms) {
  // format must take three longs. For 3,725,000 ms, secs is 3725: the hours are 1, the remainder
  // of 125 seconds gives 2 minutes, and 5 seconds are left. Parts of a second are cut off, not
  // rounded.
  long long secs = ms / 1000;
  std::fprintf(fp, format, static_cast<long>(ms / 3600000), static_cast<long>((secs % 3600) / 60),
               static_cast<long>((secs % 3600) % 60));
}

// The three time lines that open both forms of the times block.
void print_time_lines(std::FILE* fp) {
  // CPU times are cut to whole milliseconds before printing, so 1,234,567 microseconds become 1234
  // ms and show as 1.23.
  long long user_ms = cpu_user_us() / 1000;
  long long system_ms = cpu_system_us() / 1000;
  // Wall-clock time is kept in whole seconds and multiplied by 1000 again for print_hms, which
  // expects milliseconds.
  long long wall_secs = elapsed_ms() / 1000;
  std::fprintf(fp, "\n----------- times (seconds) -----------\n");
  std::fprintf(fp, "user CPU time    %10.2f  ", static_cast<double>(user_ms) / 1000.0);
  print_hms(fp, "        (%ld hr, %ld min, %ld sec)\n", user_ms);
  std::fprintf(fp, "system CPU time  %10.2f  ", static_cast<double>(system_ms) / 1000.0);
  print_hms(fp, "        (%ld hr, %ld min, %ld sec)\n", system_ms);
  std::fprintf(fp, "wall-clock time  %7ld      ", static_cast<long>(wall_secs));
  print_hms(fp, "       (%ld hr, %ld min, %ld sec)\n", wall_secs * 1000);
}

// The header goes through "%s", so a percent sign in it would be printed and not read as a format.
void print_list_at_end(std::FILE* fp, const char* header, const list* l) {
  std::fprintf(fp, "%s", header);
  print_clause_list(fp, l);
}

}  // namespace

// Any form other than LONG_FORM gives the short list. The long form goes through kLongStats, adds
// the linked UR counts when that rule is on, and ends with the counters that are not 0.
void print_statistics(std::FILE* fp, int form) {
  std::fprintf(fp, "\n-------------- statistics -------------\n");
  const bool hot = hot_list_not_empty();
  if (form == LONG_FORM) {
    for (const StatLine& s : kLongStats) {
      // A HOT line needs a clause in the hot list at the time of printing, and a FLAG line needs
      // its option set. The counter's own value plays no part, so a shown line can read 0.
      bool shown = s.show == Show::ALWAYS || (s.show == Show::HOT && hot) ||
                   (s.show == Show::FLAG && flag(s.flag));
      if (shown) std::fprintf(fp, s.format, stat(s.counter));
    }
    if (flag(LINKED_UR_RES)) {
      std::fprintf(fp, "linked UR depth hits     %7ld\n", stat(LINKED_UR_DEPTH_HITS));
      std::fprintf(fp, "linked UR deduct hits    %7ld\n", stat(LINKED_UR_DEDUCT_HITS));
    }
    for (const StatLine& s : kNonzeroStats) {
      // These count unusual events, so a line is left out when nothing happened.
      if (stat(s.counter) != 0) std::fprintf(fp, s.format, stat(s.counter));
    }
    return;
  }
  std::fprintf(fp, "clauses given            %7ld\n", stat(CLAUSES_GIVEN));
  std::fprintf(fp, "clauses generated        %7ld\n", stat(CLAUSES_GENERATED));
  if (hot) std::fprintf(fp, "  (hot clauses generated)%7ld\n", stat(HOT_GENERATED));
  std::fprintf(fp, "clauses kept             %7ld\n", stat(CLAUSES_KEPT));
  if (hot) std::fprintf(fp, "  (hot clauses kept)%7ld\n", stat(HOT_KEPT));
  std::fprintf(fp, "clauses forward subsumed %7ld\n", stat(CLAUSES_FORWARD_SUBSUMED));
  std::fprintf(fp, "clauses back subsumed    %7ld\n", stat(CLAUSES_BACK_SUBSUMED));
  std::fprintf(fp, "Kbytes malloced          %7ld\n", stat(KBYTES_MALLOCED));
}

// Both forms open with the CPU and wall-clock lines. The long form then adds the input, rule and
// processing clocks; the short one adds the rule clocks in use and a few totals.
void print_times(std::FILE* fp, int form) {
  print_time_lines(fp);
  const bool hot = hot_list_not_empty();
  if (form == LONG_FORM) {
    std::fprintf(fp, "input time       %10.2f\n", clock_seconds(CLOCK_INPUT));
    std::fprintf(fp, "  clausify time  %10.2f\n", clock_seconds(CLOCK_CLAUSIFY));
    if (flag(PROCESS_INPUT)) {
      std::fprintf(fp, "  process input  %10.2f\n", clock_seconds(CLOCK_PROCESS_INPUT));
    }
    // print_clock_lines gets a bare pointer, so the length is taken from the array here, where its
    // size is still known.
    print_clock_lines(fp, kLongRuleClocks, static_cast<int>(std::size(kLongRuleClocks)));
    print_clock_lines(fp, kLongProcessClocks, static_cast<int>(std::size(kLongProcessClocks)));
    if (hot) std::fprintf(fp, "  hot list time  %10.2f\n", clock_seconds(CLOCK_HOT_LIST));
    std::fprintf(fp, "  unindex time   %10.2f\n", clock_seconds(CLOCK_UNINDEX));
    return;
  }
  print_clock_lines(fp, kShortRuleClocks, static_cast<int>(std::size(kShortRuleClocks)));
  std::fprintf(fp, "for_sub time     %10.2f\n", clock_seconds(CLOCK_FORWARD_SUBSUME));
  std::fprintf(fp, "back_sub time    %10.2f\n", clock_seconds(CLOCK_BACK_SUBSUME));
  std::fprintf(fp, "conflict time    %10.2f\n", clock_seconds(CLOCK_CONFLICT));
  // In the short form the demodulation time appears if there are demodulators or if dollar_present
  // is set, even with an empty demodulator list.
  if (demodulators_not_empty() || terms_state().dollar_present) {
    std::fprintf(fp, "demod time       %10.2f\n", clock_seconds(CLOCK_DEMOD));
  }
  if (hot) std::fprintf(fp, "  hot list time  %10.2f\n", clock_seconds(CLOCK_HOT_LIST));
}

// Levels build on each other: 1 gives short statistics and times, 2 the long ones, 3 puts the
// memory block before them, and 4 or more puts the options first. At 0 or below nothing is
// written.
void print_report(std::FILE* fp, int level) {
  if (level >= 4) print_options(fp);
  if (level >= 3) print_memory_report(fp);
  if (level >= 2) {
    print_statistics(fp, LONG_FORM);
    print_times(fp, LONG_FORM);
  } else if (level == 1) {
    print_statistics(fp, SHORT_FORM);
    print_times(fp, SHORT_FORM);
  }
}

void end_of_search() {
  std::FILE* fp = out();
  const TermsState& ts = terms_state();
  std::fprintf(fp, "\n============ end of search ============\n");
  // The lists come before the report, so their length does not separate the statistics from the
  // closing line.
  if (flag(PRINT_LISTS_AT_END)) {
    print_list_at_end(fp, "\nlist(usable).\n", ts.usable);
    print_list_at_end(fp, "\nlist(sos).\n", ts.sos);
    print_list_at_end(fp, "\nlist(demodulators).\n", ts.demodulators);
    std::fprintf(fp, "\n");
  }
  print_report(fp, parm(STATS_LEVEL));
  // The string returned by date_text() lives until the end of this statement, which keeps the
  // pointer from c_str() valid during the call.
  std::fprintf(fp, "\nThe job finished        %s", date_text().c_str());
  std::fflush(fp);
}


// A null stream means no log is wanted and returns at once. Each line is a name, a blank and a
// number, with no dependence on flags or STATS_LEVEL, so the set of lines is the same for every
// job.
void write_count_log(std::FILE* fp) {
  if (!fp) return;
  const long long ms = elapsed_ms();
  // The casts make the arguments fit %d; a counter beyond the int range would not be shown
  // correctly.
  std::fprintf(fp, "given %d\n", static_cast<int>(stat(CLAUSES_GIVEN)));
  std::fprintf(fp, "generated %d\n", static_cast<int>(stat(CLAUSES_GENERATED)));
  std::fprintf(fp, "kept %d\n", static_cast<int>(stat(CLAUSES_KEPT)));
  std::fprintf(fp, "usable %d\n", static_cast<int>(stat(USABLE_SIZE)));
  std::fprintf(fp, "sos %d\n", static_cast<int>(stat(SOS_SIZE)));
  std::fprintf(fp, "demods %d\n", static_cast<int>(stat(DEMODULATORS_SIZE)));
  std::fprintf(fp, "passive %d\n", static_cast<int>(stat(PASSIVE_SIZE)));
  std::fprintf(fp, "hot %d\n", static_cast<int>(stat(HOT_SIZE)));
  std::fprintf(fp, "kbytes %d\n", static_cast<int>(stat(KBYTES_MALLOCED)));
  // The integer division drops the milliseconds before the conversion, so the decimals are 00:
  // 12,900 ms is written as 12.00. The two CPU times below divide by 1000.0 and keep their
  // fraction.
  std::fprintf(fp, "wall-time %.2f\n", static_cast<double>(ms / 1000));
  std::fprintf(fp, "user-time %.2f\n", static_cast<double>(cpu_user_us() / 1000) / 1000.0);
  std::fprintf(fp, "sys-time %.2f\n", static_cast<double>(cpu_system_us() / 1000) / 1000.0);
  // Flushing hands the whole log to the system at once, so it does not wait for the stream to be
  // closed.
  std::fflush(fp);
}

}  // namespace tolvar
