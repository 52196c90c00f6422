// The demodulator index.  A left side is filed under its preorder path: one
// node per position, labelled with the variable number or the symbol.  The
// children of a node are kept with the variable nodes first (ascending
// number), then the symbol nodes (ascending symbol number), so that a
// retrieval tries the more general left sides first and can stop scanning
// symbol nodes early.
#include "index/imd.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "terms/writer.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

imd_tree* get_imd_tree() { return pool_get<imd_tree>(POOL_IMD_TREE); }
void free_imd_tree(imd_tree* p) { pool_free(POOL_IMD_TREE, p); }
// A choice point holds a copy of the pending argument lists, up to
// MAX_AL_TERM_DEPTH of them: it is not cleared on every request, as
// contract_imd sets every field and reads the stack only up to its depth.
imd_pos* get_imd_pos() { return pool_get_uncleared<imd_pos>(POOL_IMD_POS); }
void free_imd_pos(imd_pos* p) { pool_free(POOL_IMD_POS, p); }

void free_imd_pos_list(imd_pos* p) {
  while (p) {
    imd_pos* next = p->next;
    free_imd_pos(p);
    p = next;
  }
}

namespace {

literal* demod_literal(const clause* cl) {
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!is_answer_literal(l)) return l;
  }
  return nullptr;
}

// Sibling order: variable nodes before symbol nodes, each ascending.
bool node_before(const imd_tree* n, TermKind type, int label) {
  const int nk = n->type == VARIABLE ? 0 : 1;
  const int k = type == VARIABLE ? 0 : 1;
  return nk != k ? nk < k : n->label < label;
}

bool node_is(const imd_tree* n, TermKind type, int label) {
  return (n->type == VARIABLE) == (type == VARIABLE) && n->label == label;
}

void preorder(term* t, std::vector<term*>& out) {
  out.push_back(t);
  if (t->type == COMPLEX) {
    for (rel* r = t->first_arg; r; r = r->next_arg) preorder(r->arg, out);
  }
}

int label_of(const term* t) { return t->type == VARIABLE ? t->varnum : t->sym_num; }

}  // namespace

void index_demodulator(clause* cl, imd_tree* root) {
  literal* lit = demod_literal(cl);
  term* alpha;
  term* beta;
  if (!root || !lit || !demod_atom_sides(lit->atom, &alpha, &beta)) return;
  if (term_identical(alpha, beta)) {
    std::fprintf(out(), "\nWARNING, instance of x=x cannot be inserted into demod_imd index: ");
    print_clause(out(), cl);
    return;
  }
  std::vector<term*> path;
  preorder(alpha, path);
  imd_tree* node = root;
  for (term* t : path) {
    const int label = label_of(t);
    imd_tree** p = &node->first_child;
    while (*p && node_before(*p, t->type, label)) p = &(*p)->next;
    if (!*p || !node_is(*p, t->type, label)) {
      imd_tree* n = get_imd_tree();
      n->label = static_cast<std::uint16_t>(label);
      n->type = t->type;
      n->next = *p;
      *p = n;
    }
    node = *p;
  }
  term_ptr* cell = get_term_ptr();
  cell->t = lit->atom;
  cell->next = node->demods;
  node->demods = cell;
  const int hv = max_var_number(alpha);
  node->highest_var = hv < 0 ? 0 : hv;
}

void imd_delete(clause* cl, imd_tree* root) {
  literal* lit = demod_literal(cl);
  term* alpha;
  term* beta;
  if (!root || !lit || !demod_atom_sides(lit->atom, &alpha, &beta)) return;
  std::vector<term*> terms;
  preorder(alpha, terms);
  std::vector<imd_tree*> nodes{root};
  for (term* t : terms) {
    imd_tree* c = nodes.back()->first_child;
    while (c && !node_is(c, t->type, label_of(t))) c = c->next;
    if (!c) {
      print_term_period(out(), alpha);
      abnormal_end("imd_delete, can't find alpha.");
      return;
    }
    nodes.push_back(c);
  }
  imd_tree* end = nodes.back();
  term_ptr** p = &end->demods;
  while (*p && (*p)->t != lit->atom) p = &(*p)->next;
  if (!*p) {
    print_term_period(out(), lit->atom);
    abnormal_end("imd_delete, can't find atom.");
    return;
  }
  term_ptr* cell = *p;
  *p = cell->next;
  free_term_ptr(cell);
  if (end->demods) return;
  // Prune upwards every node left without children.
  for (size_t i = nodes.size() - 1; i > 0; i--) {
    imd_tree* n = nodes[i];
    if (n->first_child || n->demods) break;
    imd_tree** q = &nodes[i - 1]->first_child;
    while (*q != n) q = &(*q)->next;
    *q = n->next;
    free_imd_tree(n);
  }
}

