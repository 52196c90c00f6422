// Demodulation: the inside-out and outside-in rewriting passes over the
// terms of a clause, the contraction step (through the demodulator index or
// by walking the demodulators list), demod_cl and demodulate_term, the new
// demodulators made during the search, the checks of input demodulators
// and back demodulation.
//
// During one pass the right side of a rewrite is built without copying
// the terms bound to its variables: a bound term placed into the result is
// shared, and its fpa_id counts the extra references.  Bit 0 of bits marks
// terms in normal form.  When the pass ends the marks are cleared and each
// extra reference is replaced by a copy, so that the result is a tree
// again.
#include "simplify/demod.h"
#include "terms/derivation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "index/fpa.h"
#include "index/imd.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "orderings/lex.h"
#include "orderings/lrpo.h"
#include "base/timed.h"
#include "orderings/weight.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "simplify/simplify_state.h"
#include "base/stats.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"
#include "base/stop_points.h"

namespace tolvar {

namespace {

// Nesting of the passes (all passes of the job together) beyond which
// rewriting stops as if the budget were used up: a rule such as a = f(a)
// under demod_limit -1 would otherwise nest without end.
constexpr int MAX_DEMOD_NESTING = 2000;
// Conditions rewritten inside conditions beyond this depth count as not
// holding: a condition that needs its own demodulator would otherwise
// recurse without end.
constexpr int MAX_COND_NESTING = 20;
// Multipliers beyond this would give variable numbers past 16 bits: 1000
// in a job of MAX_VARS variables per clause, less in a wider one.
int max_demod_multiplier() { return std::min(1000, max_context_multiplier()); }

struct Pass {
  context* ctx = nullptr;
  int budget = 0;  // rewrites and evaluations still allowed
  int done = 0;    // rewrites and evaluations made
  bool collect = false;  // append demodulator numbers at `hist_tail`
  // Numbers collected for a clause without history; a clause with history
  // gets them appended to it directly (hist_tail points into it then).
  int_ptr* hist = nullptr;
  int_ptr** hist_tail = &hist;
  bool stopped = false;  // nesting or variable numbering ran out
};

DemodState& dstate() { return simplify_state().demod; }

int starting_budget() { return parm(DEMOD_LIMIT) == -1 ? 2147483647 : parm(DEMOD_LIMIT); }

literal* first_real_literal(const clause* cl) {
  for (literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!is_answer_literal(l)) return l;
  }
  return nullptr;
}

bool is_demod_kind(AtomKind kind) {
  return kind == POS_EQ || kind == LEX_DEP_DEMOD || kind == CONDITIONAL_DEMOD;
}

// Step 2 of the contraction: b instantiated through the match in c.
term* instantiate(const term* b, context* c, bool* new_var) {
  if (b->type == VARIABLE) {
    const int slots = clause_var_limit();
    term* bound = b->varnum < slots ? bound_term(c, b->varnum) : nullptr;
    if (bound) {
      bound->fpa_id++;
      return bound;
    }
    term* v = get_term();
    v->type = VARIABLE;
    v->varnum = static_cast<std::uint16_t>(c->multiplier * slots + b->varnum);
    *new_var = true;
    return v;
  }
  if (b->type == NAME) return make_name_term(b->sym_num);
  term* t = get_term();
  t->type = COMPLEX;
  t->sym_num = b->sym_num;
  rel** link = &t->first_arg;
  for (const rel* r = b->first_arg; r; r = r->next_arg) {
    rel* n = get_rel();
    n->arg = instantiate(r->arg, c, new_var);
    *link = n;
    link = &n->next_arg;
  }
  return t;
}

// The contraction step by walking the demodulators list.
term* contract_linear(term* t, context* c, int* num) {
  const list* demods = terms_state().demodulators;
  for (clause* d = demods ? demods->first_cl : nullptr; d; d = d->next_cl) {
    literal* lit = first_real_literal(d);
    term* alpha;
    term* beta;
    if (!lit || !is_demod_kind(atom_kind(lit->atom)) || !demod_atom_sides(lit->atom, &alpha, &beta)) {
      continue;
    }
    trail* tr = nullptr;
    if (!match(alpha, c, t, &tr)) continue;
    bool new_var = false;
    term* r = demod_accept(lit->atom, t, c, &new_var);
    undo_trail(tr);
    if (job_over()) {
      if (r) zap_term_special(r);
      return nullptr;
    }
    if (!r) continue;
    if (new_var) c->multiplier++;
    zap_term_special(t);
    *num = d->id;
    return r;
  }
  return nullptr;
}

// One rewrite or evaluation made.  A stop for nesting or variable
// numbering empties the budget without counting anything.
void spend(Pass& p) {
  p.budget--;
  p.done++;
}

term* contract(term* t, Pass& p, int* num) {
  term* r = flag(DEMOD_LINEAR) ? contract_linear(t, p.ctx, num)
                               : contract_imd(t, dstate().imd_root, p.ctx, num, demod_accept);
  if (r && p.ctx->multiplier > max_demod_multiplier()) {
    p.stopped = true;
    p.budget = 0;
  }
  return r;
}

// A term that replaces an atom takes over its atom kind until the literal
// is classified again, so that the acceptance rules still know it is the
// atom (an atom must not become a variable).
term* inherit_kind(term* r, std::uint16_t kind) {
  if (kind != 0 && r->type != VARIABLE) r->varnum = kind;
  return r;
}

void note_demodulator(Pass& p, int num) {
  if (!p.collect) return;
  *p.hist_tail = history_cell(num);
  p.hist_tail = &(*p.hist_tail)->next;
}

bool verbose_now(const Pass& p) {
  return flag(VERY_VERBOSE) && p.done >= parm(VERBOSE_DEMOD_SKIP);
}

term* in_out(term* t, Pass& p);

term* in_out_body(term* t, Pass& p) {
  const bool dollar = terms_state().dollar_present;
  for (;;) {
    stop_point();
    if (t->type == VARIABLE || (t->bits & NORMAL_FORM_MARK) || p.budget <= 0) return t;
    if (t->type == COMPLEX) {
      const int code = dollar ? symbol_eval_code(t->sym_num) : 0;
      if (code == EVAL_IF && t->first_arg) {
        t->first_arg->arg = in_out(t->first_arg->arg, p);
        if (job_over()) return t;
        if (p.budget > 0) {
          const std::uint16_t kind = t->varnum;
          term* r = dollar_contract(t);
          if (r) inherit_kind(r, kind);
          if (job_over()) return r ? r : t;
          if (r) {
            spend(p);
            t = r;
            continue;
          }
        }
      }
      if (code != EVAL_RENAME) {
        for (rel* r = t->first_arg; r && p.budget > 0; r = r->next_arg) {
          r->arg = in_out(r->arg, p);
          if (job_over()) return t;
        }
      }
    }
    if (p.budget <= 0) return t;
    if (verbose_now(p)) {
      std::fprintf(out(), "   demod term: ");
      print_term_period(out(), t);
      std::fflush(out());
    }
    const std::uint16_t kind = t->varnum;
    int num = 0;
    term* r = contract(t, p, &num);
    if (job_over()) return r ? r : t;
    if (r) {
      inherit_kind(r, kind);
      if (verbose_now(p)) {
        std::fprintf(out(), "   --> result: ");
        print_term(out(), r);
        std::fprintf(out(), "   demod<%d>\n", num);
        std::fflush(out());
      }
      spend(p);
      note_demodulator(p, num);
      t = r;
      continue;
    }
    if (dollar) {
      r = dollar_contract(t);
      if (job_over()) return r ? r : t;
      if (r) {
        spend(p);
        t = inherit_kind(r, kind);
      }
    }
    t->bits |= NORMAL_FORM_MARK;
    return t;
  }
}

term* in_out(term* t, Pass& p) {
  int& nesting = dstate().nesting;
  if (nesting >= MAX_DEMOD_NESTING) {
    p.stopped = true;
    p.budget = 0;
    return t;
  }
  nesting++;
  term* r = in_out_body(t, p);
  nesting--;
  return r;
}

// One rewrite at the outermost place of u; *changed tells whether one
// happened.
term* out_in_once(term* u, Pass& p, bool* changed) {
  if (u->type == VARIABLE || (u->bits & NORMAL_FORM_MARK)) return u;
  int& nesting = dstate().nesting;
  if (nesting >= MAX_DEMOD_NESTING) {
    p.stopped = true;
    p.budget = 0;
    return u;
  }
  const std::uint16_t kind = u->varnum;
  int num = 0;
  term* r = contract(u, p, &num);
  if (job_over()) return r ? r : u;
  if (r) {
    note_demodulator(p, num);
    *changed = true;
    return inherit_kind(r, kind);
  }
  if (terms_state().dollar_present) {
    r = dollar_contract(u);
    if (job_over()) return r ? r : u;
    if (r) {
      *changed = true;
      return inherit_kind(r, kind);
    }
  }
  nesting++;
  for (rel* a = u->first_arg; a; a = a->next_arg) {
    term* n = out_in_once(a->arg, p, changed);
    if (*changed) {
      a->arg = n;
      break;
    }
    if (job_over() || p.stopped) break;
    a->arg->bits |= NORMAL_FORM_MARK;
  }
  nesting--;
  return u;
}

term* out_in(term* t, Pass& p) {
  while (p.budget > 0) {
    bool changed = false;
    t = out_in_once(t, p, &changed);
    if (job_over() || !changed) break;
    spend(p);
  }
  return t;
}

// Clears the marks and replaces every extra reference by a copy.  An
// argument never has an atom kind (a rewrite may have placed a bound atom
// inside its result).
void finish_term(term* t) {
  t->bits &= static_cast<std::uint8_t>(~NORMAL_FORM_MARK);
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    term* a = r->arg;
    if (a->fpa_id > 0) {
      a->fpa_id--;
      r->arg = copy_term(a);
    }
    if (r->arg->type != VARIABLE) r->arg->varnum = 0;
    finish_term(r->arg);
  }
}

