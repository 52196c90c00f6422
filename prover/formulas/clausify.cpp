// Turning formula trees into clauses: negation normal form, Skolemization,
// renaming and removal of quantifiers, conjunctive normal form with the
// optional simplification, and one clause per conjunct.
#include <cstdio>
#include <vector>

#include "formulas/formulas.h"
#include "terms/derivation.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "base/frame.h"
#include "formulas/formulas_state.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "base/stop_points.h"

namespace tolvar {

namespace {

formula* new_node(int type) {
  formula* f = get_formula();
  f->type = type;
  return f;
}

// The children of f, detached from f and from each other.
std::vector<formula*> take_children(formula* f) {
  std::vector<formula*> v;
  formula* c = f->first_child;
  f->first_child = nullptr;
  while (c) {
    formula* n = c->next;
    c->next = nullptr;
    v.push_back(c);
    c = n;
  }
  return v;
}

void set_children(formula* f, const std::vector<formula*>& v) {
  formula** link = &f->first_child;
  for (formula* c : v) {
    *link = c;
    link = &c->next;
  }
  *link = nullptr;
}

// Replaces each child c of f by fn(c), in order.
template <class Fn>
void map_children(formula* f, Fn fn) {
  std::vector<formula*> v = take_children(f);
  for (formula*& c : v) c = fn(c);
  set_children(f, v);
}

// Frees the node itself only; its children and terms must be gone.
void free_node(formula* f) {
  if (f->atom) zap_term(f->atom);
  free_formula(f);
}

// Structural identity in which a variable equals only a variable of the
// same number and the same name.  Before a clause is built its variables
// all have number 0 and are told apart by their names.
bool same_term(const term* a, const term* b) {
  if (a == b) return true;
  if (!a || !b || a->type != b->type || a->sym_num != b->sym_num) return false;
  if (a->type == VARIABLE) return a->varnum == b->varnum;
  const rel* r1 = a->first_arg;
  const rel* r2 = b->first_arg;
  for (; r1 && r2; r1 = r1->next_arg, r2 = r2->next_arg) {
    if (!same_term(r1->arg, r2->arg)) return false;
  }
  return !r1 && !r2;
}

bool formulas_identical(const formula* a, const formula* b) {
  if (a->type != b->type) return false;
  if (a->type == ATOM) return same_term(a->atom, b->atom);
  if (a->type == QUANT && (a->quant_type != b->quant_type || !same_term(a->atom, b->atom))) {
    return false;
  }
  const formula* c1 = a->first_child;
  const formula* c2 = b->first_child;
  for (; c1 && c2; c1 = c1->next, c2 = c2->next) {
    if (!formulas_identical(c1, c2)) return false;
  }
  return !c1 && !c2;
}

void print_formula(std::FILE* fp, const formula* f) {
  term* t = formula_to_term(f);
  print_term(fp, t);
  zap_term(t);
}

// ---------------------------------------------------------------------------
// Fresh names.

int fresh_variable_symbol() {
  int& n = formulas_state().fresh_variables;
  const char* prefix = flag(PROLOG_STYLE_VARIABLES) ? "X" : "x";
  char name[32];
  do {
    std::snprintf(name, sizeof name, "%s%d", prefix, ++n);
  } while (name_in_use(name));
  return symbol_number(name, 0);
}

// A new Skolem symbol: "$c"n for a constant, "$f"n for a function, each from
// its own counter, skipping names that are taken.
int new_skolem_symbol(int arity) {
  FormulasState& st = formulas_state();
  int& n = arity == 0 ? st.skolem_constants : st.skolem_functions;
  char name[32];
  do {
    std::snprintf(name, sizeof name, arity == 0 ? "$c%d" : "$f%d", ++n);
  } while (name_in_use(name));
  int s = symbol_number(name, arity);
  mark_as_skolem(s);
  return s;
}

// ---------------------------------------------------------------------------
// Replacing a bound variable.

// t with every subterm identical to v replaced by a copy of r (t is
// consumed).
term* replace_term(term* t, const term* v, const term* r) {
  if (same_term(t, v)) {
    zap_term(t);
    return copy_term(r);
  }
  for (rel* a = t->first_arg; a; a = a->next_arg) a->arg = replace_term(a->arg, v, r);
  return t;
}

// Replaces v by r in the atoms of f, not inside quantifiers that bind v
// again.
void replace_in_formula(formula* f, const term* v, const term* r) {
  if (f->type == ATOM) {
    f->atom = replace_term(f->atom, v, r);
    return;
  }
  if (f->type == QUANT && same_term(f->atom, v)) return;
  for (formula* c = f->first_child; c; c = c->next) replace_in_formula(c, v, r);
}

// Gives the quantifier q a fresh variable name, in q and in its scope.
void rename_bound_variable(formula* q) {
  term* fresh = make_name_term(fresh_variable_symbol());
  term* old = q->atom;
  replace_in_formula(q->first_child, old, fresh);
  q->atom = fresh;
  zap_term(old);
}

// ---------------------------------------------------------------------------
// Skolemization.

bool in_list(const std::vector<const term*>& vars, const term* v) {
  for (const term* u : vars) {
    if (same_term(u, v)) return true;
  }
  return false;
}

formula* skolemize_in(formula* f, std::vector<const term*>& universals) {
  switch (f->type) {
    case NOT:
      if (f->first_child->type != ATOM) {
        std::fprintf(out(), "ERROR, skolem gets negated non-atom: ");
        print_formula(out(), f);
        std::fprintf(out(), "\n");
      }
      return f;
    case IMP:
    case IFF:
      std::fprintf(out(), "ERROR, skolem gets: ");
      print_formula(out(), f);
      std::fprintf(out(), "\n");
      return f;
    case AND:
    case OR:
      map_children(f, [&](formula* c) { return skolemize_in(c, universals); });
      return f;
    case QUANT:
      break;
    default:
      return f;
  }
  if (f->quant_type == ALL_QUANT) {
    if (in_list(universals, f->atom)) rename_bound_variable(f);
    universals.push_back(f->atom);
    f->first_child = skolemize_in(f->first_child, universals);
    universals.pop_back();
    return f;
  }
  // Existential: the scope first (so inner Skolem symbols come first), then
  // the Skolem term of the universals in scope replaces the variable.
  formula* scope = skolemize_in(f->first_child, universals);
  f->first_child = nullptr;
  int n = static_cast<int>(universals.size());
  int sym = new_skolem_symbol(n);
  term* sk;
  if (n == 0) {
    sk = make_name_term(sym);
  } else {
    sk = make_complex_term(sym, n);
    int i = 0;
    for (rel* r = sk->first_arg; r; r = r->next_arg) r->arg = copy_term(universals[i++]);
  }
  replace_in_formula(scope, f->atom, sk);
  zap_term(sk);
  scope->next = f->next;
  free_node(f);
  return scope;
}

// ---------------------------------------------------------------------------
// Quantifier renaming and removal.

void unique_all_in(formula* f, std::vector<const term*>& seen) {
  if (f->type == QUANT) {
    if (in_list(seen, f->atom)) {
      rename_bound_variable(f);
    } else {
      seen.push_back(f->atom);
    }
  }
  for (formula* c = f->first_child; c; c = c->next) unique_all_in(c, seen);
}

// Every NAME argument (at any depth) with symbol `sym` becomes a variable
// that keeps the name.
void names_to_variables(term* t, int sym) {
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    term* a = r->arg;
    if (a->type == NAME && a->sym_num == sym) {
      a->type = VARIABLE;
      a->varnum = 0;
    } else {
      names_to_variables(a, sym);
    }
  }
}

void bind_variables(formula* f, int sym) {
  if (f->type == ATOM) {
    names_to_variables(f->atom, sym);
    return;
  }
  if (f->type == QUANT && f->atom->type == NAME && f->atom->sym_num == sym) return;
  for (formula* c = f->first_child; c; c = c->next) bind_variables(c, sym);
}

formula* drop_quantifiers(formula* f) {
  if (f->type == QUANT) {
    formula* scope = f->first_child;
    f->first_child = nullptr;
    if (f->atom->type == NAME) bind_variables(scope, f->atom->sym_num);
    scope->next = f->next;
    free_node(f);
    return drop_quantifiers(scope);
  }
  map_children(f, drop_quantifiers);
  return f;
}

// The names of variables that do not look like variables, in order of
// first occurrence.
void collect_odd_names(const term* t, std::vector<int>& names) {
  if (t->type == VARIABLE) {
    if (!is_variable_name(symbol_name(t->sym_num))) {
      for (int s : names) {
        if (s == t->sym_num) return;
      }
      names.push_back(t->sym_num);
    }
    return;
  }
  for (const rel* r = t->first_arg; r; r = r->next_arg) collect_odd_names(r->arg, names);
}

void collect_odd_names(const formula* f, std::vector<int>& names) {
  if (f->type == ATOM) {
    collect_odd_names(f->atom, names);
    return;
  }
  for (const formula* c = f->first_child; c; c = c->next) collect_odd_names(c, names);
}

void rename_variables(term* t, int from, int to) {
  if (t->type == VARIABLE) {
    if (t->sym_num == from) t->sym_num = static_cast<std::uint16_t>(to);
    return;
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) rename_variables(r->arg, from, to);
}

void rename_variables(formula* f, int from, int to) {
  if (f->type == ATOM) {
    rename_variables(f->atom, from, to);
    return;
  }
  for (formula* c = f->first_child; c; c = c->next) rename_variables(c, from, to);
}

// ---------------------------------------------------------------------------
// Simplification.

// Structural implication a => b (no unification).
bool implies(const formula* a, const formula* b) {
  stop_point();
  if (a->type == OR) {
    for (const formula* c = a->first_child; c; c = c->next) {
      if (!implies(c, b)) return false;
    }
    return true;
  }
  if (b->type == AND) {
    for (const formula* c = b->first_child; c; c = c->next) {
      if (!implies(a, c)) return false;
    }
    return true;
  }
  if (a->type == AND) {
    for (const formula* c = a->first_child; c; c = c->next) {
      if (implies(c, b)) return true;
    }
    return false;
  }
  if (b->type != OR) return formulas_identical(a, b);
  for (const formula* c = b->first_child; c; c = c->next) {
    if (implies(a, c)) return true;
  }
  return false;
}

bool negation_of(const formula* n, const formula* g) {
  return n->type == NOT && formulas_identical(n->first_child, g);
}

// A conjunction (disjunction) that holds a formula and its negation becomes
// FALSE (TRUE): the opposite connective with no children.
void conflict_check(formula* f) {
  for (formula* a = f->first_child; a; a = a->next) {
    for (formula* b = a->next; b; b = b->next) {
      stop_point();
      if (negation_of(a, b) || negation_of(b, a)) {
        for (formula* c : take_children(f)) zap_formula(c);
        f->type = f->type == AND ? OR : AND;
        return;
      }
    }
  }
}

// Removes the conjuncts (disjuncts) made redundant by others; a node left
// with one child is replaced by it.
formula* simplify_junction(formula* f) {
  const bool is_and = f->type == AND;
  // For AND, x is redundant when some other conjunct implies it; for OR,
  // when it implies some other disjunct.
  auto covers = [is_and](const formula* kept, const formula* x) {
    return is_and ? implies(kept, x) : implies(x, kept);
  };
  std::vector<formula*> v = take_children(f);
  std::vector<bool> gone(v.size(), false);
  for (size_t i = 1; i < v.size(); i++) {
    bool redundant = false;
    for (size_t j = 0; j < i && !redundant; j++) {
      if (!gone[j] && covers(v[j], v[i])) redundant = true;
    }
    if (redundant) {
      gone[i] = true;
      continue;
    }
    for (size_t j = 0; j < i; j++) {
      if (!gone[j] && covers(v[i], v[j])) gone[j] = true;
    }
  }
  std::vector<formula*> kept;
  for (size_t i = 0; i < v.size(); i++) {
    if (gone[i]) {
      zap_formula(v[i]);
    } else {
      kept.push_back(v[i]);
    }
  }
  if (kept.size() == 1) {
    formula* only = kept[0];
    only->next = f->next;
    free_node(f);
    return only;
  }
  set_children(f, kept);
  return f;
}

// Flattening, and with simplify_fol the conflict check and simplification,
// of an AND or OR node.
formula* tidy_junction(formula* f) {
  flatten_formula(f);
  if (!flag(SIMPLIFY_FOL)) return f;
  conflict_check(f);
  if (!f->first_child) return f;
  return simplify_junction(f);
}

// Distribution of an OR over its first AND child, keeping the position of
// the distributed conjunct.
formula* distribute(formula* f) {
  stop_point();
  f = tidy_junction(f);
  if (f->type != OR) return f;
  std::vector<formula*> v = take_children(f);
  size_t i = 0;
  while (i < v.size() && v[i]->type != AND) i++;
  if (i == v.size()) {
    set_children(f, v);
    return f;
  }
  formula* conj = v[i];
  v.erase(v.begin() + static_cast<long>(i));
  set_children(f, v);
  std::vector<formula*> conjuncts = take_children(conj);
  std::vector<formula*> results;
  for (size_t j = 0; j < conjuncts.size(); j++) {
    formula* d = j + 1 == conjuncts.size() ? f : copy_formula(f);
    std::vector<formula*> w = take_children(d);
    w.insert(w.begin() + static_cast<long>(i), conjuncts[j]);
    set_children(d, w);
    results.push_back(distribute(d));
  }
  if (conjuncts.empty()) zap_formula(f);
  set_children(conj, results);
  return tidy_junction(conj);
}

void free_clause_list(list* l) {
  while (clause* c = l->first_cl) {
    remove_from_list(c);
    cl_del_unshared(c);
  }
  free_list(l);
}

// Literal order, depth first, left to right.
bool number_variables(term* t, std::vector<int>& names) {
  if (t->type == VARIABLE) {
    for (size_t i = 0; i < names.size(); i++) {
      if (names[i] == t->sym_num) {
        t->varnum = static_cast<std::uint16_t>(i);
        return true;
      }
    }
    if (static_cast<int>(names.size()) == clause_var_limit()) return false;
    t->varnum = static_cast<std::uint16_t>(names.size());
    names.push_back(t->sym_num);
    return true;
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    if (!number_variables(r->arg, names)) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

formula* copy_formula(const formula* f) {
  formula* c = new_node(f->type);
  c->quant_type = f->quant_type;
  if (f->atom) c->atom = copy_term(f->atom);
  formula** link = &c->first_child;
  for (const formula* k = f->first_child; k; k = k->next) {
    *link = copy_formula(k);
    link = &(*link)->next;
  }
  return c;
}

formula* negate_formula(formula* f) {
  formula* next = f->next;
  formula* r;
  if (f->type == NOT) {
    r = f->first_child;
    f->first_child = nullptr;
    free_node(f);
  } else {
    r = new_node(NOT);
    r->first_child = f;
    f->next = nullptr;
  }
  r->next = next;
  return r;
}

formula* nnf(formula* f) {
  formula* next = f->next;
  f->next = nullptr;
  formula* r = f;
  switch (f->type) {
    case AND:
    case OR:
      map_children(f, nnf);
      break;
    case QUANT:
      f->first_child = nnf(f->first_child);
      break;
    case IMP:
      // a -> b  is  -a | b
      f->first_child = negate_formula(f->first_child);
      f->type = OR;
      r = nnf(f);
      break;
    case IFF: {
      // a <-> b  is  (-a | b) & (a | -b), the second built on copies
      formula* a = f->first_child;
      formula* b = a->next;
      a->next = nullptr;
      formula* ca = copy_formula(a);
      formula* cb = copy_formula(b);
      formula* left = new_node(OR);
      formula* right = new_node(OR);
      set_children(left, {negate_formula(a), b});
      set_children(right, {ca, negate_formula(cb)});
      set_children(f, {left, right});
      f->type = AND;
      r = nnf(f);
      break;
    }
    case NOT: {
      formula* g = f->first_child;
      switch (g->type) {
        case NOT:
          r = g->first_child;
          g->first_child = nullptr;
          f->first_child = nullptr;
          free_node(g);
          free_node(f);
          r = nnf(r);
          break;
        case AND:
        case OR:
          g->type = g->type == AND ? OR : AND;
          map_children(g, negate_formula);
          f->first_child = nullptr;
          free_node(f);
          r = nnf(g);
          break;
        case IMP:
          g->first_child = negate_formula(g->first_child);
          g->type = OR;
          r = nnf(f);
          break;
        case IFF: {
          // -(a <-> b)  is  (a | b) & (-a | -b), the second built on copies
          formula* a = g->first_child;
          formula* b = a->next;
          formula* right = new_node(OR);
          set_children(right, {negate_formula(copy_formula(a)), negate_formula(copy_formula(b))});
          g->type = OR;
          g->next = right;
          f->type = AND;
          r = nnf(f);
          break;
        }
        case QUANT:
          g->quant_type = g->quant_type == ALL_QUANT ? EXISTS_QUANT : ALL_QUANT;
          g->first_child = negate_formula(g->first_child);
          f->first_child = nullptr;
          free_node(f);
          r = nnf(g);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  r->next = next;
  return r;
}

formula* skolemize(formula* f) {
  std::vector<const term*> universals;
  return skolemize_in(f, universals);
}

void unique_all(formula* f) {
  std::vector<const term*> seen;
  unique_all_in(f, seen);
}

formula* remove_quantifiers(formula* f) {
  f = drop_quantifiers(f);
  std::vector<int> odd;
  collect_odd_names(f, odd);
  for (int s : odd) rename_variables(f, s, fresh_variable_symbol());
  return f;
}

formula* cnf(formula* f) {
  formula* next = f->next;
  f->next = nullptr;
  if (f->type == AND || f->type == OR) map_children(f, cnf);
  if (f->type == AND) {
    f = tidy_junction(f);
  } else if (f->type == OR) {
    f = distribute(f);
  }
  f->next = next;
  return f;
}

clause* disj_to_clause(formula* f) {
  std::vector<formula*> parts;
  if (f->type == OR) {
    parts = take_children(f);
    free_node(f);
  } else {
    f->next = nullptr;
    parts.push_back(f);
  }
  clause* cl = get_clause();
  literal** tail = &cl->first_lit;
  for (formula* d : parts) {
    literal* l = get_literal();
    l->cont_cl = cl;
    if (d->type == ATOM) {
      l->sign = 1;
      l->atom = d->atom;
      d->atom = nullptr;
    } else if (d->type == NOT && d->first_child->type == ATOM) {
      l->sign = 0;
      l->atom = d->first_child->atom;
      d->first_child->atom = nullptr;
    } else {
      // Not a literal (never produced by cnf): kept whole as an atom.
      l->sign = 1;
      l->atom = formula_to_term(d);
    }
    zap_formula(d);
    l->atom->container = l;
    classify_atom(l);
    *tail = l;
    tail = &l->next_lit;
  }
  std::vector<int> names;
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!number_variables(l->atom, names)) {
      print_clause(out(), cl);
      char msg[100];
      std::snprintf(msg, sizeof msg, "disj_to_clause, too many variables in clause, max is %d.",
                    clause_var_limit());
      abnormal_end(msg);
      cl_del_unshared(cl);
      return nullptr;
    }
  }
  remove_duplicate_literals(cl);
  return cl;
}

list* clausify(formula* f) {
  list* l = get_list();
  f->next = nullptr;
  f = nnf(f);
  f = skolemize(f);
  unique_all(f);
  f = remove_quantifiers(f);
  f = cnf(f);
  std::vector<formula*> disjunctions;
  if (f->type == AND) {
    disjunctions = take_children(f);
    free_node(f);
  } else {
    disjunctions.push_back(f);
  }
  for (size_t i = 0; i < disjunctions.size(); i++) {
    clause* c = disj_to_clause(disjunctions[i]);
    if (!c) {
      for (size_t j = i + 1; j < disjunctions.size(); j++) zap_formula(disjunctions[j]);
      free_clause_list(l);
      return get_list();
    }
    append_clause(l, c);
  }
  return l;
}

list* clausify_formula_list(formula_ptr* fl) {
  list* result = get_list();
  while (fl) {
    formula_ptr* cell = fl;
    fl = fl->next;
    formula* f = cell->f;
    free_formula_ptr(cell);
    int parent = 0;
    if (flag(FORMULA_HISTORY)) {
      clause* h = get_clause();
      literal* lit = get_literal();
      lit->cont_cl = h;
      lit->sign = 1;
      lit->atom = formula_to_term(f);
      lit->atom->container = lit;
      classify_atom(lit);
      h->first_lit = lit;
      assign_clause_id(h);
      clause_ptr* p = get_clause_ptr();
      p->cl = h;
      p->next = formulas_state().hidden;
      formulas_state().hidden = p;
      parent = h->id;
    }
    list* l = clausify(f);
    if (parent != 0) {
      for (clause* c = l->first_cl; c; c = c->next_cl) {
        append_rule(c, Rule::Clausify);
        append_history(c, parent);
      }
    }
    append_list(result, l);  // gives l back to the pool
  }
  return result;
}

void free_hidden_clauses() {
  FormulasState& st = formulas_state();
  while (clause_ptr* p = st.hidden) {
    st.hidden = p->next;
    clause* cl = p->cl;
    free_clause_ptr(p);
    if (clause_by_id(cl->id) == cl) cl_delete_tab(cl);
    cl_del_unshared(cl);
  }
}

}  // namespace tolvar
