// Linked UR-resolution.  From a given unit the rule grows an inference tree
// depth first: the given literal is resolved against a usable clause, each
// other literal of that clause becomes a goal, and so on, until every goal
// is closed except at most one target literal.  A complete tree yields the
// instantiated target (a unit) or the empty clause; then the search
// backtracks for further trees.  Depth and size are bounded by max_ur_depth
// and max_ur_deduction_size.
#include "infer/linked_ur.h"

#include <cstdint>
#include <cstdio>

#include "index/fpa.h"
#include "index/fsub_tree.h"
#include "terms/derivation.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "infer/rules.h"
#include "simplify/sink.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "base/timed.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

link_node* get_link_node() { return pool_get<link_node>(POOL_LINK_NODE); }
void free_link_node(link_node* n) { pool_free(POOL_LINK_NODE, n); }

namespace {

// The search state of one call.
struct Search {
  clause* given = nullptr;
  link_node* root = nullptr;
  link_node* target = nullptr;
  // The target is not counted in open_lits. What step adds to these two counters, back_up and
  // continue_after_result must take back exactly, or the size limit in within_limits is measured
  // against a wrong tree.
  int nres = 0;       // resolutions in the tree
  int open_lits = 1;  // goals not yet resolved
  int depth_hits = 0;
  int ded_hits = 0;
  bool trace = false;
};

unsigned long hex(const void* p) { return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p)); }

// Reports a broken invariant but returns, so each caller has to give up right after the call.
// create_children has no result to return, which is why step asks job_over after it.
void internal_error(const char* msg) {
  std::fputs(msg, out());
  set_exit_code(EXIT_ABNORMAL_END);
}

// Works for an atom that sits in a literal. A node's goal is an applied copy, so signs are asked
// of the node's `literal` instead.
int literal_sign(const term* atom) { return atom_literal(atom)->sign; }

// A literal that may remain as the result.
bool target_literal(const literal* l) { return l->target && !is_answer_literal(l); }

// ---------------------------------------------------------------------------
// Trace output.

void print_role_clause(const clause* c) {
  // Indexed by the clause type, so the order must follow the numeric values of the type constants,
  // with SATELLITE as the highest.
  static const char* const roles[] = {"NOT_SPECIFIED: ", "NUCLEUS: ", "LINK: ", "BOTH: ",
                                      "SATELLITE: "};
  std::FILE* fp = out();
  std::fputs(c->type <= SATELLITE ? roles[c->type] : "?: ", fp);
  std::fprintf(fp, "%d ", c->id);
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    if (l != c->first_lit) std::fputs(" | ", fp);
    if (l->target) std::fputs("**", fp);
    if (!l->sign) std::fputs("-", fp);
    print_term(fp, l->atom);
    if (l->target) std::fputs("**", fp);
  }
  std::fputs("\n", fp);
}

void print_node(const link_node* n, int level) {
  std::FILE* fp = out();
  std::fprintf(fp, "%*snode %lx: parent = %lx next_sibling = %lx prev_sibling = %lx first_child = %lx\n",
               2 * level, "", hex(n), hex(n->parent), hex(n->next_sibling), hex(n->prev_sibling),
               hex(n->first_child));
  std::fprintf(fp, "%*sfirst = %d unit_deleted = %d near_poss_nuc = %d farthest_sat = %d "
               "target_dist = %d back_up = %d\n",
               2 * level, "", n->first, n->unit_deleted, n->near_poss_nuc, n->farthest_sat,
               n->target_dist, n->back_up);
  std::fprintf(fp, "%*sclause = ", 2 * level, "");
  if (n->current_clause)
    print_role_clause(n->current_clause);
  else
    std::fputs("(none)\n", fp);
  std::fprintf(fp, "%*sgoal = ", 2 * level, "");
  if (n->goal)
    print_term_nl(fp, n->goal);
  else
    std::fputs("(none)\n", fp);
  std::fprintf(fp, "%*ssubst = %lx subst->multiplier = %d tr = %lx unif_position = %lx\n", 2 * level,
               "", hex(n->subst), n->subst ? n->subst->multiplier : 0, hex(n->tr),
               hex(n->unif_position));
  for (const link_node* c = n->first_child; c; c = c->next_sibling) print_node(c, level + 1);
}

