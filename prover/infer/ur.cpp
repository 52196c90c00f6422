// UR-resolution: every non-answer literal of a nucleus but one (the box)
// is resolved against a unit clause at once, so each result is a unit
// (apart from answer literals).  Every non-answer literal of the nucleus
// takes the box role in turn.  The given clause is the nucleus when it has
// two or more non-answer literals and a satellite when it has one.
#include "index/fpa.h"
#include "infer/clash.h"
#include "base/option_index.h"
#include "base/exit.h"
#include "infer/rules.h"
#include "base/frame.h"
#include "base/stats.h"
#include "base/timed.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

namespace {

// The satellites of a negative nucleus literal are positive units and the
// other way round.
fpa_index* satellite_index(const literal* l) {
  return fpa_idx(l->sign ? FPA_NEG_LITS : FPA_POS_LITS);
}

// count nodes with contexts of multipliers from `multiplier`; false (the
// job ended) when the multipliers would not fit.
bool make_nodes(int count, int multiplier, clash_nd** first) {
  clash_nd* last = nullptr;
  for (int i = 0; i < count; i++) {
    if (multiplier + i > max_context_multiplier()) {
      abnormal_end("clash, too many clash literals.");
      return false;
    }
    append_clash_nd(first, &last, nullptr, nullptr, multiplier + i);
  }
  return true;
}

// Puts the non-answer literals of c other than `box` and `skip` into the
// nodes in order; false when the counts do not agree.
bool fill_nodes(clash_nd* first, const clause* c, const literal* box, const literal* skip) {
  clash_nd* n = first;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (is_answer_literal(l) || l == box || l == skip) continue;
    if (!n) return false;
    n->nuc_atom = l->atom;
    n->index = satellite_index(l);
    n->evaluable = 0;
    n = n->next;
  }
  return n == nullptr;
}

// The box literal's atom, then the nucleus's answer literals in order.
term_ptr* carried_list(const clause* c, literal* box) {
  term_ptr* carried = nullptr;
  term_ptr** tail = &carried;
  append_term_ptr(&tail, box->atom);
  for (literal* l = c->first_lit; l; l = l->next_lit)
    if (is_answer_literal(l)) append_term_ptr(&tail, l->atom);
  return carried;
}

void given_as_nucleus(clause* given, int n) {
  context* nuc = alloc_context();
  nuc->multiplier = 0;
  clash_nd* first = nullptr;
  if (make_nodes(n - 1, 1, &first)) {
    for (literal* box = given->first_lit; box && !job_over(); box = box->next_lit) {
      if (is_answer_literal(box)) continue;
      if (!fill_nodes(first, given, box, nullptr)) {
        abnormal_end("ur_res: too many clash nodes (nuc).");
        break;
      }
      term_ptr* carried = carried_list(given, box);
      clash(first, nuc, carried, given, nullptr, nullptr, nullptr, SATELLITE_UNIT, CLASH_UR, 0,
            full_literal_position(box));
      free_term_ptr_list(carried);
    }
  }
  free_clash_chain(first);
  release_context(nuc);
}

// Rank of `a` among the non-answer literals of its clause other than box.
int rank_without(const literal* a, const literal* box) {
  int rank = 1;
  for (const literal* l = a->cont_cl->first_lit; l && l != a; l = l->next_lit)
    if (!is_answer_literal(l) && l != box) rank++;
  return rank;
}

void given_as_satellite(clause* given) {
  context* giv = alloc_context();
  context* nuc = alloc_context();
  giv->multiplier = 0;
  nuc->multiplier = 1;
  literal* unit = nullptr;
  term_ptr* rest = nullptr;
  term_ptr** tail = &rest;
  for (literal* l = given->first_lit; l; l = l->next_lit) {
    if (is_answer_literal(l))
      append_term_ptr(&tail, l->atom);
    else
      unit = l;
  }
  FpaCursor tree(build_tree(unit->atom, UNIFY, parm(FPA_LITERALS),
                              fpa_idx(unit->sign ? FPA_NEG_LITS : FPA_POS_LITS)));
  while (tree && !job_over()) {
    term* a = tree.next();
    if (!a) break;
    literal* al = atom_literal(a);
    clause* nucleus = al->cont_cl;
    const int k = literal_count(nucleus);
    if (k < 2) continue;
    trail* tr = nullptr;
    if (!unify(unit->atom, giv, a, nuc, &tr)) continue;
    clash_nd* first = nullptr;
    if (make_nodes(k - 2, 2, &first)) {
      for (literal* box = nucleus->first_lit; box && !job_over(); box = box->next_lit) {
        if (is_answer_literal(box) || box == al) continue;
        if (!fill_nodes(first, nucleus, box, al)) {
          abnormal_end("ur_res: too many clash nodes (sat).");
          break;
        }
        term_ptr* carried = carried_list(nucleus, box);
        clash(first, nuc, carried, nucleus, giv, rest, unit, SATELLITE_UNIT, CLASH_UR,
              rank_without(al, box), full_literal_position(box));
        free_term_ptr_list(carried);
      }
    }
    free_clash_chain(first);
    undo_trail(tr);
  }
  free_term_ptr_list(rest);
  release_context(giv);
  release_context(nuc);
}

}  // namespace

void ur_resolution(clause* given) {
  Timed ur_res_clock(CLOCK_UR_RES);
  const int n = literal_count(given);
  if (n >= 2)
    given_as_nucleus(given, n);
  else if (n == 1)
    given_as_satellite(given);
}

}  // namespace tolvar
