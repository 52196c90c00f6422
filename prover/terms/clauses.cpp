// Clause records, atom kinds, clause numbering and the clause table, and
// the operations that share a clause's terms and release them again.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "terms/writer.h"
#include "base/option_index.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "terms/terms_internal.h"
#include "terms/terms_state.h"

namespace tolvar {

// Hands out clause records from pools, numbers them, files them by number in a bucketed table and
// takes them apart again. A clause gets its number and table entry in one step. After that,
// cl_integrate shares its subterms with other clauses, and cl_del_int releases them. A clause
// entered with cl_insert_hot keeps its own terms and leaves through cl_del_hot, while an unfiled
// one goes to cl_del_unshared. The counter, the table and the chain of clauses waiting for
// deletion all live in the one TermsState. Terms from the parser become clauses, and clauses
// become terms again, by copying.
literal* get_literal() { return pool_get<literal>(POOL_LITERAL); }
void free_literal(literal* l) { pool_free(POOL_LITERAL, l); }
clause* get_clause() { return pool_get<clause>(POOL_CLAUSE); }
void free_clause(clause* c) { pool_free(POOL_CLAUSE, c); }
list* get_list() { return pool_get<list>(POOL_LIST); }
void free_list(list* l) { pool_free(POOL_LIST, l); }
clause_ptr* get_clause_ptr() { return pool_get<clause_ptr>(POOL_CLAUSE_PTR); }
void free_clause_ptr(clause_ptr* p) { pool_free(POOL_CLAUSE_PTR, p); }
int_ptr* get_int_ptr() { return pool_get<int_ptr>(POOL_INT_PTR); }
void free_int_ptr(int_ptr* p) { pool_free(POOL_INT_PTR, p); }

// The tests run in order, so the answer prefix wins over the later kinds. The kind is stored on
// the atom but depends on the literal's sign, so the sign must be set before this is called. A
// missing or variable atom is left as it is.
void classify_atom(literal* l) {
  term* a = l ? l->atom : nullptr;
  if (!a || a->type == VARIABLE) return;
  const char* name = symbol_name(a->sym_num);
  AtomKind kind;
  // Comparing four characters is a prefix test: "$ANS" and "$answer" both match.
  if (std::strncmp(name, "$ANS", 4) == 0 || std::strncmp(name, "$Ans", 4) == 0 ||
      std::strncmp(name, "$ans", 4) == 0) {
    kind = ANSWER;
  } else if (is_equality_symbol(a->sym_num)) {
    kind = l->sign ? POS_EQ : NEG_EQ;
  } else if (symbol_eval_code(a->sym_num) > 0) {
    kind = EVALUABLE;
  } else if (a->type == COMPLEX && std::strcmp(name, "->") == 0 && arg_count(a) == 2 &&
             arg(a, 1)->type != VARIABLE && is_equality_symbol(arg(a, 1)->sym_num)) {
    kind = CONDITIONAL_DEMOD;
  } else {
    kind = NORM_ATOM;
  }
  set_atom_kind(a, kind);
}

// ---------------------------------------------------------------------------
// Numbering and the clause table.

void reset_clause_numbering() { terms_state().clause_counter = 0; }

// Looks ahead without taking the number: with the counter at 7 this gives 8 until assign_clause_id
// uses it.
int next_clause_number() { return terms_state().clause_counter + 1; }

void assign_clause_id(clause* cl) {
  TermsState& ts = terms_state();
  cl->id = ++ts.clause_counter;
  cl_insert_tab(cl);
  // Switched one clause early, so that the making of the first clause asked for is traced too:
  // with DEBUG_FIRST 100, tracing starts once clause 99 is filed.
  if (cl->id == parm(DEBUG_FIRST) - 1 && !flag(VERY_VERBOSE)) {
    flag(VERY_VERBOSE) = 1;
    std::fprintf(out(), "\n\n***** Turn Debugging Mode ON *****\n\n");
  }
  // With DEBUG_LAST 120, tracing stops when 121 is numbered, so what happens up to then is still
  // reported.
  if (cl->id == parm(DEBUG_LAST) + 1 && flag(VERY_VERBOSE)) {
    flag(VERY_VERBOSE) = 0;
    std::fprintf(out(), "\n\n***** Turn Debugging Mode OFF *****\n\n");
  }
}

namespace {

// The bucket of an id; negative ids (never given out) still land in range.
int tab_index(int id) {
  // The remainder takes the sign of the id, so -5 would give a negative index without the next
  // line.
  const int b = id % CLAUSE_TAB_SIZE;
  return b < 0 ? -b : b;
}

clause_ptr** tab_bucket(int id) { return &terms_state().clause_tab[tab_index(id)]; }

// The place of the first cell whose id is not smaller than `id`, and the
// cell before it (null at the front).
clause_ptr** tab_walk(int id, clause_ptr** before = nullptr) {
  clause_ptr** p = tab_bucket(id);
  clause_ptr* prev = nullptr;
  // Buckets are kept in ascending id order, so the walk can stop early. The result is the address
  // of a link, which lets callers splice at the front of a bucket as they do in the middle.
  while (*p && (*p)->cl->id < id) {
    prev = *p;
    p = &(*p)->next;
  }
  if (before) *before = prev;
  return p;
}

// Ids the slots cover; the clause counter stays far below.
constexpr int CLAUSE_SLOT_LIMIT = 1 << 28;

// Whether the slots answer for id (else the buckets are walked).
bool slotted(const TermsState& ts, int id) {
  return !ts.tab_walk_only && id >= 0 && id < CLAUSE_SLOT_LIMIT;
}

// An id beyond the vector's end reads as not filed, just like an empty slot.
clause_ptr* slot_cell(const TermsState& ts, int id) {
  return static_cast<std::size_t>(id) < ts.tab_cell.size() ? ts.tab_cell[static_cast<std::size_t>(id)]
                                                           : nullptr;
}

// Dropping the slots loses no clause, because the bucket chains are kept complete in both modes.
// Swapping with an empty vector gives the memory back, which clear() need not do. From here on
// tab_last is neither read nor kept up to date.
void walk_only(TermsState& ts) {
  ts.tab_walk_only = true;
  std::vector<clause_ptr*>().swap(ts.tab_cell);
  std::vector<clause_ptr*>().swap(ts.tab_prev);
}

void table_refuses(clause* cl, const char* msg) {
  print_clause(out(), cl);
  abnormal_end(msg);
}

}  // namespace

void cl_insert_tab(clause* cl) {
  TermsState& ts = terms_state();
  const int id = cl->id;
  // A single id outside the slot range moves the whole table to bucket walking, so the two modes
  // are not mixed.
  if (!ts.tab_walk_only && !slotted(ts, id)) walk_only(ts);
  if (ts.tab_walk_only) {
    clause_ptr** p = tab_walk(id);
    if (*p && (*p)->cl->id == id) return table_refuses(cl, "cl_insert_tab, clause already there.");
    clause_ptr* cell = get_clause_ptr();
    cell->cl = cl;
    cell->next = *p;
    *p = cell;
    return;
  }
  // The slots and chains must agree: tab_cell holds the cell of an id, tab_prev the cell before it
  // in its bucket (null at the front), and tab_last the end of the bucket.
  if (slot_cell(ts, id)) return table_refuses(cl, "cl_insert_tab, clause already there.");
  // Numbers are handed out in increasing order: a new clause mostly goes
  // at the end of its bucket.
  const int b = tab_index(id);
  clause_ptr* prev = ts.tab_last[b];
  clause_ptr** p = prev ? &prev->next : &ts.clause_tab[b];
  // An older number filed late needs the walk. If a bucket of table size S holds 5 and 5+2S,
  // filing 5+S stops at 5+2S and makes the cell of 5 the one before.
  if (prev && prev->cl->id > id) p = tab_walk(id, &prev);
  clause_ptr* cell = get_clause_ptr();
  cell->cl = cl;
  cell->next = *p;
  *p = cell;
  const auto slot = static_cast<std::size_t>(id);
  if (slot >= ts.tab_cell.size()) {
    // At least doubling keeps the cost of growth low over many inserts: with 1000 slots, id 1000
    // asks for 1001 and gets 2000.
    const std::size_t size = std::max(slot + 1, 2 * ts.tab_cell.size());
    ts.tab_cell.resize(size, nullptr);
    ts.tab_prev.resize(size, nullptr);
  }
  ts.tab_cell[slot] = cell;
  ts.tab_prev[slot] = prev;
  // The cell after the new one must learn its new predecessor, or deleting it later would unhook
  // the wrong link. With no cell after it, the new one is the bucket's last.
  if (cell->next)
    ts.tab_prev[static_cast<std::size_t>(cell->next->cl->id)] = cell;
  else
    ts.tab_last[b] = cell;
}

// Removes the table entry and leaves the clause itself alone, so callers still have to release it.
void cl_delete_tab(clause* cl) {
  TermsState& ts = terms_state();
  const int id = cl->id;
  if (!slotted(ts, id)) {
    clause_ptr** p = tab_walk(id);
    if (!*p || (*p)->cl->id != id) return table_refuses(cl, "cl_delete_tab, clause not found.");
    clause_ptr* cell = *p;
    *p = cell->next;
    free_clause_ptr(cell);
    return;
  }
  clause_ptr* cell = slot_cell(ts, id);
  if (!cell) return table_refuses(cl, "cl_delete_tab, clause not found.");
  const auto slot = static_cast<std::size_t>(id);
  // The stored predecessor lets the cell be unhooked without walking the bucket.
  clause_ptr* prev = ts.tab_prev[slot];
  (prev ? prev->next : ts.clause_tab[tab_index(id)]) = cell->next;
  if (cell->next)
    ts.tab_prev[static_cast<std::size_t>(cell->next->cl->id)] = prev;
  else
    ts.tab_last[tab_index(id)] = prev;
  // Cleared before the cell goes back to the pool, so that the id reads as not filed and may be
  // filed again.
  ts.tab_cell[slot] = nullptr;
  ts.tab_prev[slot] = nullptr;
  free_clause_ptr(cell);
}

// Null means no clause is filed under the id; history walks rely on this to notice parents that
// are gone.
clause* clause_by_id(int id) {
  const TermsState& ts = terms_state();
  if (slotted(ts, id)) {
    const clause_ptr* cell = slot_cell(ts, id);
    return cell ? cell->cl : nullptr;
  }
  if (!ts.tab_walk_only) return nullptr;  // never filed
  clause_ptr* p = *tab_walk(id);
  return p && p->cl->id == id ? p->cl : nullptr;
}

// ---------------------------------------------------------------------------
// Integration and deletion.

namespace {

// In atoms of these kinds the sides stay private to the clause and sharing starts one level down:
// in f(a) = b, f(a) is the clause's own while a is shared. Integration and deletion must both ask
// this question, and the answer must not change in between.
bool has_unshared_sides(const term* a) {
  return atom_kind(a) == POS_EQ || atom_kind(a) == LEX_DEP_DEMOD || atom_kind(a) == CONDITIONAL_DEMOD;
}

// Shares the arguments of t: each argument is replaced by its shared term
// and t's link joins that term's occurrence chain.
bool integrate_args(term* t) {
  if (t->type != COMPLEX) return true;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    // The shared term may be another object than the argument passed in, so the link is redirected
    // before it joins the chain.
    term* s = integrate_term(r->arg);
    r->arg = s;
    r->parent = t;
    link_occurrence(r, s);
  }
  return true;
}

// Takes t's argument links off the shared arguments' chains, releasing
// arguments nobody holds any more, and releases the links.  Returns false
// after an abnormal end.
bool release_shared_args(term* t, const clause* cl, const char* msg) {
  while (rel* r = t->first_arg) {
    term* a = r->arg;
    // Checked before unlinking, so that a damaged chain is reported while the clause can still be
    // printed.
    if (!on_occurrence_chain(a, r)) {
      print_clause(out(), cl);
      abnormal_end(msg);
      return false;
    }
    unlink_occurrence(a, r);
    t->first_arg = r->next_arg;
    free_rel(r);
    // An empty container after the unlinking means this was the last link holding the argument.
    if (!a->container) {
      disintegrate_term(a);
    }
  }
  return true;
}

}  // namespace

