// The terms a new demodulator can rewrite, for back demodulation: searched
// in the whole shared-term store (plus the unshared equality sides), or
// retrieved from the back-demodulation FPA index.
#include "index/fpa.h"
#include "orderings/lrpo.h"
#include "orderings/lex.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

namespace {

struct Candidates {
  term* alpha;
  term* beta;
  AtomKind kind;
  context* ctx;
  term_ptr* result = nullptr;

  // Accepted candidates go to the front: the result is in reverse order of
  // discovery.
  void consider(term* cand) {
    trail* tr = nullptr;
    if (match(alpha, ctx, cand, &tr)) {
      bool accept = true;
      if (kind == LEX_DEP_DEMOD) {
        term* inst = apply(beta, ctx);
        accept = flag(LRPO) ? lrpo_greater(cand, inst) : lex_compare(inst, cand) == LESS_THAN;
        zap_term(inst);
      }
      if (accept) {
        term_ptr* cell = get_term_ptr();
        cell->t = cand;
        cell->next = result;
        result = cell;
      }
    }
    undo_trail(tr);
  }
};

bool demod_sides(term* atom, term** alpha, term** beta) {
  if (!atom || atom->type != COMPLEX || !atom->first_arg || !atom->first_arg->next_arg) return false;
  *alpha = atom->first_arg->arg;
  *beta = atom->first_arg->next_arg->arg;
  return true;
}

}  // namespace

term_ptr* instances_in_store(term* demod_atom) {
  term* alpha;
  term* beta;
  if (!demod_sides(demod_atom, &alpha, &beta)) return nullptr;
  Candidates c{alpha, beta, atom_kind(demod_atom), alloc_context()};
  c.ctx->multiplier = 1;
  TermsState& ts = terms_state();
  for_each_stored_term([](term* t, void* env) { static_cast<Candidates*>(env)->consider(t); }, &c);
  for (term_ptr* p = ts.bd_kludge_list; p; p = p->next) c.consider(p->t);
  release_context(c.ctx);
  return c.result;
}

term_ptr* instances_in_index(term* demod_atom) {
  term* alpha;
  term* beta;
  if (!demod_sides(demod_atom, &alpha, &beta)) return nullptr;
  Candidates c{alpha, beta, atom_kind(demod_atom), alloc_context()};
  c.ctx->multiplier = 1;
  fpa_index* idx = fpa_idx(FPA_BACK_DEMOD_TERMS);
  // Every term is an instance of a variable; an instance query cannot be
  // built for one, so the whole index is the candidate set then.
  FpaCursor tree(alpha->type == VARIABLE ? build_for_all(idx)
                                           : build_tree(alpha, INSTANCE, parm(FPA_TERMS), idx));
  while (term* t = tree.next()) c.consider(t);
  release_context(c.ctx);
  return c.result;
}

}  // namespace tolvar
