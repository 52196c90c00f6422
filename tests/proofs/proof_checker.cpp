// The proof checker: its own terms, unification, matching and clause
// operations, applied to the clause texts of a report.
#include "proofs/proof_checker.h"

#include "tptp/tptp.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace tolvar::testing {
namespace {

struct Term {
  std::string name;
  bool var = false;
  std::vector<Term> args;
  bool operator==(const Term& o) const { return name == o.name && var == o.var && args == o.args; }
};

struct Lit {
  bool sign = true;
  Term atom;
  bool operator==(const Lit& o) const { return sign == o.sign && atom == o.atom; }
};

using Clause = std::vector<Lit>;
using Subst = std::map<std::string, Term>;

bool is_answer(const Lit& l) {
  const std::string& n = l.atom.name;
  return n.rfind("$ANS", 0) == 0 || n.rfind("$Ans", 0) == 0 || n.rfind("$ans", 0) == 0;
}

// ---- Reading clause texts ----

// Reads the writer's notation: names with argument lists, parentheses,
// and the infix operators of the default table (precedence climbing).  A
// clause is its literals joined by "|"; "-" before a literal negates it,
// and "a!=b" is the negative literal of a=b.
class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}
  bool clause(Clause* out) {
    Term t;
    if (!expr(999, &t) || !done()) return false;
    if (t.name == "$F" && t.args.empty()) return true;
    literals(t, out);
    return true;
  }

 private:
  struct Op {
    const char* name;
    int prec;
    int type;  // 1 xfx, 2 xfy, 3 yfx
  };
  static const Op* binary(const std::string& n) {
    static const Op ops[] = {
        {"#", 800, 2},   {"->", 800, 1},  {"<->", 800, 1}, {"|", 790, 2},   {"&", 780, 2},
        {"=", 700, 1},   {"!=", 700, 1},  {"<", 700, 1},   {">", 700, 1},   {"<=", 700, 1},
        {">=", 700, 1},  {"==", 700, 1},  {"=/=", 700, 1}, {"@<", 700, 1},  {"@>", 700, 1},
        {"@<=", 700, 1}, {"@>=", 700, 1}, {"+", 500, 2},   {"-", 500, 1},   {"*", 400, 2},
        {"/", 400, 1},   {"mod", 300, 1},
    };
    for (const Op& o : ops) {
      if (n == o.name) return &o;
    }
    return nullptr;
  }
  static bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
  }
  static bool symbol_char(char c) { return c && std::strchr("+-*/\\^<>=`~:?@&!#;|", c); }

  static void literals(const Term& t, Clause* out) {
    if (t.name == "|" && t.args.size() == 2) {
      literals(t.args[0], out);
      literals(t.args[1], out);
      return;
    }
    Lit l;
    if (t.name == "-" && t.args.size() == 1) {
      l.sign = false;
      l.atom = t.args[0];
    } else {
      l.atom = t;
    }
    if (l.atom.name == "!=" && l.atom.args.size() == 2) {
      l.atom.name = "=";
      l.sign = !l.sign;
    }
    out->push_back(l);
  }

  char at(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }
  void skip() {
    while (std::isspace(static_cast<unsigned char>(at(p_)))) p_++;
  }
  bool done() {
    skip();
    return p_ == s_.size();
  }
  // The operator token at the current position (not consumed), or "".
  std::string peek_op() {
    skip();
    size_t q = p_;
    if (symbol_char(at(q))) {
      while (symbol_char(at(q))) q++;
    } else if (s_.compare(q, 3, "mod") == 0 && !name_char(at(q + 3))) {
      q += 3;
    }
    return s_.substr(p_, q - p_);
  }
  // A term whose operators all have precedence at most `max`.
  bool expr(int max, Term* t) {
    skip();
    int left_prec = 0;
    std::string op = peek_op();
    if (op == "-" && max >= 500) {
      // The prefix minus (fx 500): a negated literal or a negative term.
      p_ += 1;
      Term a;
      if (!expr(499, &a)) return false;
      *t = Term{"-", false, {a}};
      left_prec = 500;
    } else if (!primary(t)) {
      return false;
    }
    for (;;) {
      std::string name = peek_op();
      const Op* o = name.empty() ? nullptr : binary(name);
      if (!o || o->prec > max) return true;
      int left_max = o->type == 3 ? o->prec : o->prec - 1;
      if (left_prec > left_max) return true;
      p_ += name.size();
      Term rhs;
      if (!expr(o->type == 2 ? o->prec : o->prec - 1, &rhs)) return false;
      *t = Term{name, false, {*t, rhs}};
      left_prec = o->prec;
    }
  }
  bool primary(Term* t) {
    skip();
    if (at(p_) == '(') {
      p_++;
      if (!expr(999, t)) return false;
      skip();
      return at(p_++) == ')';
    }
    size_t b = p_;
    while (name_char(at(p_))) p_++;
    if (p_ == b) return false;
    t->name = s_.substr(b, p_ - b);
    if (at(p_) == '(') {
      p_++;
      for (;;) {
        Term a;
        if (!expr(999, &a)) return false;
        t->args.push_back(a);
        skip();
        char c = at(p_++);
        if (c == ')') break;
        if (c != ',') return false;
      }
    }
    t->var = t->args.empty() && t->name[0] >= 'u' && t->name[0] <= 'z';
    return true;
  }

  const std::string& s_;
  size_t p_ = 0;
};

