// Loading a TPTP problem into the job's lists.
#include "frontend/frontend.h"
#include "frontend/frontend_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/exit.h"
#include "base/frame.h"
#include "base/stats.h"
#include "base/timed.h"
#include "formulas/formulas.h"
#include "formulas/formulas_state.h"
#include "terms/clauses.h"
#include "terms/diagnostics.h"
#include "terms/terms.h"
#include "terms/terms_state.h"
#include "terms/writer.h"
#include "options/super_options.h"
#include "tptp/sine.h"
#include "tptp/tptp.h"

namespace tolvar::frontend {

const char* const kDistinctLabel = "$distinct_objects";

namespace {

FrontendState& state() { return running_part<FrontendState>(); }

bool starts_like_equality(const std::string& n) {
  return n.size() >= 2 && (n.compare(0, 2, "eq") == 0 || n.compare(0, 2, "EQ") == 0 ||
                           n.compare(0, 2, "Eq") == 0);
}

bool is_lower_word(const std::string& n) {
  if (n.empty() || !(n[0] >= 'a' && n[0] <= 'z')) return false;
  for (char c : n) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

// Words of the job language that its reader or writer treats as more than
// a name.
bool is_native_word(const std::string& n) {
  static const char* const words[] = {"all", "exists", "mod", "end_of_list", "list",
                                      "formula_list", "TRUE", "FALSE", "label"};
  for (const char* w : words) {
    if (n == w) return true;
  }
  return false;
}

std::string quoted(const std::string& n) {
  std::string q = "'";
  for (char c : n) {
    if (c == '\'' || c == '\\') q += '\\';
    q += c;
  }
  return q + "'";
}

int symbol_for(const std::string& tptp, int arity) {
  const std::string internal = internal_name(tptp, arity);
  const int sym = symbol_number(internal.c_str(), arity);
  if (internal != tptp) state().tptp_names[sym] = tptp;
  return sym;
}

term* build_term(const tptp::Term& t) {
  using K = tptp::Term::Kind;
  if (t.kind == K::Variable) return make_name_term(symbol_number(t.name.c_str(), 0));
  if (t.kind == K::DistinctObject) return make_name_term(symbol_for('"' + t.name + '"', 0));
  const int n = static_cast<int>(t.args.size());
  if (n == 0) return make_name_term(symbol_for(t.name, 0));
  term* c = make_complex_term(symbol_for(t.name, n), n);
  rel* r = c->first_arg;
  for (const tptp::Term& a : t.args) {
    r->arg = build_term(a);
    r = r->next_arg;
  }
  return c;
}

term* build_atom(const tptp::Formula& f) {
  using K = tptp::Formula::Kind;
  if (f.kind == K::Equal || f.kind == K::NotEqual) {
    term* e = make_complex_term(symbol_number("=", 2), 2);
    e->first_arg->arg = build_term(f.args[0]);
    e->first_arg->next_arg->arg = build_term(f.args[1]);
    return e;
  }
  const int n = static_cast<int>(f.args.size());
  if (n == 0) return make_name_term(symbol_for(f.name, 0));
  term* c = make_complex_term(symbol_for(f.name, n), n);
  rel* r = c->first_arg;
  for (const tptp::Term& a : f.args) {
    r->arg = build_term(a);
    r = r->next_arg;
  }
  return c;
}

term* pair(const char* op, term* a, term* b) {
  term* t = make_complex_term(symbol_number(op, 2), 2);
  t->first_arg->arg = a;
  t->first_arg->next_arg->arg = b;
  return t;
}

term* negated(term* a) {
  term* t = make_complex_term(symbol_number("-", 1), 1);
  t->first_arg->arg = a;
  return t;
}

formula* node(int type, std::vector<formula*> children = {}) {
  formula* f = get_formula();
  f->type = type;
  f->quant_type = 0;
  f->atom = nullptr;
  f->next = nullptr;
  f->first_child = nullptr;
  formula** link = &f->first_child;
  for (formula* c : children) {
    *link = c;
    link = &c->next;
  }
  return f;
}

formula* build_formula(const tptp::Formula& f) {
  using K = tptp::Formula::Kind;
  auto kids = [&]() {
    std::vector<formula*> v;
    for (const tptp::Formula& c : f.children) v.push_back(build_formula(c));
    return v;
  };
  switch (f.kind) {
    case K::True: return node(AND);
    case K::False: return node(OR);
    case K::Atom:
    case K::Equal: {
      formula* a = node(ATOM);
      a->atom = build_atom(f);
      return a;
    }
    case K::NotEqual: {
      formula* a = node(ATOM);
      a->atom = build_atom(f);
      return node(NOT, {a});
    }
    case K::Not: return node(NOT, kids());
    case K::And: return node(AND, kids());
    case K::Or: return node(OR, kids());
    case K::Implies: return node(IMP, kids());
    case K::ImpliedBy: {
      std::vector<formula*> v = kids();
      return node(IMP, {v[1], v[0]});
    }
    case K::Iff: return node(IFF, kids());
    case K::Xor: return node(NOT, {node(IFF, kids())});
    case K::Nor: return node(NOT, {node(OR, kids())});
    case K::Nand: return node(NOT, {node(AND, kids())});
    case K::Forall:
    case K::Exists: {
      formula* body = build_formula(f.children[0]);
      for (auto it = f.variables.rbegin(); it != f.variables.rend(); ++it) {
        formula* q = node(QUANT, {body});
        q->quant_type = f.kind == K::Forall ? ALL_QUANT : EXISTS_QUANT;
        q->atom = make_name_term(symbol_number(it->c_str(), 0));
        body = q;
      }
      return body;
    }
  }
  return node(AND);
}

bool too_long(const std::string& internal) { return internal.size() > static_cast<size_t>(MAX_NAME); }

std::string long_name(const tptp::Term& t) {
  using K = tptp::Term::Kind;
  const int n = static_cast<int>(t.args.size());
  if (t.kind == K::Variable ? too_long(t.name)
      : t.kind == K::DistinctObject ? too_long('"' + t.name + '"')
                                     : too_long(internal_name(t.name, n)))
    return t.name;
  for (const tptp::Term& a : t.args) {
    if (std::string b = long_name(a); !b.empty()) return b;
  }
  return "";
}

// The first name in f too long for a symbol, or "".
std::string long_name(const tptp::Formula& f) {
  if (f.kind == tptp::Formula::Kind::Atom &&
      too_long(internal_name(f.name, static_cast<int>(f.args.size()))))
    return f.name;
  for (const std::string& v : f.variables) {
    if (too_long(v)) return v;
  }
  for (const tptp::Term& a : f.args) {
    if (std::string b = long_name(a); !b.empty()) return b;
  }
  for (const tptp::Formula& c : f.children) {
    if (std::string b = long_name(c); !b.empty()) return b;
  }
  return "";
}

// A name for a message: its first 40 characters and "...".
std::string shortened(const std::string& n) { return n.size() <= 40 ? n : n.substr(0, 40) + "..."; }

// The label of the clauses of formula `name`: its name as TPTP writes
// it, or, for a name too long for a symbol, '$long_nameN' standing for it.
std::string label_for(const std::string& name) {
  const std::string q = tptp::quote_name(name);
  if (q.size() <= static_cast<size_t>(MAX_NAME)) return q;
  for (const auto& [label, full] : state().long_names) {
    if (full == q) return label;
  }
  // A label that is no formula's name.
  std::string label;
  for (size_t k = state().long_names.size() + 1;; k++) {
    label = tptp::quote_name("$long_name" + std::to_string(k));
    if (!state().long_names.count(label) && !state().formula_names.count(label)) break;
  }
  state().long_names[label] = q;
  return label;
}

// The label attribute term label(NAME) for a clause of formula `name`.
term* label_term(const std::string& name) {
  term* l = make_complex_term(symbol_number("label", 1), 1);
  l->first_arg->arg = make_name_term(symbol_number(label_for(name).c_str(), 0));
  return l;
}

void count_error(const std::string& message) {
  input_error(message.c_str());
  std::fprintf(out(), "ERROR, %s\n", message.c_str());
  stat(INPUT_ERRORS)++;
}

// A clause from the literals of a cnf clause; null for a tautology ($true
// or ~$false among them).  $false literals are dropped.
clause* clause_of(const tptp::Formula& cnf, const std::string& name, int& errors,
                  const tptp::AnnotatedFormula* place = nullptr) {
  using K = tptp::Formula::Kind;
  term* disj = nullptr;
  std::vector<term*> lits;
  for (const tptp::Formula* l : tptp::clause_literals(cnf)) {
    bool sign = true;
    const tptp::Formula* a = l;
    if (a->kind == K::Not) {
      sign = false;
      a = &a->children[0];
    }
    if (a->kind == K::True || a->kind == K::False) {
      if ((a->kind == K::True) == sign) {
        for (term* t : lits) zap_term(t);
        return nullptr;
      }
      continue;
    }
    if (a->kind == K::NotEqual) sign = !sign;
    term* t = build_atom(*a);
    lits.push_back(sign ? t : negated(t));
  }
  if (lits.empty()) {
    // The empty clause: the native language writes it as $F.
    lits.push_back(make_name_term(symbol_number("$F", 0)));
  }
  for (auto it = lits.rbegin(); it != lits.rend(); ++it) disj = disj ? pair("|", *it, disj) : *it;
  term* t = pair("#", disj, label_term(name));
  if (!assign_variable_numbers(t)) {
    std::set<std::string> vars;
    for (const tptp::Formula* l : tptp::clause_literals(cnf)) {
      std::vector<std::string> fv = tptp::free_variables(*l);
      vars.insert(fv.begin(), fv.end());
    }
    const std::string why = "clause " + tptp::quote_name(name) + " has " + std::to_string(vars.size()) +
                            " distinct variables; at most " + std::to_string(clause_var_limit()) +
                            " are supported";
    if (place) error_at(place->file, place->line, place->column, why);
    std::fprintf(out(), "ERROR, %s\n", why.c_str());
    stat(INPUT_ERRORS)++;
    errors++;
    zap_term(t);
    return nullptr;
  }
  clause* c = term_to_clause(t);
  zap_term(t);
  if (!c) {
    count_error("clause " + name + " cannot be built");
    errors++;
  }
  return c;
}

// The TPTP term of a symbol of the loaded problem.
tptp::Term symbol_term(int sym, std::vector<tptp::Term> args) {
  const std::string n = tptp_name(sym);
  if (args.empty() && n.size() >= 2 && n[0] == '"') return tptp::Term::distinct_object(n.substr(1, n.size() - 2));
  if (args.empty() && !n.empty() && n.find_first_not_of("0123456789") == std::string::npos)
    return tptp::Term::number(n);
  return tptp::Term::function(n, std::move(args));
}

// The Skolemized form of a formula, rebuilt for the proof.  The clausifier
// turns a formula into negation normal form and replaces each existential
// quantifier, innermost first, by the next Skolem symbol ($c1, $c2, ... for
// constants, $f1, ... for functions) applied to the universal variables in
// scope.  This takes the formula's negation normal form, finds the Skolem
// symbols the clausifier made for it (in the same order, from the counters
// as they were before) and writes the formula with them, as TPTP.
class SkolemForm {
 public:
  SkolemForm(int constants_before, int functions_before)
      : next_constant_(constants_before), next_function_(functions_before) {}

  // False when the Skolem symbols could not all be found.
  bool build(const formula* nnf_form, tptp::Formula* out) {
    assign(nnf_form, 0);
    if (!ok_) return false;
    collect_names(nnf_form);
    *out = convert(nnf_form);
    return ok_;
  }
  const std::vector<std::string>& new_symbols() const { return new_symbols_; }

 private:
  int next_skolem(int arity) {
    int& n = arity == 0 ? next_constant_ : next_function_;
    for (int tries = 0; tries < 100000; tries++) {
      char name[32];
      std::snprintf(name, sizeof name, arity == 0 ? "$c%d" : "$f%d", ++n);
      const int s = find_symbol(name, arity);
      if (s != 0 && is_skolem(s)) return s;
    }
    ok_ = false;
    return 0;
  }

  // The order in which the clausifier makes the symbols: the scope of an
  // existential before the existential itself.
  void assign(const formula* f, int universals) {
    if (f->type == AND || f->type == OR) {
      for (const formula* c = f->first_child; c; c = c->next) assign(c, universals);
    } else if (f->type == QUANT) {
      const bool all = f->quant_type == ALL_QUANT;
      assign(f->first_child, universals + (all ? 1 : 0));
      if (!all) skolem_[f] = next_skolem(universals);
    }
  }

  void collect_names(const formula* f) {
    if (f->type == QUANT) used_.insert(symbol_name(f->atom->sym_num));
    for (const formula* c = f->first_child; c; c = c->next) collect_names(c);
  }

  tptp::Term convert(const term* t) {
    if (t->type == NAME) {
      auto it = bound_.find(t->sym_num);
      if (it != bound_.end()) return it->second;
      return symbol_term(t->sym_num, {});
    }
    if (t->type == VARIABLE) return tptp::Term::variable("X" + std::to_string(t->varnum));
    std::vector<tptp::Term> args;
    for (const rel* r = t->first_arg; r; r = r->next_arg) args.push_back(convert(r->arg));
    return symbol_term(t->sym_num, std::move(args));
  }

  tptp::Formula convert_atom(const term* a) {
    if (a->type == COMPLEX && arg_count(a) == 2 && std::strcmp(symbol_name(a->sym_num), "=") == 0)
      return tptp::Formula::equal(convert(arg(a, 0)), convert(arg(a, 1)));
    std::vector<tptp::Term> args;
    for (const rel* r = a->first_arg; r; r = r->next_arg) args.push_back(convert(r->arg));
    return tptp::Formula::atom(tptp_name(a->sym_num), std::move(args));
  }

  tptp::Formula convert(const formula* f) {
    using K = tptp::Formula::Kind;
    switch (f->type) {
      case ATOM: return convert_atom(f->atom);
      case NOT: {
        const formula* g = f->first_child;
        if (g->type != ATOM) return tptp::Formula::negation(convert(g));
        tptp::Formula a = convert_atom(g->atom);
        if (a.kind == K::Equal) return tptp::Formula::not_equal(a.args[0], a.args[1]);
        return tptp::Formula::negation(std::move(a));
      }
      case AND:
      case OR: {
        std::vector<tptp::Formula> kids;
        for (const formula* c = f->first_child; c; c = c->next) kids.push_back(convert(c));
        if (kids.empty()) return tptp::Formula::truth(f->type == AND);
        if (kids.size() == 1) return std::move(kids[0]);
        return tptp::Formula::connective(f->type == AND ? K::And : K::Or, std::move(kids));
      }
      case QUANT: {
        const int sym = f->atom->sym_num;
        std::optional<tptp::Term> saved;
        if (auto it = bound_.find(sym); it != bound_.end()) saved = it->second;
        tptp::Formula result;
        if (f->quant_type == ALL_QUANT) {
          // A name bound again inside its scope gets a new one, as the
          // clausifier renames it.
          std::string name = symbol_name(sym);
          if (in_scope_.count(name)) {
            do {
              name = "X" + std::to_string(++fresh_);
            } while (used_.count(name));
            used_.insert(name);
          }
          const tptp::Term v = tptp::Term::variable(name);
          bound_[sym] = v;
          universals_.push_back(v);
          in_scope_.insert(name);
          tptp::Formula body = convert(f->first_child);
          in_scope_.erase(name);
          universals_.pop_back();
          result = tptp::Formula::quantified(K::Forall, {name}, std::move(body));
        } else {
          const int s = skolem_[f];
          const std::string n = symbol_name(s);
          new_symbols_.push_back(n);
          bound_[sym] = tptp::Term::function(n, universals_);
          result = convert(f->first_child);
        }
        if (saved) {
          bound_[sym] = *saved;
        } else {
          bound_.erase(sym);
        }
        return result;
      }
      default: return tptp::Formula::truth(true);
    }
  }

  int next_constant_, next_function_;
  bool ok_ = true;
  std::map<const formula*, int> skolem_;
  std::map<int, tptp::Term> bound_;  // bound name's symbol -> its variable or Skolem term
  std::vector<tptp::Term> universals_;
  std::set<std::string> used_, in_scope_;
  int fresh_ = 0;
  std::vector<std::string> new_symbols_;
};

void collect_variables(const term* t, std::set<int>& vars) {
  if (t->type == VARIABLE) vars.insert(t->sym_num);
  for (const rel* r = t->first_arg; r; r = r->next_arg) collect_variables(r->arg, vars);
}

void collect_variables(const formula* f, std::set<int>& vars) {
  if (f->type == ATOM) collect_variables(f->atom, vars);
  for (const formula* c = f->first_child; c; c = c->next) collect_variables(c, vars);
}

// The most distinct variables of a clause of formula f, by the
// clausifier's own steps short of building the clauses (f is consumed).
// Used once a job has ended on a clause with too many, to say how many;
// 0 when the steps end the job themselves.
int widest_clause(formula* f) {
  int widest = 0;
  try {
    f = nnf(f);
    f = skolemize(f);
    unique_all(f);
    f = remove_quantifiers(f);
    f = cnf(f);
    for (const formula* d = f->type == AND ? f->first_child : f; d; d = f->type == AND ? d->next : nullptr) {
      std::set<int> vars;
      collect_variables(d, vars);
      widest = std::max(widest, static_cast<int>(vars.size()));
    }
    zap_formula(f);
  } catch (const JobEnded&) {
    return 0;
  }
  return widest;
}

// Clausifies f (the prover's own clausifier) and appends its clauses to
// target, each labelled with the formula's name.  `before` holds the TSTP
// lines that precede the formula's own (the conjectures a negation cites);
// the formula itself is written fof(%ID%, role, text, source), where %ID%
// stands for the hidden clause that the clauses cite.  When clausifying
// made Skolem symbols, the formula stands under %ID%_0 and %ID% is its
// Skolemized form, with the symbols it introduced.  `place` (when known)
// is the formula whose position an abnormal end of clausification names.
void add_clauses_of_formula(formula* f, const std::string& name, list* target,
                            const std::string& before, const std::string& role,
                            const std::string& text, const std::string& source,
                            const tptp::AnnotatedFormula* place) {
  FormulasState& fs = formulas_state();
  const int constants_before = fs.skolem_constants;
  const int functions_before = fs.skolem_functions;
  formula* shown = copy_formula(f);
  formula_ptr* p = get_formula_ptr();
  p->f = f;
  p->next = nullptr;
  list* l;
  try {
    Timed clausify_clock(CLOCK_CLAUSIFY);
    l = clausify_formula_list(p);
  } catch (const JobEnded& e) {
    // The only abnormal end of clausification: a clause with more
    // variables than a clause can hold.
    if (e.code == EXIT_ABNORMAL_END && place) {
      const int n = widest_clause(shown);
      shown = nullptr;
      error_at(place->file, place->line, place->column,
               std::string(role == "negated_conjecture" ? "a clause of the negated conjecture "
                                                         : "a clause of formula ") +
                   tptp::quote_name(place->name) + " has " +
                   (n > clause_var_limit() ? std::to_string(n)
                                           : "more than " + std::to_string(clause_var_limit())) +
                   " distinct variables; at most " + std::to_string(clause_var_limit()) +
                   " are supported");
    }
    if (shown) zap_formula(shown);
    throw;
  }
  std::string lines = before;
  const bool skolemized =
      fs.skolem_constants != constants_before || fs.skolem_functions != functions_before;
  tptp::Formula sk;
  SkolemForm form(constants_before, functions_before);
  bool have_form = false;
  if (skolemized) {
    shown = nnf(shown);
    have_form = form.build(shown, &sk);
  }
  zap_formula(shown);
  if (have_form) {
    std::string symbols;
    for (const std::string& s : form.new_symbols()) symbols += (symbols.empty() ? "" : ", ") + tptp::quote_name(s);
    lines += "fof(%ID%_0, " + role + ", " + text + ", " + source + ").\n";
    lines += "fof(%ID%, " + std::string(role == "negated_conjecture" ? role : "plain") + ", " +
             tptp::to_tptp(sk) + ", inference(skolemize, [status(esa), new_symbols(skolem, [" +
             symbols + "])], [%ID%_0])).";
  } else {
    lines += "fof(%ID%, " + role + ", " + text + ", " + source + ").";
  }
  cl_attribute label{};
  label.value.s = symbol_name(symbol_number(label_for(name).c_str(), 0));
  for (clause* c = l->first_cl; c; c = c->next_cl) set_attribute(c, 7, label);
  if (clause_ptr* h = fs.hidden) {
    state().formula_lines[h->cl->id] = lines;
    if (skolemized && !have_form) state().unshown_skolems.insert(h->cl->id);
  }
  append_list(target, l);  // takes l's header too
}

}  // namespace

std::string file_source(const std::string& name) {
  std::string q = "'";
  for (char c : state().path) {
    if (c == '\'' || c == '\\') q += '\\';
    q += c;
  }
  return q + "', " + tptp::quote_name(name);
}

bool clausify_is_esa(int hidden_id) { return state().unshown_skolems.count(hidden_id) > 0; }

const std::string* formula_line(int hidden_id) {
  auto it = state().formula_lines.find(hidden_id);
  return it == state().formula_lines.end() ? nullptr : &it->second;
}

std::string label_name(const std::string& label) {
  auto it = state().long_names.find(label);
  return it == state().long_names.end() ? label : it->second;
}

std::string input_role(const std::string& label) {
  auto it = state().cnf_roles.find(label);
  return it == state().cnf_roles.end() ? "axiom" : it->second;
}

std::string problem_name() {
  std::string n = state().path;
  if (size_t slash = n.rfind('/'); slash != std::string::npos) n = n.substr(slash + 1);
  if (n.size() > 2 && n.compare(n.size() - 2, 2, ".p") == 0) n.resize(n.size() - 2);
  return n;
}

std::string internal_name(const std::string& tptp, int arity) {
  if (tptp.empty()) return quoted(tptp);
  if (tptp[0] == '"') return tptp;  // distinct object
  const bool digits = tptp.find_first_not_of("0123456789") == std::string::npos;
  if (digits && arity == 0) return tptp;
  if (!is_lower_word(tptp) || is_native_word(tptp) || starts_like_equality(tptp)) return quoted(tptp);
  return tptp;
}

std::string tptp_name(int sym_num) {
  auto it = state().tptp_names.find(sym_num);
  if (it != state().tptp_names.end()) return it->second;
  return symbol_name(sym_num);
}

bool had_conjecture() { return state().conjecture; }

int dropped_axioms() { return running_part<FrontendState>().dropped_axioms; }

namespace {

// At least the distinct variables of any clause made from f: each
// quantified variable once, and the operands of an equivalence or an
// exclusive or twice, because clausification copies them.  Saturates
// just above VAR_CAPACITY.
int variable_bound(const tptp::Formula& f) {
  using K = tptp::Formula::Kind;
  long below = 0;
  for (const tptp::Formula& c : f.children) below += variable_bound(c);
  if (f.kind == K::Iff || f.kind == K::Xor) below *= 2;
  const long n = static_cast<long>(f.variables.size()) + below;
  return static_cast<int>(std::min<long>(n, VAR_CAPACITY + 1));
}

// Whether a clause of the problem may need more variables than a job
// file's clause holds.  The conjectures are negated together, so one
// clause of the negation may hold the variables of all of them.
bool needs_wide_clauses(const tptp::Problem& p) {
  int conjectures = 0;
  for (const tptp::AnnotatedFormula& af : p.formulas) {
    if (af.language == tptp::Language::Cnf) {
      std::set<std::string> vars;
      for (const tptp::Formula* l : tptp::clause_literals(af.formula)) {
        std::vector<std::string> fv = tptp::free_variables(*l);
        vars.insert(fv.begin(), fv.end());
      }
      if (static_cast<int>(vars.size()) > MAX_VARS) return true;
    } else if (af.role == tptp::Role::Conjecture) {
      conjectures = std::min(conjectures + variable_bound(af.formula), VAR_CAPACITY + 1);
    } else if (variable_bound(af.formula) > MAX_VARS) {
      return true;
    }
  }
  return conjectures > MAX_VARS;
}

}  // namespace

int load_problem(const char* path) {
  state() = FrontendState{};
  state().path = path;
  tptp::ReadResult r = tptp::read_problem_file(path);
  if (!r.ok()) {
    count_error(r.error.describe());
    return 1;
  }
  // TPTP variables are the capitalised names; each clause of a formula
  // names the formula as its parent.
  flag(PROLOG_STYLE_VARIABLES) = 1;
  flag(FORMULA_HISTORY) = 1;
  TermsState& ts = terms_state();
  const tptp::Problem& p = r.problem;
  // Clauses wider than a job file's take the job's wider variable limit
  // (at most VAR_CAPACITY); narrower problems run exactly as job files do.
  // A job whose options already made substitutions keeps MAX_VARS, and
  // its wide clauses are refused with their place.
  if (needs_wide_clauses(p)) widen_clause_vars();
  state().conjecture = p.has_conjecture;
  bool any_conjecture = p.has_conjecture;
  for (const tptp::AnnotatedFormula& af : p.formulas) {
    if (af.role == tptp::Role::NegatedConjecture) any_conjecture = true;
  }
  int errors = 0;
  for (const tptp::AnnotatedFormula& af : p.formulas) state().formula_names.insert(tptp::quote_name(af.name));
  // A symbol's name holds at most MAX_NAME characters.
  for (const tptp::AnnotatedFormula& af : p.formulas) {
    const std::string bad = long_name(af.formula);
    if (bad.empty()) continue;
    const std::string why = "formula " + shortened(tptp::quote_name(af.name)) + ": the name " +
                            shortened(bad) + " has " + std::to_string(bad.size()) +
                            " characters; at most " + std::to_string(MAX_NAME) + " are supported";
    error_at(af.file, af.line, af.column, why);
    std::fprintf(out(), "ERROR, %s\n", why.c_str());
    stat(INPUT_ERRORS)++;
    errors++;
  }
  if (errors > 0) return errors;
  // The automatic mode takes every clause in usable and sorts them itself.
  list* axioms = any_conjecture || flag(AUTO) ? ts.usable : ts.sos;
  list* goals = flag(AUTO) ? ts.usable : ts.sos;
  std::vector<bool> selected(p.formulas.size(), true);
  if (super_options().sine_depth > 0) {
    selected = tptp::sine_select(p, {super_options().sine_depth, super_options().sine_tolerance / 100.0});
    const long kept = std::count(selected.begin(), selected.end(), true);
    state().dropped_axioms = static_cast<int>(static_cast<long>(selected.size()) - kept);
    std::fprintf(out(), "axiom selection: %ld of %zu formulas kept (sine_depth %d, sine_tolerance %d).\n", kept,
                 selected.size(), super_options().sine_depth, super_options().sine_tolerance);
  }
  for (size_t i = 0; i < p.formulas.size(); i++) {
    const tptp::AnnotatedFormula& af = p.formulas[i];
    if (af.role == tptp::Role::Conjecture || !selected[i]) continue;
    list* target = af.role == tptp::Role::NegatedConjecture ? goals : axioms;
    if (af.language == tptp::Language::Cnf) {
      state().cnf_roles[label_for(af.name)] = af.role_name;
      if (clause* c = clause_of(af.formula, af.name, errors, &af)) append_clause(target, c);
    } else {
      add_clauses_of_formula(build_formula(af.formula), af.name, target, "", af.role_name,
                             tptp::to_tptp(af.formula), "file(" + file_source(af.name) + ")", &af);
    }
    if (job_over()) return errors;
  }
  if (std::optional<tptp::Formula> nc = tptp::negated_conjecture(p)) {
    std::string name, lines, parents;
    const tptp::AnnotatedFormula* first_conjecture = nullptr;
    for (const tptp::AnnotatedFormula& af : p.formulas) {
      if (af.role != tptp::Role::Conjecture) continue;
      if (!first_conjecture) first_conjecture = &af;
      name += (name.empty() ? "" : "_") + af.name;
      parents += (parents.empty() ? "" : ",") + tptp::quote_name(af.name);
      lines += std::string(af.language == tptp::Language::Cnf ? "cnf(" : "fof(") +
               tptp::quote_name(af.name) + ", conjecture, " + tptp::to_tptp(af.formula) +
               ", file(" + file_source(af.name) + ")).\n";
    }
    add_clauses_of_formula(build_formula(*nc), name, goals, lines, "negated_conjecture",
                           tptp::to_tptp(*nc),
                           "inference(negate_conjecture, [status(cth)], [" + parents + "])",
                           first_conjecture);
  }
  // Distinct objects differ from each other.
  for (size_t i = 0; i < p.distinct_objects.size(); i++) {
    for (size_t j = i + 1; j < p.distinct_objects.size(); j++) {
      tptp::Formula ne = tptp::Formula::not_equal(tptp::Term::distinct_object(p.distinct_objects[i]),
                                                  tptp::Term::distinct_object(p.distinct_objects[j]));
      if (clause* c = clause_of(ne, kDistinctLabel, errors)) append_clause(axioms, c);
    }
  }
  return errors;
}

}  // namespace tolvar::frontend
