// Putting clauses into the indexes and taking them out again, and the
// indexes' life in the job.
#include <initializer_list>

#include "index/fpa.h"
#include "index/fsub_tree.h"
#include "base/exit.h"
#include "index/index_state.h"
#include "base/frame.h"
#include "index/index_state.h"
#include "terms/terms_state.h"
#include "terms/terms.h"
#include "base/stats.h"
#include "base/timed.h"

namespace tolvar {

namespace {

inline bool answer_lit(const literal* l) { return atom_kind(l->atom) == ANSWER; }

// Exactly one literal that is not an answer literal.
bool is_unit(const clause* c) {
  int n = 0;
  for (const literal* l = c->first_lit; l; l = l->next_lit)
    if (!answer_lit(l)) n++;
  return n == 1;
}

bool over_max_lits(const clause* c) {
  int n = 0;
  for (const literal* l = c->first_lit; l; l = l->next_lit)
    if (!answer_lit(l) && ++n > MAX_LITS) return true;
  return false;
}

bool uses_trees(const clause* c) {
  return (flag(FOR_SUB) && !flag(FOR_SUB_FPA)) || (flag(UNIT_DELETION) && is_unit(c));
}

inline bool is_eq_kind(const term* atom) {
  return atom_kind(atom) == POS_EQ || atom_kind(atom) == NEG_EQ;
}

// The sides of an equality atom (either may be missing in a malformed
// atom).
inline rel* left_link(const term* atom) { return atom->first_arg; }
inline rel* right_link(const term* atom) {
  return atom->first_arg ? atom->first_arg->next_arg : nullptr;
}

// Whether another link of the occurrence chain of link->arg is marked.
bool other_link_marked(const rel* link) {
  const term* s = link->arg;
  // Only a shared term's container heads an occurrence chain; an
  // unshared equality side's container is its own link.
  if (is_atom(s)) return false;
  for (const rel* r = occurrences(s); r; r = r->next_occ)
    if (r != link && r->clashable) return true;
  return false;
}

bool skip_args_of(const term* s) {
  if (s->type != COMPLEX) return true;
  if (flag(PARA_SKIP_SKOLEM)) {
    const sym_ent* e = symbol_entry(s->sym_num);
    if (e && e->skolem) return true;
  }
  return false;
}

void mark_into(rel* link) {
  term* s = link->arg;
  if (s->type == VARIABLE && !flag(PARA_INTO_VARS)) return;
  const bool already = other_link_marked(link);
  link->clashable = 1;
  if (already) return;
  if (flag(PARA_FROM)) fpa_insert(s, parm(FPA_TERMS), fpa_idx(FPA_INTO_TERMS));
  if (skip_args_of(s)) return;
  for (rel* r = s->first_arg; r; r = r->next_arg) {
    mark_into(r);
    if (flag(PARA_ONES_RULE)) break;
  }
}

void unmark_into(rel* link) {
  // A link left unmarked by mark_into had nothing done below it.
  if (!link->clashable) return;
  link->clashable = 0;
  if (other_link_marked(link)) return;
  term* s = link->arg;
  if (flag(PARA_FROM)) fpa_delete(s, parm(FPA_TERMS), fpa_idx(FPA_INTO_TERMS));
  if (skip_args_of(s)) return;
  for (rel* r = s->first_arg; r; r = r->next_arg) {
    unmark_into(r);
    if (flag(PARA_ONES_RULE)) break;
  }
}

bool from_side_indexed(const rel* side) {
  return side && !(side->arg->type == VARIABLE && !flag(PARA_FROM_VARS));
}

// Into-positions and from-sides of one atom; `insert` false undoes it.
void para_atom(term* atom, bool unit, bool insert) {
  if (is_eq_kind(atom) && left_link(atom) && right_link(atom) &&
      term_identical(left_link(atom)->arg, right_link(atom)->arg))
    return;
  if (!(flag(PARA_INTO_UNITS_ONLY) && !unit)) {
    auto visit = [insert](rel* r) {
      if (!r) return;
      if (insert)
        mark_into(r);
      else
        unmark_into(r);
    };
    if (is_eq_kind(atom)) {
      if (flag(PARA_INTO_LEFT)) visit(left_link(atom));
      if (flag(PARA_INTO_RIGHT)) visit(right_link(atom));
    } else {
      for (rel* r = atom->first_arg; r; r = r->next_arg) visit(r);
    }
  }
  if (flag(PARA_INTO) && atom_kind(atom) == POS_EQ && !(flag(PARA_FROM_UNITS_ONLY) && !unit)) {
    fpa_index* from = fpa_idx(FPA_FROM_TERMS);
    const rel* sides[2] = {flag(PARA_FROM_LEFT) ? left_link(atom) : nullptr,
                           flag(PARA_FROM_RIGHT) ? right_link(atom) : nullptr};
    for (const rel* side : sides) {
      if (!from_side_indexed(side)) continue;
      if (insert)
        fpa_insert(side->arg, parm(FPA_TERMS), from);
      else
        fpa_delete(side->arg, parm(FPA_TERMS), from);
    }
  }
}

void usable_clause(clause* c, bool insert) {
  const bool para = flag(PARA_FROM) || flag(PARA_INTO);
  const bool unit = is_unit(c);
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    term* atom = l->atom;
    if (atom_kind(atom) != ANSWER && atom_kind(atom) != EVALUABLE) {
      fpa_index* idx = fpa_idx(l->sign ? FPA_POS_LITS : FPA_NEG_LITS);
      if (insert)
        fpa_insert(atom, parm(FPA_LITERALS), idx);
      else
        fpa_delete(atom, parm(FPA_LITERALS), idx);
    }
    if (para) para_atom(atom, unit, insert);
    if (flag(HYPER_SYMMETRY_KLUDGE)) break;
  }
}

}  // namespace