term* finish_pass(term* t) {
  t->fpa_id = 0;
  finish_term(t);
  return t;
}

void free_entries(int_ptr* p) {
  while (p) {
    int_ptr* next = p->next;
    free_int_ptr(p);
    p = next;
  }
}

// The clause one demod_cl pass is about, for the demod_limit warning.
void limit_warning(const clause* cl) {
  DemodState& ds = dstate();
  if (!ds.limit_warned) {
    ds.limit_warned = true;
    std::fprintf(out(), "WARNING, demod_limit (given clause %ld): ", stat(CLAUSES_GIVEN));
    print_clause(out(), cl);
  } else {
    std::fprintf(out(), "WARNING, demod_limit.\n");
  }
}

void swap_sides(term* atom) {
  rel* a = atom->first_arg;
  rel* b = a->next_arg;
  term* s = a->arg;
  term* t = b->arg;
  a->arg = t;
  b->arg = s;
  // Integrated sides name their own link as container.
  if (s->container == a) s->container = b;
  if (t->container == b) t->container = a;
}

void collect_containing(term* t, clause_ptr** found, std::unordered_set<const term*>& seen) {
  if (!seen.insert(t).second) return;
  if (is_atom(t)) {
    const literal* l = atom_literal(t);
    if (l && l->cont_cl) insert_clause_ptr(l->cont_cl, found);
    return;
  }
  for (rel* r = occurrences(t); r; r = r->next_occ) {
    if (r->parent) collect_containing(r->parent, found, seen);
  }
}

}  // namespace

