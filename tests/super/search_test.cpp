// Whole searches of the superposition strategy: every kept clause holds in
// a model of a satisfiable input; random unsatisfiable sets with equality
// are refuted and random satisfiable ones saturate.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "super/super_loop.h"
#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

// ---- clauses as text, read back and evaluated --------------------------------

struct Term {
  std::string name;
  std::vector<Term> args;
};
struct Lit {
  bool pos = true;
  bool eq = false;
  Term a, b;  // b: the right side of an equation
};
using Clause = std::vector<Lit>;

bool is_var(const Term& t) { return t.args.empty() && t.name[0] >= 'u' && t.name[0] <= 'z'; }

class Reader {
 public:
  explicit Reader(const std::string& s) {
    for (char c : s)
      if (c != ' ') s_ += c;
  }
  bool clause(Clause* out) {
    do {
      Lit l;
      if (!literal(&l)) return false;
      out->push_back(l);
    } while (eat('|'));
    return i_ == s_.size();
  }

 private:
  bool eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  bool eat(const char* w) {
    if (s_.compare(i_, std::string(w).size(), w) == 0) return i_ += std::string(w).size(), true;
    return false;
  }
  bool term(Term* t) {
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
      t->name += s_[i_++];
    if (t->name.empty()) return false;
    if (!eat('(')) return true;
    do {
      t->args.emplace_back();
      if (!term(&t->args.back())) return false;
    } while (eat(','));
    return eat(')');
  }
  bool literal(Lit* l) {
    if (eat('-')) l->pos = false;
    if (!term(&l->a)) return false;
    if (eat("!=")) {
      l->pos = !l->pos ? true : false;
      l->eq = true;
      return term(&l->b);
    }
    if (eat('=')) {
      l->eq = true;
      return term(&l->b);
    }
    return true;
  }
  std::string s_;
  size_t i_ = 0;
};

// A finite model: domain 0..n-1, tables for the functions, sets for the
// predicates.
struct Model {
  int n = 2;
  std::map<std::string, std::vector<int>> fun;   // name -> table (row-major over args)
  std::map<std::string, std::vector<int>> pred;  // name -> truth table

  int eval(const Term& t, const std::map<std::string, int>& env) const {
    if (is_var(t)) return env.at(t.name);
    int index = 0;
    for (const Term& a : t.args) index = index * n + eval(a, env);
    return fun.at(t.name).at(index);
  }
  bool holds(const Lit& l, const std::map<std::string, int>& env) const {
    bool v;
    if (l.eq) {
      v = eval(l.a, env) == eval(l.b, env);
    } else {
      int index = 0;
      for (const Term& a : l.a.args) index = index * n + eval(a, env);
      v = pred.at(l.a.name).at(index) != 0;
    }
    return v == l.pos;
  }
  // The clause holds for every assignment of its variables.
  bool holds(const Clause& c) const {
    std::vector<std::string> vars;
    std::function<void(const Term&)> collect = [&](const Term& t) {
      if (is_var(t)) {
        if (std::find(vars.begin(), vars.end(), t.name) == vars.end()) vars.push_back(t.name);
        return;
      }
      for (const Term& a : t.args) collect(a);
    };
    for (const Lit& l : c) {
      collect(l.a);
      if (l.eq) collect(l.b);
    }
    std::map<std::string, int> env;
    std::function<bool(size_t)> all = [&](size_t i) {
      if (i == vars.size()) {
        for (const Lit& l : c)
          if (holds(l, env)) return true;
        return false;
      }
      for (int v = 0; v < n; v++) {
        env[vars[i]] = v;
        if (!all(i + 1)) return false;
      }
      return true;
    };
    return all(0);
  }
};

struct Symbol {
  std::string name;
  int arity;
};

std::string term_text(std::mt19937& rng, const std::vector<Symbol>& funs, const std::vector<std::string>& vars,
                      int depth) {
  std::uniform_int_distribution<int> d(0, static_cast<int>(funs.size() + vars.size()) - 1);
  int k = d(rng);
  if (depth == 0) {
    std::vector<int> leaves;
    for (size_t i = 0; i < funs.size(); i++)
      if (funs[i].arity == 0) leaves.push_back(static_cast<int>(i));
    for (size_t i = 0; i < vars.size(); i++) leaves.push_back(static_cast<int>(funs.size() + i));
    k = leaves[std::uniform_int_distribution<int>(0, static_cast<int>(leaves.size()) - 1)(rng)];
  }
  if (k >= static_cast<int>(funs.size())) return vars[k - funs.size()];
  const Symbol& f = funs[k];
  std::string s = f.name;
  if (f.arity == 0) return s;
  s += "(";
  for (int i = 0; i < f.arity; i++) {
    if (i) s += ",";
    s += term_text(rng, funs, vars, depth - 1);
  }
  return s + ")";
}