bool read_clause(const std::string& text, Clause* c) { return Reader(text).clause(c); }

std::string show_term(const Term& t) {
  std::string s = t.name;
  if (!t.args.empty()) {
    s += "(";
    for (size_t i = 0; i < t.args.size(); i++) s += (i ? "," : "") + show_term(t.args[i]);
    s += ")";
  }
  return s;
}

std::string show(const Clause& c) {
  if (c.empty()) return "$F";
  std::string s;
  for (size_t i = 0; i < c.size(); i++) s += (i ? "|" : "") + std::string(c[i].sign ? "" : "-") + show_term(c[i].atom);
  return s;
}

// ---- Substitutions ----

Term rename(const Term& t, const std::string& tag) {
  Term r = t;
  if (t.var) r.name = tag + t.name;
  for (Term& a : r.args) a = rename(a, tag);
  return r;
}

Clause rename(const Clause& c, const std::string& tag) {
  Clause r = c;
  for (Lit& l : r) l.atom = rename(l.atom, tag);
  return r;
}

Term substitute(const Term& t, const Subst& s) {
  if (t.var) {
    auto it = s.find(t.name);
    return it == s.end() ? t : substitute(it->second, s);
  }
  Term r = t;
  for (Term& a : r.args) a = substitute(a, s);
  return r;
}

bool occurs(const std::string& v, const Term& t, const Subst& s) {
  if (t.var) {
    if (t.name == v) return true;
    auto it = s.find(t.name);
    return it != s.end() && occurs(v, it->second, s);
  }
  for (const Term& a : t.args)
    if (occurs(v, a, s)) return true;
  return false;
}

bool unify(const Term& a0, const Term& b0, Subst& s) {
  Term a = a0.var && s.count(a0.name) ? substitute(a0, s) : a0;
  Term b = b0.var && s.count(b0.name) ? substitute(b0, s) : b0;
  if (a.var && b.var && a.name == b.name) return true;
  if (a.var) {
    if (occurs(a.name, b, s)) return false;
    s[a.name] = b;
    return true;
  }
  if (b.var) return unify(b, a, s);
  if (a.name != b.name || a.args.size() != b.args.size()) return false;
  for (size_t i = 0; i < a.args.size(); i++)
    if (!unify(a.args[i], b.args[i], s)) return false;
  return true;
}

// One-way: only the pattern's variables are bound; the instance is fixed.
bool match(const Term& p, const Term& t, Subst& s) {
  if (p.var) {
    auto it = s.find(p.name);
    if (it != s.end()) return it->second == t;
    s[p.name] = t;
    return true;
  }
  if (t.var || p.name != t.name || p.args.size() != t.args.size()) return false;
  for (size_t i = 0; i < p.args.size(); i++)
    if (!match(p.args[i], t.args[i], s)) return false;
  return true;
}

// ---- Clause operations ----

Clause merge_duplicates(const Clause& c) {
  Clause r;
  for (const Lit& l : c) {
    bool dup = false;
    for (const Lit& m : r) dup = dup || m == l;
    if (!dup) r.push_back(l);
  }
  return r;
}

// 1 + the number of non-answer literals before literal i.
int position(const Clause& c, size_t i) {
  int n = 1;
  for (size_t k = 0; k < i; k++)
    if (!is_answer(c[k])) n++;
  return n;
}

// Variant test: a bijection of literals and of variables.
bool variant_terms(const Term& a, const Term& b, std::map<std::string, std::string>& ab,
                   std::map<std::string, std::string>& ba) {
  if (a.var != b.var) return false;
  if (a.var) {
    auto i = ab.find(a.name);
    auto j = ba.find(b.name);
    if (i == ab.end() && j == ba.end()) {
      ab[a.name] = b.name;
      ba[b.name] = a.name;
      return true;
    }
    return i != ab.end() && j != ba.end() && i->second == b.name && j->second == a.name;
  }
  if (a.name != b.name || a.args.size() != b.args.size()) return false;
  for (size_t k = 0; k < a.args.size(); k++)
    if (!variant_terms(a.args[k], b.args[k], ab, ba)) return false;
  return true;
}

bool variant_from(const Clause& a, const Clause& b, size_t i, std::vector<bool>& used,
                  const std::map<std::string, std::string>& ab,
                  const std::map<std::string, std::string>& ba) {
  if (i == a.size()) return true;
  for (size_t j = 0; j < b.size(); j++) {
    if (used[j] || a[i].sign != b[j].sign) continue;
    auto ab2 = ab;
    auto ba2 = ba;
    if (!variant_terms(a[i].atom, b[j].atom, ab2, ba2)) continue;
    used[j] = true;
    if (variant_from(a, b, i + 1, used, ab2, ba2)) return true;
    used[j] = false;
  }
  return false;
}

bool variant(const Clause& a, const Clause& b) {
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size(), false);
  return variant_from(a, b, 0, used, {}, {});
}

// D subsumes T: some substitution maps every non-answer literal of D into T.
bool subsumes_from(const Clause& d, size_t i, const Clause& t, const Subst& s) {
  if (i == d.size()) return true;
  if (is_answer(d[i])) return subsumes_from(d, i + 1, t, s);
  for (const Lit& l : t) {
    if (l.sign != d[i].sign) continue;
    Subst s2 = s;
    if (match(d[i].atom, l.atom, s2) && subsumes_from(d, i + 1, t, s2)) return true;
  }
  return false;
}