void print_tree(const Search& s, const char* when) {
  // back_up sets the root to null when the search is exhausted, so the last call after a step may
  // find no tree.
  if (!s.trace || !s.root) return;
  std::fprintf(out(), "---- linked UR tree %s (nres = %d open_lits = %d target = %lx) ----\n", when,
               s.nres, s.open_lits, hex(s.target));
  print_node(s.root, 0);
}

// ---------------------------------------------------------------------------
// Nodes.

link_node* new_node(link_node* parent, term* atom) {
  // A node's literal is an atom inside its parent's current clause and is read under the parent's
  // subst; the node's own subst holds the variables of the clause that resolves it. The node does
  // not own that atom. Fields not set here, such as goal, tr and unit_deleted, must come zeroed
  // from the pool, since step tests them before writing them.
  link_node* n = get_link_node();
  n->parent = parent;
  n->literal = atom;
  n->first = 1;
  // -1 means that no node on the way up has an open later sibling; for back_up it means that the
  // goal has not been solved yet.
  n->near_poss_nuc = -1;
  n->back_up = -1;
  n->subst = alloc_context();
  n->subst->multiplier = n->subst->serial_multiplier;
  return n;
}

void undo_subtree_trails(link_node* n) {
  for (link_node* c = n->first_child; c; c = c->next_sibling) undo_subtree_trails(c);
  if (n->tr) undo_trail(n->tr);
  n->tr = nullptr;
}

// Expects the trails of the subtree to be undone already. The goal and an unfinished retrieval
// belong to the node and go with it; the current clause does not and is left alone.
void release_subtree(link_node* n) {
  link_node* c = n->first_child;
  while (c) {
    // The link is read first because the child goes back to the pool.
    link_node* next = c->next_sibling;
    release_subtree(c);
    c = next;
  }
  if (n->unif_position) zap_fpa_tree(n->unif_position);
  if (n->goal) zap_term(n->goal);
  release_context(n->subst);
  free_link_node(n);
}

// Every binding goes before any context is given back: a later node's
// unification may have bound variables of an earlier node's context.
void free_subtree(link_node* n) {
  undo_subtree_trails(n);
  release_subtree(n);
}

// Works like free_subtree in two passes, but p and p's own bindings stay, so p can go on to its
// next partner. A target among the children must be cleared from the search state beforehand, or
// it would point to a freed node.
void free_children(link_node* p) {
  for (link_node* c = p->first_child; c; c = c->next_sibling) undo_subtree_trails(c);
  link_node* c = p->first_child;
  while (c) {
    link_node* next = c->next_sibling;
    release_subtree(c);
    c = next;
  }
  p->first_child = nullptr;
}

// Numbers the variables of t 0, 1, ... in order of first occurrence.
bool renumber_term_vars(term* t, int* map, int* next) {
  // map[i] is the old number of the variable now called i. With old numbers 130, 65, 130 the term
  // gets 0, 1, 0. On false the term is left partly renumbered and is not fit for use.
  if (t->type == VARIABLE) {
    for (int i = 0; i < *next; i++) {
      if (map[i] == t->varnum) {
        t->varnum = static_cast<std::uint16_t>(i);
        return true;
      }
    }
    if (*next >= clause_var_limit()) return false;
    map[*next] = t->varnum;
    t->varnum = static_cast<std::uint16_t>((*next)++);
    return true;
  }
  for (rel* r = t->first_arg; r; r = r->next_arg)
    if (!renumber_term_vars(r->arg, map, next)) return false;
  return true;
}

// Counts the levels from c up to the nearest node with a later sibling that could still bring the
// target: 0 for c itself, 1 for its parent, otherwise one more than the parent's stored value. The
// parent's value and c's next_sibling link must therefore be set first. The root has no parent and
// may not be passed.
int near_poss_nuc_of(const link_node* c, int depth) {
  if (c->next_sibling && c->farthest_sat < depth) return 0;
  const link_node* p = c->parent;
  if (p->next_sibling && p->farthest_sat < depth) return 1;
  return p->near_poss_nuc == -1 ? -1 : p->near_poss_nuc + 1;
}

void set_subtree_dist(link_node* n, int v) {
  n->target_dist = v;
  for (link_node* c = n->first_child; c; c = c->next_sibling) set_subtree_dist(c, v + 1);
}