// The clauses of a report's "** KEPT" lines, as text.
std::vector<std::string> kept_clauses(const std::string& report) {
  std::vector<std::string> out;
  size_t pos = 0;
  while ((pos = report.find("** KEPT", pos)) != std::string::npos) {
    const size_t open = report.find("] ", pos);
    const size_t end = report.find('\n', pos);
    std::string c = report.substr(open + 2, end - open - 2);
    if (!c.empty() && c.back() == '.') c.pop_back();
    out.push_back(c);
    pos = end;
  }
  return out;
}

bool has_line(const std::string& report, const std::string& line) {
  return report.find("\n" + line + "\n") != std::string::npos;
}

// The job for one round of a random test: the selection functions 0..5 in
// turn, goal_ratio 0, 1 and 3 in turn, the otter and the discount loop in
// turn (18 rounds each), destructive_er and kbo_unfold in every other
// group of four rounds, the predicates above, below and among the
// functions in KBO's precedence in turn (8 rounds each), goal_descendants
// in every other group of three rounds, the weights of maximal literals
// and greater sides (none, maximal literals and predicates, greater sides)
// in turn by groups of five rounds, and in every other pair of rounds the
// last clause alone in sos as the goal and the others in usable (as a
// problem with a conjecture comes in), otherwise all of them in sos.
std::string search_job(int round, const std::string& limits, const std::string& clauses) {
  static const char* const goal_ratios[] = {"0", "1", "3"};
  static const char* const loops[] = {"otter", "discount"};
  static const char* const predicates[] = {"above", "below", "among"};
  static const char* const weights[] = {"", "assign(max_lit_weight, 200).\nassign(max_pred_weight, 150).\n",
                                        "assign(max_term_weight, 150).\n"};
  std::string job = "set(superposition).\nassign(selection, " + std::to_string(round % 6) +
                    ").\nassign(goal_ratio, " + goal_ratios[(round / 6) % 3] +
                    ").\nassign(super_loop, " + loops[(round / 18) % 2] + ").\n" +
                    ((round / 4) % 2 ? "set(destructive_er).\nset(kbo_unfold).\n" : "") +
                    "assign(kbo_predicates, " + predicates[(round / 8) % 3] + ").\n" +
                    ((round / 3) % 2 ? "set(goal_descendants).\n" : "") + weights[(round / 5) % 3] + limits;
  const size_t last = clauses.rfind('\n', clauses.size() >= 2 ? clauses.size() - 2 : 0);
  if ((round / 2) % 2 == 1 && last != std::string::npos)
    return job + "list(usable).\n" + clauses.substr(0, last + 1) + "end_of_list.\nlist(sos).\n" +
           clauses.substr(last + 1) + "end_of_list.\n";
  return job + "list(sos).\n" + clauses + "end_of_list.\n";
}

// ---- soundness ----------------------------------------------------------------

// Each random test runs its rounds five times: as they are, with
// lazy_rewrite, with lazy_rewrite and lazy_back_sub, with lazy_rewrite and
// lazy_subsume, and with those and active_rules (the same clauses).
const char* const kLazyPasses[] = {"", "set(lazy_rewrite).\n", "set(lazy_rewrite).\nset(lazy_back_sub).\n",
                                   "set(lazy_rewrite).\nset(lazy_subsume).\n",
                                   "set(lazy_rewrite).\nset(lazy_subsume).\nset(active_rules).\n"};