bool subsumes(const Clause& d, const Clause& t) { return subsumes_from(rename(d, "D:"), 0, t, {}); }

// The literals of c except index `skip`, instantiated.
Clause without(const Clause& c, size_t skip, const Subst& s) {
  Clause r;
  for (size_t k = 0; k < c.size(); k++)
    if (k != skip) r.push_back(Lit{c[k].sign, substitute(c[k].atom, s)});
  return r;
}

int answer_count(const Clause& c) {
  int n = 0;
  for (const Lit& l : c) n += is_answer(l);
  return n;
}

const Lit* only_answer(const Clause& c) {
  const Lit* found = nullptr;
  for (const Lit& l : c)
    if (is_answer(l)) found = &l;
  return answer_count(c) == 1 && found->atom.args.size() == 1 ? found : nullptr;
}

std::vector<Clause> resolvents(const Clause& g0, int gpos, const Clause& p0, int ppos,
                               bool synthesis) {
  Clause g = rename(g0, "G:");
  Clause p = rename(p0, "P:");
  std::vector<Clause> out;
  for (size_t i = 0; i < g.size(); i++) {
    if (is_answer(g[i]) || (gpos && position(g, i) != gpos)) continue;
    for (size_t j = 0; j < p.size(); j++) {
      if (is_answer(p[j]) || g[i].sign == p[j].sign || (ppos && position(p, j) != ppos)) continue;
      Subst s;
      if (!unify(g[i].atom, p[j].atom, s)) continue;
      Clause r = without(g, i, s);
      Clause rest = without(p, j, s);
      r.insert(r.end(), rest.begin(), rest.end());
      if (synthesis && only_answer(g) && only_answer(p)) {
        // The given side's answer comes first; the answer of the parent
        // whose resolved literal is negative holds under the condition.
        size_t a1 = r.size(), a2 = r.size();
        for (size_t k = 0; k < r.size(); k++) {
          if (!is_answer(r[k])) continue;
          if (a1 == r.size()) a1 = k;
          else if (a2 == r.size()) a2 = k;
        }
        Term cond = substitute(g[i].atom, s);
        Term ag = r[a1].atom.args[0], ap = r[a2].atom.args[0];
        Term neg = g[i].sign ? ap : ag, pos = g[i].sign ? ag : ap;
        r[a2].atom.args[0] = Term{"if", false, {cond, neg, pos}};
        r.erase(r.begin() + static_cast<long>(a1));
      }
      out.push_back(r);
    }
  }
  return out;
}

std::vector<Clause> factors(const Clause& c, int p1, int p2) {
  std::vector<Clause> out;
  for (size_t i = 0; i < c.size(); i++) {
    for (size_t j = i + 1; j < c.size(); j++) {
      if (c[i].sign != c[j].sign) continue;
      if (p1 && (position(c, i) != p1 || position(c, j) != p2)) continue;
      Subst s;
      if (unify(c[i].atom, c[j].atom, s)) out.push_back(without(c, j, s));
    }
  }
  return out;
}

std::vector<Clause> factor_simplified(const std::vector<Clause>& in) {
  std::vector<Clause> out;
  for (const Clause& c : in)
    for (const Clause& f : factors(c, 0, 0))
      if (subsumes(f, c)) out.push_back(f);
  return out;
}

// Unit deletion with unit u: a literal of c whose complement u's literal
// matches is removed, and u's answer literals, instantiated, are added.
std::vector<Clause> unit_deleted(const std::vector<Clause>& in, const Clause& u0) {
  Clause u = rename(u0, "U:");
  const Lit* ul = nullptr;
  for (const Lit& l : u)
    if (!is_answer(l)) ul = &l;
  std::vector<Clause> out;
  if (!ul || u.size() - answer_count(u) != 1) return out;
  for (const Clause& c : in) {
    for (size_t i = 0; i < c.size(); i++) {
      if (is_answer(c[i]) || c[i].sign == ul->sign) continue;
      Subst s;
      bool matched = match(ul->atom, c[i].atom, s);
      if (!matched && ul->atom.name == "=" && ul->atom.args.size() == 2) {
        // An equation matches the literal with its sides exchanged too.
        s.clear();
        Term flipped{"=", false, {ul->atom.args[1], ul->atom.args[0]}};
        matched = match(flipped, c[i].atom, s);
      }
      if (!matched) continue;
      Clause r = without(c, i, {});
      for (const Lit& l : u)
        if (is_answer(l)) r.push_back(Lit{l.sign, substitute(l.atom, s)});
      out.push_back(r);
    }
  }
  return out;
}

// ---- The superposition strategy's steps ----
//
// Literal numbers in these histories count every literal of the clause;
// a path starts with the argument of the atom.

bool is_eq(const Lit& l) { return l.atom.name == "=" && l.atom.args.size() == 2; }

// The subterm of t at path[from...], or null.
const Term* at_path(const Term& t, const std::vector<int>& path, size_t from) {
  const Term* u = &t;
  for (size_t k = from; k < path.size(); k++) {
    const int a = path[k];
    if (a < 1 || static_cast<size_t>(a) > u->args.size()) return nullptr;
    u = &u->args[a - 1];
  }
  return u;
}

