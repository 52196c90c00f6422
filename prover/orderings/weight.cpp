// Weight templates, the weight indexes and the weights of terms and
// clauses.
#include "orderings/weight.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "terms/io_state.h"
#include "terms/writer.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "orderings/orderings_state.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// Marks kept in the `bits` of template terms (templates are never shared,
// indexed or demodulated, so the bits are free for this):
//  - on a $(k) subterm of a pattern: it is a multiplier; k is in fpa_id;
//  - on the weight(T, N) term: it failed the variable check.
// The value N of an indexed template is kept in the fpa_id of weight(T, N).
constexpr std::uint8_t MULTIPLIER_MARK = 2;
constexpr std::uint8_t REJECTED_MARK = 4;

int saturate(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Template accumulators add products of two int-range values, and a
// pattern may have any number of multipliers: the sum can leave even the
// range of long long.  It stays at the nearer end of it instead (the
// weight is saturated to int in the end anyway).
void add_saturated(long long* acc, long long v) {
  long long r;
  if (__builtin_add_overflow(*acc, v, &r)) r = v > 0 ? LLONG_MAX : LLONG_MIN;
  *acc = r;
}

// True when the NAME t is an integer constant (optional sign, digits);
// its value, saturated to the int range, goes to *value.
bool integer_constant(const term* t, int* value) {
  if (t->type != NAME) return false;
  const char* s = symbol_name(t->sym_num);
  const char* p = s;
  if (*p == '+' || *p == '-') p++;
  if (*p == '\0') return false;
  long long v = 0;
  for (const char* q = p; *q; q++) {
    if (*q < '0' || *q > '9') return false;
    if (v < 10000000000LL) v = v * 10 + (*q - '0');
  }
  if (*s == '-') v = -v;
  *value = saturate(v);
  return true;
}

int dots_symbol() {
  OrderingsState& ps = orderings_state();
  if (ps.dots_sym == 0) {
    ps.dots_sym = terms_state().dots_sym != 0 ? terms_state().dots_sym : symbol_number("$dots", 1);
  }
  return ps.dots_sym;
}

int multiplier_symbol() {
  OrderingsState& ps = orderings_state();
  if (ps.dollar_sym == 0) ps.dollar_sym = symbol_number("$", 1);
  return ps.dollar_sym;
}

// Marks every $(k) subterm of a pattern; the arguments of a marked term
// are not examined.
void mark_multipliers(term* p, int dollar) {
  if (p->type != COMPLEX) return;
  int k;
  if (p->sym_num == dollar && p->first_arg && !p->first_arg->next_arg &&
      integer_constant(p->first_arg->arg, &k)) {
    p->bits |= MULTIPLIER_MARK;
    p->fpa_id = k;
    return;
  }
  for (rel* r = p->first_arg; r; r = r->next_arg) mark_multipliers(r->arg, dollar);
}

// The bucket key of a pattern or of a weighed term.
bool same_key(const term* a, const term* b) {
  if (a->type != b->type) return false;
  return a->type == VARIABLE || a->sym_num == b->sym_num;
}

const term* pattern_of(const term* tmpl) { return tmpl->first_arg->arg; }

bool template_form_ok(const term* t) {
  int n;
  return t->type == COMPLEX && std::strcmp(symbol_name(t->sym_num), "weight") == 0 &&
         arg_count(t) == 2 && integer_constant(t->first_arg->next_arg->arg, &n);
}

// Files one template in the index chain: after the last template of its
// bucket, or at the front when its key is new.
void index_template(term_ptr** index, term* tmpl) {
  const term* key = pattern_of(tmpl);
  term_ptr* last_of_bucket = nullptr;
  for (term_ptr* p = *index; p; p = p->next) {
    if (same_key(pattern_of(p->t), key)) {
      last_of_bucket = p;
    } else if (last_of_bucket) {
      break;
    }
  }
  term_ptr* cell = get_term_ptr();
  cell->t = tmpl;
  if (last_of_bucket) {
    cell->next = last_of_bucket->next;
    last_of_bucket->next = cell;
  } else {
    cell->next = *index;
    *index = cell;
  }
}

bool weight_template_match(const term* t, const term* p, const term_ptr* index, long long* acc);

// $dots(Q): Q matches t or some subterm of t, t first, then depth first
// from the left.
bool dots_match(const term* t, const term* q, const term_ptr* index, long long* acc) {
  if (weight_template_match(t, q, index, acc)) return true;
  if (t->type == COMPLEX) {
    for (rel* r = t->first_arg; r; r = r->next_arg) {
      if (dots_match(r->arg, q, index, acc)) return true;
    }
  }
  return false;
}

bool weight_template_match(const term* t, const term* p, const term_ptr* index, long long* acc) {
  if (p->type == COMPLEX && p->sym_num == orderings_state().dots_sym && p->first_arg &&
      !p->first_arg->next_arg) {
    return dots_match(t, p->first_arg->arg, index, acc);
  }
  if (t->type != p->type) return false;
  if (t->type == VARIABLE) return true;
  if (t->sym_num != p->sym_num) return false;
  if (t->type == NAME) return true;
  rel* rt = t->first_arg;
  rel* rp = p->first_arg;
  for (; rt && rp; rt = rt->next_arg, rp = rp->next_arg) {
    if (rp->arg->bits & MULTIPLIER_MARK) {
      add_saturated(acc, static_cast<long long>(rp->arg->fpa_id) * term_weight(rt->arg, index));
    } else if (!weight_template_match(rt->arg, rp->arg, index, acc)) {
      return false;
    }
  }
  return rt == nullptr && rp == nullptr;
}

// One-way match of an overbeek term p onto s in which every variable of p
// must be bound to a variable or a constant.
bool overbeek_match(const term* p, const term* s, const term** bind) {
  if (p->type == VARIABLE) {
    if (p->varnum >= MAX_VARS) return false;
    if (bind[p->varnum]) return term_identical(bind[p->varnum], s) != 0;
    if (s->type == COMPLEX) return false;
    bind[p->varnum] = s;
    return true;
  }
  if (s->type != p->type || s->sym_num != p->sym_num) return false;
  if (p->type == NAME) return true;
  rel* rp = p->first_arg;
  rel* rs = s->first_arg;
  for (; rp && rs; rp = rp->next_arg, rs = rs->next_arg) {
    if (!overbeek_match(rp->arg, rs->arg, bind)) return false;
  }
  return rp == nullptr && rs == nullptr;
}

bool overbeek_instance(const term* a) {
  // The stored list is a $cons/$nil list term.
  const int cons = terms_state().cons_sym;
  for (const term* l = input_state().overbeek_terms;
       l && l->type == COMPLEX && l->sym_num == cons && l->first_arg && l->first_arg->next_arg;
       l = l->first_arg->next_arg->arg) {
    const term* bind[MAX_VARS] = {};
    if (overbeek_match(l->first_arg->arg, a, bind)) return true;
  }
  return false;
}

}  // namespace

