// Hyperresolution and negative hyperresolution.
//
// Hyperresolution resolves every negative literal of a nucleus at once
// against positive clauses (satellites); negative hyperresolution is the
// mirror image, resolving the positive literals of a nucleus against
// negative clauses.  The given clause takes part as the nucleus when it is
// not a satellite, otherwise as one of the satellites.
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

// What differs between the two rules.
struct HyperSide {
  int rule;         // clash rule code, also the clock
  int clash_sign;   // sign of the nucleus literals that are clashed
  int sat_index;    // usable index holding the satellite literals
  int nuc_index;    // usable index holding the nucleus clash literals
  int sat_test;
};

constexpr HyperSide kHyper = {CLASH_HYPER, 0, FPA_POS_LITS, FPA_NEG_LITS, SATELLITE_POSITIVE};
constexpr HyperSide kNegHyper = {CLASH_NEG_HYPER, 1, FPA_NEG_LITS, FPA_POS_LITS,
                                 SATELLITE_NEGATIVE};

bool is_satellite(const clause* c, const HyperSide& side) {
  return side.sat_test == SATELLITE_POSITIVE ? positive_clause(c) : negative_clause(c);
}

bool is_clash_literal(const literal* l, const HyperSide& side) {
  return !is_answer_literal(l) && l->sign == side.clash_sign;
}

// The clash chain of nucleus c: one node per clash literal except `skip`
// (whose place among the clash literals goes to *skip_pos), multipliers
// from `multiplier`; every other literal's atom goes to *carried.  False
// (the job ended) when the clause needs more contexts than variable
// numbers can tell apart.
bool build_chain(clause* c, const literal* skip, int multiplier, const HyperSide& side,
                 clash_nd** first, term_ptr** carried, int* skip_pos) {
  clash_nd* last = nullptr;
  term_ptr** tail = carried;
  int place = 0;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (!is_clash_literal(l, side)) {
      append_term_ptr(&tail, l->atom);
      continue;
    }
    place++;
    if (l == skip) {
      *skip_pos = place;
      continue;
    }
    if (multiplier > max_context_multiplier()) {
      abnormal_end("clash, too many clash literals.");
      return false;
    }
    append_clash_nd(first, &last, l->atom, fpa_idx(side.sat_index), multiplier++);
  }
  return true;
}

void given_as_nucleus(clause* given, const HyperSide& side) {
  context* nuc = alloc_context();
  nuc->multiplier = 0;
  clash_nd* first = nullptr;
  term_ptr* carried = nullptr;
  int unused = 0;
  if (build_chain(given, nullptr, 1, side, &first, &carried, &unused))
    clash(first, nuc, carried, given, nullptr, nullptr, nullptr, side.sat_test, side.rule, 0, 0);
  free_clash_chain(first);
  free_term_ptr_list(carried);
  release_context(nuc);
}

void given_as_satellite(clause* given, const HyperSide& side) {
  context* giv = alloc_context();
  context* nuc = alloc_context();
  giv->multiplier = 0;
  nuc->multiplier = 1;
  for (literal* l = given->first_lit; l && !job_over(); l = l->next_lit) {
    // Answer literals are never in the usable indexes, so they find no
    // nucleus.
    if (is_answer_literal(l)) continue;
    if (flag(ORDER_HYPER) && !maximal_literal(l)) continue;
    term_ptr* rest = nullptr;
    term_ptr** tail = &rest;
    for (literal* o = given->first_lit; o; o = o->next_lit)
      if (o != l) append_term_ptr(&tail, o->atom);
    FpaCursor tree(build_tree(l->atom, UNIFY, parm(FPA_LITERALS), fpa_idx(side.nuc_index)));
    while (tree && !job_over()) {
      term* a = tree.next();
      if (!a) break;
      literal* al = atom_literal(a);
      clause* n = al->cont_cl;
      if (is_satellite(n, side)) continue;
      trail* tr = nullptr;
      if (!unify(l->atom, giv, a, nuc, &tr)) continue;
      clash_nd* first = nullptr;
      term_ptr* carried = nullptr;
      int pos = 0;
      if (build_chain(n, al, 2, side, &first, &carried, &pos))
        clash(first, nuc, carried, n, giv, rest, l, side.sat_test, side.rule, pos, 0);
      free_clash_chain(first);
      free_term_ptr_list(carried);
      undo_trail(tr);
    }
    free_term_ptr_list(rest);
  }
  release_context(giv);
  release_context(nuc);
}

void hyper_rule(clause* given, const HyperSide& side) {
  Timed rule_clock(side.rule);
  if (literal_count(given) > 0) {
    if (!is_satellite(given, side))
      given_as_nucleus(given, side);
    else
      given_as_satellite(given, side);
  }
}

}  // namespace

void hyper_resolution(clause* given) { hyper_rule(given, kHyper); }

void neg_hyper_resolution(clause* given) { hyper_rule(given, kNegHyper); }

}  // namespace tolvar