// Expects a clause without a number, id 0; one that already has a number is reported and left
// unchanged.
void cl_integrate(clause* cl) {
  if (cl->id != 0) {
    std::fprintf(out(), "WARNING, cl_integrate gets clause with ID: ");
    print_clause(out(), cl);
    return;
  }
  assign_clause_id(cl);
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    term* a = l->atom;
    if (has_unshared_sides(a)) {
      for (rel* side = a->first_arg; side; side = side->next_arg) {
        term* s = side->arg;
        // Done before the side's arguments are shared; cl_del_int makes the matching call while
        // the side still has its arguments.
        if (flag(BACK_DEMOD)) {
          bd_kludge_insert(s);
        }
        if (!integrate_args(s)) return;
        // integrate_args links just the arguments below the side, so the side's own parent and
        // container are set here.
        side->parent = a;
        s->container = side;
      }
    } else if (!integrate_args(a)) {
      return;
    }
  }
}

// Nothing is shared here: links are set up inside the clause's own terms, which is why cl_del_hot
// has to clear them again.
void cl_insert_hot(clause* cl) {
  assign_clause_id(cl);
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    set_up_links(l->atom);
    l->atom->container = l;
  }
}

namespace {

void free_parents(clause* cl) {
  while (int_ptr* p = cl->parents) {
    cl->parents = p->next;
    free_int_ptr(p);
  }
}

void free_attributes(clause* cl) {
  while (cl_attribute* a = cl->attributes) {
    cl->attributes = a->next;
    free_cl_attribute(a);
  }
}

}  // namespace

