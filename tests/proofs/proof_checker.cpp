// The proof checker: its own terms, unification, matching and clause
// operations, applied to the clause texts of a report.
#include "proofs/proof_checker.h"

#include "tptp/tptp.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace tolvar::testing {
namespace {

// Recomputes the steps of printed proofs with its own terms and compares the outcome with the
// printed clauses. Clauses are kept by number in a map; candidates_for turns a history into the
// clauses that the named rule and its simplifications can give, and a step passes when one of them
// is a variant of the printed clause. check_report_proofs feeds it report lines, and
// check_tstp_proof feeds it TSTP records rewritten into the same history notation, after sending
// formula steps to SkolemCheck and ClausifyCheck. Failures go to errors, undecided steps to
// unchecked.
struct Term {
  std::string name;
  bool var = false;
  std::vector<Term> args;
  bool operator==(const Term& o) const { return name == o.name && var == o.var && args == o.args; }
};

// An equation is the atom "=" with two arguments, and a disequation is the same atom with sign
// false, so the operations below deal with one equality symbol.
struct Lit {
  bool sign = true;
  Term atom;
  bool operator==(const Lit& o) const { return sign == o.sign && atom == o.atom; }
};

using Clause = std::vector<Lit>;
using Subst = std::map<std::string, Term>;

// Recognized by prefix in three spellings. Answer literals ride along in a clause: resolution
// skips them and position() does not count them.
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
  // Only a reference is kept, so the string must outlive the reader.
  explicit Reader(const std::string& s) : s_(s) {}
  bool clause(Clause* out) {
    Term t;
    // 999 lies above every precedence in the table, so any operator may be outermost. Text left
    // over after the term makes the clause unreadable.
    if (!expr(999, &t) || !done()) return false;
    // $F is the empty clause, so the output stays without literals.
    if (t.name == "$F" && t.args.empty()) return true;
    literals(t, out);
    return true;
  }

 private:
  // In xfx both operands must bind tighter than the operator; xfy lets the right operand have the
  // same precedence, yfx the left one.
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
  // The test for the null character matters: strchr also finds the string's terminator, and at()
  // returns null past the end, so peek_op would otherwise loop there forever.
  static bool symbol_char(char c) { return c && std::strchr("+-*/\\^<>=`~:?@&!#;|", c); }

  // Walks the tree of "|" from left to right, so the literals keep their printed order, on which
  // the position numbers in histories rely.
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
    // Turned into a negated "=". A minus in front has already cleared the sign, so -(a!=b) ends up
    // as the positive literal a=b.
    if (l.atom.name == "!=" && l.atom.args.size() == 2) {
      l.atom.name = "=";
      l.sign = !l.sign;
    }
    out->push_back(l);
  }

  // Reading past the end gives a null character, which is neither space, name nor symbol, so the
  // scanning loops stop without bounds checks.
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
    // The longest run of symbol characters is one token: "| -" gives "|" and later a minus, while
    // "|-" without a blank would be a single unknown operator. "mod" is an operator only as a
    // whole word, not as the start of "model".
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
    // With max below 500 a leading minus is not accepted. For "-P(x) | Q" the operand is read at
    // 499, which stops before "|" (790), so the minus covers P(x) alone.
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
      // The largest precedence the left operand may have: for "=" (xfx, 700) it is 699.
      int left_max = o->type == 3 ? o->prec : o->prec - 1;
      // In "a=b=c" the left side already has precedence 700, over the 699 allowed, so reading
      // stops and the unread "=c" makes clause() fail. A parenthesized term keeps left_prec 0 and
      // can stand left of any operator.
      if (left_prec > left_max) return true;
      p_ += name.size();
      Term rhs;
      // For xfy the right side may contain the same operator, so a|b|c becomes a|(b|c).
      if (!expr(o->type == 2 ? o->prec : o->prec - 1, &rhs)) return false;
      *t = Term{name, false, {*t, rhs}};
      left_prec = o->prec;
    }
  }
  // Reads a parenthesized term or a name with optional arguments. The target must be a fresh Term,
  // since arguments are appended to it. An empty argument list such as f() is rejected, because an
  // argument is read before ")" is looked for.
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
    // A name without arguments that starts with u to z is a variable, so x1 is one and f or x(a)
    // is not.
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

// Besides serving messages, this text is the key by which the rewriting steps recognize a
// candidate they already have.
std::string show(const Clause& c) {
  if (c.empty()) return "$F";
  std::string s;
  for (size_t i = 0; i < c.size(); i++) s += (i ? "|" : "") + std::string(c[i].sign ? "" : "-") + show_term(c[i].atom);
  return s;
}

// ---- Substitutions ----

Term rename(const Term& t, const std::string& tag) {
  // The tags contain a colon, which the reader does not accept in names, so a tagged variable
  // cannot meet one from a clause text. Repeated renaming stacks the tags (G:P:x), which keeps
  // variables from different steps apart.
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

// Bindings are followed until an unbound variable is reached: with x bound to f(y) and y to a, x
// becomes f(a). This ends only if no binding leads back to its own variable, which the occurs
// check ensures in unify and renaming apart ensures for match.
Term substitute(const Term& t, const Subst& s) {
  if (t.var) {
    auto it = s.find(t.name);
    return it == s.end() ? t : substitute(it->second, s);
  }
  Term r = t;
  for (Term& a : r.args) a = substitute(a, s);
  return r;
}

// Looks through the bindings as well: with y bound to f(x), x occurs in y.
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

// Bindings go into s as they are found and are not undone on failure, so a caller must drop s when
// this returns false. Only a bound variable at the top is replaced here; deeper ones are resolved
// when the recursion reaches them.
bool unify(const Term& a0, const Term& b0, Subst& s) {
  Term a = a0.var && s.count(a0.name) ? substitute(a0, s) : a0;
  Term b = b0.var && s.count(b0.name) ? substitute(b0, s) : b0;
  // Binding a variable to itself would make substitute run forever.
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
    // A repeated pattern variable must meet the identical term: P(x,x) matches P(a,a) but not
    // P(a,b).
    if (it != s.end()) return it->second == t;
    s[p.name] = t;
    return true;
  }
  // A variable of the instance behaves like a constant, so a pattern that is not a variable cannot
  // match it.
  if (t.var || p.name != t.name || p.args.size() != t.args.size()) return false;
  for (size_t i = 0; i < p.args.size(); i++)
    if (!match(p.args[i], t.args[i], s)) return false;
  return true;
}

// ---- Clause operations ----

Clause merge_duplicates(const Clause& c) {
  // The first copy stays and later ones go, so the order of the remaining literals is unchanged.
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
  // For P | $ans(x) | Q the literal Q at index 2 gets position 2, because the answer literal is
  // not counted.
  int n = 1;
  for (size_t k = 0; k < i; k++)
    if (!is_answer(c[k])) n++;
  return n;
}

// Variant test: a bijection of literals and of variables.
bool variant_terms(const Term& a, const Term& b, std::map<std::string, std::string>& ab,
                   std::map<std::string, std::string>& ba) {
  if (a.var != b.var) return false;
  // Both directions are recorded to keep the pairing one to one. For P(x,y) against P(z,z), x
  // takes z, and y then fails because z is already taken.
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
    // Pairing P(x) | P(y) | Q(x) with P(u) | P(v) | Q(v) first tries x with u, fails at Q, and
    // comes back to try x with v. The maps are copied for each attempt, so a failed one leaves no
    // pairs behind.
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
  // With equal sizes, using each literal of b at most once makes the pairing a bijection.
  // Equations are compared as written: a=b is no variant of b=a.
  if (a.size() != b.size()) return false;
  std::vector<bool> used(b.size(), false);
  return variant_from(a, b, 0, used, {}, {});
}