TEST(SuperSearch, EveryKeptClauseHoldsInAModelOfTheInput) {
  for (const char* lazy : kLazyPasses) {
    SCOPED_TRACE(lazy);
    std::mt19937 rng(2026);
    const std::vector<Symbol> funs = {{"a", 0}, {"b", 0}, {"f", 1}, {"g", 2}};
    const std::vector<std::string> vars = {"x", "y", "z"};
    int checked = 0;
    for (int round = 0; round < 40; round++) {
      Model m;
      m.n = 2 + round % 2;
      std::uniform_int_distribution<int> el(0, m.n - 1);
      m.fun["a"] = {el(rng)};
      m.fun["b"] = {el(rng)};
      for (int i = 0; i < m.n; i++) m.fun["f"].push_back(el(rng));
      for (int i = 0; i < m.n * m.n; i++) m.fun["g"].push_back(el(rng));
      for (int i = 0; i < m.n; i++) m.pred["p"].push_back(el(rng) % 2);
      // Random clauses true in the model.
      std::string clauses;
      int count = 0;
      while (count < 6) {
        std::string text;
        const int lits = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < lits; i++) {
          if (i) text += " | ";
          const int kind = static_cast<int>(rng() % 4);
          const std::string s = term_text(rng, funs, vars, 2);
          if (kind == 0) {
            text += "p(" + s + ")";
          } else if (kind == 1) {
            text += "-p(" + s + ")";
          } else {
            text += s + (kind == 2 ? " = " : " != ") + term_text(rng, funs, vars, 2);
          }
        }
        Clause c;
        std::string reading = text;
        for (char& ch : reading)
          if (ch == ' ') ch = ' ';
        if (!Reader(reading).clause(&c) || !m.holds(c)) continue;
        clauses += text + ".\n";
        count++;
      }
      const std::string job =
          search_job(round, std::string(lazy) + "assign(max_given, 40).\nassign(max_seconds, 5).\n", clauses);
      SCOPED_TRACE(job);
      JobRun r = run_job_text(job);
      EXPECT_NE(r.code, 103) << "a proof from a satisfiable input";
      for (const std::string& k : kept_clauses(r.report)) {
        Clause c;
        ASSERT_TRUE(Reader(k).clause(&c)) << k;
        EXPECT_TRUE(m.holds(c)) << "kept clause false in the model: " << k;
        checked++;
      }
    }
    EXPECT_GT(checked, 200);
  }
}

// ---- completeness and saturation: ground equations ------------------------------

// Congruence closure over the subterms of the equations.
bool congruent(const std::vector<std::pair<std::string, std::string>>& eqs, const std::string& s,
               const std::string& t) {
  std::map<std::string, Term> terms;
  std::function<void(const Term&, const std::string&)> add = [&](const Term& x, const std::string& text) {
    terms[text] = x;
  };
  std::function<std::string(const Term&)> show = [&](const Term& x) {
    std::string r = x.name;
    if (!x.args.empty()) {
      r += "(";
      for (size_t i = 0; i < x.args.size(); i++) r += (i ? "," : "") + show(x.args[i]);
      r += ")";
    }
    return r;
  };
  std::function<void(const Term&)> all = [&](const Term& x) {
    add(x, show(x));
    for (const Term& a : x.args) all(a);
  };
  auto parse = [](const std::string& text) {
    Clause c;
    Reader(text + "=" + text).clause(&c);
    return c[0].a;
  };
  for (auto& [l, r] : eqs) {
    all(parse(l));
    all(parse(r));
  }
  all(parse(s));
  all(parse(t));
  std::map<std::string, std::string> parent;
  for (auto& [k, v] : terms) parent[k] = k;
  std::function<std::string(const std::string&)> find = [&](const std::string& x) {
    return parent[x] == x ? x : parent[x] = find(parent[x]);
  };
  auto unite = [&](const std::string& x, const std::string& y) {
    const std::string a = find(x), b = find(y);
    if (a == b) return false;
    parent[a] = b;
    return true;
  };
  for (auto& [l, r] : eqs) unite(show(parse(l)), show(parse(r)));
  for (bool changed = true; changed;) {
    changed = false;
    for (auto& [k1, t1] : terms) {
      for (auto& [k2, t2] : terms) {
        if (k1 >= k2 || t1.name != t2.name || t1.args.size() != t2.args.size() || t1.args.empty()) continue;
        bool same = true;
        for (size_t i = 0; i < t1.args.size() && same; i++) same = find(show(t1.args[i])) == find(show(t2.args[i]));
        if (same && unite(k1, k2)) changed = true;
      }
    }
  }
  return find(show(parse(s))) == find(show(parse(t)));
}

TEST(SuperSearch, GroundEquationsAreRefutedOrSaturated) {
  for (const char* lazy : kLazyPasses) {
    SCOPED_TRACE(lazy);
    std::mt19937 rng(18);
    const std::vector<Symbol> funs = {{"a", 0}, {"b", 0}, {"c", 0}, {"f", 1}, {"g", 2}};
    int refuted = 0, saturated = 0;
    for (int round = 0; round < 100; round++) {
      std::vector<std::pair<std::string, std::string>> eqs;
      std::string clauses;
      const int n = 2 + static_cast<int>(rng() % 4);
      for (int i = 0; i < n; i++) {
        eqs.push_back({term_text(rng, funs, {}, 2), term_text(rng, funs, {}, 1 + static_cast<int>(rng() % 2))});
        clauses += eqs.back().first + " = " + eqs.back().second + ".\n";
      }
      const std::string s = term_text(rng, funs, {}, 2), t = term_text(rng, funs, {}, 2);
      if (s == t) continue;
      clauses += s + " != " + t + ".\n";
      const bool unsat = congruent(eqs, s, t);
      const std::string job = search_job(round, std::string(lazy) + "assign(max_seconds, 20).\n", clauses);
      SCOPED_TRACE(job);
      JobRun r = run_job_text(job);
      if (unsat) {
        EXPECT_EQ(r.code, 103);
        refuted++;
      } else {
        EXPECT_EQ(r.code, 104);
        EXPECT_TRUE(has_line(r.report, SATURATED_SATISFIABLE_LINE));
        saturated++;
      }
    }
    EXPECT_GT(refuted, 10);
    EXPECT_GT(saturated, 10);
  }
}

