// The command loop and every input command: include, the option commands,
// clause lists, formula lists, weight lists, the symbol-list commands, op,
// float_format and make_evaluable.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "formulas/formulas.h"
#include "orderings/weight.h"
#include "input/input.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "options/options.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "base/timed.h"
#include "base/job_files.h"
#include "options/super_options.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "terms/diagnostics.h"

namespace tolvar {

namespace {

// Included files may include further files, but a file that includes
// itself (directly or through others) must not recurse without end.
constexpr int MAX_INCLUDE_DEPTH = 50;

// The stream a command reads from and the stream its echo goes to.
struct Streams {
  std::FILE* in;
  std::FILE* echo;
};

std::string_view name_of(const term* t) { return symbol_name(t->sym_num); }

// The command term in output form followed by ".\n".
void echo(std::FILE* fp, const term* cmd) {
  print_term(fp, cmd);
  std::fputs(".\n", fp);
}

// An input error: the message, the command and ".\n" in the report.
void command_error(const char* msg, const term* cmd) {
  input_error(msg, cmd);
  std::fputs(msg, out());
  echo(out(), cmd);
  stat(INPUT_ERRORS)++;
}

bool one_simple_arg(const term* cmd) {
  return cmd->type == COMPLEX && arg_count(cmd) == 1 && arg(cmd, 0)->type != COMPLEX;
}

// Calls f on every element of a proper list, with the element's position.
template <class F>
void for_each_element(const term* l, F f) {
  int k = 0;
  while (l->type == COMPLEX && arg_count(l) == 2) {
    f(arg(l, 0), k++);
    l = arg(l, 1);
  }
}

// Releases a list of clauses that were never integrated, and its header.
void discard_unshared_list(list* l) {
  clause* c = l->first_cl;
  while (c) {
    clause* n = c->next_cl;
    c->container = nullptr;
    c->prev_cl = c->next_cl = nullptr;
    cl_del_unshared(c);
    c = n;
  }
  free_list(l);
}

void cmd_include(term* cmd, Streams s) {
  if (!one_simple_arg(cmd)) {
    command_error("ERROR, bad argument to include: ", cmd);
    return;
  }
  std::string name(name_of(arg(cmd, 0)));
  if (!name.empty() && (name[0] == '"' || name[0] == '\'')) {
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
  }
  InputState& st = input_state();
  if (st.include_depth >= MAX_INCLUDE_DEPTH) {
    command_error("ERROR, include files nested too deeply: ", cmd);
    return;
  }
  // Only a regular file can be included; an include that is the report
  // ends the job.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(open_include_file(name.c_str()), std::fclose);
  if (job_over()) return;
  if (!in) {
    input_error(("cannot open file " + name).c_str());
    std::fprintf(out(), "ERROR, cannot open file %s.\n", name.c_str());
    stat(INPUT_ERRORS)++;
    return;
  }
  echo(s.echo, cmd);
  st.include_depth++;
  if (flag(ECHO_INCLUDED_FILES)) {
    std::fprintf(s.echo, "------- start included file %s-------\n", name.c_str());
    enter_source(in.get(), name.c_str());
    read_commands(in.get(), s.echo);
    leave_source(in.get());
    if (!job_over()) std::fprintf(s.echo, "------- end included file %s-------\n", name.c_str());
  } else {
    // The echo goes to the job's discarding stream.  Where the system has
    // no such device, a scratch file dropped afterwards takes its place;
    // failing that too, the report, so that the included commands are
    // still carried out.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> scratch(nullptr, std::fclose);
    std::FILE* quiet = run_state().sink;
    if (!quiet) {
      scratch.reset(std::tmpfile());
      quiet = scratch ? scratch.get() : s.echo;
    }
    enter_source(in.get(), name.c_str());
    read_commands(in.get(), quiet);
    leave_source(in.get());
  }
  st.include_depth--;
}

void cmd_set_clear(term* cmd, Streams s, int value) {
  int i = set_or_clear_flag(cmd, value);
  if (i == -1) return;
  echo(s.echo, cmd);
  input_state().dependent_echo = s.echo;
  apply_flag_dependencies(i);
  input_state().dependent_echo = nullptr;
}

void cmd_assign(term* cmd, Streams s) {
  if (assign_parm(cmd) != -1) echo(s.echo, cmd);
}

// The list that a list or formula_list command names, or null for an
// unknown name; axioms is the old name of usable.
list* named_list(std::string_view name) {
  TermsState& ts = terms_state();
  if (name == "axioms") {
    std::fprintf(stderr, "NOTICE: Please change 'axioms' to 'usable'.\n");
    return ts.usable;
  }
  if (name == "usable") return ts.usable;
  if (name == "sos") return ts.sos;
  if (name == "demodulators") return ts.demodulators;
  if (name == "passive") return ts.passive;
  if (name == "hot") return ts.hot;
  if (name == "hints") return ts.hints;
  return nullptr;
}

// An unknown list name: the clauses that follow are read and written so
// that reading stays in step, then dropped.
void skip_clause_list(Streams s) {
  ClauseListRead r = read_clause_list(s.in);
  stat(INPUT_ERRORS) += r.errors;
  print_clause_list(s.echo, r.l);
  discard_unshared_list(r.l);
}

// Numbers and shares every clause of l (hot clauses keep unshared terms).
void integrate_all(list* l, bool hot) {
  for (clause* c = l->first_cl; c; c = c->next_cl) {
    if (hot) cl_insert_hot(c); else cl_integrate(c);
  }
}

void cmd_list(term* cmd, Streams s) {
  if (!one_simple_arg(cmd)) {
    command_error("ERROR, bad argument to list: ", cmd);
    return;
  }
  TermsState& ts = terms_state();
  list* target = named_list(name_of(arg(cmd, 0)));
  if (!target) {
    command_error("ERROR, unknown list: ", cmd);
    skip_clause_list(s);
    return;
  }
  std::fputs("\n", s.echo);
  echo(s.echo, cmd);
  ClauseListRead r = read_clause_list(s.in);
  stat(INPUT_ERRORS) += r.errors;
  list* l = r.l;
  if (target == ts.usable || target == ts.sos) {
    if (r.errors == 0 && !flag(PROCESS_INPUT)) {
      for (clause* c = l->first_cl; c; c = c->next_cl) {
        if (target == ts.usable) stat(INPUT_ERRORS) += process_link_tag(c);
        cl_integrate(c);
      }
    }
  } else {
    integrate_all(l, target == ts.hot);
  }
  if (target == ts.hints) echo_hint_list(s.echo, l); else print_clause_list(s.echo, l);
  // The clauses join their list even when the job is over, so that the
  // end of the job releases them with the list.
  append_list(target, l);
}

void cmd_formula_list(term* cmd, Streams s) {
  if (!one_simple_arg(cmd)) {
    command_error("ERROR, bad argument to list: ", cmd);
    return;
  }
  TermsState& ts = terms_state();
  std::string_view name = name_of(arg(cmd, 0));
  list* target = name == "demodulators" ? nullptr : named_list(name);
  if (!target) {
    command_error("ERROR, unknown formula_list: ", cmd);
    skip_clause_list(s);
    return;
  }
  std::fputs("\n", s.echo);
  echo(s.echo, cmd);
  FormulaListRead r = read_formula_list(s.in);
  print_formula_list(s.echo, r.formulas);
  if (r.errors) {
    stat(INPUT_ERRORS) += r.errors;
    zap_formula_list(r.formulas);
    return;
  }
  list* l;
  {
    Timed clausify_clock(CLOCK_CLAUSIFY);
    l = clausify_formula_list(r.formulas);
  }
  if (target == ts.usable || target == ts.sos) {
    if (!flag(PROCESS_INPUT)) integrate_all(l, false);
  } else {
    integrate_all(l, target == ts.hot);
  }
  const char* header = target == ts.usable ? "\n-------> usable clausifies to:\n\nlist(usable).\n"
                       : target == ts.sos  ? "\n-------> sos clausifies to:\n\nlist(sos).\n"
                       : target == ts.passive
                           ? "\n-------> passive clausifies to:\n\nlist(passive).\n"
                       : target == ts.hints ? "\n-------> hints clausifies to:\n\nlist(hints).\n"
                                            : "\n-------> hot list clausifies to:\n\nlist(hot).\n";
  std::fputs(header, s.echo);
  print_clause_list(s.echo, l);
  append_list(target, l);
}

void cmd_weight_list(term* cmd, Streams s) {
  if (cmd->type != COMPLEX || arg_count(cmd) != 1 || arg(cmd, 0)->type != NAME) {
    command_error("ERROR, bad argument to Weight_list: ", cmd);
    return;
  }
  std::string_view role_name = name_of(arg(cmd, 0));
  int role = role_name == "pick_given"       ? WEIGHT_PICK_GIVEN
             : role_name == "purge_gen"      ? WEIGHT_PURGE_GEN
             : role_name == "pick_and_purge" ? WEIGHT_PICK_AND_PURGE
             : role_name == "terms"          ? WEIGHT_TERMS
                                             : 0;
  if (role == 0) {
    command_error("ERROR, unknown Weight_list: ", cmd);
    TermListRead r = read_term_list(s.in);
    stat(INPUT_ERRORS) += r.errors;
    print_term_list(s.echo, r.terms);
    zap_term_list(r.terms);
    return;
  }
  std::fputs("\n", s.echo);
  echo(s.echo, cmd);
  InputState& st = input_state();
  const char* duplicate = nullptr;
  switch (role) {
    case WEIGHT_PICK_GIVEN:
      if (st.pick_weights) duplicate = "----> ERROR, already have pick weight list.\n";
      break;
    case WEIGHT_PURGE_GEN:
      if (st.purge_weights) duplicate = "----> ERROR, already have purge weight list.\n";
      break;
    case WEIGHT_PICK_AND_PURGE:
      if (st.pick_weights || st.purge_weights) {
        duplicate = "----> ERROR, already have pick weight list or purge weight list.\n";
      }
      break;
    default:
      if (st.term_weights) duplicate = "----> ERROR, already have term weight list.\n";
      break;
  }
  if (duplicate) {
    input_error(duplicate);
    std::fputs(duplicate, out());
    stat(INPUT_ERRORS)++;
  }
  TermListRead r = read_term_list(s.in);
  stat(INPUT_ERRORS) += r.errors;
  stat(INPUT_ERRORS) += install_weight_list(role, r.terms);
  print_term_list(s.echo, r.terms);

  // The new list replaces the one of its slot; a list shared by the pick
  // and the purge slot is released when neither slot holds it any more.
  auto release = [&st](term_ptr* old) {
    if (old && old != st.pick_weights && old != st.purge_weights && old != st.term_weights) {
      zap_term_list(old);
    }
  };
  term_ptr* old_pick = st.pick_weights;
  term_ptr* old_purge = st.purge_weights;
  term_ptr* old_terms = st.term_weights;
  switch (role) {
    case WEIGHT_PICK_GIVEN: st.pick_weights = r.terms; break;
    case WEIGHT_PURGE_GEN: st.purge_weights = r.terms; break;
    case WEIGHT_PICK_AND_PURGE: st.pick_weights = st.purge_weights = r.terms; break;
    default: st.term_weights = r.terms; break;
  }
  release(old_pick);
  if (old_purge != old_pick) release(old_purge);
  release(old_terms);
}

// lex, lrpo_multiset_status, skolem, overbeek_terms and special_unary.
void cmd_symbol_list(term* cmd, Streams s, std::string_view which) {
  if (cmd->type != COMPLEX || arg_count(cmd) != 1 || !is_proper_list(arg(cmd, 0))) {
    const char* msg = which == "lex"              ? "ERROR, argument of lex term is not a list: "
                      : which == "skolem"         ? "ERROR, argument of skolem term is not a list: "
                      : which == "overbeek_terms" ? "ERROR, argument of overbeek_terms is not a list: "
                      : which == "special_unary"
                          ? "ERROR, argument of special_unary term is not a list: "
                          : "ERROR, argument of lrpo_status term is not a list: ";
    command_error(msg, cmd);
    return;
  }
  const term* elements = arg(cmd, 0);
  if (which == "overbeek_terms") {
    term* copy = copy_term(elements);
    if (!assign_variable_numbers(copy)) {
      zap_term(copy);
      command_error("ERROR, overbeek_terms list contains too many variables: ", cmd);
      return;
    }
    std::fputs("\n", s.echo);
    echo(s.echo, cmd);
    InputState& st = input_state();
    if (st.overbeek_terms) zap_term(st.overbeek_terms);
    st.overbeek_terms = copy;
    return;
  }
  std::fputs("\n", s.echo);
  echo(s.echo, cmd);
  if (which == "lex") {
    for_each_element(elements, [](const term* e, int k) {
      if (sym_ent* se = symbol_entry(e->sym_num)) se->lex_val = 2 * k + 2;
    });
    input_state().lex_given = true;
  } else if (which == "lrpo_multiset_status") {
    for_each_element(elements, [](const term* e, int) {
      if (sym_ent* se = symbol_entry(e->sym_num)) se->lrpo_status = 0;
    });
  } else if (which == "skolem") {
    for_each_element(elements, [](const term* e, int) {
      if (e->sym_num != 0) mark_as_skolem(e->sym_num);
    });
  } else {
    for_each_element(elements, [](const term* e, int) {
      if (sym_ent* se = symbol_entry(e->sym_num)) se->special_unary = 1;
    });
    input_state().special_unary_given = true;
  }
}

void cmd_op(term* cmd, Streams s) {
  echo(s.echo, cmd);
  if (op_command(cmd) == 0) stat(INPUT_ERRORS)++;
}

void cmd_float_format(term* cmd, Streams s) {
  if (cmd->type != COMPLEX || arg_count(cmd) != 1) {
    command_error("ERROR, float_format term must have one argument.\n", cmd);
    return;
  }
  // The argument is a quoted name such as '%.6f': its quotes are dropped.
  // The format is later given a double, so anything but one floating
  // conversion is refused rather than stored.
  std::string_view text = name_of(arg(cmd, 0));
  std::string fmt = text.size() >= 2 ? std::string(text.substr(1, text.size() - 2)) : std::string();
  if (!valid_float_format(fmt.c_str())) {
    command_error("ERROR, float_format needs one floating-point conversion such as '%.6f':\n", cmd);
    return;
  }
  echo(s.echo, cmd);
  std::snprintf(input_state().float_format, sizeof input_state().float_format, "%s", fmt.c_str());
}

void cmd_make_evaluable(term* cmd, Streams s) {
  if (cmd->type != COMPLEX || arg_count(cmd) != 2) {
    command_error("ERROR, make_evaluable term must have two arguments:\n", cmd);
    return;
  }
  const term* f = arg(cmd, 0);
  const term* g = arg(cmd, 1);
  int code = g->type == VARIABLE ? 0 : symbol_eval_code(g->sym_num);
  if (code <= 0) {
    command_error("ERROR, second arg is not evaluable:\n", cmd);
    return;
  }
  sym_ent* fe = f->type == VARIABLE ? nullptr : symbol_entry(f->sym_num);
  if (!fe || fe->arity != symbol_arity(g->sym_num)) {
    command_error("ERROR, args have different arities:\n", cmd);
    return;
  }
  echo(s.echo, cmd);
  fe->eval_code = code;
}

void execute_command(term* cmd, Streams s) {
  // The superposition strategy's options have their own table.
  if (super_option_command(cmd, s.echo)) return;
  std::string_view name = cmd->type == COMPLEX ? name_of(cmd) : std::string_view();
  if (name == "include") {
    cmd_include(cmd, s);
  } else if (name == "set") {
    cmd_set_clear(cmd, s, 1);
  } else if (name == "clear") {
    cmd_set_clear(cmd, s, 0);
  } else if (name == "assign") {
    cmd_assign(cmd, s);
  } else if (name == "list") {
    cmd_list(cmd, s);
  } else if (name == "formula_list") {
    cmd_formula_list(cmd, s);
  } else if (name == "weight_list") {
    cmd_weight_list(cmd, s);
  } else if (name == "lex" || name == "lrpo_multiset_status" || name == "skolem" ||
             name == "overbeek_terms" || name == "special_unary") {
    cmd_symbol_list(cmd, s, name);
  } else if (name == "lrpo_lr_status") {
    input_error("the command lrpo_lr_status no longer exists");
    std::fputs("\nERROR, the command lrpo_lr_status no longer exists.\n", out());
    stat(INPUT_ERRORS)++;
  } else if (name == "op") {
    cmd_op(cmd, s);
  } else if (name == "float_format") {
    cmd_float_format(cmd, s);
  } else if (name == "make_evaluable") {
    cmd_make_evaluable(cmd, s);
  } else {
    command_error("ERROR, command not found: ", cmd);
  }
}

}  // namespace

void read_commands(std::FILE* in, std::FILE* echo_fp) {
  for (;;) {
    ReadResult r = read_next_term(in);
    if (r.status == 0) {
      stat(INPUT_ERRORS)++;
      continue;
    }
    if (!r.t) return;
    execute_command(r.t, Streams{in, echo_fp});
    zap_term(r.t);
    if (job_over()) return;
  }
}

}  // namespace tolvar