Term replaced(const Term& t, const std::vector<int>& path, size_t from, const Term& r) {
  if (from == path.size()) return r;
  Term c = t;
  c.args[path[from] - 1] = replaced(t.args[path[from] - 1], path, from + 1, r);
  return c;
}

Clause instantiated(const Clause& c, const Subst& s) { return without(c, c.size(), s); }

// sup,F.i.side,D.k.path: superposition from side `side` of literal i of F
// into the subterm at `path` of literal k of D.
bool superposant(const Clause& f0, const std::vector<int>& fp, const Clause& d0, const std::vector<int>& dp,
                 Clause* out) {
  if (fp.size() != 2 || dp.size() < 2) return false;
  Clause f = rename(f0, "F:"), d = rename(d0, "D:");
  const size_t i = static_cast<size_t>(fp[0] - 1), k = static_cast<size_t>(dp[0] - 1);
  if (i >= f.size() || k >= d.size() || !f[i].sign || !is_eq(f[i]) || (fp[1] != 1 && fp[1] != 2)) return false;
  const Term& s = f[i].atom.args[fp[1] - 1];
  const Term& t = f[i].atom.args[2 - fp[1]];
  const Term* u = at_path(d[k].atom, dp, 1);
  if (!u || u->var) return false;
  Subst sub;
  if (!unify(s, *u, sub)) return false;
  Clause r;
  for (size_t m = 0; m < d.size(); m++) {
    Term a = m == k ? replaced(d[m].atom, dp, 1, t) : d[m].atom;
    r.push_back(Lit{d[m].sign, substitute(a, sub)});
  }
  Clause rest = without(f, i, sub);
  r.insert(r.end(), rest.begin(), rest.end());
  *out = r;
  return true;
}

// The clauses one rewrite step with the unit equation u makes from c, in
// either direction where the variables allow it.
std::vector<Clause> rewritten_once(const Clause& c, const Clause& u0) {
  std::vector<Clause> out;
  Clause u = rename(u0, "R:");
  if (u.size() != 1 || !u[0].sign || !is_eq(u[0])) return out;
  for (int dir = 0; dir < 2; dir++) {
    const Term& l = u[0].atom.args[dir];
    const Term& r = u[0].atom.args[1 - dir];
    if (l.var) continue;
    std::function<void(const Term&, std::vector<int>&, size_t)> visit = [&](const Term& t, std::vector<int>& path,
                                                                             size_t lit) {
      Subst s;
      if (match(l, t, s)) {
        Clause n = c;
        std::vector<int> full = path;
        n[lit].atom = replaced(c[lit].atom, full, 0, substitute(r, s));
        out.push_back(n);
      }
      for (size_t a = 0; a < t.args.size(); a++) {
        path.push_back(static_cast<int>(a) + 1);
        visit(t.args[a], path, lit);
        path.pop_back();
      }
    };
    for (size_t lit = 0; lit < c.size(); lit++) {
      for (size_t a = 0; a < c[lit].atom.args.size(); a++) {
        std::vector<int> path{static_cast<int>(a) + 1};
        visit(c[lit].atom.args[a], path, lit);
      }
    }
  }
  return out;
}

// Drops the literals t != t, which the strategy deletes silently.
Clause without_trivial(const Clause& c) {
  Clause r;
  for (const Lit& l : c)
    if (l.sign || !is_eq(l) || !(l.atom.args[0] == l.atom.args[1])) r.push_back(l);
  return r;
}

// ---- Reading proofs ----

struct HistItem {
  std::string word;  // empty for a number
  int number = 0;
  std::vector<int> positions;
};

std::vector<HistItem> read_history(const std::string& h) {
  std::vector<HistItem> items;
  std::stringstream ss(h);
  std::string tok;
  while (std::getline(ss, tok, ',')) {
    HistItem it;
    if (!tok.empty() && (std::isdigit(static_cast<unsigned char>(tok[0])) || tok[0] == '-') &&
        tok.find_first_not_of("-0123456789.") == std::string::npos) {
      std::stringstream ts(tok);
      std::string part;
      std::getline(ts, part, '.');
      it.number = std::stoi(part);
      while (std::getline(ts, part, '.')) it.positions.push_back(std::stoi(part));
    } else {
      it.word = tok;
    }
    items.push_back(it);
  }
  return items;
}

struct ProofLine {
  int id;
  std::string history;
  Clause clause;
};

bool read_proof_line(const std::string& line, ProofLine* pl, std::string* why) {
  size_t open = line.find(" [");
  size_t close = line.find("] ");
  if (open == std::string::npos || close == std::string::npos || line.back() != '.') {
    *why = "unreadable line";
    return false;
  }
  std::string num = line.substr(0, open);
  // "copy,clause": a demodulator copy sharing the line of its clause.
  if (num.find(',') != std::string::npos) num = num.substr(num.find(',') + 1);
  pl->id = std::stoi(num);
  pl->history = line.substr(open + 2, close - open - 2);
  std::string body = line.substr(close + 2, line.size() - close - 3);
  if (body.rfind("(heat=", 0) == 0) body = body.substr(body.find(") ") + 2);
  if (!read_clause(body, &pl->clause)) {
    *why = "unreadable clause";
    return false;
  }
  return true;
}

