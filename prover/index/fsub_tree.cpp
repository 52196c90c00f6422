#include "index/fsub_tree.h"

#include "index/unit_tree.h"

#include "base/exit.h"
#include "index/index_state.h"
#include "terms/writer.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "index/index_state.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

is_tree* get_is_tree() { return pool_get<is_tree>(POOL_IS_TREE); }
void free_is_tree(is_tree* t) { pool_free(POOL_IS_TREE, t); }
is_pos* get_is_pos() { return pool_get<is_pos>(POOL_IS_POS); }
void free_is_pos(is_pos* p) { pool_free(POOL_IS_POS, p); }
fsub_pos* get_fsub_pos() { return pool_get<fsub_pos>(POOL_FSUB_POS); }
void free_fsub_pos(fsub_pos* p) { pool_free(POOL_FSUB_POS, p); }

is_tree* is_pos_lits() { return index_state().is_pos_lits; }
is_tree* is_neg_lits() { return index_state().is_neg_lits; }
is_tree* unit_pos_lits() { return index_state().unit_pos_lits; }
is_tree* unit_neg_lits() { return index_state().unit_neg_lits; }

namespace {

// The trees of the job's index take their records from the job's pools; the
// unit trees (index/unit_tree.h) take theirs from the heap, so that keeping
// them leaves every pool count in the report as it was without them.
template <bool Heap>
is_tree* node_get() {
  if constexpr (Heap) return new is_tree{};
  else return get_is_tree();
}
template <bool Heap>
void node_free(is_tree* t) {
  if constexpr (Heap) delete t;
  else free_is_tree(t);
}
template <bool Heap>
term_ptr* cell_get() {
  if constexpr (Heap) return new term_ptr{};
  else return get_term_ptr();
}
template <bool Heap>
void cell_free(term_ptr* c) {
  if constexpr (Heap) delete c;
  else free_term_ptr(c);
}
template <bool Heap>
is_pos* pos_get() {
  if constexpr (Heap) return new is_pos;
  else return get_is_pos();
}
template <bool Heap>
void pos_free(is_pos* p) {
  if constexpr (Heap) delete p;
  else free_is_pos(p);
}
template <bool Heap>
fsub_pos* cursor_get() {
  if constexpr (Heap) return new fsub_pos{};
  else return get_fsub_pos();
}
template <bool Heap>
void cursor_free(fsub_pos* p) {
  if constexpr (Heap) delete p;
  else free_fsub_pos(p);
}

inline bool is_ignore(const term* t) {
  return t->type == COMPLEX && t->sym_num == terms_state().ignore_sym;
}

// The child of n for the position t, or null.  With `create` a missing
// child is made at its sorted place: variable children first in ascending
// number, then symbol children in ascending symbol number.
template <bool Heap>
is_tree* child_for(is_tree* n, const term* t, bool create) {
  if (n->end) return nullptr;  // an end node has atoms, never children
  is_tree** cp = &n->kids;
  if (t->type == VARIABLE) {
    while (*cp && (*cp)->type == VARIABLE && (*cp)->label < t->varnum) cp = &(*cp)->next;
    if (*cp && (*cp)->type == VARIABLE && (*cp)->label == t->varnum) return *cp;
  } else {
    while (*cp && (*cp)->type == VARIABLE) cp = &(*cp)->next;
    while (*cp && (*cp)->label < t->sym_num) cp = &(*cp)->next;
    if (*cp && (*cp)->label == t->sym_num) return *cp;
  }
  if (!create) return nullptr;
  is_tree* c = node_get<Heap>();
  c->type = t->type;
  c->label = t->type == VARIABLE ? t->varnum : t->sym_num;
  c->next = *cp;
  *cp = c;
  return c;
}

// Walks the preorder path of t from n: the node reached after t's last
// position.  `branch` follows the deepest node of the walk (root included)
// that keeps other children, and `branch_kid` its child on the path: the
// part of the path below branch_kid is used by this path alone.
struct Walk {
  is_tree* branch = nullptr;
  is_tree* branch_kid = nullptr;
};

template <bool Heap>
is_tree* walk_path(is_tree* n, const term* t, bool create, Walk* w) {
  is_tree* c = child_for<Heap>(n, t, create);
  if (!c) return nullptr;
  if (w && (n->type == TermKind{} || n->kids != c || c->next)) {
    w->branch = n;
    w->branch_kid = c;
  }
  if (t->type == COMPLEX && !is_ignore(t)) {
    for (rel* r = t->first_arg; r && c; r = r->next_arg) c = walk_path<Heap>(c, r->arg, create, w);
  }
  return c;
}

template <bool Heap>
void free_chain(is_tree* n) {
  // Every node of a chain below the branch point has exactly one child.
  while (n) {
    is_tree* kid = n->kids;
    node_free<Heap>(n);
    n = kid;
  }
}

template <bool Heap>
bool insert_atom(term* atom, is_tree* root) {
  if (!atom || !root) return false;
  is_tree* end = walk_path<Heap>(root, atom, true, nullptr);
  // A path that ends at an inner node (or runs through an end node) can
  // only come from a symbol used with two arities; such an atom is not
  // filed rather than mixing atoms with children.
  if (!end || (!end->end && end->kids)) return false;
  end->end = 1;
  term_ptr* cell = cell_get<Heap>();
  cell->t = atom;
  cell->next = end->terms;
  end->terms = cell;
  return true;
}

template <bool Heap>
void delete_atom(term* atom, is_tree* root) {
  if (!atom || !root) return;
  Walk w;
  is_tree* end = walk_path<Heap>(root, atom, false, &w);
  if (!end || !end->end) {
    print_term(out(), atom);
    std::fprintf(out(), "\n");
    abnormal_end("is_delete, can't find end.");
    return;
  }
  term_ptr** cp = &end->terms;
  while (*cp && (*cp)->t != atom) cp = &(*cp)->next;
  if (!*cp) {
    print_term(out(), atom);
    std::fprintf(out(), "\n");
    abnormal_end("is_delete, can't find term.");
    return;
  }
  term_ptr* cell = *cp;
  *cp = cell->next;
  cell_free<Heap>(cell);
  if (end->terms) return;
  // The end node is empty: remove it and every node above it that served
  // only this path, up to the branch point (the root always stays).
  is_tree** kp = &w.branch->kids;
  while (*kp != w.branch_kid) kp = &(*kp)->next;
  *kp = w.branch_kid->next;
  // The end node's field holds atoms, not children: cut it off first.
  end->terms = nullptr;
  free_chain<Heap>(w.branch_kid);
}

template <bool Heap>
void free_positions(is_pos* p) {
  while (p) {
    is_pos* next = p->next;
    pos_free<Heap>(p);
    p = next;
  }
}

template <bool Heap>
term_ptr* retrieve_end(term* query, context* subst, is_tree* root, is_pos** ppos) {
  rel* stack[MAX_FS_TERM_DEPTH];
  int top = -1;
  is_pos* pos;
  term* q;
  is_tree* cand;
  is_tree* node = nullptr;

  if (query) {
    pos = nullptr;
    q = query;
    cand = root ? root->kids : nullptr;
  } else {
    pos = *ppos;
    goto backtrack;
  }

  for (;;) {
    // Variable children first: one that matches q becomes a choice point.
    {
      bool matched = false;
      for (; cand && cand->type == VARIABLE; cand = cand->next) {
        const int v = cand->label;
        if (v >= MAX_VARS) continue;
        int reset;
        if (subst->terms[v]) {
          if (!term_identical(subst->terms[v], q)) continue;
          reset = 0;
        } else {
          subst->terms[v] = q;
          subst->contexts[v] = nullptr;
          reset = 1;
        }
        is_pos* cp = pos_get<Heap>();
        cp->next = pos;
        cp->node = cand;
        for (int i = 0; i <= top; i++) cp->stack[i] = stack[i];
        cp->depth = top;
        cp->reset = reset;
        pos = cp;
        node = cand;
        matched = true;
        break;
      }
      if (!matched) {
        if (q->type == VARIABLE) goto backtrack;
        while (cand && cand->label < q->sym_num) cand = cand->next;
        if (!cand || cand->label != q->sym_num) goto backtrack;
        node = cand;
        if (q->type == COMPLEX && !is_ignore(q)) {
          if (top + 1 >= MAX_FS_TERM_DEPTH) {
            for (is_pos* p = pos; p; p = p->next) subst->terms[p->node->label] = nullptr;
            free_positions<Heap>(pos);
            *ppos = nullptr;
            abnormal_end("is_retrieve, increase MAX_FS_TERM_DEPTH.");
            return nullptr;
          }
          stack[++top] = q->first_arg;
        }
      }
    }
    // Advance to the next pending argument.
    while (top >= 0 && !stack[top]) top--;
    if (top < 0) {
      if (!node->end) goto backtrack;
      *ppos = pos;
      return node->terms;
    }
    q = stack[top]->arg;
    stack[top] = stack[top]->next_arg;
    cand = node->kids;
    continue;

  backtrack:
    if (!pos) {
      *ppos = nullptr;
      return nullptr;
    }
    {
      is_pos* cp = pos;
      pos = cp->next;
      for (int i = 0; i <= cp->depth; i++) stack[i] = cp->stack[i];
      top = cp->depth;
      const int v = cp->node->label;
      q = subst->terms[v];
      if (cp->reset) subst->terms[v] = nullptr;
      cand = cp->node->next;
      pos_free<Heap>(cp);
    }
  }
}

template <bool Heap>
term* retrieve_atom(term* query, context* subst, is_tree* root, fsub_pos** ppos) {
  fsub_pos* fp;
  term_ptr* tp;
  if (query) {
    fp = cursor_get<Heap>();
    fp->pos = nullptr;
  } else {
    fp = *ppos;
    if (!fp) return nullptr;
  }
  tp = query ? nullptr : (fp->terms ? fp->terms->next : nullptr);
  if (!tp) {
    try {
      tp = retrieve_end<Heap>(query, subst, root, &fp->pos);
    } catch (const JobEnded&) {
      // The retrieval gave back its choice points before it ended the job;
      // the cursor goes too, so nothing of it outlives the unwinding.
      cursor_free<Heap>(fp);
      *ppos = nullptr;
      throw;
    }
  }
  fp->terms = tp;
  if (!tp) {
    cursor_free<Heap>(fp);
    *ppos = nullptr;
    return nullptr;
  }
  *ppos = fp;
  return tp->t;
}

template <bool Heap>
void cancel_cursor(fsub_pos* pos, context* subst) {
  if (!pos) return;
  if (pos->pos) {
    for (int v = 0; v < MAX_VARS; v++) subst->terms[v] = nullptr;
    free_positions<Heap>(pos->pos);
  }
  cursor_free<Heap>(pos);
}

template <bool Heap>
void zap_tree(is_tree* root) {
  if (!root) return;
  // Iterative, so that long paths need no deep recursion: the children of
  // a freed inner node are spliced in front of the work list.
  is_tree* todo = root->kids;
  root->kids = nullptr;
  while (todo) {
    is_tree* n = todo;
    todo = n->next;
    if (n->end) {
      while (term_ptr* cell = n->terms) {
        n->terms = cell->next;
        cell_free<Heap>(cell);
      }
    } else if (n->kids) {
      is_tree* last = n->kids;
      while (last->next) last = last->next;
      last->next = todo;
      todo = n->kids;
    }
    node_free<Heap>(n);
  }
}

}  // namespace

