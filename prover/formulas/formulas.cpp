/*
 * Converts between terms and formula trees, and reads and prints lists of formulas by way of that
 * conversion. Input goes from read_next_term through term_to_formula into a list cell; output goes
 * through formula_to_term into a temporary term that is printed and freed. Atoms and bound
 * variables are copied in both directions, so a term and the tree made from it are released
 * separately. Nodes and list cells come from pools and must go back to them.
 */
#include "formulas/formulas.h"

#include <string_view>
#include <vector>

#include "terms/reader.h"
#include "terms/writer.h"
#include "base/exit.h"
#include "base/frame.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar {

formula* get_formula() { return pool_get<formula>(POOL_FORMULA); }
// Gives back the node alone: its atom and children must already be freed or moved elsewhere,
// otherwise zap_formula is the call to use.
void free_formula(formula* f) { pool_free(POOL_FORMULA, f); }
formula_ptr* get_formula_ptr() { return pool_get<formula_ptr>(POOL_FORMULA_PTR); }
void free_formula_ptr(formula_ptr* p) { pool_free(POOL_FORMULA_PTR, p); }

// Frees the children before the node, and accepts null. The siblings of f itself are not touched,
// so a caller that still needs them must save f->next first.
void zap_formula(formula* f) {
  if (!f) return;
  formula* c = f->first_child;
  while (c) {
    formula* n = c->next;
    zap_formula(c);
    c = n;
  }
  if (f->atom) zap_term(f->atom);
  free_formula(f);
}

void zap_formula_list(formula_ptr* fl) {
  while (fl) {
    formula_ptr* n = fl->next;
    zap_formula(fl->f);
    free_formula_ptr(fl);
    fl = n;
  }
}

namespace {

formula* new_node(int type) {
  formula* f = get_formula();
  f->type = type;
  return f;
}

formula* binary_node(int type, const term* t) {
  formula* f = new_node(type);
  formula* a = term_to_formula(arg(t, 0));
  formula* b = term_to_formula(arg(t, 1));
  a->next = b;
  f->first_child = a;
  return f;
}

bool is_name(const term* t, const char* name) {
  return t->type == NAME && is_symbol(t, name, 0);
}

// A COMPLEX term with the given symbol and its arguments filled in.
term* build(const char* name, term* const* args, int n) {
  // With no arguments the result is a NAME term; otherwise the new term takes over the argument
  // terms themselves, without copying them.
  if (n == 0) return make_name_term(symbol_number(name, 0));
  term* t = make_complex_term(symbol_number(name, n), n);
  int i = 0;
  for (rel* r = t->first_arg; r; r = r->next_arg) r->arg = args[i++];
  return t;
}

// c1 op (c2 op (... cn)) for the children starting at c.
term* join_right(const char* op, const formula* c) {
  // A lone child comes back as it is, with no operator around it; three children p, q, r under &
  // give p & (q & r).
  term* left = formula_to_term(c);
  if (!c->next) return left;
  term* args[2] = {left, join_right(op, c->next)};
  return build(op, args, 2);
}

}  // namespace

// Splices the children of a nested node of the same type into its place, keeping the order: p | (q
// | r) | s becomes one OR over p, q, r, s. The nested node is flattened first, so its children
// need no second look and the scan resumes after them. Children of another type are not entered.
void flatten_formula(formula* f) {
  if (!f || (f->type != AND && f->type != OR)) return;
  formula* prev = nullptr;
  formula* c = f->first_child;
  while (c) {
    if (c->type == f->type) {
      flatten_formula(c);
      formula* kids = c->first_child;
      formula* after = c->next;
      c->first_child = nullptr;
      free_formula(c);
      if (kids) {
        formula* last = kids;
        while (last->next) last = last->next;
        last->next = after;
        if (prev) prev->next = kids; else f->first_child = kids;
        prev = last;
      } else if (prev) {
        // A nested node without children adds nothing to its parent (an empty AND is true, an
        // empty OR false), so it is just unlinked.
        prev->next = after;
      } else {
        f->first_child = after;
      }
      c = after;
    } else {
      prev = c;
      c = c->next;
    }
  }
}