// The clauses of the job's input lists.
std::vector<Clause> input_clauses(const std::string& job) {
  std::vector<Clause> out;
  std::stringstream ss(job);
  std::string line, pending;
  bool in_list = false;
  while (std::getline(ss, line)) {
    size_t pct = line.find('%');
    if (pct != std::string::npos) line = line.substr(0, pct);
    if (line.find("list(") != std::string::npos && line.find("end_of_list") == std::string::npos &&
        line.find("formula_list") == std::string::npos && line.find("weight_list") == std::string::npos) {
      in_list = true;
      continue;
    }
    if (!in_list) continue;
    pending += line + " ";
    size_t dot;
    while ((dot = pending.find('.')) != std::string::npos) {
      std::string text = pending.substr(0, dot);
      pending = pending.substr(dot + 1);
      if (text.find("end_of_list") != std::string::npos) {
        in_list = false;
        pending.clear();
        break;
      }
      Clause c;
      if (read_clause(text, &c)) out.push_back(c);
    }
  }
  return out;
}

// What the history of a derived clause says it can be.
bool candidates_for(const ProofLine& pl, const std::map<int, Clause>& known, bool synthesis,
                    std::vector<Clause>* out, std::string* why, bool* unknown) {
  std::vector<HistItem> h = read_history(pl.history);
  bool super_step = false;
  auto clause_of = [&](int id, Clause* c) {
    auto it = known.find(id);
    if (it == known.end()) {
      *why = "parent " + std::to_string(id) + " not in the proof";
      return false;
    }
    *c = it->second;
    return true;
  };
  size_t i = 0;
  std::vector<Clause> cands;
  if (h.empty()) return false;
  const std::string& rule = h[0].word;
  if (rule == "binary") {
    if (h.size() < 3 || !h[1].word.empty() || !h[2].word.empty()) {
      *why = "bad binary history";
      return false;
    }
    Clause g, p;
    if (!clause_of(h[1].number, &g) || !clause_of(h[2].number, &p)) return false;
    int gp = h[1].positions.empty() ? 0 : h[1].positions[0];
    int pp = h[2].positions.empty() ? 0 : h[2].positions[0];
    cands = resolvents(g, gp, p, pp, synthesis);
    i = 3;
  } else if (rule == "factor") {
    Clause c;
    if (h.size() < 2 || !clause_of(h[1].number, &c)) return false;
    int p1 = 0, p2 = 0;
    i = 2;
    if (h.size() >= 4 && h[2].word.empty() && h[3].word.empty()) {
      p1 = h[2].number;
      p2 = h[3].number;
      i = 4;
    }
    cands = factors(c, p1, p2);
  } else if (rule == "hyper" || rule == "neg_hyper" || rule == "ur") {
    // One clash of the first parent with each of the others in turn: the
    // resolvents of any literals, in any order, hold every clash result.
    Clause first;
    if (h.size() < 3 || !clause_of(h[1].number, &first)) return false;
    cands = {first};
    for (i = 2; i < h.size() && h[i].word.empty(); i++) {
      Clause s;
      if (!clause_of(h[i].number, &s)) return false;
      std::vector<Clause> next;
      for (const Clause& c : cands) {
        for (Clause& r : resolvents(c, 0, s, 0, synthesis)) next.push_back(std::move(r));
        if (next.size() > 20000) break;
      }
      cands = std::move(next);
    }
  } else if (rule == "sup" || rule == "er" || rule == "ef" || rule == "ores" || rule == "ofactor" ||
             rule == "rw") {
    super_step = true;
    Clause a, b;
    auto bad = [&]() {
      *why = "bad " + rule + " history";
      return false;
    };
    if (rule == "sup") {
      if (h.size() < 3 || !h[1].word.empty() || !h[2].word.empty()) return bad();
      if (!clause_of(h[1].number, &a) || !clause_of(h[2].number, &b)) return false;
      Clause r;
      if (superposant(a, h[1].positions, b, h[2].positions, &r)) cands = {r};
      i = 3;
    } else if (rule == "ores") {
      if (h.size() < 3 || !h[1].word.empty() || !h[2].word.empty()) return bad();
      if (h[1].positions.size() != 1 || h[2].positions.size() != 1) return bad();
      if (!clause_of(h[1].number, &a) || !clause_of(h[2].number, &b)) return false;
      Clause p = rename(a, "P:"), n = rename(b, "N:");
      const size_t pi = static_cast<size_t>(h[1].positions[0] - 1), ni = static_cast<size_t>(h[2].positions[0] - 1);
      Subst sub;
      if (pi < p.size() && ni < n.size() && p[pi].sign && !n[ni].sign && unify(p[pi].atom, n[ni].atom, sub)) {
        Clause r = without(p, pi, sub);
        Clause rest = without(n, ni, sub);
        r.insert(r.end(), rest.begin(), rest.end());
        cands = {r};
      }
      i = 3;
    } else if (rule == "rw") {
      // Backward rewriting: the parent, then the units.
      if (h.size() < 2 || !h[1].word.empty() || !clause_of(h[1].number, &a)) return bad();
      cands = {a};
      i = 1;  // the rest are read as the units of a rewrite step
      h[1].word = "rw";
    } else {
      if (h.size() < 2 || !h[1].word.empty() || !clause_of(h[1].number, &a)) return bad();
      const std::vector<int>& ps = h[1].positions;
      const Clause c = a;
      Subst sub;
      if (rule == "er" && ps.size() == 1 && static_cast<size_t>(ps[0] - 1) < c.size()) {
        const size_t k = static_cast<size_t>(ps[0] - 1);
        if (!c[k].sign && is_eq(c[k]) && unify(c[k].atom.args[0], c[k].atom.args[1], sub))
          cands = {without(c, k, sub)};
      } else if (rule == "ofactor" && ps.size() == 2 && static_cast<size_t>(ps[0] - 1) < c.size() &&
                 static_cast<size_t>(ps[1] - 1) < c.size()) {
        const size_t k = static_cast<size_t>(ps[0] - 1), m = static_cast<size_t>(ps[1] - 1);
        if (c[k].sign && c[m].sign && unify(c[k].atom, c[m].atom, sub)) cands = {without(c, m, sub)};
      } else if (rule == "ef" && ps.size() == 4 && static_cast<size_t>(ps[0] - 1) < c.size() &&
                 static_cast<size_t>(ps[2] - 1) < c.size()) {
        const size_t k = static_cast<size_t>(ps[0] - 1), m = static_cast<size_t>(ps[2] - 1);
        const int sa = ps[1], sb = ps[3];
        if (is_eq(c[k]) && is_eq(c[m]) && c[k].sign && c[m].sign && (sa == 1 || sa == 2) && (sb == 1 || sb == 2) &&
            unify(c[k].atom.args[sa - 1], c[m].atom.args[sb - 1], sub)) {
          Clause r = c;
          r[k] = Lit{false, Term{"=", false, {c[k].atom.args[2 - sa], c[m].atom.args[2 - sb]}}};
          cands = {instantiated(r, sub)};
        }
      } else {
        return bad();
      }
      i = 2;
    }
    if (cands.empty()) {
      *why = rule + " step does not apply";
      return false;
    }
  } else if (rule == "copy") {
    Clause c;
    if (h.size() < 2 || !clause_of(h[1].number, &c)) return false;
    cands = {c};
    i = 2;
  } else {
    *why = "rule " + rule + " not checked";
    *unknown = true;
    return false;
  }
  while (i < h.size()) {
    if (h[i].word == "rw" && super_step) {
      // One rewrite step per listed unit, in the order listed.
      i++;
      while (i < h.size() && h[i].word.empty()) {
        Clause u;
        if (!clause_of(h[i].number, &u)) return false;
        std::vector<Clause> next;
        std::set<std::string> seen;
        for (const Clause& c : cands)
          for (const Clause& n : rewritten_once(c, u))
            if (seen.insert(show(n)).second) next.push_back(n);
        if (next.size() > 5000) {
          *why = "too many rewriting candidates";
          *unknown = true;
          return false;
        }
        cands = next;
        i++;
      }
    } else if (h[i].word == "unit_del" && super_step) {
      for (Clause& c : cands) c = without_trivial(merge_duplicates(c));
      i++;
      while (i < h.size() && h[i].word.empty()) {
        Clause u;
        if (!clause_of(h[i].number, &u)) return false;
        cands = unit_deleted(cands, u);
        i++;
      }
    } else if (h[i].word == "factor_simp") {
      cands = factor_simplified(cands);
      i++;
    } else if (h[i].word == "unit_del") {
      i++;
      while (i < h.size() && h[i].word.empty()) {
        Clause u;
        if (!clause_of(h[i].number, &u)) return false;
        cands = unit_deleted(cands, u);
        i++;
      }
    } else {
      *why = "step " + (h[i].word.empty() ? std::to_string(h[i].number) : h[i].word) + " not checked";
      *unknown = !h[i].word.empty();
      return false;
    }
  }
  if (super_step)
    for (Clause& c : cands) c = without_trivial(merge_duplicates(c));
  *out = cands;
  return true;
}

}  // namespace

