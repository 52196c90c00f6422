// Test helpers: build prover clauses from a compact text and write clauses
// back as text with canonical variable names, without the job-file reader
// or the report writer.
//
// Text form: literals separated by "|", a negative literal starts with "-",
// a term is a name or name(arg,...).  Names that start with u..z are
// variables (numbered 0, 1, ... in order of first occurrence).  Written
// form: the same syntax, variables renamed x, y, z, u, v, w, v6, ... in
// order of first occurrence, so two clauses that differ only in variable
// names are written alike.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "terms/clauses.h"
#include "terms/terms.h"
#include "terms/types.h"

namespace tolvar::testing {

class ClauseParser {
 public:
  explicit ClauseParser(const std::string& s) : s_(s) {}

  clause* parse() {
    clause* c = get_clause();
    literal** tail = &c->first_lit;
    if (s_.empty()) return c;
    for (;;) {
      literal* l = get_literal();
      l->sign = 1;
      if (peek() == '-') {
        pos_++;
        l->sign = 0;
      }
      l->atom = term_at();
      l->atom->container = l;
      l->cont_cl = c;
      classify_atom(l);
      *tail = l;
      tail = &l->next_lit;
      if (peek() != '|') break;
      pos_++;
    }
    return c;
  }

 private:
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }

  term* term_at() {
    std::string name;
    while (pos_ < s_.size() &&
           (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' || s_[pos_] == '$'))
      name += s_[pos_++];
    std::vector<term*> args;
    if (peek() == '(') {
      pos_++;
      for (;;) {
        args.push_back(term_at());
        if (peek() == ',') {
          pos_++;
          continue;
        }
        pos_++;  // ')'
        break;
      }
    }
    if (args.empty() && !name.empty() && name[0] >= 'u' && name[0] <= 'z') {
      auto it = vars_.find(name);
      int n = it == vars_.end() ? static_cast<int>(vars_.size()) : it->second;
      vars_[name] = n;
      term* v = get_term();
      v->type = VARIABLE;
      v->varnum = static_cast<std::uint16_t>(n);
      return v;
    }
    int sym = symbol_number(name.c_str(), static_cast<int>(args.size()));
    if (args.empty()) return make_name_term(sym);
    term* t = make_complex_term(sym, static_cast<int>(args.size()));
    rel* r = t->first_arg;
    for (term* a : args) {
      r->arg = a;
      r->parent = t;
      r = r->next_arg;
    }
    return t;
  }

  const std::string& s_;
  size_t pos_ = 0;
  std::map<std::string, int> vars_;
};

inline clause* make_clause(const std::string& text) { return ClauseParser(text).parse(); }

class ClauseWriter {
 public:
  std::string write(const clause* c) {
    std::string out;
    for (const literal* l = c->first_lit; l; l = l->next_lit) {
      if (l != c->first_lit) out += "|";
      if (!l->sign) out += "-";
      term_text(l->atom, out);
    }
    return out;
  }

 private:
  void term_text(const term* t, std::string& out) {
    if (t->type == VARIABLE) {
      auto it = names_.find(t->varnum);
      int n = it == names_.end() ? static_cast<int>(names_.size()) : it->second;
      names_[t->varnum] = n;
      static const char* const first[] = {"x", "y", "z", "u", "v", "w"};
      out += n < 6 ? std::string(first[n]) : "v" + std::to_string(n);
      return;
    }
    out += symbol_name(t->sym_num);
    if (t->type != COMPLEX) return;
    out += "(";
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      if (r != t->first_arg) out += ",";
      term_text(r->arg, out);
    }
    out += ")";
  }

  std::map<int, int> names_;
};

inline std::string clause_text(const clause* c) { return ClauseWriter().write(c); }

// The history entries of a clause, in order.
inline std::vector<int> history_of(const clause* c) {
  std::vector<int> h;
  for (const int_ptr* p = c->parents; p; p = p->next) h.push_back(p->i);
  return h;
}

inline void set_history(clause* c, const std::vector<int>& entries) {
  int_ptr** tail = &c->parents;
  for (int e : entries) {
    int_ptr* p = get_int_ptr();
    p->i = e;
    *tail = p;
    tail = &p->next;
  }
}

}  // namespace tolvar::testing