// Distances to the target brought by the clause of node b.
void set_target_distances(link_node* b) {
  // Walks from b to the root, one more per level. Where b has an earlier sibling with children, b
  // and that sibling get 0, the sibling's children 1 and b's parent 1. Later siblings need no
  // descent, since they have not been resolved yet.
  int v = 0;
  for (link_node* x = b; x; x = x->parent, v++) {
    for (link_node* f = x; f; f = f->next_sibling) f->target_dist = v;
    for (link_node* p = x->prev_sibling; p; p = p->prev_sibling) {
      p->target_dist = v;
      for (link_node* c = p->first_child; c; c = c->next_sibling) set_subtree_dist(c, v + 1);
    }
  }
  // The target's siblings start at -1, so that their own children, created later with the parent's
  // distance plus one, get 0.
  for (link_node* c = b->first_child; c; c = c->next_sibling) c->target_dist = -1;
}

// ---------------------------------------------------------------------------
// One step of the search.

bool within_limits(Search& s, const link_node* n) {
  const int depth = parm(MAX_UR_DEPTH);
  bool too_deep;
  // Without a target, the measure is how far up the nearest place for one lies; if there is none,
  // the goal's own subtree has to bring it and farthest_sat decides. Once the target is set, the
  // distance to it is what counts.
  if (!s.target)
    too_deep = n->near_poss_nuc >= depth || (n->near_poss_nuc == -1 && n->farthest_sat >= depth);
  else
    too_deep = n->target_dist >= depth;
  if (too_deep) {
    s.depth_hits++;
    if (s.trace) std::fprintf(out(), "max ur depth hit # %d  \n", s.depth_hits);
    return false;
  }
  // Each open goal needs at least one more resolution, so the sum is the least size the finished
  // tree can have. With a limit of 5, three resolutions and two open goals pass, while three open
  // goals are refused.
  if (s.nres + s.open_lits > parm(MAX_UR_DEDUCTION_SIZE)) {
    s.ded_hits++;
    if (s.trace) std::fprintf(out(), "max ur ded size hit # %d  \n", s.ded_hits);
    return false;
  }
  return true;
}

// A kept unit whose atom is a generalization of the goal, in the
// subsumption tree of that sign; with `lists`, only one in usable or sos as
// the flags allow.
clause* generalizing_unit(const link_node* n, int sign, bool lists) {
  is_tree* root = sign ? is_pos_lits() : is_neg_lits();
  const TermsState& ts = terms_state();
  context* c = alloc_context();
  fsub_pos* pos = nullptr;
  clause* found = nullptr;
  // The first call starts the retrieval with the goal, and later calls pass null to continue at
  // pos. Stopping early leaves pos open, so it is cancelled while its context still exists.
  for (term* a = fsub_retrieve(n->goal, c, root, &pos); a; a = fsub_retrieve(nullptr, c, root, &pos)) {
    clause* d = atom_literal(a)->cont_cl;
    // The tree also holds atoms of longer clauses, which do not count here.
    if (literal_count(d) != 1) continue;
    if (lists && !((flag(LINKED_SUB_UNIT_USABLE) && d->container == ts.usable) ||
                   (flag(LINKED_SUB_UNIT_SOS) && d->container == ts.sos)))
      continue;
    found = d;
    cancel_fsub_pos(pos, c);
    break;
  }
  release_context(c);
  return found;
}

// The role filter for candidate p of node n; *here tells whether p's clause
// brings the target.
bool role_accepts(Search& s, const link_node* n, term* p, bool* here) {
  *here = false;
  const literal* pl = atom_literal(p);
  const clause* k = pl->cont_cl;
  if (k->type == LINK) return true;
  // A tree has at most one target, so a nucleus is turned away once one is set. Clauses of other
  // types are accepted, and their marked literals become ordinary goals.
  if (s.target) {
    if (k->type != NUCLEUS) return true;
    if (s.trace) std::fputs("brought NUC is TRASHED .. already have tar\n", out());
    return false;
  }
  bool marked = false;
  // The literal being resolved vanishes, so its own mark does not count. A nucleus -p | q with q
  // marked brings a target when resolved on p, but is refused when resolved on q.
  for (const literal* l = k->first_lit; l; l = l->next_lit)
    if (l != pl && target_literal(l)) marked = true;
  const bool depth_ok = n->farthest_sat < parm(MAX_UR_DEPTH);
  // Types other than nucleus are accepted even if the depth test fails; they then just bring no
  // target.
  if (k->type != NUCLEUS) {
    if (marked && depth_ok) *here = true;
    if (marked && !depth_ok) s.depth_hits++;
    return true;
  }
  if (marked && depth_ok) {
    *here = true;
    return true;
  }
  if (marked) {
    s.depth_hits++;
    if (s.trace) std::fputs("NUC failed depth check TRASHED\n", out());
  } else if (s.trace) {
    std::fputs("NUC in on only tar TRASHED\n", out());
  }
  return false;
}