// ---- completeness and saturation: clauses with variables, no functions ----------

// Satisfiable when some structure generated by the constants (each
// constant mapped into {0, 1, 2}, p any subset) satisfies every clause;
// universal clauses hold in substructures, so that is all there is to try.
bool satisfiable(const std::vector<Clause>& cs) {
  const std::vector<std::string> consts = {"a", "b", "c"};
  for (int map = 0; map < 27; map++) {
    Model m;
    m.n = 3;
    std::set<int> image;
    int code = map;
    for (const std::string& k : consts) {
      m.fun[k] = {code % 3};
      image.insert(code % 3);
      code /= 3;
    }
    // Only models whose domain is the image: renumber it to 0..k-1.
    std::map<int, int> renum;
    for (int v : image) renum[v] = static_cast<int>(renum.size());
    for (const std::string& k : consts) m.fun[k] = {renum[m.fun[k][0]]};
    m.n = static_cast<int>(image.size());
    for (int p = 0; p < (1 << m.n); p++) {
      m.pred["p"].clear();
      for (int i = 0; i < m.n; i++) m.pred["p"].push_back((p >> i) & 1);
      bool all = true;
      for (const Clause& c : cs) all = all && m.holds(c);
      if (all) return true;
    }
  }
  return false;
}

TEST(SuperSearch, ClausesWithVariablesAreRefutedOrSaturated) {
  for (const char* lazy : kLazyPasses) {
    SCOPED_TRACE(lazy);
    std::mt19937 rng(104);
    const std::vector<Symbol> consts = {{"a", 0}, {"b", 0}, {"c", 0}};
    int refuted = 0, saturated = 0;
    for (int round = 0; round < 160; round++) {
      std::vector<Clause> cs;
      std::string clauses;
      const int n = 3 + static_cast<int>(rng() % 4);
      for (int i = 0; i < n; i++) {
        std::string text;
        const int lits = 1 + static_cast<int>(rng() % 3);
        for (int j = 0; j < lits; j++) {
          if (j) text += " | ";
          const int kind = static_cast<int>(rng() % 4);
          const std::string s = term_text(rng, consts, {"x", "y"}, 0);
          if (kind == 0) text += "p(" + s + ")";
          if (kind == 1) text += "-p(" + s + ")";
          if (kind >= 2) text += s + (kind == 2 ? " = " : " != ") + term_text(rng, consts, {"x", "y"}, 0);
        }
        Clause c;
        ASSERT_TRUE(Reader(text).clause(&c)) << text;
        cs.push_back(c);
        clauses += text + ".\n";
      }
      const bool sat = satisfiable(cs);
      const std::string job = search_job(round, std::string(lazy) + "assign(max_seconds, 20).\n", clauses);
      SCOPED_TRACE(job);
      JobRun r = run_job_text(job);
      if (sat) {
        EXPECT_EQ(r.code, 104);
        // A replacement by destructive equality resolution leaves the
        // satisfiability open; without the option the set is shown satisfiable.
        const bool er_job = job.find("set(destructive_er)") != std::string::npos;
        EXPECT_TRUE(has_line(r.report, SATURATED_SATISFIABLE_LINE) ||
                    (er_job && has_line(r.report, SATURATED_AFTER_ER_LINE)));
        saturated++;
      } else {
        EXPECT_EQ(r.code, 103);
        refuted++;
      }
    }
    EXPECT_GT(refuted, 10);
    EXPECT_GT(saturated, 10);
  }
}

// ---- subsumption ----------------------------------------------------------------

// A clause subsumes only clauses with at least as many literals: p(x)|p(y)
// subsumes its factor p(x), which the refutation needs, with every
// selection function, goal ratio and loop.
TEST(SuperSearch, FactorsSurviveTheirLongerParents) {
  const std::string clauses = "p(x) | p(y).\n-p(x) | -p(y).\n";
  for (int round = 0; round < 36; round++) {
    const std::string job = search_job(round, "assign(max_seconds, 20).\n", clauses);
    SCOPED_TRACE(job);
    EXPECT_EQ(run_job_text(job).code, 103);
  }
}