namespace {

// The lead and unit marks of c's atoms (index_state.h).
void mark_atoms(clause* c) {
  const bool unit = is_unit(c);
  bool lead = true;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l)) continue;
    l->atom->bits = static_cast<std::uint8_t>((l->atom->bits & ~(LEAD_ATOM_MARK | UNIT_ATOM_MARK)) |
                                              (lead ? LEAD_ATOM_MARK : 0) |
                                              (unit ? UNIT_ATOM_MARK : 0));
    lead = false;
  }
}

// The kept-literal FPA index that a literal of this sign goes into, or
// null when the flags leave that sign out.
fpa_index* kept_fpa(const literal* l) {
  if (l->sign) return flag(NO_FAPL) ? nullptr : fpa_idx(FPA_KEPT_POS_LITS);
  return flag(NO_FANL) ? nullptr : fpa_idx(FPA_KEPT_NEG_LITS);
}

}  // namespace

void index_kept_clause(clause* c) {
  if (!c) return;
  c->index_marks = 0;
  const bool trees = uses_trees(c);
  if (over_max_lits(c)) index_state().over_max_lits++;
  mark_atoms(c);
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l)) continue;
    if (fpa_index* idx = kept_fpa(l)) fpa_insert(l->atom, parm(FPA_LITERALS), idx);
    if (trees) is_insert(l->atom, l->sign ? is_pos_lits() : is_neg_lits());
  }
}

void index_kept_clause_units_only(clause* c) {
  if (!c) return;
  c->index_marks = KEPT_UNITS_ONLY;
  if (over_max_lits(c)) index_state().over_max_lits++;
  mark_atoms(c);
  const bool unit = is_unit(c);
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l)) continue;
    fpa_index* idx = kept_fpa(l);
    if (!idx) continue;
    if (unit)
      fpa_insert(l->atom, parm(FPA_LITERALS), idx);
    else
      fpa_assign_id(l->atom);
  }
}

void unindex_kept_clause(clause* c) {
  if (!c) return;
  const bool units_only = (c->index_marks & KEPT_UNITS_ONLY) != 0;
  c->index_marks = 0;
  const bool trees = !units_only && uses_trees(c);
  const bool filed = !units_only || is_unit(c);
  if (over_max_lits(c)) index_state().over_max_lits--;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l)) continue;
    if (filed) {
      if (fpa_index* idx = kept_fpa(l)) fpa_delete(l->atom, parm(FPA_LITERALS), idx);
    }
    if (trees) is_delete(l->atom, l->sign ? is_pos_lits() : is_neg_lits());
  }
}

void index_usable_clause(clause* c) {
  if (c) usable_clause(c, true);
}

void unindex_usable_clause(clause* c) {
  if (c) usable_clause(c, false);
}

void back_demod_index_insert(term* t) {
  fpa_insert(t, parm(FPA_TERMS), fpa_idx(FPA_BACK_DEMOD_TERMS));
}

void back_demod_index_delete(term* t) {
  Timed unindex_clock(CLOCK_UNINDEX);
  fpa_delete(t, parm(FPA_TERMS), fpa_idx(FPA_BACK_DEMOD_TERMS));
}

void init_indexes() {
  terms_state().store_watcher = TermStoreWatcher{back_demod_index_insert, back_demod_index_delete};
  IndexState& is = index_state();
  is.is_pos_lits = get_is_tree();
  is.is_neg_lits = get_is_tree();
  for (int i = 0; i < FPA_INDEX_COUNT; i++) {
    is.fpa[i] = alloc_fpa_index();
    is.fpa[i]->id = i;
  }
}

void clear_fpa_index(fpa_index* idx) {
  if (!idx) return;
  index_state().fpa_head_tables.erase(idx);
  for (fpa_head*& b : idx->table) {
    while (fpa_head* h = b) {
      b = h->next;
      while (term_ptr* cell = h->terms) {
        h->terms = cell->next;
        free_term_ptr(cell);
      }
      free_fpa_head(h);
    }
  }
}

void abandon_fpa_index(fpa_index* idx) {
  if (!idx) return;
  IndexState& is = index_state();
  is.fpa_head_tables.erase(idx);
  for (fpa_head*& b : idx->table) {
    // The id maps go now: a head record is never handed out again, but the
    // maps are looked up by head.
    if (!is.fpa_id_maps.empty())
      for (const fpa_head* h = b; h; h = h->next) is.fpa_id_maps.erase(h);
    b = nullptr;
  }
}

void release_indexes() {
  IndexState& is = index_state();
  // Whatever is still filed (nothing, after every clause was unindexed,
  // but an ended job may leave entries) goes back to the pools.
  for (fpa_index*& idx : is.fpa) {
    if (!idx) continue;
    clear_fpa_index(idx);
    idx = nullptr;  // the bucket array itself lives until the job's memory goes
  }
  for (is_tree** root : {&is.is_pos_lits, &is.is_neg_lits}) {
    if (!*root) continue;
    zap_is_tree(*root);
    free_is_tree(*root);
    *root = nullptr;
  }
}

}  // namespace tolvar