formula* term_to_formula(const term* t) {
  if (t->type == COMPLEX) {
    if (is_symbol(t, "&", 2) || is_symbol(t, "|", 2)) {
      formula* f = binary_node(is_symbol(t, "&", 2) ? AND : OR, t);
      flatten_formula(f);
      return f;
    }
    if (is_symbol(t, "->", 2)) return binary_node(IMP, t);
    if (is_symbol(t, "<->", 2)) return binary_node(IFF, t);
    if (is_symbol(t, "-", 1)) {
      formula* f = new_node(NOT);
      f->first_child = term_to_formula(arg(t, 0));
      return f;
    }
    if (std::string_view(symbol_name(t->sym_num)) == "$Quantified") {
      int n = arg_count(t);
      int qtype = ALL_QUANT;
      formula* outer = nullptr;
      formula* inner = nullptr;
      // A quantifier word holds for the variables after it until the next word. The arguments all,
      // x, y, exists, z, p give a chain of three QUANT nodes, for x, y and z, with p as the
      // innermost scope.
      for (int i = 0; i < n - 1; i++) {
        const term* a = arg(t, i);
        if (is_name(a, "all")) {
          qtype = ALL_QUANT;
        } else if (is_name(a, "exists")) {
          qtype = EXISTS_QUANT;
        } else {
          formula* q = new_node(QUANT);
          q->quant_type = qtype;
          q->atom = copy_term(a);
          if (inner) inner->first_child = q; else outer = q;
          inner = q;
        }
      }
      formula* scope = term_to_formula(arg(t, n - 1));
      if (!inner) return scope;
      inner->first_child = scope;
      return outer;
    }
  }
  formula* f = new_node(ATOM);
  f->atom = copy_term(t);
  return f;
}

term* formula_to_term(const formula* f) {
  switch (f->type) {
    case ATOM:
      return copy_term(f->atom);
    case NOT: {
      term* a = formula_to_term(f->first_child);
      return build("-", &a, 1);
    }
    case AND:
    case OR:
    case IMP:
    case IFF: {
      if (!f->first_child) return build(f->type == AND ? "TRUE" : "FALSE", nullptr, 0);
      const char* op = f->type == AND ? "&" : f->type == OR ? "|" : f->type == IMP ? "->" : "<->";
      return join_right(op, f->first_child);
    }
    case QUANT: {
      // A chain of directly nested quantifiers becomes one prefix: the word
      // before the first variable and at each change of quantifier type.
      int n = 1;
      int last = 0;
      const formula* q = f;
      for (; q->type == QUANT; q = q->first_child) {
        if (q->quant_type != last) n++;
        n++;
        last = q->quant_type;
      }
      std::vector<term*> v;
      // The count covers words, variables and the scope: for all x y exists z p it is 2 + 3 + 1 =
      // 6.
      v.reserve(n);
      last = 0;
      for (q = f; q->type == QUANT; q = q->first_child) {
        if (q->quant_type != last) {
          v.push_back(make_name_term(
              symbol_number(q->quant_type == EXISTS_QUANT ? "exists" : "all", 0)));
        }
        v.push_back(copy_term(q->atom));
        last = q->quant_type;
      }
      v.push_back(formula_to_term(q));
      return build("$Quantified", v.data(), static_cast<int>(v.size()));
    }
    default:
      return build("FALSE", nullptr, 0);
  }
}

// Stops at end_of_list or when no term is left. A term that fails to read or holds a Skolem name
// is counted in errors and skipped, so the formulas after it are still collected, in input order.
FormulaListRead read_formula_list(std::FILE* fp) {
  FormulaListRead r{nullptr, 0};
  formula_ptr* last = nullptr;
  for (;;) {
    ReadResult rr = read_next_term(fp);
    if (rr.status == 0) {
      r.errors++;
      continue;
    }
    term* t = rr.t;
    if (!t) break;
    if (t->type == NAME && is_symbol(t, "end_of_list", 0)) {
      zap_term(t);
      break;
    }
    if (contains_skolem_name(t)) {
      std::FILE* o = out();
      std::fprintf(o, "\nERROR, input formula contains Skolem symbol:\n");
      print_term(o, t);
      std::fprintf(o, ".\n\n");
      r.errors++;
      zap_term(t);
      continue;
    }
    formula_ptr* p = get_formula_ptr();
    p->f = term_to_formula(t);
    zap_term(t);
    if (last) last->next = p; else r.formulas = p;
    last = p;
  }
  return r;
}

void print_formula_list(std::FILE* fp, const formula_ptr* fl) {
  for (; fl; fl = fl->next) {
    term* t = formula_to_term(fl->f);
    print_term(fp, t);
    std::fprintf(fp, ".\n");
    zap_term(t);
  }
  std::fprintf(fp, "end_of_list.\n");
}

}  // namespace tolvar