// Subsumption maps the literals of the subsumer onto distinct literals:
// -s(x)|-s(y) does not delete its resolvent -r(f(a),a)|-s(x) with
// -r(f(a),a)|s(a) (as a set, {-s(x)} would cover it), forward or backward;
// the refutation needs that resolvent whenever the ordering puts s(a)
// above r(f(a),a).  Every ordering, selection function and goal ratio.
TEST(SuperSearch, TwoLiteralsOfASubsumerNeverShareAnImage) {
  const std::string clauses = "x != f(y) | r(x, y).\n-r(f(a), a) | s(a).\n-s(x) | -s(y).\n";
  for (const char* ordering : {"kbo", "lrpo"}) {
    for (int round = 0; round < 36; round++) {
      const std::string job =
          search_job(round, std::string("assign(ordering, ") + ordering + ").\nassign(max_seconds, 20).\n", clauses);
      SCOPED_TRACE(job);
      JobRun r = run_job_text(job);
      EXPECT_EQ(r.code, 103);
      EXPECT_FALSE(has_line(r.report, SATURATED_SATISFIABLE_LINE));
    }
  }
}

// The kept p(x)|q(f(f(x))) subsumes the resolvent q(f(f(a)))|p(a)|s of
// -r(y)|q(f(f(y)))|p(y)|s and r(a), although the literal it is found by
// (its heaviest) is not its first and matches the resolvent's first.
TEST(SuperSearch, ConclusionsSubsumedByKeptClausesAreDeleted) {
  const std::string job =
      "set(superposition).\nassign(selection, 1).\nassign(max_seconds, 20).\nlist(sos).\n"
      "p(x) | q(f(f(x))).\n-r(y) | q(f(f(y))) | p(y) | s.\nr(a).\nend_of_list.\n";
  JobRun r = run_job_text(job);
  EXPECT_EQ(r.code, 104) << r.report;
  EXPECT_TRUE(has_line(r.report, SATURATED_SATISFIABLE_LINE)) << r.report;
  for (const std::string& k : kept_clauses(r.report))
    EXPECT_EQ(k.find("q(f(f(a)))"), std::string::npos) << "subsumed clause kept: " << k;
  EXPECT_NE(r.report.find("clauses forward subsumed       1\n"), std::string::npos) << r.report;
}

// Backward subsumption through an equation written the other way round:
// the resolvent f(c)=b|p(c) deletes the kept b=f(c)|q|p(c), which it
// covers with the sides of its equation exchanged; a unit would rewrite
// the clause instead, so the subsumer has a second literal.
TEST(SuperSearch, KeptClausesSubsumedThroughAFlippedEquationAreDeleted) {
  const std::string job =
      "set(superposition).\nassign(selection, 1).\nassign(max_seconds, 20).\nlist(sos).\n"
      "-r(x) | f(x) = b | p(x).\nr(c).\nb = f(c) | q | p(c).\nend_of_list.\n";
  JobRun r = run_job_text(job);
  EXPECT_EQ(r.code, 104) << r.report;
  EXPECT_TRUE(has_line(r.report, "4 back subsumes 3.")) << r.report;
  EXPECT_NE(r.report.find("clauses back subsumed          1\n"), std::string::npos) << r.report;
}

