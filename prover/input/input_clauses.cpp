// Input clauses in term form and in sequent form, clause lists and term
// lists.
#include <cstring>
#include <string>

#include "input/input.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "terms/diagnostics.h"

namespace tolvar {

namespace {

// Whether a literal of the clause term (after its attributes, "|" joined,
// "-" negated) is a variable, the refusal of term_to_clause that names no
// position of its own.
bool has_variable_literal(const term* t) {
  auto named = [](const term* x, const char* name, int n) {
    return x->type == COMPLEX && arg_count(x) == n && std::strcmp(symbol_name(x->sym_num), name) == 0;
  };
  if (named(t, "#", 2)) t = t->first_arg->arg;
  if (named(t, "|", 2)) {
    return has_variable_literal(t->first_arg->arg) ||
           has_variable_literal(t->first_arg->next_arg->arg);
  }
  if (named(t, "-", 1)) t = t->first_arg->arg;
  return t->type == VARIABLE;
}

void write_term_error(const char* msg, const term* t) {
  input_error(msg, t);
  std::FILE* fp = out();
  std::fputs(msg, fp);
  print_term(fp, t);
  std::fputs(".\n\n", fp);
}

// The checks every input clause term passes: variables are numbered (at
// most clause_var_limit() of them) and no Skolem-form name is used.
bool check_clause_term(term* t) {
  if (!assign_variable_numbers(t)) {
    write_term_error("\nERROR, input clause contains too many variables:\n", t);
    return false;
  }
  if (contains_skolem_name(t)) {
    write_term_error("\nERROR, input clause contains Skolem symbol:\n", t);
    return false;
  }
  return true;
}

bool is_end_of_list(const term* t) {
  return t && t->type == NAME && is_symbol(t, "end_of_list", 0);
}

// Appends a literal for a copy of atom to cl.
void add_literal(clause* cl, literal** last, const term* atom, int sign) {
  literal* l = get_literal();
  l->sign = static_cast<std::int8_t>(sign);
  l->atom = copy_term(atom);
  l->cont_cl = cl;
  l->atom->container = l;
  classify_atom(l);
  if (*last) (*last)->next_lit = l; else cl->first_lit = l;
  *last = l;
}

// The end marker: a clause whose only literal is the name end_of_list.
clause* end_marker_clause() {
  clause* cl = get_clause();
  term* t = make_name_term(symbol_number("end_of_list", 0));
  literal* last = nullptr;
  add_literal(cl, &last, t, 1);
  zap_term(t);
  return cl;
}

// Position of the first occurrence of `what` at or after pos outside
// quoted names, or npos.
std::size_t find_unquoted(const std::string& s, std::size_t pos, const char* what) {
  std::size_t n = std::strlen(what);
  char quote = 0;
  for (std::size_t i = pos; i < s.size(); i++) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (s.compare(i, n, what) == 0) {
      return i;
    }
  }
  return std::string::npos;
}

// The number of atoms on one side of a sequent ($Hyps or $Concs).
int literal_args(const term* side) { return side->type == COMPLEX ? arg_count(side) : 0; }

std::size_t skip_white(const std::string& s, std::size_t pos) {
  int p = static_cast<int>(pos);
  skip_blanks(s, &p);
  return static_cast<std::size_t>(p);
}

}  // namespace