ProofCheck check_report_proofs(const std::string& job_text, const std::string& report) {
  ProofCheck result;
  const bool synthesis = job_text.find("set(prog_synthesis)") != std::string::npos;
  const std::vector<Clause> inputs = input_clauses(job_text);
  const bool from_formulas = job_text.find("formula_list(") != std::string::npos;
  const std::string begin = "---------------- PROOF ----------------";
  const std::string end = "------------ end of proof -------------";
  size_t at = 0;
  while ((at = report.find(begin, at)) != std::string::npos) {
    size_t stop = report.find(end, at);
    if (stop == std::string::npos) {
      result.errors.push_back("proof block without end");
      break;
    }
    result.proofs++;
    std::stringstream ss(report.substr(at + begin.size(), stop - at - begin.size()));
    at = stop;
    std::map<int, Clause> known;
    std::string line;
    while (std::getline(ss, line)) {
      if (line.empty()) continue;
      ProofLine pl;
      std::string why;
      if (!read_proof_line(line, &pl, &why)) {
        result.errors.push_back(why + ": " + line);
        continue;
      }
      known[pl.id] = pl.clause;
      Clause derived = merge_duplicates(pl.clause);
      if (pl.history.empty()) {
        if (from_formulas) {
          result.unchecked.push_back("clausified input: " + line);
          continue;
        }
        bool found = false;
        for (const Clause& c : inputs) found = found || variant(c, derived);
        if (!found) result.errors.push_back("not an input clause: " + line);
        continue;
      }
      result.steps++;
      std::vector<Clause> cands;
      bool unknown = false;
      if (!candidates_for(pl, known, synthesis, &cands, &why, &unknown)) {
        (unknown ? result.unchecked : result.errors).push_back(why + ": " + line);
        continue;
      }
      bool ok = false;
      // Identical literals are merged silently, after the simplifications.
      for (const Clause& c : cands) ok = ok || variant(merge_duplicates(c), derived);
      if (!ok) {
        std::string got;
        for (const Clause& c : cands) got += " " + show(c);
        result.errors.push_back("does not follow (candidates:" + got + "): " + line);
      }
    }
  }
  return result;
}

}  // namespace tolvar::testing