term* next_partner(Search& s, link_node* n, bool* here) {
  // The first try opens the retrieval for the opposite sign. Later tries keep it open and first
  // undo the bindings of the previous partner, which would otherwise restrict the next one.
  if (n->first) {
    n->first = 0;
    fpa_index* idx = fpa_idx(literal_sign(n->literal) ? FPA_NEG_LITS : FPA_POS_LITS);
    n->unif_position = build_tree(n->goal, UNIFY, parm(FPA_LITERALS), idx);
    if (job_over()) return nullptr;
  } else if (n->tr) {
    undo_trail(n->tr);
    n->tr = nullptr;
  }
  if (s.trace) {
    std::fputs("attempting to find clash for term ", out());
    print_term_nl(out(), n->goal);
  }
  while (n->unif_position) {
    term* p = next_term(n->unif_position, 0);
    if (!p) {
      n->unif_position = nullptr;  // exhausted: the tree freed itself
      break;
    }
    if (!role_accepts(s, n, p, here)) continue;
    trail* tr = nullptr;
    // The renumbered goal serves for the index lookup; unification uses the original literal under
    // the parent's subst, so that the bindings reach the rest of the tree. n->tr records them for
    // undoing.
    if (unify(n->literal, n->parent->subst, p, n->subst, &tr)) {
      n->tr = tr;
      if (s.trace) {
        std::fputs("clashed against term: ", out());
        print_term_nl(out(), p);
      }
      return p;
    }
  }
  if (s.trace) std::fputs("-- FAIL --\n", out());
  *here = false;
  return nullptr;
}

// The children of n, resolved by `skip`'s clause: one per non-answer
// literal other than skip, in clause order.  Answer literals get no node:
// nothing can resolve them, and the result does not carry them.
void create_children(Search& s, link_node* n, const literal* skip, bool here) {
  const int depth = parm(MAX_UR_DEPTH);
  link_node* last = nullptr;
  for (literal* l = n->current_clause->first_lit; l; l = l->next_lit) {
    if (l == skip || is_answer_literal(l)) continue;
    link_node* c = new_node(n, l->atom);
    c->farthest_sat = n->farthest_sat + 1;
    c->target_dist = s.target ? n->target_dist + 1 : 0;
    c->prev_sibling = last;
    if (last)
      last->next_sibling = c;
    else
      n->first_child = c;
    last = c;
  }
  // A second pass, because near_poss_nuc_of looks at next_sibling, which is not yet linked while
  // the children are being made.
  for (link_node* c = n->first_child; c; c = c->next_sibling) c->near_poss_nuc = near_poss_nuc_of(c, depth);
  if (!here) return;
  if (s.target) {
    internal_error("ERROR: constructing children told target here with already target set\n");
    return;
  }
  // The first marked child becomes the target. Further marked ones are ordinary goals for now;
  // back_up moves the target on to them later.
  for (link_node* c = n->first_child; c; c = c->next_sibling) {
    if (target_literal(atom_literal(c->literal))) {
      s.target = c;
      set_target_distances(n);
      return;
    }
  }
  internal_error("ERROR: constructing children told target here and target not found here\n");
}

// The next goal after n, setting back_up on the way; null when the tree is
// complete.
link_node* next_goal(Search& s, link_node* n) {
  // Goals are taken depth first, left to right. There is a single target, so one step past it is
  // enough.
  link_node* c = n->first_child;
  if (c && c == s.target) c = c->next_sibling;
  if (c) return c;
  // No goal is left below n, so its solved height is 0. On the way up, a node whose children are
  // all done gets one more than its highest child: children with 0 and 1 give 2.
  // raise_farthest_sat reads these values, so they must be set before the next goal is entered.
  n->back_up = 0;
  for (link_node* x = n;;) {
    link_node* sib = x->next_sibling;
    if (sib && sib == s.target) sib = sib->next_sibling;
    if (sib) return sib;
    x = x->parent;
    if (!x || x == s.root) return nullptr;
    int m = -1;
    for (link_node* k = x->first_child; k; k = k->next_sibling)
      if (k->back_up > m) m = k->back_up;
    x->back_up = 1 + m;
  }
}

