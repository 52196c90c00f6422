// Every clause that a search keeps follows from the input, so it holds in
// every model of the input.  A few fixed satisfiable jobs, all of whose
// clauses hold in one two-element model, are run with many combinations of
// inference and simplification rules; every kept clause of every report is
// evaluated in the model (all variable assignments), and no search may find
// a proof.  This covers the rules whose steps the proof checker cannot
// recompute (hyperresolution, UR-resolution, paramodulation, demodulation,
// linked UR-resolution).
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

struct Term {
  std::string name;
  std::vector<Term> args;
};
struct Lit {
  bool sign = true;
  bool eq = false;
  Term atom;  // for an equality: the two sides are args[0] and args[1]
};

bool is_var(const Term& t) { return t.args.empty() && t.name[0] >= 'u' && t.name[0] <= 'z'; }

// The writer's clause notation restricted to what these jobs use: names with
// argument lists, "=" and "!=" between terms, "-" before a literal, "|"
// between literals.
class Reader {
 public:
  explicit Reader(const std::string& s) {
    for (char c : s)
      if (c != ' ') s_ += c;
  }
  bool clause(std::vector<Lit>* out) {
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
    l->sign = !eat('-');
    Term t;
    if (!term(&t)) return false;
    bool neq = s_.compare(i_, 2, "!=") == 0;
    if (neq || (i_ < s_.size() && s_[i_] == '=')) {
      i_ += neq ? 2 : 1;
      Term u;
      if (!term(&u)) return false;
      l->eq = true;
      l->sign = l->sign != neq;
      l->atom.args = {t, u};
      return true;
    }
    l->atom = t;
    return true;
  }
  std::string s_;
  size_t i_ = 0;
};

// The model: elements 0 and 1; a = 0, b = c = 1; f is negation, g is
// disjunction; P(x) holds for 0, R(x) for 1, Q(x, y) when x and y differ.
int value(const Term& t, const std::map<std::string, int>& env) {
  if (is_var(t)) return env.at(t.name);
  std::vector<int> v;
  for (const Term& a : t.args) v.push_back(value(a, env));
  if (t.name == "a") return 0;
  if (t.name == "b" || t.name == "c") return 1;
  if (t.name == "f" && v.size() == 1) return 1 - v[0];
  if (t.name == "g" && v.size() == 2) return v[0] | v[1];
  ADD_FAILURE() << "unknown function symbol " << t.name;
  return 0;
}

bool holds(const Lit& l, const std::map<std::string, int>& env) {
  const std::vector<Term>& a = l.atom.args;
  bool v = false;
  if (l.eq)
    v = value(a[0], env) == value(a[1], env);
  else if (l.atom.name == "P" && a.size() == 1)
    v = value(a[0], env) == 0;
  else if (l.atom.name == "R" && a.size() == 1)
    v = value(a[0], env) == 1;
  else if (l.atom.name == "Q" && a.size() == 2)
    v = value(a[0], env) != value(a[1], env);
  else
    ADD_FAILURE() << "unknown predicate symbol " << l.atom.name;
  return v == l.sign;
}

void variables(const Term& t, std::vector<std::string>* vs) {
  if (is_var(t)) {
    for (const std::string& v : *vs)
      if (v == t.name) return;
    vs->push_back(t.name);
  }
  for (const Term& a : t.args) variables(a, vs);
}

// True when every assignment of 0 and 1 to the clause's variables makes one
// of its literals true.
bool clause_holds(const std::vector<Lit>& c) {
  std::vector<std::string> vs;
  for (const Lit& l : c) variables(l.atom, &vs);
  if (vs.size() > 16) {
    ADD_FAILURE() << "too many variables to enumerate";
    return true;
  }
  for (unsigned bits = 0; bits < (1u << vs.size()); ++bits) {
    std::map<std::string, int> env;
    for (size_t i = 0; i < vs.size(); ++i) env[vs[i]] = (bits >> i) & 1;
    bool any = false;
    for (const Lit& l : c) any = any || holds(l, env);
    if (!any) return false;
  }
  return true;
}