// D subsumes T: some substitution maps every non-answer literal of D into T.
bool subsumes_from(const Clause& d, size_t i, const Clause& t, const Subst& s) {
  if (i == d.size()) return true;
  if (is_answer(d[i])) return subsumes_from(d, i + 1, t, s);
  // Literals of t are not marked as used, so two literals of d may map onto the same one. The copy
  // of s lets the next literal of t start from the old bindings.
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
  // Passing an index past the end skips nothing and only instantiates, which is how instantiated()
  // uses it.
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

// Gives the answer literal only if there is exactly one and it has a single argument, the one form
// that can be folded into a conditional answer.
const Lit* only_answer(const Clause& c) {
  const Lit* found = nullptr;
  for (const Lit& l : c)
    if (is_answer(l)) found = &l;
  return answer_count(c) == 1 && found->atom.args.size() == 1 ? found : nullptr;
}

std::vector<Clause> resolvents(const Clause& g0, int gpos, const Clause& p0, int ppos,
                               bool synthesis) {
  // The parents may share variable names, or even be the same clause, so they are renamed apart
  // before unifying.
  Clause g = rename(g0, "G:");
  Clause p = rename(p0, "P:");
  std::vector<Clause> out;
  for (size_t i = 0; i < g.size(); i++) {
    // A position of 0 means the history names none, and then each non-answer literal is tried.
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
        // The literals of g come before those of p in r, so the first answer found belongs to g
        // and the second to p.
        for (size_t k = 0; k < r.size(); k++) {
          if (!is_answer(r[k])) continue;
          if (a1 == r.size()) a1 = k;
          else if (a2 == r.size()) a2 = k;
        }
        Term cond = substitute(g[i].atom, s);
        Term ag = r[a1].atom.args[0], ap = r[a2].atom.args[0];
        // If g holds -C with answer s and p holds C with answer t, the result is if(C,s,t): where
        // C is true, the clause with -C is the one that must supply the answer.
        Term neg = g[i].sign ? ap : ag, pos = g[i].sign ? ag : ap;
        r[a2].atom.args[0] = Term{"if", false, {cond, neg, pos}};
        r.erase(r.begin() + static_cast<long>(a1));
      }
      out.push_back(r);
    }
  }
  return out;
}

// Unifies two literals of the same sign and drops the later one. Positions of 0 try all pairs;
// given positions must come in ascending order, since j runs above i.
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

// A factor replaces its clause only when it also subsumes it. P(x) | P(a) gives P(a), which does;
// P(x,y) | P(y,x) gives P(x,x), which does not match P(x,y) and is left out.
std::vector<Clause> factor_simplified(const std::vector<Clause>& in) {
  std::vector<Clause> out;
  for (const Clause& c : in)
    for (const Clause& f : factors(c, 0, 0))
      if (subsumes(f, c)) out.push_back(f);
  return out;
}

// Whether d's literals map onto literals of t by one substitution,
// equations either way round.
bool subsumes_eq_from(const Clause& d, size_t i, const Clause& t, const Subst& s) {
  if (i == d.size()) return true;
  for (const Lit& l : t) {
    if (l.sign != d[i].sign) continue;
    // The equation is also tried with its sides exchanged, so a unit a=b can map onto b=a.
    std::vector<Term> forms = {d[i].atom};
    if (d[i].atom.name == "=" && d[i].atom.args.size() == 2)
      forms.push_back(Term{"=", false, {d[i].atom.args[1], d[i].atom.args[0]}});
    for (const Term& f : forms) {
      Subst s2 = s;
      if (match(f, l.atom, s2) && subsumes_eq_from(d, i + 1, t, s2)) return true;
    }
  }
  return false;
}

// Subsumption resolution with d: a literal of c goes when d subsumes c
// with that literal negated.
std::vector<Clause> subsumption_resolved(const std::vector<Clause>& in, const Clause& d0) {
  // Clauses with answer literals are not used for this step, so subsumes_eq_from need not skip
  // any.
  const Clause d = rename(d0, "S:");
  std::vector<Clause> out;
  if (answer_count(d) > 0) return out;
  for (const Clause& c : in) {
    for (size_t i = 0; i < c.size(); i++) {
      if (is_answer(c[i])) continue;
      // For c = P(a) | Q(b) and d = -P(x), negating the first literal gives -P(a) | Q(b), which d
      // subsumes, so Q(b) is a candidate.
      Clause flipped = c;
      flipped[i].sign = !flipped[i].sign;
      if (subsumes_eq_from(d, 0, flipped, {})) out.push_back(without(c, i, {}));
    }
  }
  return out;
}

// Unit deletion with unit u: a literal of c whose complement u's literal
// matches is removed, and u's answer literals, instantiated, are added.
std::vector<Clause> unit_deleted(const std::vector<Clause>& in, const Clause& u0) {
  // The unit must have exactly one literal besides its answers, or there are no candidates.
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
        // The failed first attempt may have left bindings behind, so the substitution is emptied
        // before the exchanged form is matched.
        Term flipped{"=", false, {ul->atom.args[1], ul->atom.args[0]}};
        matched = match(flipped, c[i].atom, s);
      }
      if (!matched) continue;
      // Matching binds only variables of the unit, so the rest of c stays as it was. Each call
      // removes one literal per candidate.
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
  // Path entries count arguments from 1. An entry outside the argument range gives null, so a bad
  // position in a history fails the step instead of reading past the vector.
  for (size_t k = from; k < path.size(); k++) {
    const int a = path[k];
    if (a < 1 || static_cast<size_t>(a) > u->args.size()) return nullptr;
    u = &u->args[a - 1];
  }
  return u;
}

// Copies the term along the path and puts r at its end. The path must exist in t, as there is no
// range check here.
Term replaced(const Term& t, const std::vector<int>& path, size_t from, const Term& r) {
  if (from == path.size()) return r;
  Term c = t;
  c.args[path[from] - 1] = replaced(t.args[path[from] - 1], path, from + 1, r);
  return c;
}

Clause instantiated(const Clause& c, const Subst& s) { return without(c, c.size(), s); }

// Every non-variable place below the atoms of c, as a superposition
// history writes it: the literal's number, then the argument path.
std::vector<std::vector<int>> subterm_paths(const Clause& c) {
  std::vector<std::vector<int>> out;
  // Adds the path of t and then those of its arguments, leaving out variables. For P(f(a),x) as
  // literal 1 the paths are 1.1 and 1.1.1.
  std::function<void(const Term&, std::vector<int>&)> visit = [&](const Term& t, std::vector<int>& path) {
    if (t.var) return;
    out.push_back(path);
    for (size_t a = 0; a < t.args.size(); a++) {
      path.push_back(static_cast<int>(a) + 1);
      visit(t.args[a], path);
      path.pop_back();
    }
  };
  for (size_t k = 0; k < c.size(); k++) {
    for (size_t a = 0; a < c[k].atom.args.size(); a++) {
      std::vector<int> path{static_cast<int>(k) + 1, static_cast<int>(a) + 1};
      visit(c[k].atom.args[a], path);
    }
  }
  return out;
}