term* contract_imd(term* t, imd_tree* root, context* c, int* num, DemodAccept accept) {
  if (!root) return nullptr;
  rel* stack[MAX_AL_TERM_DEPTH];
  int depth = -1;
  imd_pos* choices = nullptr;
  term* q = t;
  imd_tree* node = root;
  imd_tree* child = root->first_child;
  for (;;) {
    stop_point();
    // Match q at the children of node, starting with `child`.
    imd_tree* found = nullptr;
    for (; child && child->type == VARIABLE; child = child->next) {
      const int v = child->label;
      int reset;
      if (term* b = bound_term(c, v)) {
        if (!term_identical(b, q)) continue;
        reset = 0;
      } else {
        bound_term(c, v) = q;
        bound_context(c, v) = nullptr;
        reset = 1;
      }
      imd_pos* ip = get_imd_pos();
      ip->node = child;
      ip->reset = reset;
      for (int i = 0; i <= depth; i++) ip->stack[i] = stack[i];
      ip->depth = depth;
      ip->next = choices;
      choices = ip;
      found = child;
      break;
    }
    if (!found && q->type != VARIABLE) {
      while (child && child->label < q->sym_num) child = child->next;
      if (child && child->label == q->sym_num) {
        found = child;
        if (q->type == COMPLEX && q->first_arg) {
          if (depth + 1 >= MAX_AL_TERM_DEPTH) {
            free_imd_pos_list(choices);
            clear_bindings(c, clause_var_limit());
            abnormal_end("contract_imd, increase MAX_AL_TERM_DEPTH.");
            return nullptr;
          }
          stack[++depth] = q->first_arg;
        }
      }
    }
    if (found) {
      node = found;
      while (depth >= 0 && stack[depth] == nullptr) depth--;
      if (depth >= 0) {
        q = stack[depth]->arg;
        stack[depth] = stack[depth]->next_arg;
        child = node->first_child;
        continue;
      }
      // The whole of t is matched: try the atoms filed here.
      for (term_ptr* p = node->demods; p; p = p->next) {
        bool new_var = false;
        term* result = accept(p->t, t, c, &new_var);
        if (!result) continue;
        if (new_var) c->multiplier++;
        clear_bindings(c, std::min(node->highest_var + 1, clause_var_limit()));
        free_imd_pos_list(choices);
        zap_term_special(t);
        const literal* lit = atom_literal(p->t);
        *num = lit && lit->cont_cl ? lit->cont_cl->id : 0;
        return result;
      }
    }
    // Backtrack to the latest choice point.
    if (!choices) return nullptr;
    imd_pos* ip = choices;
    choices = ip->next;
    depth = ip->depth;
    for (int i = 0; i <= depth; i++) stack[i] = ip->stack[i];
    const int v = ip->node->label;
    q = bound_term(c, v);
    if (ip->reset) bound_term(c, v) = nullptr;
    child = ip->node->next;
    free_imd_pos(ip);
  }
}

void free_imd_index(imd_tree* root) {
  if (!root) return;
  imd_tree* c = root->first_child;
  while (c) {
    imd_tree* next = c->next;
    free_imd_index(c);
    c = next;
  }
  while (term_ptr* p = root->demods) {
    root->demods = p->next;
    free_term_ptr(p);
  }
  free_imd_tree(root);
}

}  // namespace tolvar