// Backward subsumption finds its candidates through the occurrences of a
// ground argument of a literal (f(a) here) when they are few, and through
// the literal index otherwise; the literal is then not always the
// heaviest one (q(y, g(g(g(y)))) here).  Clause 4 is the resolvent of 1
// and 2.  An atom of the other sign on the chain is no candidate (there 4
// does not subsume 3; their resolvent 5 does); with seventy more atoms on
// the chain the index gives the same answer (the resolvent is 74); a
// clause taken out while it waits in sos is never given, whichever queue
// picks (goal_ratio 3).
TEST(SuperSearch, BackwardSubsumptionThroughAGroundArgument) {
  std::string many;
  for (int i = 1; i <= 70; i++) many += "u(f(a), b" + std::to_string(i) + ").\n";
  struct Case {
    std::string clauses;
    std::string subsumes;     // the expected line
    std::string not_line;     // a line that must not be there
    std::string never_given;  // a clause that no given clause line shows
  };
  const std::string heavy = "-r(x) | p(f(a), x) | q(y, g(g(g(y)))).\nr(c).\n";
  const std::vector<Case> cases = {
      {heavy + "p(f(a), c) | q(b, g(g(g(b)))) | s.\n", "4 back subsumes 3.", "", ""},
      {"-r(x) | p(f(a), x) | q(x).\nr(c).\n-p(f(a), c) | q(c) | s.\n", "5 back subsumes 3.", "4 back subsumes 3.", ""},
      {heavy + "p(f(a), c) | q(b, g(g(g(b)))) | s.\n" + many, "74 back subsumes 3.", "", ""},
      {heavy + "p(f(a), c) | q(g(g(b)), g(g(g(g(g(b)))))) | s.\n", "4 back subsumes 3.", "",
       " 3 [] p(f(a),c)|q(g(g(b)),g(g(g(g(g(b))))))|s."},
  };
  for (const Case& c : cases) {
    for (const char* goal_ratio : {"0", "3"}) {
      const std::string job = std::string("set(superposition).\nassign(selection, 1).\nassign(goal_ratio, ") +
                              goal_ratio + ").\nassign(max_seconds, 20).\nlist(sos).\n" + c.clauses + "end_of_list.\n";
      SCOPED_TRACE(job);
      JobRun r = run_job_text(job);
      EXPECT_EQ(r.code, 104) << r.report;
      EXPECT_TRUE(has_line(r.report, c.subsumes)) << r.report;
      if (!c.not_line.empty()) {
        EXPECT_FALSE(has_line(r.report, c.not_line)) << r.report;
      }
      if (!c.never_given.empty()) {
        for (size_t at = r.report.find("given clause #"); at != std::string::npos;
             at = r.report.find("given clause #", at + 1)) {
          const std::string line = r.report.substr(at, r.report.find('\n', at) - at);
          EXPECT_EQ(line.find(c.never_given), std::string::npos) << line;
        }
      }
      EXPECT_NE(r.report.find("clauses back subsumed          1\n"), std::string::npos) << r.report;
    }
  }
}

// Forward rewriting reaches the normal form when a step's result has a
// redex at a position of the rule's right side above or beside a binding:
// k2(x, h(a)) gets h(a) -> b after the step on f(h(a), c, c, c) (whose
// h(a) went to b first), k(h(x)) becomes m(x) by the next rule at its
// top.  The rules rewrite each other too; seven steps in all.
TEST(SuperSearch, RewritingReachesTheRedexesOfARightSide) {
  const std::string job =
      "set(superposition).\nassign(max_given, 0).\nlist(sos).\n"
      "f(x, c, c, c) = k2(x, h(a)).\nh(a) = b.\np(f(h(a), c, c, c)).\n"
      "f(x, c, c) = k(h(x)).\nk(h(y)) = m(y).\nq(f(d, c, c)).\nend_of_list.\n";
  JobRun r = run_job_text(job);
  EXPECT_EQ(kept_clauses(r.report),
            (std::vector<std::string>{"p(k2(b,b))", "f(x,c,c,c)=k2(x,b)", "q(m(d))", "f(x,c,c)=m(x)"}))
      << r.report;
  // One forward rewriting of the copy of 3 (by 2, 1, 2) reaches the
  // normal form, so the copy is not rewritten again.
  EXPECT_TRUE(has_line(r.report, "** KEPT (pick-wt=4): 7 [rw,3,2,1,2] p(k2(b,b)).")) << r.report;
  EXPECT_NE(r.report.find("demod & eval rewrites          7\n"), std::string::npos) << r.report;
}

// Input clauses subsumed by earlier ones are dropped, as multisets and
// with equations either way round: b=f(x)|q(x) covers f(c)=b|r|q(c), and
// -p(x)|-p(y) covers -p(a)|s|-p(b) but not -p(a)|s.
TEST(SuperSearch, InputClausesSubsumedByEarlierOnesAreDropped) {
  const std::string job =
      "set(superposition).\nassign(max_given, 0).\nlist(sos).\n"
      "b = f(x) | q(x).\n-p(x) | -p(y).\nf(c) = b | r | q(c).\n-p(a) | s | -p(b).\n-p(a) | s.\n"
      "end_of_list.\n";
  JobRun r = run_job_text(job);
  EXPECT_NE(r.report.find("clauses forward subsumed       2\n"), std::string::npos) << r.report;
}