// sup,F.i.side,D.k.path: superposition from side `side` of literal i of F
// into the subterm at `path` of literal k of D.
bool superposant(const Clause& f0, const std::vector<int>& fp, const Clause& d0, const std::vector<int>& dp,
                 Clause* out) {
  if (fp.size() != 2 || dp.size() < 2) return false;
  Clause f = rename(f0, "F:"), d = rename(d0, "D:");
  // A literal number of 0 turns into a huge index here and is refused by the size test below.
  const size_t i = static_cast<size_t>(fp[0] - 1), k = static_cast<size_t>(dp[0] - 1);
  if (i >= f.size() || k >= d.size() || !f[i].sign || !is_eq(f[i]) || (fp[1] != 1 && fp[1] != 2)) return false;
  const Term& s = f[i].atom.args[fp[1] - 1];
  // Picks the other side of the equation: side 1 gives args[1], side 2 gives args[0].
  const Term& t = f[i].atom.args[2 - fp[1]];
  const Term* u = at_path(d[k].atom, dp, 1);
  if (!u || u->var) return false;
  Subst sub;
  if (!unify(s, *u, sub)) return false;
  Clause r;
  for (size_t m = 0; m < d.size(); m++) {
    // The path is followed in the uninstantiated atom, where it was resolved, and the substitution
    // is applied afterwards. With a=b into P(a) at 1.1 this gives P(b); the remaining literals of
    // F are appended.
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
  // Renaming also keeps substitute from looping when the target holds variables of the same names
  // as the equation.
  Clause u = rename(u0, "R:");
  if (u.size() != 1 || !u[0].sign || !is_eq(u[0])) return out;
  std::function<void(const Term&, std::set<std::string>&)> vars = [&](const Term& t, std::set<std::string>& out) {
    if (t.var) out.insert(t.name);
    for (const Term& a : t.args) vars(a, out);
  };
  for (int dir = 0; dir < 2; dir++) {
    const Term& l = u[0].atom.args[dir];
    const Term& r = u[0].atom.args[1 - dir];
    // A bare variable as left side would match at every place.
    if (l.var) continue;
    // A rewrite step brings in no variable the matched side lacks.
    std::set<std::string> in_l, in_r;
    vars(l, in_l);
    vars(r, in_r);
    if (!std::includes(in_l.begin(), in_l.end(), in_r.begin(), in_r.end())) continue;
    std::function<void(const Term&, std::vector<int>&, size_t)> visit = [&](const Term& t, std::vector<int>& path,
                                                                             size_t lit) {
      Subst s;
      // Each match yields its own candidate with just that place rewritten, so f(a,a) under a=b
      // gives f(b,a) and f(a,b). Rewriting both places takes two steps.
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

// The clause with the sides of any of its equations exchanged (itself
// included).
std::vector<Clause> with_flips(const Clause& c) {
  std::vector<Clause> out{c};
  for (size_t k = 0; k < c.size(); k++) {
    if (!is_eq(c[k])) continue;
    // Only the clauses present before this equation are exchanged, so each equation at most
    // doubles the list: two equations give four clauses. The cap of 256 is reached with eight.
    const size_t n = out.size();
    for (size_t j = 0; j < n && out.size() < 256; j++) {
      Clause f = out[j];
      std::swap(f[k].atom.args[0], f[k].atom.args[1]);
      out.push_back(f);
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

// Splits at commas: "binary,12.1,7.2" gives the word binary, number 12 with position 1, and number
// 7 with position 2. An empty history gives an empty list.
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

// For "12,11 [binary,5.1,3.1] P(a)." the number taken is 11 and the history is the text in the
// brackets. The line must not be empty, because its last character is read.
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
  // Leaves out the "] " in front and the closing full stop, three characters in all.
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
  // Works line by line but collects text in pending, so a clause may span lines and a line may
  // hold several clauses. Text that does not read as a clause is left out.
  std::vector<Clause> out;
  std::stringstream ss(job);
  std::string line, pending;
  bool in_list = false;
  while (std::getline(ss, line)) {
    size_t pct = line.find('%');
    if (pct != std::string::npos) line = line.substr(0, pct);
    // "list(" is also part of "formula_list(" and "weight_list(", so these are excluded by name.
    // What follows on the opening line is not read.
    if (line.find("list(") != std::string::npos && line.find("end_of_list") == std::string::npos &&
        line.find("formula_list") == std::string::npos && line.find("weight_list") == std::string::npos) {
      in_list = true;
      continue;
    }
    if (!in_list) continue;
    pending += line + " ";
    size_t dot;
    // A clause ends at its full stop. The end_of_list mark arrives the same way and closes the
    // list, after which text is ignored until the next list opens.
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
  // The first item names the rule, which sets cands and leaves i at the first simplification; the
  // loop further down then applies the simplifications in printed order. A false result with
  // unknown set means the step could not be checked, otherwise it is an error.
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
    // Without a position the value is 0, which resolvents takes as any literal.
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
  } else if (rule == "sup" || rule == "er" || rule == "ef" || rule == "ores" || rule == "ofactor" ||
             rule == "rw") {
    super_step = true;
    Clause a, b;
    auto bad = [&]() {
      *why = "bad " + rule + " history";
      return false;
    };
    // A native history gives the literals and positions of the step; a
    // TSTP record names only the parents, and then every place the rule
    // could have used is tried.
    if (rule == "sup" || rule == "ores") {
      if (h.size() < 3 || !h[1].word.empty() || !h[2].word.empty()) return bad();
      if (!clause_of(h[1].number, &a) || !clause_of(h[2].number, &b)) return false;
      i = 3;
    } else {
      if (h.size() < 2 || !h[1].word.empty() || !clause_of(h[1].number, &a)) return bad();
      i = rule == "rw" ? 1 : 2;
    }
    // With positions, only the stated literals and sides are tried; without them, every choice the
    // rule allows becomes a candidate.
    const bool placed = rule == "rw" || !h[1].positions.empty();
    if (rule == "sup") {
      std::vector<std::pair<std::vector<int>, std::vector<int>>> places;
      if (placed) {
        places.push_back({h[1].positions, h[2].positions});
      } else {
        // Each positive equation of the first parent is used from both sides into each
        // non-variable place of the second. Choices that do not unify yield no candidate.
        for (size_t fi = 0; fi < a.size(); fi++) {
          if (!a[fi].sign || !is_eq(a[fi])) continue;
          for (int side = 1; side <= 2; side++)
            for (std::vector<int>& path : subterm_paths(b))
              places.push_back({{static_cast<int>(fi) + 1, side}, path});
        }
      }
      for (const auto& pl : places) {
        Clause r;
        if (superposant(a, pl.first, b, pl.second, &r)) cands.push_back(r);
      }
    } else if (rule == "ores") {
      if (placed && (h[1].positions.size() != 1 || h[2].positions.size() != 1)) return bad();
      Clause p = rename(a, "P:"), n = rename(b, "N:");
      for (size_t pi = 0; pi < p.size(); pi++) {
        for (size_t ni = 0; ni < n.size(); ni++) {
          if (placed && (pi + 1 != static_cast<size_t>(h[1].positions[0]) ||
                         ni + 1 != static_cast<size_t>(h[2].positions[0])))
            continue;
          Subst sub;
          if (!p[pi].sign || n[ni].sign || !unify(p[pi].atom, n[ni].atom, sub)) continue;
          // Positive parent's rest first, then the negative parent's; the later variant test does
          // not depend on literal order.
          Clause r = without(p, pi, sub);
          Clause rest = without(n, ni, sub);
          r.insert(r.end(), rest.begin(), rest.end());
          cands.push_back(r);
        }
      }
    } else if (rule == "rw") {
      // Backward rewriting: the parent, then the units.
      cands = {a};
      // For "rw,5,7,9" the parent 5 has been fetched already; its item becomes the step word and i
      // stays at 1, so the loop below reads 7 and 9 as the rewriting units.
      h[1].word = "rw";  // the rest are read as the units of a rewrite step
    } else {
      const std::vector<int>& ps = h[1].positions;
      const Clause& c = a;
      // Compares the stated positions with the choice at hand, entry by entry and in length.
      // Without positions any choice is accepted.
      auto wanted = [&](std::initializer_list<size_t> at) {
        if (!placed) return true;
        size_t j = 0;
        for (size_t v : at) {
          if (j >= ps.size() || static_cast<size_t>(ps[j]) != v) return false;
          j++;
        }
        return j == ps.size();
      };
      if (placed && !((rule == "er" && ps.size() == 1) || (rule == "ofactor" && ps.size() == 2) ||
                      (rule == "ef" && ps.size() == 4)))
        return bad();
      for (size_t k = 0; k < c.size(); k++) {
        if (rule == "er") {
          Subst sub;
          // Equality resolution: a disequation whose sides unify is removed, and the unifier is
          // applied to the rest.
          if (wanted({k + 1}) && !c[k].sign && is_eq(c[k]) && unify(c[k].atom.args[0], c[k].atom.args[1], sub))
            cands.push_back(without(c, k, sub));
          continue;
        }
        for (size_t m = 0; m < c.size(); m++) {
          if (m == k) continue;
          if (rule == "ofactor") {
            Subst sub;
            // Both literals must be positive. Literal m goes and k stays, so the order of the two
            // numbers matters.
            if (wanted({k + 1, m + 1}) && c[k].sign && c[m].sign && unify(c[k].atom, c[m].atom, sub))
              cands.push_back(without(c, m, sub));
            continue;
          }
          if (!is_eq(c[k]) || !is_eq(c[m]) || !c[k].sign || !c[m].sign) continue;
          for (size_t sa = 1; sa <= 2; sa++) {
            for (size_t sb = 1; sb <= 2; sb++) {
              Subst sub;
              if (!wanted({k + 1, sa, m + 1, sb}) ||
                  !unify(c[k].atom.args[sa - 1], c[m].atom.args[sb - 1], sub))
                continue;
              Clause r = c;
              // For s=t (literal k) and u=v (literal m) with s and u unified, literal k becomes
              // t!=v and u=v stays. The index 2 - sa picks the side that was not unified.
              r[k] = Lit{false, Term{"=", false, {c[k].atom.args[2 - sa], c[m].atom.args[2 - sb]}}};
              cands.push_back(instantiated(r, sub));
            }
          }
        }
      }
    }
    if (cands.empty()) {
      *why = rule + " step does not apply";
      return false;
    }
  } else if (rule == "hyper" || rule == "neg_hyper" || rule == "ur") {
    // One clash of the first parent with each of the others in turn: the
    // resolvents of any literals, in any order, hold every clash result.
    Clause first;
    if (h.size() < 3 || !clause_of(h[1].number, &first)) return false;
    cands = {first};
    // The items up to the next word are the further parents. Each round resolves every candidate
    // so far with one of them on any pair of literals.
    for (i = 2; i < h.size() && h[i].word.empty(); i++) {
      Clause s;
      if (!clause_of(h[i].number, &s)) return false;
      std::vector<Clause> next;
      for (const Clause& c : cands) {
        for (Clause& r : resolvents(c, 0, s, 0, synthesis)) next.push_back(std::move(r));
        // The number of literal choices multiplies with each parent, so growth is cut off here and
        // the remaining candidates are not expanded.
        if (next.size() > 20000) break;
      }
      cands = std::move(next);
    }
  } else if (rule == "copy") {
    Clause c;
    if (h.size() < 2 || !clause_of(h[1].number, &c)) return false;
    cands = {c};
    i = 2;
  } else if (rule == "new_demod" || rule == "back_demod") {
    // A demodulator is its clause, perhaps with the equation's sides
    // exchanged; a back-demodulated clause is its parent, rewritten by
    // the demod step that follows.
    Clause c;
    if (h.size() < 2 || !h[1].word.empty() || !clause_of(h[1].number, &c)) return false;
    cands = rule == "new_demod" ? with_flips(c) : std::vector<Clause>{c};
    i = 2;
  } else if (rule == "para_into" || rule == "para_from") {
    // Paramodulation from an equation of either parent into a non-variable
    // place of the other, either side of the equation.
    Clause a, b;
    if (h.size() < 3 || !h[1].word.empty() || !h[2].word.empty()) {
      *why = "bad " + rule + " history";
      return false;
    }
    if (!clause_of(h[1].number, &a) || !clause_of(h[2].number, &b)) return false;
    // The history does not say which parent holds the equation, so both roles are tried.
    for (int turn = 0; turn < 2; turn++) {
      const Clause& from = turn == 0 ? a : b;
      const Clause& into = turn == 0 ? b : a;
      for (size_t fi = 0; fi < from.size(); fi++) {
        if (!from[fi].sign || !is_eq(from[fi])) continue;
        for (int side = 1; side <= 2; side++) {
          for (const std::vector<int>& path : subterm_paths(into)) {
            Clause r;
            if (superposant(from, {static_cast<int>(fi) + 1, side}, into, path, &r)) cands.push_back(r);
          }
        }
      }
    }
    i = 3;
  } else {
    *why = "rule " + rule + " not checked";
    *unknown = true;
    return false;
  }
  // Each branch must move i past its word and its numbers, or the loop would not end. An empty
  // candidate list passes through the later steps unchanged and makes the caller report that the
  // clause does not follow.
  while (i < h.size()) {
    if (h[i].word == "rw" && super_step) {
      // One rewrite step per listed unit, in the order listed.
      i++;
      while (i < h.size() && h[i].word.empty()) {
        Clause u;
        if (!clause_of(h[i].number, &u)) return false;
        std::vector<Clause> next;
        // Different places or candidates can lead to the same clause; keeping one copy holds the
        // list down over several steps.
        std::set<std::string> seen;
        for (const Clause& c : cands)
          for (const Clause& n : rewritten_once(c, u))
            if (seen.insert(show(n)).second) next.push_back(n);
        // Giving up marks the step as unchecked and not as wrong, since the search was cut short.
        if (next.size() > 5000) {
          *why = "too many rewriting candidates";
          *unknown = true;
          return false;
        }
        cands = next;
        i++;
      }
    } else if ((h[i].word == "unit_del" || h[i].word == "sres") && super_step) {
      // Each listed clause cuts a literal: a unit by unit deletion, any
      // clause by subsumption resolution.
      const bool unit = h[i].word == "unit_del";
      // Duplicate and trivial literals go first because a cut removes one literal at a time: a
      // second copy would otherwise survive it.
      for (Clause& c : cands) c = without_trivial(merge_duplicates(c));
      i++;
      while (i < h.size() && h[i].word.empty()) {
        Clause d;
        if (!clause_of(h[i].number, &d)) return false;
        cands = unit ? unit_deleted(cands, d) : subsumption_resolved(cands, d);
        i++;
      }
    } else if (h[i].word == "demod") {
      // Each listed demodulator rewrites at least once, in the order
      // listed; a few repeated applications of one are tried.
      i++;
      while (i < h.size() && h[i].word.empty()) {
        // A report's proof need not list the demodulators of the input.
        if (!known.count(h[i].number)) {
          *why = "demodulator " + std::to_string(h[i].number) + " not in the proof";
          *unknown = true;
          return false;
        }
        const Clause u = known.at(h[i].number);
        std::vector<Clause> next;
        std::set<std::string> seen;
        std::vector<Clause> frontier = cands;
        // Round n holds the clauses reached by n applications of the demodulator, up to four, and
        // all rounds are collected in next. Clauses seen before are not expanded again, so an
        // equation usable in both directions does not go round in circles.
        for (int round = 0; round < 4 && !frontier.empty() && next.size() <= 5000; round++) {
          std::vector<Clause> grown;
          for (const Clause& c : frontier)
            for (const Clause& n : rewritten_once(c, u))
              if (seen.insert(show(n)).second) grown.push_back(n);
          next.insert(next.end(), grown.begin(), grown.end());
          frontier = std::move(grown);
        }
        if (next.size() > 5000) {
          *why = "too many demodulation candidates";
          *unknown = true;
          return false;
        }
        cands = next;
        i++;
      }
    } else if (h[i].word == "flip") {
      std::vector<Clause> next;
      // Which equations were exchanged is not looked up: every combination is a candidate, the
      // unchanged clause included.
      for (const Clause& c : cands)
        for (Clause& f : with_flips(c)) next.push_back(std::move(f));
      cands = next;
      i++;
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
      // A word without a branch is a step this checker does not know, hence unchecked; a number
      // with no step to belong to is a malformed history, hence an error.
      return false;
    }
  }
  // The superposition steps drop such literals without a history entry, so the candidates are
  // brought to the same form before comparison.
  if (super_step)
    for (Clause& c : cands) c = without_trivial(merge_duplicates(c));
  *out = cands;
  return true;
}

}  // namespace

// Handles each proof block of the report on its own, with a fresh map of clauses, since parents
// are looked up only within their block.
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
    // The next search starts at this block's end mark, so a block is not found twice.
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
      // Recorded before its step is checked and kept even if that fails, so one bad step does not
      // make every later line that cites it fail too.
      known[pl.id] = pl.clause;
      Clause derived = merge_duplicates(pl.clause);
      if (pl.history.empty()) {
        // Inputs given as formulas were turned into clauses by the program, so there is no input
        // text to compare with and the line is listed as unchecked.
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

// A distinct object keeps its quotes in the name, so "a" in quotes and the constant a remain
// different symbols.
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
    // $false adds nothing to a disjunction, so a clause that is just $false becomes the empty
    // clause. A literal $true or a negated $false has no form here and makes the reading fail.
    if (a->kind == K::False && lit.sign) continue;
    if (a->kind == K::True || a->kind == K::False) return false;
    // Combined with a negation in front, ~(a != b) comes out as the positive literal a = b.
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
  // Reads one record from the start of the text; whatever follows it is not looked at. The string
  // is held by reference and must outlive the reader.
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
        // A parent may be a nested inference or a name. If the word is not "inference" the
        // position goes back, so that name() can also read a quoted name.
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
    // Added after the parents have been read, which puts inner steps first: a unit_del around a
    // binary of c1 and c2, with c3 as unit, gives binary with c1 and c2, then unit_del with c3.
    // That is the order in which the steps were applied.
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
    // A backslash skips the character after it, so an escaped quote does not end the text.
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
    // Counts brackets so that inner lists do not end the outer one. Returns false if the text ends
    // before the list is closed.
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


// ---- Formula steps: Skolemization and clausification ----

// A formula in negation normal form with flattened junctions.  Every
// quantifier binds a variable of its own ("V#1", "V#2", ...), so that
// variables are told apart by name alone.
struct Nnf {
  enum Kind { True, False, Literal, And, Or, All, Ex };
  Kind kind = True;
  Lit lit;
  std::string var;  // All, Ex
  std::vector<Nnf> kids;
};

class NnfBuilder {
 public:
  // Numbering starts at V#1 in each builder, so two formulas built separately reuse the same names
  // for unrelated variables. SkolemCheck therefore pairs them through a map.
  Nnf build(const tptp::Formula& f) { return nnf(f, true); }

 private:
  Term term(const tptp::Term& t) {
    Term r;
    r.name = t.kind == tptp::Term::Kind::DistinctObject ? "\"" + t.name + "\"" : t.name;
    r.var = t.kind == tptp::Term::Kind::Variable;
    if (r.var) {
      // A variable bound by no quantifier keeps its own name.
      auto it = env_.find(t.name);
      if (it != env_.end()) r.name = it->second;
    }
    for (const tptp::Term& a : t.args) r.args.push_back(term(a));
    return r;
  }

  // Takes up the parts of a nested junction of the same kind, so p & (q & r) and (p & q) & r both
  // give one list of three. A single part stands for itself, and an empty conjunction is true, an
  // empty disjunction false.
  static Nnf junction(Nnf::Kind k, std::vector<Nnf> parts) {
    Nnf j;
    j.kind = k;
    for (Nnf& p : parts) {
      if (p.kind == k) {
        for (Nnf& q : p.kids) j.kids.push_back(std::move(q));
      } else {
        j.kids.push_back(std::move(p));
      }
    }
    if (j.kids.empty()) j.kind = k == Nnf::And ? Nnf::True : Nnf::False;
    if (j.kids.size() == 1) return std::move(j.kids[0]);
    return j;
  }

  Nnf nnf(const tptp::Formula& f, bool pos) {
    using K = tptp::Formula::Kind;
    const auto& c = f.children;
    switch (f.kind) {
      case K::True:
      case K::False: {
        Nnf n;
        n.kind = (f.kind == K::True) == pos ? Nnf::True : Nnf::False;
        return n;
      }
      case K::Atom:
      case K::Equal:
      case K::NotEqual: {
        Nnf n;
        n.kind = Nnf::Literal;
        // A disequation is a negated equation, so ~(a != b), reached with pos false, gives the
        // positive literal.
        n.lit.sign = (f.kind != K::NotEqual) == pos;
        if (f.kind == K::Atom) {
          n.lit.atom.name = f.name;
          for (const tptp::Term& a : f.args) n.lit.atom.args.push_back(term(a));
        } else {
          n.lit.atom = Term{"=", false, {term(f.args[0]), term(f.args[1])}};
        }
        return n;
      }
      case K::Not: return nnf(c[0], !pos);
      case K::And:
      case K::Or: {
        std::vector<Nnf> parts;
        for (const tptp::Formula& k : c) parts.push_back(nnf(k, pos));
        return junction((f.kind == K::And) == pos ? Nnf::And : Nnf::Or, std::move(parts));
      }
      case K::Implies:
      case K::ImpliedBy: {
        const tptp::Formula& a = f.kind == K::Implies ? c[0] : c[1];
        const tptp::Formula& b = f.kind == K::Implies ? c[1] : c[0];
        // a => b becomes ~a | b, and its negation a & ~b. ImpliedBy has exchanged its sides above.
        if (pos) return junction(Nnf::Or, vec(nnf(a, false), nnf(b, true)));
        return junction(Nnf::And, vec(nnf(a, true), nnf(b, false)));
      }
      case K::Iff:
      case K::Xor: {
        // a <=> b: (~a | b) & (a | ~b); its negation: (a | b) & (~a | ~b).
        const bool iff = (f.kind == K::Iff) == pos;
        // Each side is translated twice, once under each sign. A quantifier inside thus yields two
        // binders with numbers of their own, and each existential among them counts separately in
        // SkolemCheck.
        Nnf left = iff ? junction(Nnf::Or, vec(nnf(c[0], false), nnf(c[1], true)))
                       : junction(Nnf::Or, vec(nnf(c[0], true), nnf(c[1], true)));
        Nnf right = iff ? junction(Nnf::Or, vec(nnf(c[0], true), nnf(c[1], false)))
                        : junction(Nnf::Or, vec(nnf(c[0], false), nnf(c[1], false)));
        return junction(Nnf::And, vec(std::move(left), std::move(right)));
      }
      case K::Nor:
      case K::Nand: {
        std::vector<Nnf> parts;
        // The parts are taken negated: nor is a conjunction of negations, nand a disjunction of
        // them, and negating the whole exchanges the two.
        for (const tptp::Formula& k : c) parts.push_back(nnf(k, !pos));
        return junction((f.kind == K::Nor) == pos ? Nnf::And : Nnf::Or, std::move(parts));
      }
      case K::Forall:
      // Under a negation the quantifier changes its kind, and the body is translated with the same
      // sign.
      case K::Exists: return quantified(f, 0, (f.kind == K::Forall) == pos ? Nnf::All : Nnf::Ex, pos);
    }
    return Nnf{};
  }

  Nnf quantified(const tptp::Formula& f, size_t i, Nnf::Kind k, bool pos) {
    // One node is made per variable, so a quantifier over X and Y becomes two nested binders;
    // after the last variable comes the body.
    if (i == f.variables.size()) return nnf(f.children[0], pos);
    const std::string& v = f.variables[i];
    // An inner quantifier may reuse a name bound outside. The outer meaning is put back after the
    // body, so later occurrences outside the inner scope refer to the right binder.
    std::optional<std::string> saved;
    if (auto it = env_.find(v); it != env_.end()) saved = it->second;
    Nnf q;
    q.kind = k;
    q.var = "V#" + std::to_string(++count_);
    env_[v] = q.var;
    q.kids.push_back(quantified(f, i + 1, k, pos));
    if (saved) {
      env_[v] = *saved;
    } else {
      env_.erase(v);
    }
    return q;
  }

  static std::vector<Nnf> vec(Nnf a, Nnf b) {
    // An initializer list would copy the two trees; pushing them moves them.
    std::vector<Nnf> v;
    v.push_back(std::move(a));
    v.push_back(std::move(b));
    return v;
  }

  std::map<std::string, std::string> env_;
  int count_ = 0;
};

void term_symbols(const Term& t, std::set<std::string>& out) {
  if (!t.var) out.insert(t.name);
  for (const Term& a : t.args) term_symbols(a, out);
}

void term_variables(const Term& t, std::set<std::string>& out) {
  if (t.var) out.insert(t.name);
  for (const Term& a : t.args) term_variables(a, out);
}

// Collects predicate, function and constant names but no variables and no equality sign. These
// sets decide whether a Skolem symbol is new.
void formula_symbols(const tptp::Formula& f, std::set<std::string>& out) {
  if (f.kind == tptp::Formula::Kind::Atom) out.insert(f.name);
  for (const tptp::Term& a : f.args) term_symbols(from_tptp(a), out);
  for (const tptp::Formula& c : f.children) formula_symbols(c, out);
}

// Includes variables bound inside f, which strip() filters out by looking only at outer binders.
void nnf_variables(const Nnf& f, std::set<std::string>& out) {
  if (f.kind == Nnf::Literal) term_variables(f.lit.atom, out);
  for (const Nnf& k : f.kids) nnf_variables(k, out);
}

// Checks that `child` is `parent` with each existential quantifier (of the
// negation normal form) replaced by a term f(V1, ..., Vn) of a new symbol f
// of `fresh` whose arguments are distinct universal variables and include
// every universal variable the quantified formula depends on.  Each symbol
// stands for one quantifier.  The child is then satisfiable whenever the
// parent is.
class SkolemCheck {
 public:
  explicit SkolemCheck(const std::set<std::string>& fresh) : fresh_(fresh) {}

  bool check(const tptp::Formula& parent, const tptp::Formula& child, std::string* why) {
    // The existentials must be recorded by strip() before matching, because match_term tells the
    // parent's variables apart by looking them up there.
    Nnf p = strip(NnfBuilder().build(parent), {});
    Nnf c = NnfBuilder().build(child);
    if (!match(p, c)) {
      *why = "not the parent with its existentials replaced";
      return false;
    }
    for (const auto& [var, ex] : ex_) {
      // An existential whose variable does not occur in the matrix has no term and nothing to
      // check.
      if (!ex.term) continue;
      std::set<std::string> args;
      for (const Term& a : ex.term->args) args.insert(a.name);
      for (const std::string& u : ex.needs) {
        // The needs are named by the parent's variables and the term's arguments by the child's,
        // so each is translated before the test.
        auto it = universal_.find(u);
        if (it == universal_.end() || !args.count(it->second)) {
          *why = "Skolem term " + show_term(*ex.term) + " misses a variable it depends on";
          return false;
        }
      }
    }
    return true;
  }

 private:
  struct Existential {
    std::set<std::string> needs;  // universal variables the scope depends on
    std::optional<Term> term;     // the Skolem term that replaced it
  };

  // The formula without its existential quantifiers, each recorded with
  // the universal variables of `outer` free in its scope (through the
  // existentials it depends on, too).
  Nnf strip(Nnf f, std::vector<std::string> outer) {
    if (f.kind == Nnf::Ex) {
      std::set<std::string> free;
      nnf_variables(f.kids[0], free);
      Existential e;
      // In ![X]: ?[Y]: (p(X,Y) & ?[Z]: q(Y,Z)) the scope of Z does not mention X, but Y depends on
      // X, so Z needs X as well. Outer existentials are already recorded at this point, which
      // makes the needs complete.
      for (const std::string& v : free) {
        if (std::find(outer.begin(), outer.end(), v) != outer.end()) e.needs.insert(v);
        if (auto it = ex_.find(v); it != ex_.end())
          e.needs.insert(it->second.needs.begin(), it->second.needs.end());
      }
      ex_[f.var] = e;
      return strip(std::move(f.kids[0]), outer);
    }
    // The list is passed by value, so a universal is seen only inside its own scope and not by
    // neighbouring parts.
    if (f.kind == Nnf::All) outer.push_back(f.var);
    std::vector<Nnf> kids;
    for (Nnf& k : f.kids) kids.push_back(strip(std::move(k), outer));
    f.kids.clear();
    for (Nnf& k : kids) {
      // Removing an existential can leave a junction inside its own kind.
      if (k.kind == f.kind && (f.kind == Nnf::And || f.kind == Nnf::Or)) {
        for (Nnf& q : k.kids) f.kids.push_back(std::move(q));
      } else {
        f.kids.push_back(std::move(k));
      }
    }
    return f;
  }

  bool match_term(const Term& p, const Term& c) {
    if (p.var) {
      if (auto it = ex_.find(p.name); it != ex_.end()) {
        Existential& e = it->second;
        // Every further occurrence of the existential must be replaced by the very same term.
        if (e.term) return *e.term == c;
        // At the first occurrence the symbol must be one declared new and not yet taken by another
        // existential.
        if (c.var || !fresh_.count(c.name) || used_.count(c.name)) return false;
        std::set<std::string> args;
        for (const Term& a : c.args) {
          // Each argument must be a universal variable in scope at this place, and none may occur
          // twice.
          if (!a.var || !bound_c_.count(a.name) || !args.insert(a.name).second) return false;
        }
        used_.insert(c.name);
        e.term = c;
        return true;
      }
      auto it = universal_.find(p.name);
      return c.var && it != universal_.end() && it->second == c.name;
    }
    if (c.var || p.name != c.name || p.args.size() != c.args.size()) return false;
    for (size_t i = 0; i < p.args.size(); i++)
      if (!match_term(p.args[i], c.args[i])) return false;
    return true;
  }

  bool match(const Nnf& p, const Nnf& c) {
    // The parts of a junction are compared in order, so the child must keep the parent's order of
    // conjuncts and disjuncts.
    if (p.kind != c.kind || p.kids.size() != c.kids.size()) return false;
    if (p.kind == Nnf::Literal) return p.lit.sign == c.lit.sign && match_term(p.lit.atom, c.lit.atom);
    if (p.kind == Nnf::All) {
      universal_[p.var] = c.var;
      bound_c_.insert(c.var);
    }
    for (size_t i = 0; i < p.kids.size(); i++)
      if (!match(p.kids[i], c.kids[i])) return false;
    // Leaving the quantifier ends the variable's scope, so a Skolem term further on cannot use it.
    if (p.kind == Nnf::All) bound_c_.erase(c.var);
    return true;
  }

  const std::set<std::string>& fresh_;
  std::map<std::string, Existential> ex_;
  std::map<std::string, std::string> universal_;  // parent variable -> child variable
  std::set<std::string> bound_c_;                 // child variables in scope
  std::set<std::string> used_;                    // Skolem symbols taken
};

// Whether clause c follows from the universal formula f and the unit
// clauses `units`: for some instance of f's variables, f's matrix implies
// c propositionally (atoms told apart as texts, the sides of an equation
// unordered), where an atom of the instance that is an instance of a
// unit's atom has the unit's truth value.  1: it follows, 0: it does not,
// -1: the search was too large to decide.
class ClausifyCheck {
 public:
  // Uses the members for one check only: the literal list, the try counter and the existential
  // flag are not reset, so each check needs a new object.
  int check(const tptp::Formula& parent, const std::vector<Lit>& units, const Clause& c,
            std::string* why) {
    units_ = units;
    Nnf f = NnfBuilder().build(parent);
    matrix_ = drop_universals(std::move(f));
    if (has_existential_) {
      *why = "the parent has an existential quantifier";
      return 0;
    }
    // Stores pointers into matrix_, which therefore must not be changed or moved after this line.
    collect(matrix_);
    clause_ = c;
    Subst s;
    bool capped = false;
    if (search(0, s, &capped)) return 1;
    *why = capped ? "too many instances to try" : "does not follow from its parent";
    return capped ? -1 : 0;
  }

 private:
  Nnf drop_universals(Nnf f) {
    // The quantifier is dropped all the same, but the flag makes check() refuse the parent.
    if (f.kind == Nnf::Ex) has_existential_ = true;
    if (f.kind == Nnf::All || f.kind == Nnf::Ex) return drop_universals(std::move(f.kids[0]));
    std::vector<Nnf> kids;
    for (Nnf& k : f.kids) kids.push_back(drop_universals(std::move(k)));
    f.kids.clear();
    for (Nnf& k : kids) {
      // Dropping a quantifier can bring a junction directly under one of its own kind; its parts
      // are taken up into the outer one.
      if (k.kind == f.kind) {
        for (Nnf& q : k.kids) f.kids.push_back(std::move(q));
      } else {
        f.kids.push_back(std::move(k));
      }
    }
    return f;
  }

  void collect(const Nnf& f) {
    if (f.kind == Nnf::Literal) literals_.push_back(&f.lit);
    for (const Nnf& k : f.kids) collect(k);
  }

  static std::string key_of(const Term& t) {
    // The question mark keeps a variable apart from a constant of the same name. A matrix variable
    // left unbound thus acts as an arbitrary constant.
    std::string s = (t.var ? "?" : "") + t.name;
    if (!t.args.empty()) {
      s += "(";
      for (size_t i = 0; i < t.args.size(); i++) s += (i ? "," : "") + key_of(t.args[i]);
      s += ")";
    }
    return s;
  }
  static std::string atom_key(const Term& a) {
    if (a.name == "=" && a.args.size() == 2) {
      std::string l = key_of(a.args[0]), r = key_of(a.args[1]);
      // The two sides are put in text order, so a=b and b=a get one key and one truth value.
      if (r < l) std::swap(l, r);
      return "=(" + l + "," + r + ")";
    }
    return key_of(a);
  }

  // Each literal of the clause is matched to a literal of the matrix of
  // the same sign (or left to follow otherwise), building the instance.
  bool search(size_t i, Subst& s, bool* capped) {
    // Counts calls over the whole search, not per literal, since matching and skipping together
    // grow exponentially with the clause length.
    if (++tries_ > 20000) {
      *capped = true;
      return false;
    }
    if (i == clause_.size()) return entails(s, capped);
    const Lit& l = clause_[i];
    for (const Lit* m : literals_) {
      if (m->sign != l.sign) continue;
      for (int flip = 0; flip < 2; flip++) {
        Term pattern = m->atom;
        if (flip) {
          if (pattern.name != "=" || pattern.args.size() != 2) break;
          std::swap(pattern.args[0], pattern.args[1]);
        }
        Subst t = s;
        // The variables of the matrix are named V#n, which cannot collide with those of the
        // clause, so matching needs no renaming here.
        if (match(pattern, l.atom, t) && search(i + 1, t, capped)) return true;
        if (*capped) return false;
      }
    }
    // A literal without a match may still be superfluous or follow from the others, so the search
    // also goes on without it.
    return search(i + 1, s, capped);
  }

  // The matrix under s, with the clause's literals false, is unsatisfiable.
  bool entails(const Subst& s, bool* capped) {
    std::map<std::string, bool> value;
    for (const Lit& l : clause_) {
      const std::string k = atom_key(l.atom);
      // To refute, each literal of the clause is assumed false. For p | ~p the second literal
      // wants the opposite value of p, so the clause is a tautology and holds anyway.
      auto [it, fresh] = value.emplace(k, !l.sign);
      if (!fresh && it->second != !l.sign) return true;  // a tautology
    }
    keys_.clear();
    for (const Lit* m : literals_) {
      const Term a = substitute(m->atom, s);
      const std::string k = atom_key(a);
      // The keys depend on s, so they are rebuilt for each instance; eval() finds a literal's
      // value through them.
      keys_[m] = k;
      for (const Lit& u : units_) {
        bool holds = false;
        for (int flip = 0; flip < 2 && !holds; flip++) {
          Term pattern = rename(u.atom, "U:");
          if (flip) {
            if (pattern.name != "=" || pattern.args.size() != 2) break;
            std::swap(pattern.args[0], pattern.args[1]);
          }
          Subst t;
          // The unit is the pattern, so only its variables are bound: p(X) settles p(a), but p(a)
          // does not settle p(X).
          holds = match(pattern, a, t);
        }
        if (holds) {
          auto [it, fresh] = value.emplace(k, u.sign);
          if (!fresh && it->second != u.sign) return true;  // the premises contradict
        }
      }
    }
    long nodes = 0;
    const int sat = satisfiable(value, &nodes);
    // Being undecided counts as not entailed, but the flag keeps the final answer from being a
    // plain no.
    if (sat < 0) *capped = true;
    return sat == 0;
  }

  // 1: true, 0: false, -1: open.
  int eval(const Nnf& f, const std::map<std::string, bool>& value, const Lit** open) {
    switch (f.kind) {
      case Nnf::True: return 1;
      case Nnf::False: return 0;
      case Nnf::Literal: {
        auto it = value.find(keys_[&f.lit]);
        if (it == value.end()) {
          // Remembers the first literal without a value, which satisfiable() branches on.
          if (!*open) *open = &f.lit;
          return -1;
        }
        return it->second == f.lit.sign ? 1 : 0;
      }
      default: {
        // Only And and Or get here, as the quantifiers were dropped. A false part settles a
        // conjunction and a true part a disjunction, even if other parts are open.
        const bool conj = f.kind == Nnf::And;
        int r = conj ? 1 : 0;
        for (const Nnf& k : f.kids) {
          const int v = eval(k, value, open);
          if (v == (conj ? 0 : 1)) return v;
          if (v < 0) r = -1;
        }
        return r;
      }
    }
  }

  // 1: some values of the open atoms make the matrix true, 0: none, -1:
  // too many to try.
  int satisfiable(std::map<std::string, bool>& value, long* nodes) {
    if (++*nodes > 100000) return -1;
    const Lit* open = nullptr;
    const int v = eval(matrix_, value, &open);
    if (v >= 0) return v;
    // The result is open, so some literal had no value and the pointer is set.
    const std::string k = keys_[open];
    int result = 0;
    for (bool b : {true, false}) {
      value[k] = b;
      const int r = satisfiable(value, nodes);
      // Stops at a satisfying value, and also when the count ran out, so that -1 is passed up and
      // not taken for unsatisfiable.
      if (r != 0) {
        result = r;
        break;
      }
    }
    // Takes the guess back so that the caller's other branch starts from the same values.
    value.erase(k);
    return result;
  }

  Nnf matrix_;
  bool has_existential_ = false;
  std::vector<const Lit*> literals_;
  std::map<const Lit*, std::string> keys_;
  Clause clause_;
  std::vector<Lit> units_;
  long tries_ = 0;
};

// The symbols of new_symbols(skolem, [...]) in a source's useful info.
std::vector<std::string> new_skolem_symbols(const std::string& annotations) {
  // For new_symbols(skolem, [sk1,'a b']) the result is sk1 and a b. Without such a record the list
  // is empty, and then no symbol counts as new in SkolemCheck.
  std::vector<std::string> out;
  size_t at = annotations.find("new_symbols(");
  if (at == std::string::npos) return out;
  at = annotations.find('[', at);
  if (at == std::string::npos) return out;
  std::string name;
  bool quoted = false, any = false;
  for (size_t i = at + 1; i < annotations.size(); i++) {
    const char ch = annotations[i];
    if (quoted) {
      if (ch == '\\' && i + 1 < annotations.size()) {
        name += annotations[++i];
      } else if (ch == '\'') {
        quoted = false;
      } else {
        name += ch;
      }
      continue;
    }
    if (ch == '\'') {
      quoted = any = true;
    } else if (ch == ',' || ch == ']') {
      // The flag tells an empty list from a name, so [] adds nothing.
      if (any) out.push_back(name);
      name.clear();
      any = false;
      if (ch == ']') break;
    } else if (!std::isspace(static_cast<unsigned char>(ch))) {
      name += ch;
      any = true;
    }
  }
  return out;
}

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
  // The rest of the start line is skipped, so the block begins with the first formula.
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
  // Holds pointers into problem, which stays alive and unchanged until the function returns.
  for (const tptp::AnnotatedFormula& f : problem.problem.formulas) given[f.name] = &f;

  std::set<std::string> problem_symbols;
  for (const tptp::AnnotatedFormula& f : problem.problem.formulas) formula_symbols(f.formula, problem_symbols);
  std::map<std::string, tptp::Formula> fofs;  // the proof's fof lines by name
  std::set<std::string> introduced;           // Skolem symbols of earlier lines

  std::map<int, Clause> known;
  std::map<std::string, int> ids;  // proof line name -> number
  std::set<std::string> seen;
  int next_id = 1;
  bool last_false = false;
  for (const tptp::AnnotatedFormula& f : proof.problem.formulas) {
    const std::string line = tptp::to_tptp(f);
    Source src;
    std::string ann = f.annotations;
    // Removes a leading comma so that the source record comes first.
    if (size_t comma = ann.find(','); !ann.empty() && ann[0] == ',') ann = ann.substr(comma + 1);
    if (!SourceReader(ann).read(&src)) {
      result.errors.push_back("bad source: " + line);
      continue;
    }
    for (const auto& st : src.steps) {
      for (const std::string& p : st.second) {
        // Only names of earlier lines are accepted, which rules out circular proofs. The line's
        // own name is added after this test, so it cannot cite itself.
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
          // The variables of a cnf conjecture are implicitly universal, so it is closed with a
          // quantifier before negation; without that the negation would say something else.
          conj.push_back(it->second->language == tptp::Language::Cnf
                             ? tptp::Formula::quantified(tptp::Formula::Kind::Forall,
                                                         tptp::free_variables(c), c)
                             : c);
        }
        if (conj.empty() || !(tptp::negate_conjunction(conj) == f.formula))
          result.errors.push_back("not the negated conjectures: " + line);
      } else if (src.steps.size() == 1 && src.steps[0].first == "skolemize" &&
                 src.steps[0].second.size() == 1 && fofs.count(src.steps[0].second[0])) {
        // The new symbols occur neither in the problem nor in an earlier
        // line of the proof.
        const tptp::Formula& parent = fofs[src.steps[0].second[0]];
        std::set<std::string> fresh;
        std::set<std::string> in_parent;
        formula_symbols(parent, in_parent);
        bool ok = true;
        for (const std::string& n : new_skolem_symbols(ann)) {
          // A symbol used before could carry a meaning from elsewhere, and the step would no
          // longer preserve satisfiability.
          if (problem_symbols.count(n) || in_parent.count(n) || introduced.count(n)) ok = false;
          fresh.insert(n);
        }
        std::string why = "a new symbol is not new";
        if (ok) ok = SkolemCheck(fresh).check(parent, f.formula, &why);
        if (!ok) result.errors.push_back("skolemize: " + why + ": " + line);
        if (ok) result.steps++;
        // Kept even if the step failed, so that a later step cannot declare the same symbols as
        // new.
        introduced.insert(fresh.begin(), fresh.end());
      } else {
        result.errors.push_back("unknown formula step: " + line);
      }
      // Stored whether or not its step passed, so later steps are judged against the printed
      // formula.
      fofs[f.name] = f.formula;
      continue;
    }
    Clause c;
    if (!clause_from_tptp(f.formula, &c)) {
      result.errors.push_back("not a clause: " + line);
      continue;
    }
    // candidates_for works with numbers, so each clause line gets one in order of appearance;
    // formula lines have none.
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
    if (!src.steps.empty() && src.steps[0].first == "clausify") {
      // A clause of a formula, perhaps simplified at once by unit deletion
      // or factor simplification with other clauses.
      const std::vector<std::string>& ps = src.steps[0].second;
      // The parent must be a single formula line seen earlier in the proof.
      if (ps.size() != 1 || !fofs.count(ps[0])) {
        result.errors.push_back("clausify: the parent is no formula: " + line);
        continue;
      }
      std::vector<Lit> units;
      std::string other;
      for (size_t k = 1; k < src.steps.size(); k++) {
        const auto& st = src.steps[k];
        // Only these two simplifications can be covered by entailment from the formula and units;
        // another rule, or a parent that is not a unit clause, leaves the line unchecked.
        if (st.first != "unit_del" && st.first != "factor_simp") other = st.first;
        for (const std::string& p : st.second) {
          auto it = ids.find(p);
          if (it == ids.end() || known[it->second].size() != 1) {
            other = st.first + " with " + p;
          } else {
            units.push_back(known[it->second][0]);
          }
        }
      }
      if (!other.empty()) {
        result.unchecked.push_back("clausify followed by " + other + ": " + line);
        continue;
      }
      std::string why;
      // No attempt is made to repeat the simplifications: the final clause is tested directly for
      // following from the formula together with the units.
      const int r = ClausifyCheck().check(fofs[ps[0]], units, c, &why);
      if (r > 0) result.steps++;
      if (r == 0) result.errors.push_back("clausify: " + why + ": " + line);
      if (r < 0) result.unchecked.push_back("clausify: " + why + ": " + line);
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
        // A binary step on lines numbered 3 and 7 followed by unit_del with 5 becomes
        // "binary,3,7,unit_del,5". No positions are given, so candidates_for tries every place.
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
  // True only when the last line is a clause without literals, since the flag is cleared for
  // formula lines and set anew for each clause.
  result.refutation = last_false;
  if (!last_false) result.errors.push_back("the proof does not end with $false");
  return result;
}

}  // namespace tolvar::testing