int check_weight_template(term* t) {
  if (assign_variable_numbers(t)) return 1;
  std::fprintf(out(), "ERROR, too many variables, max is %d: ", clause_var_limit());
  print_term(out(), t);
  std::fprintf(out(), ".\n");
  return 0;
}

term_ptr* build_weight_index(term_ptr* templates, int* errors) {
  term_ptr* index = nullptr;
  const int dollar = multiplier_symbol();
  dots_symbol();
  for (term_ptr* p = templates; p; p = p->next) {
    term* t = p->t;
    if (!t || (t->bits & REJECTED_MARK)) continue;
    if (!template_form_ok(t)) {
      std::fprintf(out(), "ERROR, weight template: ");
      print_term(out(), t);
      std::fprintf(out(), ".\n");
      (*errors)++;
      continue;
    }
    int n = 0;
    integer_constant(t->first_arg->next_arg->arg, &n);
    t->fpa_id = n;
    mark_multipliers(t->first_arg->arg, dollar);
    index_template(&index, t);
  }
  return index;
}

void free_weight_index(term_ptr* index) {
  while (index) {
    term_ptr* next = index->next;
    free_term_ptr(index);
    index = next;
  }
}

int install_weight_list(int role, term_ptr* templates) {
  int errors = 0;
  for (term_ptr* p = templates; p; p = p->next) {
    if (p->t && !check_weight_template(p->t)) {
      p->t->bits |= REJECTED_MARK;
      errors++;
    }
  }
  term_ptr* index = build_weight_index(templates, &errors);
  OrderingsState& ps = orderings_state();
  // The index a slot held before is released once no slot holds it.
  term_ptr* old_pick = ps.pick_index;
  term_ptr* old_purge = ps.purge_index;
  term_ptr* old_terms = ps.terms_index;
  switch (role) {
    case WEIGHT_PICK_GIVEN: ps.pick_index = index; break;
    case WEIGHT_PURGE_GEN: ps.purge_index = index; break;
    case WEIGHT_PICK_AND_PURGE: ps.pick_index = ps.purge_index = index; break;
    case WEIGHT_TERMS: ps.terms_index = index; break;
    default: free_weight_index(index); return errors;
  }
  auto release = [&ps](term_ptr* old) {
    if (old && old != ps.pick_index && old != ps.purge_index && old != ps.terms_index) {
      free_weight_index(old);
    }
  };
  release(old_pick);
  if (old_purge != old_pick) release(old_purge);
  release(old_terms);
  return errors;
}

