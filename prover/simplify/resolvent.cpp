// Binary resolvents.
#include "simplify/resolvent.h"

#include "terms/derivation.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

namespace {

// Appends to `res` (after *tail) an instantiated copy of every literal of
// `from` except `skip`.
void copy_other_literals(clause* res, literal*** tail, const clause* from, const literal* skip,
                         context* ctx) {
  // The skipped literal is recognised by address, so an equal literal elsewhere in the clause is
  // still copied. Each copy gets its links to clause and atom here, and the original's varnum,
  // since the atom itself is newly built by apply.
  for (literal* l = from->first_lit; l; l = l->next_lit) {
    if (l == skip) continue;
    literal* n = get_literal();
    n->cont_cl = res;
    n->sign = l->sign;
    n->atom = apply(l->atom, ctx);
    n->atom->varnum = l->atom->varnum;
    n->atom->container = n;
    **tail = n;
    *tail = &n->next_lit;
  }
}

// Null both for no answer literal and for more than one.
literal* only_answer_literal(const clause* c) {
  literal* found = nullptr;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (!is_answer_literal(l)) continue;
    if (found) return nullptr;
    found = l;
  }
  return found;
}

bool unary_answer(const literal* l) {
  return l && l->atom->type == COMPLEX && l->atom->first_arg && !l->atom->first_arg->next_arg;
}

// prog_synthesis: the answers of the two parents become one conditional
// answer if(condition, answer when it holds, answer when it does not).
void merge_answer_literals(clause* res, term* atom1, context* ctx1, term* atom2, context* ctx2) {
  // Does nothing unless each parent has exactly one answer literal with exactly one argument. For
  // example, resolving -p | answer(a) with p | answer(b) leaves answer(if(p,a,b)).
  const literal* l1 = atom_literal(atom1);
  const literal* l2 = atom_literal(atom2);
  if (!unary_answer(only_answer_literal(l1->cont_cl)) ||
      !unary_answer(only_answer_literal(l2->cont_cl))) {
    return;
  }
  literal* first = nullptr;
  literal* second = nullptr;
  literal** link_to_first = nullptr;
  // Literals of atom1's clause were copied first, so the first answer found is that parent's. The
  // link leading to it is kept so that it can be unlinked later without a search.
  for (literal** p = &res->first_lit; *p; p = &(*p)->next_lit) {
    if (!is_answer_literal(*p)) continue;
    if (!first) {
      first = *p;
      link_to_first = p;
    } else if (!second) {
      second = *p;
    }
  }
  if (!first || !second) return;
  const int if_sym = symbol_number("if", 3);
  // The two atoms are equal under the unifier; the one from the negative literal is instantiated.
  term* cond = !l2->sign ? apply(atom2, ctx2) : apply(atom1, ctx1);
  rel* r1 = first->atom->first_arg;
  rel* r2 = second->atom->first_arg;
  term* a_given = r1->arg;
  term* a_partner = r2->arg;
  // The answer of the parent whose resolved literal is negative holds when
  // the condition does.
  term* a_neg = !l1->sign ? a_given : a_partner;
  term* a_pos = !l1->sign ? a_partner : a_given;
  term* t = build_term(if_sym, cond, a_neg, a_pos);
  if (!t) {
    // On failure the answer arguments still belong to their literals, so only the condition is
    // released.
    zap_term(cond);
    return;
  }
  r2->arg = t;
  // Release the first answer literal, whose argument moved into t.
  *link_to_first = first->next_lit;
  // The argument now belongs to t, so its cell is freed alone and detached before the atom is
  // freed.
  free_rel(r1);
  first->atom->first_arg = nullptr;
  first->atom->container = nullptr;
  free_term(first->atom);
  free_literal(first);
}

}  // namespace

term* build_term(int sym, term* t1, term* t2, term* t3) {
  if (symbol_arity(sym) != 3) {
    abnormal_end("build_term, bad arity.");
    return nullptr;
  }
  // The arguments are taken over only from here on; after a wrong arity they remain the caller's.
  term* t = make_complex_term(sym, 3);
  rel* r = t->first_arg;
  r->arg = t1;
  r->next_arg->arg = t2;
  r->next_arg->next_arg->arg = t3;
  return t;
}

// The contexts must still hold the unifier's bindings, both for copying and for merging, so the
// caller undoes its trail only afterwards.
clause* build_resolvent(term* atom1, context* ctx1, term* atom2, context* ctx2) {
  literal* lit1 = atom_literal(atom1);
  literal* lit2 = atom_literal(atom2);
  clause* res = get_clause();
  literal** tail = &res->first_lit;
  copy_other_literals(res, &tail, lit1->cont_cl, lit1, ctx1);
  copy_other_literals(res, &tail, lit2->cont_cl, lit2, ctx2);
  append_history(res, rule_code(Rule::Binary));
  append_history(res, lit1->cont_cl->id);
  // With detailed history, parents 5 and 9 resolved on literals 1 and 2 are recorded as 5, -1001,
  // 1, 9, -1001, 2.
  if (flag(DETAILED_HISTORY)) {
    append_history(res, -1001);
    append_history(res, literal_position(lit1));
  }
  append_history(res, lit2->cont_cl->id);
  if (flag(DETAILED_HISTORY)) {
    append_history(res, -1001);
    append_history(res, literal_position(lit2));
  }
  if (flag(PROG_SYNTHESIS)) merge_answer_literals(res, atom1, ctx1, atom2, ctx2);
  return res;
}

}  // namespace tolvar