// Whether g's literal, instantiated, equals an ancestor's (below the root).
bool in_ancestry(const Search& s, const link_node* g) {
  // A goal that repeats an ancestor's literal would have to be solved by way of itself, so step
  // drops it. The comparison is on instantiated copies and demands identical terms; a mere variant
  // does not count. The root is left out because it has no literal.
  const int sign = literal_sign(g->literal);
  term* t = apply(g->literal, g->parent->subst);
  bool found = false;
  for (const link_node* a = g->parent; a && a != s.root && !found; a = a->parent) {
    if (literal_sign(a->literal) != sign) continue;
    term* u = apply(a->literal, a->parent->subst);
    found = term_identical(t, u) != 0;
    zap_term(u);
  }
  zap_term(t);
  return found;
}

bool raise_farthest_sat(const Search& s, link_node* g) {
  // Takes the largest of g's own value and the solved heights of its earlier siblings: 1 with
  // siblings of 0 and 3 gives 3. Goals are solved in order, so an earlier sibling other than the
  // target must already have a height.
  int m = g->farthest_sat;
  for (const link_node* p = g->prev_sibling; p; p = p->prev_sibling) {
    if (p == s.target) continue;
    if (p->back_up < 0) {
      internal_error("ERROR: found non_target back_up < 0\n");
      return false;
    }
    if (p->back_up > m) m = p->back_up;
  }
  g->farthest_sat = m;
  return true;
}

void node_history(const Search& s, clause* r, const link_node* n) {
  // Parents come in preorder: a clause, then those that solved its other literals. The target was
  // resolved with nothing and adds no entry, while a unit deletion has its code in front of the
  // unit's number.
  if (n->first_child) {
    append_history(r, n->current_clause->id);
    for (const link_node* c = n->first_child; c; c = c->next_sibling) node_history(s, r, c);
  } else if (n != s.target) {
    if (n->unit_deleted) append_history(r, rule_code(Rule::UnitDel));
    append_history(r, n->current_clause->id);
  }
}

clause* build_result(const Search& s) {
  clause* r = get_clause();
  // Without a target there is no literal to keep, and the result is the empty clause.
  if (const link_node* t = s.target) {
    literal* l = get_literal();
    l->cont_cl = r;
    l->sign = static_cast<std::int8_t>(literal_sign(t->literal));
    l->atom = apply(t->literal, t->parent->subst);
    l->atom->varnum = t->literal->varnum;
    l->atom->container = l;
    r->first_lit = l;
  }
  append_history(r, rule_code(Rule::LinkedUr));
  append_history(r, s.given->id);
  node_history(s, r, s.root->first_child);
  return r;
}

link_node* back_up(Search& s, link_node* n);

// After a result at n: n tries its next partner, or, when n's clause is a
// BOTH that brought the target, the target is resolved further.
link_node* continue_after_result(Search& s, link_node* n) {
  // n is the node resolved last, so it has either no children or the target as its single child;
  // anything else means the tree is inconsistent.
  if (link_node* c = n->first_child) {
    if (c != s.target) {
      internal_error("ERROR: forward failed, has first_child that's NOT tar\n");
      return nullptr;
    }
    if (c->next_sibling || c->prev_sibling || c->first_child) {
      internal_error("ERROR: forward failed with target child (has sibs)\n");
      return nullptr;
    }
    s.target = nullptr;
    // n's clause stays in place and its former target becomes one more open goal.
    if (n->current_clause->type == BOTH) {
      s.open_lits++;
      return c;
    }
    free_children(n);
  }
  // n is open again and one resolution is gone. Its bindings and retrieval are kept on purpose:
  // next_partner undoes the former and continues the latter. If n was closed by unit deletion,
  // step sends it straight to back_up.
  s.open_lits++;
  s.nres--;
  n->current_clause = nullptr;
  return n;
}