// ---------------------------------------------------------------------------


term* demod_accept(term* demod_atom, term* t, context* c, bool* new_var) {
  term* alpha;
  term* beta;
  if (!demod_atom_sides(demod_atom, &alpha, &beta)) return nullptr;
  const AtomKind kind = atom_kind(demod_atom);
  if (kind == CONDITIONAL_DEMOD) {
    DemodState& ds = dstate();
    if (ds.cond_nesting >= MAX_COND_NESTING) return nullptr;
    bool cond_var = false;
    term* cond = instantiate(demod_atom->first_arg->arg, c, &cond_var);
    ds.cond_nesting++;
    cond = demodulate_term(cond);
    ds.cond_nesting--;
    const bool holds = cond->type == NAME && std::strcmp(symbol_name(cond->sym_num), "$T") == 0;
    zap_term_special(cond);
    if (job_over() || !holds) return nullptr;
  }
  bool nv = false;
  term* r = instantiate(beta, c, &nv);
  // An atom is never rewritten into a variable.
  if (r->type == VARIABLE && is_atom(t)) {
    zap_term_special(r);
    return nullptr;
  }
  if (kind == LEX_DEP_DEMOD) {
    const bool smaller = flag(LRPO) ? lrpo_greater(t, r) : lex_compare(r, t) == LESS_THAN;
    if (!smaller) {
      zap_term_special(r);
      return nullptr;
    }
  }
  *new_var = nv;
  return r;
}


