#include "index/fsub_tree.h"

#include <memory>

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
#include "base/stop_points.h"

namespace tolvar {

is_tree* get_is_tree() { return pool_get<is_tree>(POOL_IS_TREE); }
// A freed end node takes the places of its atoms along.
void free_is_tree(is_tree* t) {
  auto& places = index_state().end_places;
  if (!places.empty() && t->end) places.erase(t);
  pool_free(POOL_IS_TREE, t);
}
// A choice point holds a copy of the pending argument lists, up to
// MAX_FS_TERM_DEPTH of them: it is not cleared on every request, as the
// retrieval sets every field and reads the stack only up to its depth.
is_pos* get_is_pos() { return pool_get_uncleared<is_pos>(POOL_IS_POS); }
void free_is_pos(is_pos* p) { pool_free(POOL_IS_POS, p); }
fsub_pos* get_fsub_pos() { return pool_get<fsub_pos>(POOL_FSUB_POS); }
void free_fsub_pos(fsub_pos* p) { pool_free(POOL_FSUB_POS, p); }

is_tree* is_pos_lits() { return index_state().is_pos_lits; }
is_tree* is_neg_lits() { return index_state().is_neg_lits; }

namespace {

inline bool is_ignore(const term* t) {
  return t->type == COMPLEX && t->sym_num == terms_state().ignore_sym;
}

// The child of n for the position t, or null.  With `create` a missing
// child is made at its sorted place: variable children first in ascending
// number, then symbol children in ascending symbol number.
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
  is_tree* c = get_is_tree();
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

is_tree* walk_path(is_tree* n, const term* t, bool create, Walk* w) {
  is_tree* c = child_for(n, t, create);
  if (!c) return nullptr;
  if (w && (n->type == TermKind{} || n->kids != c || c->next)) {
    w->branch = n;
    w->branch_kid = c;
  }
  if (t->type == COMPLEX && !is_ignore(t)) {
    for (rel* r = t->first_arg; r && c; r = r->next_arg) c = walk_path(c, r->arg, create, w);
  }
  return c;
}

void free_chain(is_tree* n) {
  // Every node of a chain below the branch point has exactly one child.
  while (n) {
    is_tree* kid = n->kids;
    free_is_tree(n);
    n = kid;
  }
}

}  // namespace

void is_insert(term* atom, is_tree* root) {
  if (!atom || !root) return;
  is_tree* end = walk_path(root, atom, true, nullptr);
  // A path that ends at an inner node (or runs through an end node) can
  // only come from a symbol used with two arities; such an atom is not
  // filed rather than mixing atoms with children.
  if (!end || (!end->end && end->kids)) return;
  end->end = 1;
  if (atom->bits & UNIT_ATOM_MARK) end->units++;
  term_ptr* cell = get_term_ptr();
  cell->t = atom;
  cell->next = end->terms;
  end->terms = cell;
  auto& places = index_state().end_places;
  if (!places.empty()) {
    auto at = places.find(end);
    if (at != places.end()) at->second->pushed(cell);
  }
}

namespace {

// Takes atom's cell out of the end node's list (null when it is not
// there): through the places of a long list, else by a walk, after which
// a long list gets its places.
term_ptr* unlink_atom(is_tree* end, const term* atom) {
  IndexState& is = index_state();
  auto at = is.end_places.empty() ? is.end_places.end() : is.end_places.find(end);
  if (at != is.end_places.end() && at->second->answers()) return at->second->unlink(&end->terms, atom);
  term_ptr** cp = &end->terms;
  int steps = 0;
  while (*cp && (*cp)->t != atom) {
    cp = &(*cp)->next;
    steps++;
  }
  term_ptr* cell = *cp;
  if (cell) *cp = cell->next;
  if (steps >= is.end_places_from && at == is.end_places.end() && end->terms) {
    auto made = std::make_unique<FrontListPlaces>();
    made->build(end->terms);
    is.end_places.emplace(end, std::move(made));
  }
  return cell;
}

}  // namespace

void is_delete(term* atom, is_tree* root) {
  if (!atom || !root) return;
  Walk w;
  is_tree* end = walk_path(root, atom, false, &w);
  if (!end || !end->end) {
    print_term(out(), atom);
    std::fprintf(out(), "\n");
    abnormal_end("is_delete, can't find end.");
    return;
  }
  term_ptr* cell = unlink_atom(end, atom);
  if (!cell) {
    print_term(out(), atom);
    std::fprintf(out(), "\n");
    abnormal_end("is_delete, can't find term.");
    return;
  }
  free_term_ptr(cell);
  if ((atom->bits & UNIT_ATOM_MARK) && end->units > 0) end->units--;
  if (end->terms) return;
  // The end node is empty: remove it and every node above it that served
  // only this path, up to the branch point (the root always stays).
  is_tree** kp = &w.branch->kids;
  while (*kp != w.branch_kid) kp = &(*kp)->next;
  *kp = w.branch_kid->next;
  // The end node's field holds atoms, not children: cut it off first.
  end->terms = nullptr;
  end->units = 0;
  free_chain(w.branch_kid);
}

namespace {

void free_positions(is_pos* p) {
  while (p) {
    is_pos* next = p->next;
    free_is_pos(p);
    p = next;
  }
}

}  // namespace

namespace {

// The next end node whose path matches `query` (see is_retrieve), or null.
is_tree* retrieve_end(term* query, context* subst, is_tree* root, is_pos** ppos) {
  rel* stack[MAX_FS_TERM_DEPTH];
  int top = -1;
  const int slots = clause_var_limit();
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
    stop_point();
    // Variable children first: one that matches q becomes a choice point.
    {
      bool matched = false;
      for (; cand && cand->type == VARIABLE; cand = cand->next) {
        const int v = cand->label;
        if (v >= slots) continue;
        int reset;
        if (term* b = bound_term(subst, v)) {
          if (!term_identical(b, q)) continue;
          reset = 0;
        } else {
          bound_term(subst, v) = q;
          bound_context(subst, v) = nullptr;
          reset = 1;
        }
        is_pos* cp = get_is_pos();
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
            for (is_pos* p = pos; p; p = p->next) bound_term(subst, p->node->label) = nullptr;
            free_positions(pos);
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
      return node;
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
      q = bound_term(subst, v);
      if (cp->reset) bound_term(subst, v) = nullptr;
      cand = cp->node->next;
      free_is_pos(cp);
    }
  }
}

}  // namespace

term_ptr* is_retrieve(term* query, context* subst, is_tree* root, is_pos** ppos) {
  is_tree* end = retrieve_end(query, subst, root, ppos);
  return end ? end->terms : nullptr;
}

namespace {

// The cursor of a retrieval: a new one for a query, the caller's to go
// on with (null when that one is done).
fsub_pos* retrieval_cursor(term* query, fsub_pos** ppos) {
  if (!query) return *ppos;
  fsub_pos* fp = get_fsub_pos();
  fp->pos = nullptr;
  return fp;
}

// Leaves the cursor at the cell tp and returns its term; at the end (tp
// null) the cursor is freed and the caller's is cleared.
term* retrieval_step(fsub_pos* fp, term_ptr* tp, fsub_pos** ppos) {
  fp->terms = tp;
  if (!tp) {
    free_fsub_pos(fp);
    *ppos = nullptr;
    return nullptr;
  }
  *ppos = fp;
  return tp->t;
}

}  // namespace

term* fsub_retrieve(term* query, context* subst, is_tree* root, fsub_pos** ppos) {
  fsub_pos* fp = retrieval_cursor(query, ppos);
  if (!fp) return nullptr;
  term_ptr* tp = query ? nullptr : (fp->terms ? fp->terms->next : nullptr);
  if (!tp) {
    try {
      tp = is_retrieve(query, subst, root, &fp->pos);
    } catch (const JobEnded&) {
      // The retrieval gave back its choice points before it ended the job;
      // the cursor goes too, so nothing of it outlives the unwinding.
      free_fsub_pos(fp);
      *ppos = nullptr;
      throw;
    }
  }
  return retrieval_step(fp, tp, ppos);
}

namespace {

term_ptr* next_unit_cell(term_ptr* tp) {
  while (tp && !(tp->t->bits & UNIT_ATOM_MARK)) tp = tp->next;
  return tp;
}

}  // namespace

term* fsub_retrieve_unit(term* query, context* subst, is_tree* root, fsub_pos** ppos) {
  fsub_pos* fp = retrieval_cursor(query, ppos);
  if (!fp) return nullptr;
  term_ptr* tp = query ? nullptr : next_unit_cell(fp->terms ? fp->terms->next : nullptr);
  while (!tp) {
    is_tree* end;
    try {
      end = retrieve_end(query, subst, root, &fp->pos);
    } catch (const JobEnded&) {
      free_fsub_pos(fp);
      *ppos = nullptr;
      throw;
    }
    query = nullptr;
    if (!end) break;
    if (end->units > 0) tp = next_unit_cell(end->terms);
  }
  return retrieval_step(fp, tp, ppos);
}

void cancel_fsub_pos(fsub_pos* pos, context* subst) {
  if (!pos) return;
  if (pos->pos) {
    clear_bindings(subst, clause_var_limit());
    free_positions(pos->pos);
  }
  free_fsub_pos(pos);
}

void zap_is_tree(is_tree* root) {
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
        free_term_ptr(cell);
      }
    } else if (n->kids) {
      is_tree* last = n->kids;
      while (last->next) last = last->next;
      last->next = todo;
      todo = n->kids;
    }
    free_is_tree(n);
  }
}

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