link_node* back_up(Search& s, link_node* n) {
  if (n->first_child) {
    internal_error("attempted to back up from a node with a child\n");
    return nullptr;
  }
  // Puts n back in the state of a new node, so that it can be entered again under other bindings.
  // The goal must go too, since it was instantiated with the bindings now being given up.
  if (n->tr) undo_trail(n->tr);
  n->tr = nullptr;
  if (n->unif_position) zap_fpa_tree(n->unif_position);
  n->unif_position = nullptr;
  if (n->goal) zap_term(n->goal);
  n->goal = nullptr;
  n->first = 1;
  n->current_clause = nullptr;
  n->unit_deleted = 0;
  link_node* p = n->parent;
  link_node* prev = n->prev_sibling;
  // n was the first goal tried among its siblings, so none of them is resolved and the choice to
  // change lies with the parent's clause. Another marked literal is tried as target before that
  // clause is given up.
  if (!prev || (prev == s.target && !prev->prev_sibling)) {
    link_node* first = prev ? prev : n;
    bool target_here = false;
    if (s.target && s.target->parent == p) {
      link_node* moved = s.target->next_sibling;
      while (moved && !target_literal(atom_literal(moved->literal))) moved = moved->next_sibling;
      // With children q and r both marked and q the target, a failure of r makes r the target and
      // q a goal. One child is still set aside, so open_lits does not change.
      if (moved) {
        s.target = moved;
        set_target_distances(p);
        return first;
      }
      s.target = nullptr;
      // A BOTH clause can also serve with no target of its own, so its children are tried once
      // more with all of them as goals.
      if (p->current_clause->type == BOTH) {
        s.open_lits++;
        return first;
      }
      target_here = true;
    }
    // Reopen the parent.
    s.open_lits -= literal_count(p->current_clause) - (target_here ? 2 : 1);
    free_children(p);
    // The given literal has run out of partners, which ends the search. Nulling the root keeps the
    // caller from freeing the tree twice.
    if (p == s.root) {
      free_subtree(s.root);
      s.root = nullptr;
      return nullptr;
    }
    s.nres--;
    s.open_lits++;
    p->current_clause = nullptr;
    return p;
  }
  // Drops what raise_farthest_sat added, because the earlier siblings may be solved differently
  // before n is reached again.
  n->farthest_sat = p->farthest_sat + 1;
  link_node* q = prev == s.target ? prev->prev_sibling : prev;
  // Goes to the goal resolved most recently before n: the last child, level by level, stepping
  // around the target. That leaf is reopened and tries its next partner.
  while (q->first_child && q != s.target) {
    link_node* c = q->first_child;
    while (c->next_sibling) c = c->next_sibling;
    if (c == s.target && c->prev_sibling) c = c->prev_sibling;
    q = c;
  }
  // The target is an only child here and was not resolved itself, so the choice to revise is its
  // parent's; backing up from the target reaches it.
  if (q == s.target) return back_up(s, q);
  s.open_lits++;
  s.nres--;
  q->current_clause = nullptr;
  return q;
}