term* demodulate_term(term* t) {
  Pass p;
  p.ctx = alloc_context();
  // A multiplier of its own, so that variables introduced while a
  // condition is rewritten get proper numbers.
  p.ctx->multiplier = 1;
  p.budget = starting_budget();
  term* r = in_out(t, p);
  release_context(p.ctx);
  return finish_pass(r);
}

void demod_cl(clause* cl) {
  Pass p;
  p.ctx = alloc_context();
  p.ctx->multiplier = 1;
  p.budget = starting_budget();
  p.collect = flag(DEMOD_HISTORY) != 0;
  // The demodulator numbers go right behind the clause's last history
  // entry as they are applied (a clause written before the pass ends shows
  // them); the demod entry is put in front of them at the end.
  int_ptr* last = cl->parents;
  while (last && last->next) last = last->next;
  if (last) p.hist_tail = &last->next;
  const bool out_in_pass = flag(DEMOD_OUT_IN) != 0;
  for (literal* l = cl->first_lit; l && p.budget > 0 && !job_over(); l = l->next_lit) {
    term* atom = l->atom;
    if (!atom) continue;
    const std::uint8_t saved_bits = atom->bits;
    const std::uint16_t saved_sym = atom->sym_num;
    atom->container = nullptr;
    atom->bits &= static_cast<std::uint8_t>(~NORMAL_FORM_MARK);
    term* r = out_in_pass ? out_in(atom, p) : in_out(atom, p);
    r = finish_pass(r);
    l->atom = r;
    r->container = l;
    if (r != atom) {
      classify_atom(l);
    } else {
      atom->bits = saved_bits;
      // $UNIQUE_NUM and $NEXT_CL_NUM change their term in place.
      if (atom->sym_num != saved_sym) classify_atom(l);
    }
  }
  if (job_over()) {
    free_entries(p.hist);
    release_context(p.ctx);
    return;
  }
  if (p.ctx->multiplier != 1 || p.stopped) {
    if (p.ctx->multiplier > max_demod_multiplier() || !renumber_clause_vars(cl)) {
      free_entries(p.hist);
      release_context(p.ctx);
      print_clause(out(), cl);
      abnormal_end("demod_cl, demodulation introduced too many variables.");
      return;
    }
  }
  if (p.budget <= 0) {
    stat(DEMOD_LIMIT_STOPS)++;
    limit_warning(cl);
  }
  if (p.done > 0) {
    int_ptr* code = history_cell(rule_code(Rule::Demod));
    if (last) {
      code->next = last->next;
      last->next = code;
    } else {
      code->next = p.hist;
      cl->parents = code;
    }
  } else {
    free_entries(p.hist);
  }
  stat(DEMOD_EVAL_REWRITES) += p.done;
  release_context(p.ctx);
}