void cl_del_int(clause* cl) {
  // A clause missing from the table is reported while it is still whole.
  if (!clause_by_id(cl->id)) {
    // The lookup has just failed, so this call ends in the table's own error report.
    cl_delete_tab(cl);
    return;
  }
  while (literal* l = cl->first_lit) {
    term* a = l->atom;
    if (has_unshared_sides(a)) {
      while (rel* side = a->first_arg) {
        term* s = side->arg;
        if (flag(BACK_DEMOD)) {
          bd_kludge_delete(s);
        }
        // The side's argument links must be gone before the side itself is freed below.
        if (!release_shared_args(s, cl, "cl_del_int, bad equality clause.")) return;
        a->first_arg = side->next_arg;
        free_term(s);
        free_rel(side);
      }
    } else if (a->type == COMPLEX) {
      if (!release_shared_args(a, cl, "cl_del_int, bad clause.")) return;
    }
    free_term(a);
    cl->first_lit = l->next_lit;
    free_literal(l);
  }
  free_parents(cl);
  // Needs cl->id, so it has to come before free_clause.
  cl_delete_tab(cl);
  free_attributes(cl);
  free_clause(cl);
}

// For clauses whose terms belong to them alone. It does not touch the table, so a filed clause
// must be taken out first, as cl_del_hot does.
void cl_del_unshared(clause* cl) {
  while (literal* l = cl->first_lit) {
    cl->first_lit = l->next_lit;
    if (l->atom) {
      l->atom->container = nullptr;
      zap_term(l->atom);
    }
    free_literal(l);
  }
  free_parents(cl);
  free_attributes(cl);
  free_clause(cl);
}