// Tries node n once; returns the node to go on with, or null when the rule
// is done for this given clause or the job has ended.
link_node* step(Search& s, link_node* n) {
  term* partner = nullptr;
  clause* k = nullptr;
  bool here = false;
  // A unit-deleted node that comes back here fails at once: its unit bound nothing in the tree, so
  // another way of closing it would not change the rest.
  if (!n->unit_deleted && within_limits(s, n)) {
    bool first_try = n->first != 0;
    if (first_try && !n->goal) {
      // The copy keeps its form while partners bind and release variables, and is reused until
      // back_up drops it. Renumbering brings its variables below the clause limit.
      n->goal = apply(n->literal, n->parent->subst);
      n->goal->varnum = n->literal->varnum;
      int map[VAR_CAPACITY];
      int next = 0;
      if (!renumber_term_vars(n->goal, map, &next)) {
        internal_error("unable to renumber vas in fist_unifiable()\n");
        return nullptr;
      }
      n->unit_deleted = 0;
    }
    const int sign = literal_sign(n->literal);
    bool subsumed = false;
    // This goal is the only thing left, so the tree so far amounts to its literal as a derived
    // unit. If a listed unit of the same sign is more general, going on is pointless and the node
    // fails.
    if (first_try && !s.target && s.open_lits == 1 && s.nres > 0 &&
        (flag(LINKED_SUB_UNIT_USABLE) || flag(LINKED_SUB_UNIT_SOS))) {
      if (flag(FOR_SUB_FPA))
        std::fputs("FPA indexing not supported for linked res subsumable unit\n", out());
      else
        subsumed = generalizing_unit(n, sign, true) != nullptr;
    }
    if (!subsumed) {
      if (flag(LINKED_UNIT_DEL) && s.nres > 0) {
        if (flag(FOR_SUB_FPA)) {
          std::fputs("FPA indexing not supported for linked res linked_unit_del\n", out());
        } else if (clause* u = generalizing_unit(n, !sign, false)) {
          stat(UNIT_DELETIONS)++;
          if (n->tr) undo_trail(n->tr);
          n->tr = nullptr;
          if (n->unif_position) zap_fpa_tree(n->unif_position);
          n->unif_position = nullptr;
          n->unit_deleted = 1;
          k = u;
        }
      }
      if (!k) {
        partner = next_partner(s, n, &here);
        if (job_over()) return nullptr;
        if (partner) k = atom_literal(partner)->cont_cl;
      }
    }
  }
  if (!k) return back_up(s, n);

  // Counts the step: n is closed, and the clause's other literals are opened, less the target if
  // it came along. With one open goal, a clause of four literals that brings the target leaves 2.
  s.nres++;
  s.open_lits--;
  n->current_clause = k;
  const int lits = literal_count(k);
  s.open_lits += lits - 1 - (here ? 1 : 0);
  if (lits > 1) {
    create_children(s, n, partner ? atom_literal(partner) : nullptr, here);
    if (job_over()) return nullptr;
  }
  link_node* next = next_goal(s, n);
  if (next) {
    // A node about to be entered must be untouched, as new_node and back_up leave it; otherwise it
    // would continue an old retrieval.
    if (!next->first) {
      std::fprintf(out(), "ERROR: moved forward to %lx first = FALSE\n", hex(next));
      set_exit_code(EXIT_ABNORMAL_END);
      return nullptr;
    }
    if (in_ancestry(s, next)) {
      if (s.trace) {
        term* t = apply(next->literal, next->parent->subst);
        std::fputs("did not attempt to resolve ", out());
        print_term(out(), t);
        std::fputs(" ... appears in ancestry\n", out());
        zap_term(t);
      }
      return back_up(s, next);
    }
    if (!raise_farthest_sat(s, next)) return nullptr;
    return next;
  }

  // The tree is complete.
  clause* r = build_result(s);
  generation_point();
  stat(CLAUSES_GENERATED)++;
  stat(LINKED_UR_RES_GENERATED)++;
  if (s.trace) {
    std::fputs("resolvent =  ", out());
    print_clause(out(), r);
  }
  {
    // Processing the result is not charged to this rule's clock.
    Paused paused(CLOCK_LINKED_UR);
    hand_new_clause(r, 0, terms_state().sos);
  }
  if (job_over()) return nullptr;
  return continue_after_result(s, n);
}

}  // namespace

void linked_ur_resolution(clause* given) {
  if (literal_count(given) > 1) return;
  literal* gl = given->first_lit;
  while (gl && is_answer_literal(gl)) gl = gl->next_lit;
  if (!gl) return;
  Search s;
  s.given = given;
  s.trace = flag(LINKED_UR_TRACE) != 0;
  // The root stands for the given clause: it has no literal, and its subst holds the given
  // clause's variables. Starting farthest_sat at -2 gives the given literal -1 and the first
  // resolving clause's literals 0.
  s.root = new_node(nullptr, nullptr);
  s.root->current_clause = given;
  s.root->first = 0;
  s.root->farthest_sat = -2;
  link_node* g = new_node(s.root, gl->atom);
  g->farthest_sat = -1;
  s.root->first_child = g;
  g->near_poss_nuc = near_poss_nuc_of(g, parm(MAX_UR_DEPTH));
  if (s.trace) {
    std::fputs("********entering Linked UR\n", out());
    print_pool_counts();
  }
  print_tree(s, "before the search");
  for (link_node* cur = g; cur && !job_over();) {
    cur = step(s, cur);
    print_tree(s, "after a step");
  }
  // The tree is still there when the job ended or an internal error stopped the search; after an
  // exhausted search back_up has already freed it.
  if (s.root) {
    free_subtree(s.root);
    s.root = nullptr;
  }
  if (job_over()) return;
  if (s.trace) std::fputs("******** leaving Linked UR\n", out());
  if (s.depth_hits) std::fprintf(out(), "** HIT maximum linked UR depth %d times\n", s.depth_hits);
  if (s.ded_hits)
    std::fprintf(out(), "** HIT maximum linked UR deduction size %d times\n", s.ded_hits);
  stat(LINKED_UR_DEPTH_HITS) += s.depth_hits;
  stat(LINKED_UR_DEDUCT_HITS) += s.ded_hits;
}

}  // namespace tolvar