// ---- TSTP proofs ----

namespace tolvar::testing {

namespace {

Term from_tptp(const tptp::Term& t) {
  Term r;
  r.name = t.kind == tptp::Term::Kind::DistinctObject ? "\"" + t.name + "\"" : t.name;
  r.var = t.kind == tptp::Term::Kind::Variable;
  for (const tptp::Term& a : t.args) r.args.push_back(from_tptp(a));
  return r;
}

// The literals of a cnf formula; false literals ($false) are left out.
bool clause_from_tptp(const tptp::Formula& f, Clause* out) {
  using K = tptp::Formula::Kind;
  for (const tptp::Formula* l : tptp::clause_literals(f)) {
    Lit lit;
    const tptp::Formula* a = l;
    if (a->kind == K::Not) {
      lit.sign = false;
      a = &a->children[0];
    }
    if (a->kind == K::False && lit.sign) continue;
    if (a->kind == K::True || a->kind == K::False) return false;
    if (a->kind == K::NotEqual) lit.sign = !lit.sign;
    if (a->kind == K::Equal || a->kind == K::NotEqual) {
      lit.atom = Term{"=", false, {from_tptp(a->args[0]), from_tptp(a->args[1])}};
    } else {
      lit.atom.name = a->name;
      for (const tptp::Term& t : a->args) lit.atom.args.push_back(from_tptp(t));
    }
    out->push_back(lit);
  }
  return true;
}

// A source record: inference(RULE, [...], [PARENTS]) nested, or
// file('PATH', NAME).
struct Source {
  bool file = false;
  std::string name;  // file: the formula's name
  std::string introduced;  // introduced(WHAT, ...): WHAT
  // inference: the rules innermost first, each with its own parents (the
  // inner inference counts as no parent).
  std::vector<std::pair<std::string, std::vector<std::string>>> steps;
};

class SourceReader {
 public:
  explicit SourceReader(const std::string& s) : s_(s) {}
  bool read(Source* src) {
    skip();
    std::string w = word();
    if (w == "file") {
      if (!eat('(') || !quoted() || !eat(',')) return false;
      skip();
      src->file = true;
      src->name = name();
      return eat(')');
    }
    if (w == "inference") return inference(src);
    if (w == "introduced") {
      if (!eat('(')) return false;
      skip();
      src->introduced = word();
      return eat(',') && skip_list() && eat(')');
    }
    return false;
  }