namespace {
// Undoes set_up_links so that zap_term can release the term.
void clear_links(term* t) {
  // Clears the containers below t; the atom's own is cleared in cl_del_unshared.
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    r->arg->container = nullptr;
    clear_links(r->arg);
  }
}
}  // namespace

void cl_del_hot(clause* cl) {
  if (!clause_by_id(cl->id)) {
    cl_delete_tab(cl);  // reports the clause and ends the job
    return;
  }
  cl_delete_tab(cl);
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    if (l->atom) clear_links(l->atom);
  }
  cl_del_unshared(cl);
}

// Chains through next_cl, so the clause must not be on another chain that uses that field, nor be
// marked twice. The last one marked is deleted first.
void mark_for_deletion(clause* cl) {
  TermsState& ts = terms_state();
  cl->next_cl = ts.pending_deletion;
  ts.pending_deletion = cl;
}

void delete_marked() {
  TermsState& ts = terms_state();
  while (clause* cl = ts.pending_deletion) {
    // The head moves on before cl_del_int frees the clause. Since it is read afresh on each round,
    // a clause marked meanwhile is deleted too.
    ts.pending_deletion = cl->next_cl;
    cl->next_cl = nullptr;
    cl_del_int(cl);
  }
}

// Copies the type and the literals with fresh terms; the number, history and attributes are not
// carried over.
clause* copy_clause(const clause* cl) {
  clause* c = get_clause();
  c->type = cl->type;
  literal** tail = &c->first_lit;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    literal* n = get_literal();
    n->cont_cl = c;
    n->sign = l->sign;
    n->target = l->target;
    n->atom = copy_term(l->atom);
    clear_var_names(n->atom);
    n->atom->container = n;
    *tail = n;
    tail = &n->next_lit;
  }
  return c;
}

