// The superposition strategy's own option table.
#include "options/super_options.h"

#include <cstring>

#include "terms/writer.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// One job per thread: every thread has its own options.
thread_local SuperOptions g_options;

bool simple(const term* t) { return t && t->type != COMPLEX; }

void error(const term* cmd, const char* tail) {
  std::FILE* fp = out();
  std::fputs("ERROR: ", fp);
  print_term(fp, cmd);
  std::fputs(tail, fp);
}

void echo(std::FILE* fp, const term* cmd) {
  if (!fp) return;
  print_term(fp, cmd);
  std::fputs(".\n", fp);
}

bool parse_small_int(const char* s, int* v) {
  if (!*s) return false;
  long n = 0;
  for (const char* p = s; *p; p++) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
    if (n > 1000000) return false;
  }
  *v = static_cast<int>(n);
  return true;
}

}  // namespace

SuperOptions& super_options() { return g_options; }

void init_super_options() { g_options = SuperOptions{}; }

bool super_option_command(const term* cmd, std::FILE* echo_fp) {
  if (!cmd || cmd->type != COMPLEX) return false;
  const char* op = symbol_name(cmd->sym_num);
  const bool set = std::strcmp(op, "set") == 0;
  const bool clear = std::strcmp(op, "clear") == 0;
  const bool assign = std::strcmp(op, "assign") == 0;
  if (set || clear) {
    if (arg_count(cmd) != 1 || !simple(arg(cmd, 0))) return false;
    const char* name = symbol_name(arg(cmd, 0)->sym_num);
    bool* slot = nullptr;
    if (std::strcmp(name, "superposition") == 0) slot = &g_options.superposition;
    if (std::strcmp(name, "kbo_zero_unary") == 0) slot = &g_options.kbo_zero_unary;
    if (!slot) return false;
    *slot = set;
    g_options.any_set = true;
    echo(echo_fp, cmd);
    return true;
  }
  if (!assign || arg_count(cmd) != 2 || !simple(arg(cmd, 0)) || !simple(arg(cmd, 1))) return false;
  const char* name = symbol_name(arg(cmd, 0)->sym_num);
  const char* value = symbol_name(arg(cmd, 1)->sym_num);
  if (std::strcmp(name, "selection") == 0) {
    int v = 0;
    if (!parse_small_int(value, &v) || v > SELECT_MAX) {
      error(cmd, " integer must be in range [0,5].\n");
      return true;
    }
    g_options.selection = v;
  } else if (std::strcmp(name, "goal_ratio") == 0) {
    int v = 0;
    if (!parse_small_int(value, &v) || v > 100) {
      error(cmd, " integer must be in range [0,100].\n");
      return true;
    }
    g_options.goal_ratio = v;
  } else if (std::strcmp(name, "ordering") == 0) {
    if (std::strcmp(value, "kbo") == 0) {
      g_options.ordering = ORDERING_KBO;
    } else if (std::strcmp(value, "lrpo") == 0) {
      g_options.ordering = ORDERING_LRPO;
    } else {
      error(cmd, " second argument must be kbo or lrpo.\n");
      return true;
    }
  } else {
    return false;
  }
  g_options.any_set = true;
  echo(echo_fp, cmd);
  return true;
}

void print_super_options(std::FILE* fp) {
  if (!g_options.any_set) return;
  std::fprintf(fp, "\n%s(superposition). %s(kbo_zero_unary). assign(selection, %d). assign(ordering, %s).\n",
               g_options.superposition ? "set" : "clear", g_options.kbo_zero_unary ? "set" : "clear",
               g_options.selection, g_options.ordering == ORDERING_KBO ? "kbo" : "lrpo");
  if (g_options.goal_ratio != 0) std::fprintf(fp, "assign(goal_ratio, %d).\n", g_options.goal_ratio);
}

const std::vector<SuperStrategy>& super_strategies() {
  // The named strategies of bench/super/strategies.txt.
  static const std::vector<SuperStrategy> strategies = {
      {"sup_sel5_goal",
       {"set(superposition).", "assign(ordering, kbo).", "assign(selection, 5).", "assign(pick_given_ratio, 2).",
        "assign(goal_ratio, 3)."}},
      {"sup_sel2",
       {"set(superposition).", "assign(ordering, kbo).", "assign(selection, 2).", "assign(pick_given_ratio, 4)."}},
      {"sup_lrpo_sel1",
       {"set(superposition).", "assign(ordering, lrpo).", "assign(selection, 1).", "assign(pick_given_ratio, 3).",
        "assign(goal_ratio, 1)."}},
      {"sup_sel5_zero",
       {"set(superposition).", "assign(ordering, kbo).", "set(kbo_zero_unary).", "assign(selection, 5).",
        "assign(pick_given_ratio, 5).", "assign(goal_ratio, 1)."}},
  };
  return strategies;
}

}  // namespace tolvar