 private:
  bool inference(Source* src) {
    if (!eat('(')) return false;
    skip();
    std::string rule = word();
    if (rule.empty() || !eat(',')) return false;
    if (!skip_list() || !eat(',') || !eat('[')) return false;
    std::vector<std::string> parents;
    skip();
    if (at() != ']') {
      for (;;) {
        skip();
        size_t save = p_;
        if (word() == "inference") {
          if (!inference(src)) return false;
        } else {
          p_ = save;
          std::string n = name();
          if (n.empty()) return false;
          parents.push_back(n);
        }
        skip();
        if (at() == ',') { p_++; continue; }
        break;
      }
    }
    if (!eat(']') || !eat(')')) return false;
    src->steps.push_back({rule, parents});
    return true;
  }
  char at() const { return p_ < s_.size() ? s_[p_] : '\0'; }
  void skip() {
    while (std::isspace(static_cast<unsigned char>(at()))) p_++;
  }
  bool eat(char c) {
    skip();
    if (at() != c) return false;
    p_++;
    return true;
  }
  std::string word() {
    size_t b = p_;
    while (std::isalnum(static_cast<unsigned char>(at())) || at() == '_') p_++;
    return s_.substr(b, p_ - b);
  }
  bool quoted() {
    skip();
    if (at() != '\'') return false;
    for (p_++; p_ < s_.size() && s_[p_] != '\''; p_++) {
      if (s_[p_] == '\\') p_++;
    }
    return eat('\'');
  }
  std::string name() {
    skip();
    if (at() != '\'') return word();
    std::string n;
    for (p_++; p_ < s_.size() && s_[p_] != '\''; p_++) {
      if (s_[p_] == '\\') p_++;
      if (p_ < s_.size()) n += s_[p_];
    }
    p_++;
    return n;
  }
  // A bracketed list with anything inside (the useful info).
  bool skip_list() {
    if (!eat('[')) return false;
    int depth = 1;
    while (p_ < s_.size() && depth > 0) {
      if (s_[p_] == '[') depth++;
      if (s_[p_] == ']') depth--;
      p_++;
    }
    return depth == 0;
  }
  const std::string& s_;
  size_t p_ = 0;
};

}  // namespace

TstpCheck check_tstp_proof(const std::string& problem_path, const std::string& output) {
  TstpCheck result;
  const std::string begin = "% SZS output start CNFRefutation";
  const std::string end = "% SZS output end CNFRefutation";
  size_t a = output.find(begin), b = output.find(end);
  if (a == std::string::npos || b == std::string::npos || b < a) {
    result.errors.push_back("no CNFRefutation block");
    return result;
  }
  a = output.find('\n', a);
  const std::string block = output.substr(a + 1, b - a - 1);
  tptp::ReadResult proof = tptp::read_problem_text(block, "proof");
  if (!proof.ok()) {
    result.errors.push_back("the proof does not read: " + proof.error.describe());
    return result;
  }
  tptp::ReadResult problem = tptp::read_problem_file(problem_path);
  if (!problem.ok()) {
    result.errors.push_back("the problem does not read: " + problem.error.describe());
    return result;
  }
  std::map<std::string, const tptp::AnnotatedFormula*> given;
  for (const tptp::AnnotatedFormula& f : problem.problem.formulas) given[f.name] = &f;

  std::map<int, Clause> known;
  std::map<std::string, int> ids;  // proof line name -> number
  std::set<std::string> seen;
  int next_id = 1;
  bool last_false = false;
  for (const tptp::AnnotatedFormula& f : proof.problem.formulas) {
    const std::string line = tptp::to_tptp(f);
    Source src;
    std::string ann = f.annotations;
    if (size_t comma = ann.find(','); !ann.empty() && ann[0] == ',') ann = ann.substr(comma + 1);
    if (!SourceReader(ann).read(&src)) {
      result.errors.push_back("bad source: " + line);
      continue;
    }
    for (const auto& st : src.steps) {
      for (const std::string& p : st.second) {
        if (!seen.count(p)) result.errors.push_back("parent " + p + " not earlier: " + line);
      }
    }
    seen.insert(f.name);
    last_false = false;
    if (f.language == tptp::Language::Fof) {
      if (src.file) {
        auto it = given.find(src.name);
        if (it == given.end() || !(it->second->formula == f.formula))
          result.errors.push_back("not the problem's formula " + src.name + ": " + line);
      } else if (src.steps.size() == 1 && src.steps[0].first == "negate_conjecture") {
        std::vector<tptp::Formula> conj;
        for (const std::string& p : src.steps[0].second) {
          auto it = given.find(p);
          if (it == given.end() || it->second->role != tptp::Role::Conjecture) {
            result.errors.push_back("not a conjecture: " + p);
            continue;
          }
          const tptp::Formula& c = it->second->formula;
          conj.push_back(it->second->language == tptp::Language::Cnf
                             ? tptp::Formula::quantified(tptp::Formula::Kind::Forall,
                                                         tptp::free_variables(c), c)
                             : c);
        }
        if (conj.empty() || !(tptp::negate_conjunction(conj) == f.formula))
          result.errors.push_back("not the negated conjectures: " + line);
      } else {
        result.errors.push_back("unknown formula step: " + line);
      }
      continue;
    }
    Clause c;
    if (!clause_from_tptp(f.formula, &c)) {
      result.errors.push_back("not a clause: " + line);
      continue;
    }
    const int id = next_id++;
    ids[f.name] = id;
    known[id] = c;
    last_false = c.empty();
    Clause derived = merge_duplicates(c);
    if (src.file) {
      auto it = given.find(src.name);
      Clause original;
      if (it == given.end() || it->second->language != tptp::Language::Cnf ||
          !clause_from_tptp(it->second->formula, &original) ||
          !variant(merge_duplicates(original), derived))
        result.errors.push_back("not the problem's clause " + src.name + ": " + line);
      continue;
    }
    if (src.introduced == "distinct_objects") {
      // Two distinct objects that differ.
      if (c.size() != 1 || c[0].sign || c[0].atom.name != "=" ||
          c[0].atom.args[0].name[0] != '"' || c[0].atom.args[1].name[0] != '"' ||
          c[0].atom.args[0].name == c[0].atom.args[1].name)
        result.errors.push_back("not a disequality of distinct objects: " + line);
      continue;
    }
    if (!src.introduced.empty()) {
      result.errors.push_back("unknown introduced clause: " + line);
      continue;
    }
    if (src.steps.size() == 1 && src.steps[0].first == "clausify") {
      result.unchecked.push_back("clausify: " + line);
      continue;
    }
    // The history in the report's notation: rule, parents, rule, ...
    std::string history;
    bool named = true;
    for (const auto& st : src.steps) {
      history += (history.empty() ? "" : ",") + st.first;
      for (const std::string& p : st.second) {
        auto it = ids.find(p);
        if (it == ids.end()) { named = false; break; }
        history += "," + std::to_string(it->second);
      }
    }
    if (!named) {
      result.errors.push_back("a parent is no clause: " + line);
      continue;
    }
    result.steps++;
    ProofLine pl{id, history, c};
    std::vector<Clause> cands;
    std::string why;
    bool unknown = false;
    if (!candidates_for(pl, known, false, &cands, &why, &unknown)) {
      (unknown ? result.unchecked : result.errors).push_back(why + ": " + line);
      continue;
    }
    bool ok = false;
    for (const Clause& k : cands) ok = ok || variant(merge_duplicates(k), derived);
    if (!ok) result.errors.push_back("does not follow: " + line);
  }
  result.refutation = last_false;
  if (!last_false) result.errors.push_back("the proof does not end with $false");
  return result;
}

}  // namespace tolvar::testing