// The discount loop keeps passive clauses as they came and checks a picked
// one against the active clauses that came after it: a clause that an
// active unit rewrites, or that an active clause subsumes, is never given
// (its rewritten copy is).  Each fixture picks the simplifier first, as
// the lightest clause.
TEST(SuperSearch, TheDiscountLoopSimplifiesAPickedClauseFirst) {
  struct Case {
    const char* clauses;
    const char* never_given;  // as the report writes a given clause
    int code;
  } cases[] = {
      {"f(a) = b.\n-p(b, g(g(g(c)))).\np(f(a), g(g(g(c)))).\n", "p(f(a),g(g(g(c))))", 103},
      {"p(x).\np(a) | q(g(g(b), g(b, b))).\n", "p(a)|q(g(g(b),g(b,b)))", 104},
  };
  for (const Case& c : cases) {
    const std::string job = std::string("set(superposition).\nassign(super_loop, discount).\n") +
                            "assign(selection, 0).\nassign(pick_given_ratio, -1).\n" +
                            "assign(max_seconds, 20).\nlist(sos).\n" + c.clauses + "end_of_list.\n";
    SCOPED_TRACE(job);
    JobRun r = run_job_text(job);
    EXPECT_EQ(r.code, c.code) << r.report;
    std::string given;
    for (size_t at = r.report.find("given clause #"); at != std::string::npos;
         at = r.report.find("given clause #", at + 1))
      given += r.report.substr(at, r.report.find('\n', at) - at) + "\n";
    EXPECT_NE(given, "") << r.report;
    EXPECT_EQ(given.find(c.never_given), std::string::npos) << given;
  }
}

// The given clauses, kept clauses and backward subsumptions of a report
// up to `until`, in order.
std::string search_lines(const std::string& report, const std::string& until) {
  std::string lines;
  const std::string head = report.substr(0, report.find(until));
  size_t at = 0;
  while (at < head.size()) {
    const size_t end = std::min(head.find('\n', at), head.size());
    const std::string line = head.substr(at, end - at);
    if (line.rfind("given clause #", 0) == 0 || line.rfind("** KEPT", 0) == 0 ||
        line.find(" back subsumes ") != std::string::npos)
      lines += line + "\n";
    at = end + 1;
  }
  return lines;
}

// lazy_rewrite leaves the discount loop as it is (that loop rewrites a
// passive clause when it is picked already), and the otter loop's input
// steps too: the input is simplified as without the option, so the
// searches part only from the first given clause on.
TEST(SuperSearch, LazyRewritingChangesOnlyTheOtterLoopsSearch) {
  const char* const problems[] = {
      "f(e,x) = x.\nf(i(x),x) = e.\nf(f(x,y),z) = f(x,f(y,z)).\nf(x,x) = e.\nf(a,b) != f(b,a).\n",
      "g(x) = a | g(x) = b.\np(a).\np(b).\n-p(g(c)) | q(c).\n-q(c) | f(a) = c.\nf(a) != c | f(b) != c.\n"
      "-q(c) | f(b) = c.\n",
      "f(a) = b.\nh(f(x)) = k(x).\np(h(f(a))) | q(k(b)).\n-p(k(a)).\nk(b) = c.\n-q(c) | r(f(f(a))).\n",
  };
  for (const char* clauses : problems) {
    for (const char* loop : {"otter", "discount"}) {
      auto run = [&](const char* flag) {
        const std::string job = std::string("set(superposition).\nassign(super_loop, ") + loop +
                                ").\nassign(selection, 1).\nassign(max_given, 30).\nassign(max_seconds, 20).\n" +
                                flag + "list(sos).\n" + clauses + "end_of_list.\n";
        return run_job_text(job).report;
      };
      SCOPED_TRACE(std::string(loop) + "\n" + clauses);
      const std::string off = run(""), on = run("set(lazy_rewrite).\n");
      const std::string until = std::string(loop) == "otter" ? "given clause #1:" : "end of search";
      EXPECT_NE(search_lines(off, "end of search"), "");
      EXPECT_EQ(search_lines(on, until), search_lines(off, until));
    }
  }
}

