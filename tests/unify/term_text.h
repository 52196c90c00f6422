// Small terms for the unification and index tests, written as text:
// "f(x, g(a), v12)".  A name is a variable when it is x, y, z, u, v or w
// (numbered 0..5 in that order) or v<n> (numbered n); every other name is
// a symbol of the arity it is used with.  No operators.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/job_fixture.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar::testing {

class TermText {
 public:
  explicit TermText(const std::string& s) : s_(s) {}

  term* parse() {
    term* t = parse_term_at();
    skip();
    EXPECT_EQ(pos_, s_.size()) << "trailing text in " << s_;
    return t;
  }

 private:
  void skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) pos_++;
  }

  static int var_number(const std::string& name) {
    static const char* const plain[] = {"x", "y", "z", "u", "v", "w"};
    for (int i = 0; i < 6; i++)
      if (name == plain[i]) return i;
    if (name.size() > 1 && name[0] == 'v' && std::isdigit(static_cast<unsigned char>(name[1])))
      return std::stoi(name.substr(1));
    return -1;
  }

  term* parse_term_at() {
    skip();
    std::string name;
    while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                s_[pos_] == '_' || s_[pos_] == '$'))
      name += s_[pos_++];
    EXPECT_FALSE(name.empty()) << "no name at " << pos_ << " in " << s_;
    skip();
    std::vector<term*> args;
    if (pos_ < s_.size() && s_[pos_] == '(') {
      pos_++;
      for (;;) {
        args.push_back(parse_term_at());
        skip();
        if (pos_ < s_.size() && s_[pos_] == ',') {
          pos_++;
          continue;
        }
        EXPECT_LT(pos_, s_.size());
        if (pos_ < s_.size()) pos_++;  // ')'
        break;
      }
    }
    if (args.empty()) {
      const int v = var_number(name);
      if (v >= 0) {
        term* t = get_term();
        t->type = VARIABLE;
        t->varnum = static_cast<std::uint16_t>(v);
        return t;
      }
      return make_name_term(symbol_number(name.c_str(), 0));
    }
    term* t = get_term();
    t->type = COMPLEX;
    t->sym_num = static_cast<std::uint16_t>(symbol_number(name.c_str(), static_cast<int>(args.size())));
    rel** link = &t->first_arg;
    for (term* a : args) {
      rel* r = get_rel();
      r->arg = a;
      *link = r;
      link = &r->next_arg;
    }
    return t;
  }

  std::string s_;
  size_t pos_ = 0;
};

inline term* T(const std::string& s) { return TermText(s).parse(); }

// An atom: the term with its atom kind in varnum.
inline term* A(const std::string& s, AtomKind kind = NORM_ATOM) {
  term* t = T(s);
  set_atom_kind(t, kind);
  return t;
}

// A clause whose literals are the given atoms; a leading "-" makes a
// literal negative; "=" kinds are given with "eq:" / "-eq:" prefixes.
inline clause* C(const std::vector<std::string>& lits) {
  clause* c = get_clause();
  literal** lp = &c->first_lit;
  for (std::string s : lits) {
    int sign = 1;
    if (!s.empty() && s[0] == '-') {
      sign = 0;
      s = s.substr(1);
    }
    AtomKind kind = NORM_ATOM;
    if (s.rfind("eq:", 0) == 0) {
      kind = sign ? POS_EQ : NEG_EQ;
      s = s.substr(3);
    } else if (s.rfind("ans:", 0) == 0) {
      kind = ANSWER;
      s = s.substr(4);
    }
    literal* l = get_literal();
    l->sign = static_cast<std::int8_t>(sign);
    l->atom = A(s, kind);
    l->atom->container = l;
    l->cont_cl = c;
    *lp = l;
    lp = &l->next_lit;
  }
  return c;
}

// Whether `pattern` matches `s`; the bindings are undone.
inline bool matches(term* pattern, term* s) {
  context* c = alloc_context();
  trail* tr = nullptr;
  const int r = match(pattern, c, s, &tr);
  undo_trail(tr);
  release_context(c);
  return r;
}

// Releases an unshared clause built by C.
inline void free_test_clause(clause* c) {
  while (literal* l = c->first_lit) {
    c->first_lit = l->next_lit;
    l->atom->container = nullptr;
    zap_term(l->atom);
    free_literal(l);
  }
  free_clause(c);
}

}  // namespace tolvar::testing