// ---------------------------------------------------------------------------
// Conversions between a clause and the term that denotes it.

namespace {

// Appends the literals of t ("|" trees split left to right) to *tail.
void split_literals(const term* t, clause* c, literal**& tail) {
  // For p | -q | r this appends p with sign 1, q with sign 0 and r with sign 1, whichever way the
  // bars are nested.
  if (is_symbol(t, "|", 2)) {
    split_literals(t->first_arg->arg, c, tail);
    split_literals(t->first_arg->next_arg->arg, c, tail);
    return;
  }
  literal* l = get_literal();
  l->cont_cl = c;
  // One minus sign moves from the term into the literal's sign; the atom copied is what stands
  // under it.
  if (is_symbol(t, "-", 1)) {
    l->sign = 0;
    l->atom = copy_term(t->first_arg->arg);
  } else {
    l->sign = 1;
    l->atom = copy_term(t);
  }
  *tail = l;
  tail = &l->next_lit;
}

int symbol_for(const char* name, int arity) {
  int s = find_symbol(name, arity);
  return s ? s : symbol_number(name, arity);
}

}  // namespace

// The literals are copies, so t stays with the caller. A null result means the attributes could
// not be read or a literal was a bare variable.
clause* term_to_clause(term* t) {
  clause* c = get_clause();
  if (is_symbol(t, "#", 2)) {
    cl_attribute* attrs = term_to_attributes(t->first_arg->next_arg->arg);
    if (!attrs) {
      free_clause(c);
      return nullptr;
    }
    c->attributes = attrs;
    t = t->first_arg->arg;
  }
  literal** tail = &c->first_lit;
  split_literals(t, c, tail);
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    // For p(a) | x the whole clause is refused, including the literals already split off and its
    // attributes.
    if (l->atom->type == VARIABLE) {
      std::FILE* fp = out();
      std::fprintf(fp, "\nERROR, clause contains variable literal:\n");
      print_term(fp, t);
      std::fprintf(fp, ".\n\n");
      cl_del_unshared(c);
      return nullptr;
    }
  }
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    l->cont_cl = c;
    l->atom->container = l;
    // Comes after the split has set the sign, which decides between POS_EQ and NEG_EQ.
    classify_atom(l);
  }
  return c;
}

// The result is built from copies and shares nothing with cl. An empty clause becomes the constant
// $F.
term* clause_to_term(const clause* cl) {
  if (!cl->first_lit) return make_name_term(symbol_for("$F", 0));
  // L1 | (L2 | (L3 ...)), built front to back: `slot` is where the rest of
  // the disjunction goes.
  const int neg_sym = symbol_for("-", 1);
  const int bar_sym = symbol_for("|", 2);
  term* result = nullptr;
  term** slot = &result;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    term* lt = copy_term(l->atom);
    if (!l->sign) {
      term* neg = make_complex_term(neg_sym, 1);
      neg->first_arg->arg = lt;
      lt = neg;
    }
    // For p, -q, r: p goes into a bar whose second argument becomes the slot, -q into a second bar
    // placed there, and r fills the last slot. A single literal gets no bar.
    if (l->next_lit) {
      term* bar = make_complex_term(bar_sym, 2);
      bar->first_arg->arg = lt;
      *slot = bar;
      slot = &bar->first_arg->next_arg->arg;
    } else {
      *slot = lt;
    }
  }
  return result;
}

}  // namespace tolvar