// Kept clauses leave the indexes in every way the loop has: input clauses
// (filed in full by the input steps) and the loop's own kept clauses
// (filed for unit conflicts only) are subsumed backward, an input clause
// is rewritten backward, and the job ends with the rest still filed, by an
// empty sos, by max_given or by a proof, in both loops.  Taking out what
// was never filed would end the job abnormally (the subsumption trees
// refuse it), or leave entries behind for the next filing to trip over.
TEST(SuperSearch, KeptClausesLeaveTheIndexesCleanlyHoweverTheyGo) {
  const std::string clauses =
      "f(a, x) = c | -r(x).\nr(a).\np(f(a, a)) | q(b).\n-r(y) | s(y) | t(y).\ns(a) | t(a) | k.\n"
      "-r(y) | p(f(y, y)) | m.\n-r(y) | p(f(a, y)) | n.\n-r(y) | s(b) | t(b) | k.\n"
      "-r(y) | -r(a) | -r(a) | -r(a) | -r(a) | s(b) | t(b).\n";
  struct Case {
    const char* note;
    const char* options;
    const char* more_clauses;
    int code;
    const char* back_subsumed;  // the statistics line, or null
  };
  const Case cases[] = {
      // 10 subsumes the input 5, 15 the input 8, 16 the kept 15 and the
      // input 9; 11 rewrites the input 3.
      {"sos empty", "", "", 104, "clauses back subsumed          4"},
      {"max_given", "assign(max_given, 8).\n", "", 105, nullptr},
      {"a proof", "", "-p(c).\n-n.\n", 103, nullptr},
  };
  for (const char* loop : {"otter", "discount"}) {
    for (const Case& c : cases) {
      const std::string job = std::string("set(superposition).\nassign(super_loop, ") + loop +
                              ").\nassign(selection, 1).\nassign(max_seconds, 20).\n" + c.options +
                              "list(sos).\n" + clauses + c.more_clauses + "end_of_list.\n";
      SCOPED_TRACE(std::string(loop) + ", " + c.note);
      const JobRun r = run_job_text(job);
      EXPECT_EQ(r.code, c.code) << r.report;
      EXPECT_EQ(r.report.find("ABNORMAL"), std::string::npos) << r.report;
      if (c.back_subsumed) {
        EXPECT_TRUE(has_line(r.report, c.back_subsumed)) << r.report;
        EXPECT_TRUE(has_line(r.report, "clauses back demodulated       1")) << r.report;
        EXPECT_TRUE(has_line(r.report, "16 back subsumes 15.")) << r.report;
      }
    }
  }
}

// destructive_er replaces a clause with a literal x != t (x not in t) by
// its equality resolvent before the clause is ever given;
// subsumption_resolution cuts the literal -p(a) of a new clause that
// p(x) | q(x) subsumes with the literal negated; kbo_unfold makes
// a constant defined by a ground unit outweigh its definition, so that
// rewriting unfolds it instead of folding the definition into it.  Each
// pair of cases shows the option's effect against the same clauses without
// it.
TEST(SuperSearch, DestructiveErAndUnfoldingChangeWhatIsKept) {
  const char* resolvable = "x != f(y) | p(x,y).\n-p(f(a),a) | q.\n-q.\n";
  const char* defined = "c = f(f(a)).\np(c) | q(c).\n-p(f(f(a))).\n-q(f(f(a))).\n";
  const char* cuttable = "p(x) | q(x).\ns(a).\n-s(x) | -p(x) | q(x) | r(x).\n-q(a) | t.\n-r(a) | t.\n-t.\n";
  struct Case {
    const char* options;
    const char* clauses;
    const char* present;
    const char* absent;
    int code;
  } cases[] = {
      {"set(destructive_er).\n", resolvable, "(wt=4) 4 [er,1.1] p(f(y),y).\n", "(wt=7) 1 [] x!=f(y)|p(x,y).", 103},
      {"", resolvable, "(wt=7) 1 [] x!=f(y)|p(x,y).\n", "[er,1.1]", 103},
      // x occurs in f(x): no resolvent, the clause stays.
      {"set(destructive_er).\n", "x != f(x) | p(x).\n", "(wt=6) 1 [] x!=f(x)|p(x).\n", "[er,", 104},
      {"set(destructive_er).\n", "x != f(x) | p(x).\n", "\nSaturated set: satisfiable.\n", "replaced", 104},
      // After a replacement a saturated set no longer shows satisfiability.
      {"set(destructive_er).\n", "x != a | p(x).\n", "\nSaturated set: clauses were replaced by destructive "
       "equality resolution, satisfiability not shown.\n", "Saturated set: satisfiable.", 104},
      {"set(subsumption_resolution).\n", cuttable, "7 [ores,3.4,5.1,unit_del,2,unit_del,6,sres,1] q(a).\n",
       "-p(a)|q(a)", 103},
      {"", cuttable, "7 [ores,3.4,5.1,unit_del,2,unit_del,6] -p(a)|q(a).\n", "sres", 103},
      {"set(kbo_unfold).\n", defined, "5 [rw,2,1,1,unit_del,3,unit_del,4] $F.\n", "-p(c)", 103},
      {"", defined, "6 [rw,3,1] -p(c).\n", "p(f(f(a)))|q", 103},
  };
  for (const Case& c : cases) {
    const std::string job = std::string("set(superposition).\n") + c.options +
                            "assign(selection, 0).\nassign(pick_given_ratio, -1).\nlist(sos).\n" + c.clauses +
                            "end_of_list.\n";
    SCOPED_TRACE(job);
    JobRun r = run_job_text(job);
    EXPECT_EQ(r.code, c.code) << r.report;
    EXPECT_NE(r.report.find(c.present), std::string::npos) << r.report;
    EXPECT_EQ(r.report.find(c.absent), std::string::npos) << r.report;
  }
}

}  // namespace
}  // namespace tolvar::testing