// ---------------------------------------------------------------------------
// New demodulators.

int dynamic_demod_kind(clause* cl) {
  literal* lit = first_real_literal(cl);
  term* alpha;
  term* beta;
  if (!lit || !demod_atom_sides(lit->atom, &alpha, &beta)) return 0;
  if (lit->atom->bits & ORIENTED_MARK) {
    if (flag(LRPO)) return 1;
    if (var_subset(beta, alpha)) {
      if (flag(DYNAMIC_DEMOD_ALL)) return 1;
      const int wa = term_weight(alpha, terms_index());
      const int wb = term_weight(beta, terms_index());
      if (wb <= parm(DYNAMIC_DEMOD_RHS) &&
          static_cast<long long>(wa) - wb >= parm(DYNAMIC_DEMOD_DEPTH)) {
        return 1;
      }
    }
  }
  if (!flag(DYNAMIC_DEMOD_LEX_DEP)) return 0;
  if (flag(LRPO)) return var_subset(beta, alpha) && !term_identical(alpha, beta) ? 2 : 0;
  return flag(DYNAMIC_DEMOD_ALL) && same_shape(alpha, beta) && !term_identical(alpha, beta) ? 2
                                                                                            : 0;
}

clause* make_new_demodulator(clause* cl, int kind) {
  stat(NEW_DEMODULATORS)++;
  clause* d = copy_clause(cl);
  cl_integrate(d);
  // A half-integrated copy is left to the end of the job, which gives
  // every record back.
  if (job_over()) return nullptr;
  literal* lit = first_real_literal(d);
  if (kind == 2 && lit) set_atom_kind(lit->atom, LEX_DEP_DEMOD);
  if (flag(BACK_DEMOD)) {
    if (literal* own = first_real_literal(cl)) own->atom->bits |= FLIP_MARK;
  }
  d->parents = history_cell(rule_code(Rule::NewDemod));
  d->parents->next = history_cell(cl->id);
  TermsState& ts = terms_state();
  if (!flag(DEMOD_LINEAR)) {
    DemodState& ds = dstate();
    if (!ds.imd_root) ds.imd_root = get_imd_tree();
    index_demodulator(d, ds.imd_root);
  }
  if (!ts.demodulators) ts.demodulators = get_list();
  append_clause(ts.demodulators, d);
  return d;
}

int check_input_demodulator(clause* cl) {
  if (num_all_literals(cl) != 1) return 0;
  literal* lit = cl->first_lit;
  if (!lit || is_answer_literal(lit) || !lit->atom) return 0;
  term* atom = lit->atom;
  term* alpha;
  term* beta;
  if (atom_kind(atom) == CONDITIONAL_DEMOD) {
    return demod_atom_sides(atom, &alpha, &beta) && !term_identical(alpha, beta) ? 1 : 0;
  }
  if (atom_kind(atom) != POS_EQ || !demod_atom_sides(atom, &alpha, &beta)) return 0;
  if (term_identical(alpha, beta)) return 0;
  if (flag(LRPO)) {
    if (!lrpo_greater(alpha, beta)) {
      if (lrpo_greater(beta, alpha)) {
        std::fprintf(out(), "Flipping following input demodulator due to lrpo ordering: ");
        print_clause(out(), cl);
        swap_sides(atom);
      } else {
        std::fprintf(out(), "LRPO dependent demodulator: ");
        print_clause(out(), cl);
        set_atom_kind(atom, LEX_DEP_DEMOD);
      }
    }
  } else if (same_shape(alpha, beta)) {
    std::fprintf(out(), "lex dependent demodulator: ");
    print_clause(out(), cl);
    set_atom_kind(atom, LEX_DEP_DEMOD);
  }
  return 1;
}