ClauseRead sequent_text_to_clause(const std::string& text) {
  std::size_t pos = skip_white(text, 0);
  if (text.compare(pos, 11, "end_of_list") == 0) {
    std::size_t after = skip_white(text, pos + 11);
    if (after < text.size() && text[after] == '.') return {end_marker_clause(), 1};
  }
  const std::size_t period = find_unquoted(text, pos, ".");
  std::string built = "$Hyps";
  std::size_t arrow;
  if (text.compare(pos, 2, "->") == 0) {
    arrow = pos;
  } else {
    arrow = find_unquoted(text, pos, "->");
    if (arrow == std::string::npos || (period != std::string::npos && period < arrow)) {
      std::size_t at = period == std::string::npos ? text.size() : period;
      input_error("arrow not found in sequent", nullptr, &text, static_cast<int>(at));
      std::fputs("\nERROR, arrow not found in sequent:\n", out());
      show_error_position(out(), text, static_cast<int>(at));
      return {nullptr, 0};
    }
    built += "(" + text.substr(pos, arrow - pos) + ")";
  }
  built += "->$Concs";
  std::size_t rest = skip_white(text, arrow + 2);
  std::size_t end = find_unquoted(text, rest, ".");
  if (end == std::string::npos) end = text.size();
  if (rest != end) built += "(" + text.substr(rest, end - rest) + ")";
  built += ".";

  int p = 0;
  term* t = parse_term(built, &p, 0);
  if (!t) return {nullptr, 0};
  skip_blanks(built, &p);
  if (p >= static_cast<int>(built.size()) || built[p] != '.') {
    input_error("text after term");
    std::fputs("\nERROR, text after term:\n", out());
    show_error_position(out(), built, p);
    zap_term(t);
    return {nullptr, 0};
  }
  t = input_fixups(t);
  if (!check_clause_term(t)) {
    zap_term(t);
    return {nullptr, 0};
  }
  // The built text always has the shape $Hyps...->$Concs..., but the
  // hypotheses or conclusions may carry operators that regroup it.
  const term* hyps = t->type == COMPLEX && is_symbol(t, "->", 2) ? arg(t, 0) : nullptr;
  const term* concs = hyps ? arg(t, 1) : nullptr;
  bool ok = hyps && concs && hyps->type != VARIABLE && concs->type != VARIABLE &&
            std::strcmp(symbol_name(hyps->sym_num), "$Hyps") == 0 &&
            std::strcmp(symbol_name(concs->sym_num), "$Concs") == 0;
  if (ok) {
    for (const term* side : {hyps, concs}) {
      for (int i = 0; i < literal_args(side); i++) {
        if (arg(side, i)->type == VARIABLE) ok = false;
      }
    }
    if (!ok) {
      write_term_error("\nERROR, clause contains variable literal:\n", t);
      zap_term(t);
      return {nullptr, 0};
    }
  } else {
    input_error("bad sequent", nullptr, &text, static_cast<int>(pos));
    std::fputs("\nERROR, bad sequent:\n", out());
    show_error_position(out(), text, static_cast<int>(pos));
    zap_term(t);
    return {nullptr, 0};
  }
  clause* cl = get_clause();
  literal* last = nullptr;
  for (int i = 0; i < literal_args(hyps); i++) add_literal(cl, &last, arg(hyps, i), 0);
  for (int i = 0; i < literal_args(concs); i++) add_literal(cl, &last, arg(concs, i), 1);
  zap_term(t);
  return {cl, 1};
}

ClauseRead read_clause(std::FILE* fp) {
  if (flag(INPUT_SEQUENT)) {
    std::string buf;
    if (!read_buf(fp, buf)) return {nullptr, 0};
    if (buf.empty()) return {nullptr, 1};
    return sequent_text_to_clause(buf);
  }
  ReadResult r = read_next_term(fp);
  if (r.status == 0) return {nullptr, 0};
  if (!r.t) return {nullptr, 1};
  term* t = r.t;
  if (!check_clause_term(t)) {
    zap_term(t);
    return {nullptr, 0};
  }
  clause* cl = term_to_clause(t);
  if (!cl && !job_over()) {
    input_error(has_variable_literal(t) ? "clause contains variable literal"
                                        : "bad clause attributes",
                t);
  }
  zap_term(t);
  return {cl, cl ? 1 : 0};
}

ClauseListRead read_clause_list(std::FILE* fp) {
  ClauseListRead r{get_list(), 0};
  list* l = r.l;
  for (;;) {
    ClauseRead c = read_clause(fp);
    if (c.status == 0) {
      r.errors++;
      continue;
    }
    if (!c.cl) break;
    if (c.cl->first_lit && is_end_of_list(c.cl->first_lit->atom)) {
      cl_del_unshared(c.cl);
      break;
    }
    // The list is linked directly: no size counter belongs to it.
    c.cl->container = l;
    c.cl->prev_cl = l->last_cl;
    if (l->last_cl) l->last_cl->next_cl = c.cl; else l->first_cl = c.cl;
    l->last_cl = c.cl;
  }
  return r;
}

TermListRead read_term_list(std::FILE* fp) {
  TermListRead r{nullptr, 0};
  term_ptr* last = nullptr;
  for (;;) {
    ReadResult t = read_next_term(fp);
    if (t.status == 0) {
      r.errors++;
      continue;
    }
    if (!t.t) break;
    if (is_end_of_list(t.t)) {
      zap_term(t.t);
      break;
    }
    term_ptr* p = get_term_ptr();
    p->t = t.t;
    if (last) last->next = p; else r.terms = p;
    last = p;
  }
  return r;
}

}  // namespace tolvar
