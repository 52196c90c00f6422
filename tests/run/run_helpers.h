// Helpers for the run-control tests: sos and usable lists in a TestJob and
// small numbered unit clauses to put into them.
#pragma once

#include <string>

#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {

// Creates the usable and sos lists of the running job if they are missing.
inline void make_search_lists() {
  TermsState& ts = job().terms;
  if (!ts.usable) ts.usable = get_list();
  if (!ts.sos) ts.sos = get_list();
}

// A numbered positive unit clause whose atom is the constant `pred`, not
// yet in any list.
inline clause* make_unit_clause(const char* pred = "p") {
  clause* c = get_clause();
  literal* l = get_literal();
  l->sign = 1;
  l->cont_cl = c;
  l->atom = make_name_term(symbol_number(pred, 0));
  l->atom->container = l;
  classify_atom(l);
  c->first_lit = l;
  cl_integrate(c);
  return c;
}

// Appends a new unit clause with pick weight `weight` to sos.
inline clause* add_sos_clause(int weight, const char* pred = "p") {
  make_search_lists();
  clause* c = make_unit_clause(pred);
  c->pick_weight = weight;
  append_clause(job().terms.sos, c);
  return c;
}

// Prepends a history entry.
inline void push_history(clause* c, int entry) {
  int_ptr* p = get_int_ptr();
  p->i = entry;
  p->next = c->parents;
  c->parents = p;
}

// The ids of the clauses of a list, in order, as "1 2 3".
inline std::string list_ids(const list* l) {
  std::string s;
  for (const clause* c = l ? l->first_cl : nullptr; c; c = c->next_cl) {
    if (!s.empty()) s += ' ';
    s += std::to_string(c->id);
  }
  return s;
}

// How often `piece` occurs in `text`.
inline int count_of(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) n++;
  return n;
}

}  // namespace tolvar::testing