void free_weight_indexes() {
  OrderingsState& ps = orderings_state();
  if (ps.pick_index == ps.purge_index) ps.pick_index = nullptr;
  free_weight_index(ps.purge_index);
  free_weight_index(ps.pick_index);
  free_weight_index(ps.terms_index);
  ps.pick_index = ps.purge_index = ps.terms_index = nullptr;
}

term_ptr* pick_index() { return orderings_state().pick_index; }
term_ptr* purge_index() { return orderings_state().purge_index; }
term_ptr* terms_index() { return orderings_state().terms_index; }

int term_weight(const term* t, const term_ptr* index) {
  for (const term_ptr* p = index; p; p = p->next) {
    if (!same_key(pattern_of(p->t), t)) continue;
    // The bucket of t: its templates stand together, in input order.
    for (const term_ptr* q = p; q && same_key(pattern_of(q->t), t); q = q->next) {
      long long acc = 0;
      if (weight_template_match(t, pattern_of(q->t), index, &acc)) {
        add_saturated(&acc, q->t->fpa_id);
        return saturate(acc);
      }
    }
    break;
  }
  if (is_atom(t) && atom_kind(t) == ANSWER) return 0;
  if (t->type != COMPLEX) return 1;
  const bool atom = is_atom(t);
  const bool use_max = atom ? flag(ATOM_WT_MAX_ARGS) != 0 : flag(TERM_WT_MAX_ARGS) != 0;
  const bool overbeek = atom && input_state().overbeek_terms != nullptr;
  long long sum = 0;
  long long max = LLONG_MIN;
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    const int w = (overbeek && overbeek_instance(r->arg)) ? 0 : term_weight(r->arg, index);
    sum += w;
    if (w > max) max = w;
  }
  if (use_max) return saturate(1 + (max == LLONG_MIN ? 0 : max));
  return saturate(1 + sum);
}

int clause_weight(const clause* cl, const term_ptr* index) {
  long long w = 0;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    w += term_weight(l->atom, index);
    if (!l->sign && !is_answer_literal(l)) w += parm(NEG_WEIGHT);
  }
  return saturate(w);
}


}  // namespace tolvar