// Clause sets that hold in the model (x = x included for paramodulation).
const char* const kJobs[] = {
    "list(usable).\n"
    "-Q(f(b),a) | z=c.\n"
    "-Q(c,g(g(c,b),c)) | c=g(f(z),g(a,y)) | -P(a).\n"
    "R(b) | f(c)!=g(y,a).\n"
    "-R(b) | P(a) | z=g(a,a).\n"
    "x=x.\n"
    "end_of_list.\n"
    "list(sos).\n"
    "f(y)!=f(z) | -Q(g(z,z),f(f(z))).\n"
    "b=c | f(c)=g(z,b).\n"
    "R(g(z,c)) | -P(z) | -P(b).\n"
    "end_of_list.\n",

    "list(usable).\n"
    "-Q(f(b),y) | Q(c,a).\n"
    "-P(y) | P(g(g(y,x),y)) | -P(g(c,x)).\n"
    "-P(c) | -R(g(y,c)).\n"
    "-P(b).\n"
    "x=x.\n"
    "end_of_list.\n"
    "list(sos).\n"
    "Q(a,g(a,z)) | Q(c,a) | Q(b,g(z,y)).\n"
    "-R(g(z,a)) | f(a)=g(f(a),x) | -R(f(f(b))).\n"
    "-Q(f(f(c)),g(g(x,c),f(b))) | c=x.\n"
    "end_of_list.\n",

    "list(usable).\n"
    "-R(f(f(a))) | a=g(b,a) | f(f(x))=a.\n"
    "-P(b) | P(a) | g(b,x)!=y.\n"
    "b!=f(a) | -P(c).\n"
    "x=x.\n"
    "end_of_list.\n"
    "list(sos).\n"
    "R(c) | Q(b,a).\n"
    "-Q(y,y) | Q(x,f(a)) | y!=b.\n"
    "-Q(z,g(z,f(x))) | f(a)!=z | a!=x.\n"
    "end_of_list.\n",
};

struct Setting {
  const char* name;
  const char* flags;
};
const Setting kSettings[] = {
    {"binary resolution", "set(binary_res).\n"},
    {"hyperresolution", "set(hyper_res).\n"},
    {"negative hyperresolution", "set(neg_hyper_res).\nset(unit_deletion).\n"},
    {"UR-resolution", "set(ur_res).\n"},
    {"all resolution rules",
     "set(binary_res).\nset(hyper_res).\nset(neg_hyper_res).\nset(ur_res).\n"},
    {"paramodulation with dynamic and back demodulation",
     "set(binary_res).\nset(para_into).\nset(para_from).\nset(order_eq).\nset(dynamic_demod).\n"
     "set(back_demod).\n"},
    {"paramodulation into and from variables and right sides",
     "set(para_into).\nset(para_from).\nset(para_into_vars).\nset(para_from_vars).\n"
     "set(para_into_right).\nset(para_from_right).\nset(ur_res).\n"},
    {"Knuth-Bendix with binary resolution", "set(knuth_bendix).\nset(binary_res).\n"},
    {"linked UR-resolution", "set(linked_ur_res).\nset(linked_target_all).\nset(linked_unit_del).\n"},
    {"outside-in linear demodulation",
     "set(binary_res).\nset(para_from).\nset(para_into).\nset(dynamic_demod_all).\n"
     "set(demod_out_in).\nset(demod_linear).\nset(back_demod).\n"},
    {"hyperresolution with paramodulation and LRPO",
     "set(hyper_res).\nset(para_from).\nset(para_into).\nset(back_demod).\nset(lrpo).\n"},
    {"demodulation as an inference", "set(demod_inf).\nset(binary_res).\nset(dynamic_demod_all).\n"},
    {"paramodulation of units, both hyperresolution rules",
     "set(para_from).\nset(para_into).\nset(para_from_units_only).\nset(para_into_units_only).\n"
     "set(hyper_res).\nset(neg_hyper_res).\n"},
    {"paramodulation by the ones rule",
     "set(para_from).\nset(para_into).\nset(para_ones_rule).\nset(binary_res).\n"},
};

TEST(ModelSoundness, EveryKeptClauseHoldsInAModelOfTheInput) {
  for (const char* job : kJobs) {
    int kept_in_job = 0;
    for (const Setting& s : kSettings) {
      SCOPED_TRACE(std::string(s.name) + "\n" + job);
      JobRun run = run_job_text(std::string(s.flags) +
                                "assign(max_given, 25).\nassign(max_kept, 300).\n" + job);
      // sos empty, max_given or max_kept: never a proof, never an abnormal end.
      EXPECT_TRUE(run.code == 104 || run.code == 105 || run.code == 108) << run.code;
      EXPECT_EQ(run.report.find("PROOF"), std::string::npos);
      size_t at = 0;
      while ((at = run.report.find("** KEPT", at)) != std::string::npos) {
        size_t end = run.report.find('\n', at);
        std::string line = run.report.substr(at, end - at);
        at = end;
        size_t from = line.find("] ");
        ASSERT_NE(from, std::string::npos) << line;
        ASSERT_EQ(line.back(), '.') << line;
        std::vector<Lit> c;
        ASSERT_TRUE(Reader(line.substr(from + 2, line.size() - from - 3)).clause(&c)) << line;
        EXPECT_TRUE(clause_holds(c)) << "false in the model: " << line;
        ++kept_in_job;
      }
    }
    EXPECT_GE(kept_in_job, 200);
  }
}

}  // namespace
}  // namespace tolvar::testing