void is_insert(term* atom, is_tree* root) { insert_atom<false>(atom, root); }
void is_delete(term* atom, is_tree* root) { delete_atom<false>(atom, root); }
term_ptr* is_retrieve(term* query, context* subst, is_tree* root, is_pos** ppos) {
  return retrieve_end<false>(query, subst, root, ppos);
}
term* fsub_retrieve(term* query, context* subst, is_tree* root, fsub_pos** ppos) {
  return retrieve_atom<false>(query, subst, root, ppos);
}
void cancel_fsub_pos(fsub_pos* pos, context* subst) { cancel_cursor<false>(pos, subst); }
void zap_is_tree(is_tree* root) { zap_tree<false>(root); }

bool is_insert_filed(term* atom, is_tree* root) { return insert_atom<false>(atom, root); }

is_tree* new_unit_tree() { return new is_tree{}; }
void free_unit_tree(is_tree* root) {
  if (!root) return;
  zap_tree<true>(root);
  delete root;
}
IndexState::~IndexState() {
  free_unit_tree(unit_pos_lits);
  free_unit_tree(unit_neg_lits);
}

void unit_tree_insert(term* atom, is_tree* root) { insert_atom<true>(atom, root); }
void unit_tree_delete(term* atom, is_tree* root) { delete_atom<true>(atom, root); }
term* unit_tree_retrieve(term* query, context* subst, is_tree* root, fsub_pos** ppos) {
  return retrieve_atom<true>(query, subst, root, ppos);
}
void cancel_unit_tree_pos(fsub_pos* pos, context* subst) { cancel_cursor<true>(pos, subst); }

void print_is_tree(std::FILE* fp, const is_tree* t, int level) {
  if (!t) return;
  for (int i = 0; i < level; i++) std::fprintf(fp, "  ");
  if (t->type == TermKind{})
    std::fprintf(fp, "root\n");
  else if (t->type == VARIABLE)
    std::fprintf(fp, "v%d\n", t->label);
  else
    std::fprintf(fp, "%s\n", symbol_name(t->label));
  if (t->end) {
    for (const term_ptr* tp = t->terms; tp; tp = tp->next) {
      for (int i = 0; i <= level; i++) std::fprintf(fp, "  ");
      print_term(fp, tp->t);
      std::fprintf(fp, "\n");
    }
    return;
  }
  for (const is_tree* k = t->kids; k; k = k->next) print_is_tree(fp, k, level + 1);
}

}  // namespace tolvar