int input_demodulator_ok(clause* cl) { return check_input_demodulator(cl); }

void input_index_demodulator(clause* cl) {
  DemodState& ds = dstate();
  if (!ds.imd_root) ds.imd_root = get_imd_tree();
  index_demodulator(cl, ds.imd_root);
}

void init_demod_index() {
  DemodState& ds = dstate();
  if (!ds.imd_root) ds.imd_root = get_imd_tree();
}

void release_demod_index() {
  DemodState& ds = dstate();
  free_imd_index(ds.imd_root);
  ds.imd_root = nullptr;
}

// ---------------------------------------------------------------------------
// Back demodulation.

namespace {

// Step 4 of back demodulation: q leaves its list for the pending-deletion
// stack and its copy is processed as a new clause.
void rewrite_kept(clause* q, clause* d, int input, list* l) {
  // The copy will be kept like a generated clause: the count limits hold
  // here too, also when back demodulation feeds itself within one given
  // clause.
  generation_point();
  stat(CLAUSES_BACK_DEMODULATED)++;
  if (flag(PRINT_BACK_DEMOD) || input) {
    std::fprintf(out(), "    >> back demodulating %d with %d.\n", q->id, d->id);
  }
  remove_from_list(q);
  clause* c = copy_clause(q);
  c->parents = history_cell(rule_code(Rule::BackDemod));
  c->parents->next = history_cell(q->id);
  mark_for_deletion(q);
  Paused back_demod_clock(CLOCK_BACK_DEMOD);
  Paused post_process_clock(CLOCK_POST_PROCESS);
  hand_new_clause(c, 0, l);
}

}  // namespace

void back_demodulate(clause* demod, clause* kept, int input, list* l) {
  literal* lit = demod ? first_real_literal(demod) : nullptr;
  if (!lit) return;
  term_ptr* cands =
      flag(INDEX_FOR_BACK_DEMOD) ? instances_in_index(lit->atom) : instances_in_store(lit->atom);
  if (job_over()) return;
  clause_ptr* found = nullptr;
  {
    std::unordered_set<const term*> seen;
    while (term_ptr* p = cands) {
      cands = p->next;
      collect_containing(p->t, &found, seen);
      free_term_ptr(p);
    }
  }
  TermsState& ts = terms_state();
  while (clause_ptr* cell = found) {
    found = cell->next;
    clause* q = cell->cl;
    free_clause_ptr(cell);
    if (job_over() || q == demod || q == kept || !q->container) continue;
    if (q->container == ts.usable) {
      {
        Timed t(CLOCK_UNINDEX);
        unindex_kept_clause(q);
        if (!job_over()) unindex_usable_clause(q);
      }
      if (!job_over()) rewrite_kept(q, demod, input, l);
    } else if (q->container == ts.sos) {
      {
        Timed t(CLOCK_UNINDEX);
        unindex_kept_clause(q);
      }
      if (!job_over()) rewrite_kept(q, demod, input, l);
    } else if (q->container == ts.demodulators) {
      literal* ql = first_real_literal(q);
      if (!ql || atom_kind(ql->atom) == CONDITIONAL_DEMOD) continue;
      if (!flag(DEMOD_LINEAR)) {
        imd_delete(q, dstate().imd_root);
        if (job_over()) continue;
      }
      if (q->parents && q->parents->i == rule_code(Rule::NewDemod)) {
        remove_from_list(q);
        mark_for_deletion(q);
      } else {
        set_atom_kind(ql->atom, POS_EQ);
        rewrite_kept(q, demod, input, l);
      }
    }
  }
}

}  // namespace tolvar
