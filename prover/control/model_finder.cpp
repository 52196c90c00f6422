// The model-finder input transformation (flag dp_transform): instead of
// searching, the job's clauses are written as input for a finite-model
// finder of the Davis-Putnam kind.  Every clause is flattened into a
// relational form in which each argument is a variable (a function f of
// arity n becomes a relation of arity n + 1, its result last), and the
// passive list supplies symbol properties and fixed assignments.
#include "control/model_finder.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "terms/writer.h"
#include "base/option_index.h"
#include "simplify/subsume.h"
#include "base/exit.h"
#include "control/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

// The test is on spelling alone and sets no limit on length: "7", "007" and "+7" pass, while null,
// "", "+" and "-7" are refused. The cast to unsigned char is needed because isdigit is undefined
// for negative char values.
bool mf_nonneg_integer_name(const char* s) {
  if (!s) return false;
  if (*s == '+') s++;
  if (!*s) return false;
  for (; *s; s++)
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
  return true;
}

// *value is written only on success, so a caller's default survives a refusal. The digit check
// runs before strtoll, which by itself would accept leading blanks and trailing text: " 5" and
// "5x" are both refused.
bool mf_integer_name(const char* s, int* value) {
  if (!s) return false;
  const char* p = s;
  if (*p == '+' || *p == '-') p++;
  if (!*p) return false;
  for (const char* q = p; *q; q++)
    if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  // Values outside the int range are refused rather than wrapped.
  errno = 0;
  char* end = nullptr;
  // Two kinds of overflow are caught below. Thirty nines overflow long long and show up in errno;
  // 2147483648 fits a long long, leaves errno at 0, and is refused by the comparison with INT_MAX
  // where int has 32 bits.
  long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

namespace {

// One row of the symbol table. arity counts the arguments as they stand in the clauses;
// dp_transform prints one more for a function, to make room for its result. props holds the
// property text, which a passive command can overwrite.
struct MfSymbol {
  bool relation;
  std::string name;
  int arity;
  std::string props;
};

// State shared by the steps of one dp_transform run. syms keeps the order of first appearance,
// which is also the order of the printed table, and its names are unique because collect_symbols
// looks a name up before adding it.
struct Mf {
  std::vector<MfSymbol> syms;
  int dp_eq = 0;  // DP_EQUALITY/2
  int eq = 0;     // =/2
  int lt = 0;     // </2
};

int term_arity(const term* t) { return t->type == COMPLEX ? arg_count(t) : 0; }

// With DP_INT_DOMAIN set, a constant such as 0 or 12 is taken as a value and gets no row in the
// symbol table.
bool int_domain_constant(const term* t) {
  return flag(DP_INT_DOMAIN) && t->type == NAME && mf_nonneg_integer_name(symbol_name(t->sym_num));
}

// The key is the name alone, without arity. The result points into mf.syms, so it must not be used
// after a push_back, which may move the elements.
MfSymbol* find_symbol(Mf& mf, const char* name) {
  for (MfSymbol& s : mf.syms)
    if (s.name == name) return &s;
  return nullptr;
}

// Enters t's symbol and those below it; false after an abnormal end.
bool collect_symbols(Mf& mf, const term* t, bool relation) {
  if (t->type == VARIABLE) return true;
  if (int_domain_constant(t)) return true;
  const char* name = symbol_name(t->sym_num);
  const int arity = term_arity(t);
  if (MfSymbol* s = find_symbol(mf, name)) {
    // Since lookups go by name only, f(x) and f(x,y) in one job could not be told apart later; the
    // run is refused instead.
    if (s->arity != arity) {
      abnormal_end("collect_symbols, multiple arity");
      return false;
    }
  } else {
    // Default text for a symbol without known properties; only the binary "=" and "<" start with
    // something else. apply_passive_properties runs after all symbols are entered and may replace
    // it.
    const char* props = "-----";
    if (arity == 2 && std::strcmp(name, "=") == 0) props = "equality";
    if (arity == 2 && std::strcmp(name, "<") == 0) props = "order";
    mf.syms.push_back({relation, name, arity, props});
  }
  // Whatever the symbol above was, its arguments are terms, hence relation = false from here down.
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (!collect_symbols(mf, r->arg, false)) return false;
  return true;
}

term* new_variable(int v) {
  term* t = get_term();
  t->type = VARIABLE;
  t->varnum = static_cast<std::uint16_t>(v);
  return t;
}

bool occurs_var(int v, const term* t) {
  if (t->type == VARIABLE) return t->varnum == v;
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (occurs_var(v, r->arg)) return true;
  return false;
}

int count_var(int v, const term* t) {
  if (t->type == VARIABLE) return t->varnum == v ? 1 : 0;
  int n = 0;
  for (const rel* r = t->first_arg; r; r = r->next_arg) n += count_var(v, r->arg);
  return n;
}

// Counts occurrences, not literals: P(x,x) contributes 2 for x. split_clause depends on this to
// recognise a variable used exactly once outside its definition.
int count_var_clause(int v, const clause* c) {
  int n = 0;
  for (const literal* l = c->first_lit; l; l = l->next_lit) n += count_var(v, l->atom);
  return n;
}

bool is_dp_atom(const Mf& mf, const term* a) {
  return a->type == COMPLEX && a->sym_num == mf.dp_eq && arg_count(a) == 2;
}
bool is_eq_atom(const Mf& mf, const term* a) {
  return a->type == COMPLEX && a->sym_num == mf.eq && arg_count(a) == 2;
}

// Replaces, below t, every argument identical to `what` by a copy of `by`.
void replace_below(term* t, const term* what, const term* by) {
  // t itself is not compared, only its arguments at every depth. A fresh copy of `by` is not
  // searched again, so the walk ends even if `by` contains `what`. Matching arguments are freed,
  // so `what` must not be part of t; the callers pass separate copies.
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    if (term_identical(r->arg, what)) {
      zap_term(r->arg);
      r->arg = copy_term(by);
    } else {
      replace_below(r->arg, what, by);
    }
  }
}

// Replaces, in literal l's atom, the occurrences of `what` by `by`.  The
// first argument of a DP_EQUALITY atom is the term it defines and is kept
// itself (only its subterms are replaced), so that the atom stays a
// definition of a non-variable term.
void replace_in_literal(const Mf& mf, literal* l, const term* what, const term* by) {
  term* a = l->atom;
  // For DP_EQUALITY(f(a), v), replacing f(a) leaves the atom as it is, while replacing a gives
  // DP_EQUALITY(f(v2), v).
  if (is_dp_atom(mf, a)) {
    replace_below(a->first_arg->arg, what, by);
    term*& second = a->first_arg->next_arg->arg;
    if (term_identical(second, what)) {
      zap_term(second);
      second = copy_term(by);
    } else {
      replace_below(second, what, by);
    }
  } else {
    replace_below(a, what, by);
  }
}

void replace_in_clause(const Mf& mf, clause* c, const term* what, const term* by) {
  for (literal* l = c->first_lit; l; l = l->next_lit) replace_in_literal(mf, l, what, by);
}

// Pre-order search: an argument itself comes before anything below it, and
// arguments left to right.
term* first_flatten_target_in(term* t) {
  for (rel* r = t->first_arg; r; r = r->next_arg) {
    // Taking the outermost term first means P(f(g(x))) yields f(g(x)); g(x) is found on a later
    // call, inside the definition made for f(g(x)).
    if (r->arg->type != VARIABLE) return r->arg;
    if (term* f = first_flatten_target_in(r->arg)) return f;
  }
  return nullptr;
}

// Null means the clause is flat, which ends the loop in transform_clause. In a definition the
// search starts below the defined term, because that term has to stay in place; otherwise each
// definition would be flattened again without end.
term* flatten_target(const Mf& mf, clause* d) {
  for (literal* l = d->first_lit; l; l = l->next_lit) {
    term* a = l->atom;
    if (a->type != COMPLEX) continue;
    term* f = is_dp_atom(mf, a) ? first_flatten_target_in(a->first_arg->arg)
                                : first_flatten_target_in(a);
    if (f) return f;
  }
  return nullptr;
}

// The literal takes over atom without copying it. All its fields are set before classify_atom,
// which is handed the literal rather than the atom.
literal* new_literal_front(clause* c, term* atom, int sign) {
  literal* l = get_literal();
  l->cont_cl = c;
  l->sign = static_cast<std::int8_t>(sign);
  l->atom = atom;
  atom->container = l;
  l->next_lit = c->first_lit;
  c->first_lit = l;
  classify_atom(l);
  return l;
}

// Walking the links rather than the literals lets the first literal be removed like any other.
// Both l and its atom are freed, so callers save l->next_lit and copy any needed subterm
// beforehand.
void remove_literal(clause* c, literal* l) {
  literal** p = &c->first_lit;
  while (*p && *p != l) p = &(*p)->next_lit;
  if (*p) *p = l->next_lit;
  l->atom->container = nullptr;
  zap_term(l->atom);
  free_literal(l);
}

// t and v become the arguments themselves, not copies, so the caller must not free them or use
// them in another term.
term* dp_atom(const Mf& mf, term* t, term* v) {
  term* a = make_complex_term(mf.dp_eq, 2);
  a->first_arg->arg = t;
  a->first_arg->next_arg->arg = v;
  return a;
}

// Step 8.3.3: removes negative equalities whose side is a variable that
// does not occur in the other side, substituting the other side for it.
void eliminate_var_disequalities(const Mf& mf, clause* c) {
  // One pass over the clause: -(x = a) | P(x) becomes P(a). A literal such as -(x = f(x)) fails
  // the occurrence test and stays, since replacing x would bring x back in.
  literal* l = c->first_lit;
  while (l) {
    literal* next = l->next_lit;
    term* a = l->atom;
    if (!l->sign && is_eq_atom(mf, a)) {
      term* left = a->first_arg->arg;
      term* right = a->first_arg->next_arg->arg;
      term* var = nullptr;
      term* val = nullptr;
      if (left->type == VARIABLE && !occurs_var(left->varnum, right)) {
        var = left;
        val = right;
      } else if (right->type == VARIABLE && !occurs_var(right->varnum, left)) {
        var = right;
        val = left;
      }
      if (var) {
        // var and val lie inside the literal about to be freed, so both are copied before
        // remove_literal. The substitution follows the removal and therefore reaches just the
        // remaining literals.
        term* what = copy_term(var);
        term* by = copy_term(val);
        remove_literal(c, l);
        for (literal* m = c->first_lit; m; m = m->next_lit) replace_below(m->atom, what, by);
        zap_term(what);
        zap_term(by);
      }
    }
    l = next;
  }
}

// Step 8.3.4: integer constants that were flattened go back in place.
void restore_int_constants(const Mf& mf, clause* c) {
  // Undoes the flattening of constants like 3: -DP_EQUALITY(3, v7) | P(v7) becomes P(3). Only a
  // negative definition of a plain name qualifies; one such as f(v2) keeps its literal.
  literal* l = c->first_lit;
  while (l) {
    literal* next = l->next_lit;
    term* a = l->atom;
    if (!l->sign && is_dp_atom(mf, a) && a->first_arg->arg->type == NAME &&
        mf_nonneg_integer_name(symbol_name(a->first_arg->arg->sym_num)) &&
        a->first_arg->next_arg->arg->type == VARIABLE) {
      term* what = copy_term(a->first_arg->next_arg->arg);
      term* by = copy_term(a->first_arg->arg);
      remove_literal(c, l);
      for (literal* m = c->first_lit; m; m = m->next_lit) replace_below(m->atom, what, by);
      zap_term(what);
      zap_term(by);
    }
    l = next;
  }
}

// Zero-based index of l in c, or -1 if it is not there. Together with literal_at it finds, in a
// copy of a clause, the counterpart of a literal known in the original.
int position_of(const clause* c, const literal* l) {
  int i = 0;
  for (const literal* m = c->first_lit; m; m = m->next_lit, i++)
    if (m == l) return i;
  return -1;
}

literal* literal_at(const clause* c, int i) {
  literal* m = c->first_lit;
  while (m && i-- > 0) m = m->next_lit;
  return m;
}

// Step 8.4: splits a clause at each positive equality between two defined
// variables.  Returns the list of relational clauses.
std::vector<clause*> split_clause(const Mf& mf, clause* d) {
  // d is copied and stays with the caller, who also becomes owner of the returned clauses. A
  // clause that splits is replaced by its two halves and i stands still, so each half is examined
  // for further equalities; every split uses up one equality, so the loop ends.
  std::vector<clause*> out_list{copy_clause(d)};
  size_t i = 0;
  while (i < out_list.size()) {
    clause* e = out_list[i];
    // Maps a variable number to the literal defining it, anew for each clause. It is filled during
    // the walk, so a definition counts only if it comes before the equality; flattening puts
    // definitions in front.
    literal* defs[MAX_VARS + 1] = {};
    bool split = false;
    for (literal* l = e->first_lit; l && !split; l = l->next_lit) {
      term* a = l->atom;
      if (is_dp_atom(mf, a)) {
        term* v = a->first_arg->next_arg->arg;
        // Two occurrences mean the definition itself and one other place. When the equality is
        // that place, the variable can be merged away without touching a third literal.
        if (v->type == VARIABLE && v->varnum < MAX_VARS && count_var_clause(v->varnum, e) == 2)
          defs[v->varnum] = l;
      } else if (l->sign && is_eq_atom(mf, a) && a->first_arg->arg->type == VARIABLE &&
                 a->first_arg->next_arg->arg->type == VARIABLE) {
        const int x = a->first_arg->arg->varnum;
        const int y = a->first_arg->next_arg->arg->varnum;
        if (x < MAX_VARS && y < MAX_VARS && defs[x] && defs[y] && x != y) {
          // Both definitions were met earlier in the walk than l, so taking l out does not shift
          // their positions.
          const int px = position_of(e, defs[x]);
          const int py = position_of(e, defs[y]);
          remove_literal(e, l);
          // y's definition now names x. From -f(a)=x | -g(b)=y | x=y, where = in the first two is
          // DP_EQUALITY, this leaves -f(a)=x | -g(b)=x. The first copy then makes f(a)=x positive,
          // the second g(b)=x, so that together they say f(a) and g(b) have the same value.
          defs[y]->atom->first_arg->next_arg->arg->varnum = static_cast<std::uint16_t>(x);
          // Positions of the defining literals after the removal.
          const int lpos_x = px;
          const int lpos_y = py;
          clause* c1 = copy_clause(e);
          clause* c2 = copy_clause(e);
          literal_at(c1, lpos_x)->sign = 1;
          classify_atom(literal_at(c1, lpos_x));
          literal_at(c2, lpos_y)->sign = 1;
          classify_atom(literal_at(c2, lpos_y));
          cl_del_unshared(e);
          out_list[i] = c1;
          // The second half goes right after the first, keeping the output in the order of the
          // splits.
          out_list.insert(out_list.begin() + static_cast<long>(i) + 1, c2);
          split = true;
        }
      }
    }
    if (!split) i++;
  }
  return out_list;
}

// Writes the symbol and then its arguments, separated by blanks and without parentheses: f(v0, v1)
// comes out as "f v0 v1". Nested terms would lose their structure this way only to a reader who
// does not know the arities.
void write_prefix(std::FILE* fp, const term* t) {
  if (t->type == VARIABLE) {
    std::fprintf(fp, "v%d", t->varnum);
    return;
  }
  std::fputs(symbol_name(t->sym_num), fp);
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    std::fputc(' ', fp);
    write_prefix(fp, r->arg);
  }
}

void write_mf_clause(std::FILE* fp, const Mf& mf, const clause* c) {
  bool first = true;
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    if (!first) std::fputs("   ", fp);
    first = false;
    if (!l->sign) std::fputc('-', fp);
    const term* a = l->atom;
    // A definition is written as the relation it stands for, leaving out DP_EQUALITY: the negative
    // literal for f(v0) and v1 becomes "-f v0 v1".
    if (is_dp_atom(mf, a) && a->first_arg->arg->type != VARIABLE) {
      write_prefix(fp, a->first_arg->arg);
      std::fputc(' ', fp);
      write_prefix(fp, a->first_arg->next_arg->arg);
    } else {
      write_prefix(fp, a);
    }
  }
  std::fputs(" .\n", fp);
}

// A copy of c with, in front, a copy of every equality literal with its
// sides exchanged (same sign).
clause* with_flipped_equalities(const clause* c) {
  clause* x = copy_clause(c);
  // The loop runs over c and not over x, which grows at the front while the swapped copies are
  // added.
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    if (!is_eq_literal(l) || l->atom->type != COMPLEX || arg_count(l->atom) != 2) continue;
    term* a = copy_term(l->atom);
    clear_var_names(a);
    term* t = a->first_arg->arg;
    a->first_arg->arg = a->first_arg->next_arg->arg;
    a->first_arg->next_arg->arg = t;
    new_literal_front(x, a, l->sign);
  }
  return x;
}

// Undoes the flattening on a copy of r and compares the result with k by subsumption in both
// directions. A mismatch gives a warning in "%" lines and the run goes on; k and r are left
// unchanged.
void check_transformed_clause(const Mf& mf, clause* k, const clause* r) {
  std::FILE* fp = out();
  clause* restored = copy_clause(r);
  for (literal* l = restored->first_lit; l; l = l->next_lit) {
    if (is_dp_atom(mf, l->atom)) {
      // With DP_EQUALITY turned back into "=", each negative definition is a disequality with a
      // variable side, which eliminate_var_disequalities can substitute away.
      l->atom->sym_num = static_cast<std::uint16_t>(mf.eq);
      classify_atom(l);
    }
  }
  eliminate_var_disequalities(mf, restored);
  // The sides of an equality may come back exchanged. For f(a) = g(b), the second half of a split
  // restores to g(b) = f(a), which matches the original only through a swapped copy.
  clause* ext_k = with_flipped_equalities(k);
  clause* ext_r = with_flipped_equalities(restored);
  const bool ok = clause_subsumes(restored, ext_k) && clause_subsumes(k, ext_r);
  if (!ok) {
    std::fprintf(fp, "%% WARNING: possible error in check_transformed_clause:\n");
    std::fprintf(fp, "%%    original:    ");
    print_clause(fp, k);
    std::fprintf(fp, "%%    transformed: ");
    print_clause(fp, restored);
  }
  cl_del_unshared(ext_k);
  cl_del_unshared(ext_r);
  cl_del_unshared(restored);
}

// Step 8 for one clause K; false after an abnormal end.
bool transform_clause(const Mf& mf, clause* k) {
  std::FILE* fp = out();
  std::fprintf(fp, "\n%% ");
  print_clause(fp, k);
  // Refusals come before the first copy is made, so nothing has to be freed here.
  for (const literal* l = k->first_lit; l; l = l->next_lit) {
    if (atom_kind(l->atom) == ANSWER) {
      abnormal_end("answer literals not allowed in VORSK input");
      return false;
    }
    if (atom_kind(l->atom) == EVALUABLE) {
      abnormal_end("evaluable literals not allowed in VORSK input");
      return false;
    }
  }
  // The steps below rewrite d; k is kept intact for the check and for the "ordinary" line.
  clause* d = copy_clause(k);

  // 1. Definitions t = v with v a variable found nowhere else.
  for (literal* l = d->first_lit; l; l = l->next_lit) {
    term* a = l->atom;
    if (!l->sign || !is_eq_atom(mf, a)) continue;
    term* t = a->first_arg->arg;
    term* v = a->first_arg->next_arg->arg;
    if (v->type != VARIABLE || t->type == VARIABLE) continue;
    bool elsewhere = false;
    // Only the other literals are searched. So f(x) = x also qualifies and is written as "f v0
    // v0".
    for (literal* m = d->first_lit; m && !elsewhere; m = m->next_lit)
      if (m != l && occurs_var(v->varnum, m->atom)) elsewhere = true;
    if (elsewhere) continue;
    a->sym_num = static_cast<std::uint16_t>(mf.dp_eq);
    classify_atom(l);
  }

  // 2. Flatten.
  int next_var = clause_var_limit() + 1;
  // P(f(a)) becomes -DP_EQUALITY(f(a), v1) | P(v1), and the next round takes a out of the
  // definition: -DP_EQUALITY(a, v2) | -DP_EQUALITY(f(v2), v1) | P(v1). The new variables are
  // numbered from above clause_var_limit() to stay clear of those in the clause.
  while (term* t = flatten_target(mf, d)) {
    // replace_in_clause frees the occurrence t points to, so a copy serves as the pattern. That
    // copy and v then pass to the new definition and are not freed here.
    term* what = copy_term(t);
    term* v = new_variable(next_var++);
    replace_in_clause(mf, d, what, v);
    new_literal_front(d, dp_atom(mf, what, v), 0);
  }

  // 3, 4.
  eliminate_var_disequalities(mf, d);
  if (flag(DP_INT_DOMAIN)) restore_int_constants(mf, d);

  // 5.
  if (!renumber_clause_vars(d)) {
    cl_del_unshared(d);
    abnormal_end("dp_transform, too many variables");
    return false;
  }

  std::vector<clause*> rels = split_clause(mf, d);
  cl_del_unshared(d);

  // Clauses subsumed by an earlier one are dropped.
  std::vector<clause*> kept;
  // Each clause is tested against those already kept, so a more general clause arriving later does
  // not remove an earlier one. A dropped clause is freed at once, the others after they are
  // written.
  for (clause* c : rels) {
    bool subsumed = false;
    for (clause* e : kept)
      if (clause_subsumes(e, c)) {
        subsumed = true;
        break;
      }
    if (subsumed)
      cl_del_unshared(c);
    else
      kept.push_back(c);
  }

  for (clause* r : kept) {
    // Merging two variables in a split leaves a gap in the numbering, which is closed before the
    // clause is written.
    renumber_clause_vars(r);
    std::fprintf(fp, "%d relational %d      ", k->id, literal_count(r));
    write_mf_clause(fp, mf, r);
    check_transformed_clause(mf, k, r);
  }
  for (clause* r : kept) cl_del_unshared(r);

  // The untouched clause follows its relational forms under the same id, with its own literal
  // count.
  std::fprintf(fp, "%d ordinary   %d      ", k->id, literal_count(k));
  write_mf_clause(fp, mf, k);
  return true;
}

// The first literal's atom of a passive command, or null.
term* passive_atom(const clause* c) { return c->first_lit ? c->first_lit->atom : nullptr; }

// Step 6; false after an abnormal end.
bool apply_passive_properties(Mf& mf, const list* passive) {
  if (!passive) return true;
  for (const clause* c = passive->first_cl; c; c = c->next_cl) {
    term* a = passive_atom(c);
    if (!a || a->type != COMPLEX || arg_count(a) != 2) {
      abnormal_end("dp_transform, wrong arity in passive list.");
      return false;
    }
    term* s = a->first_arg->arg;
    // The symbol is looked up for assign commands too, so an assignment to a symbol that no clause
    // uses ends the run before any clause is written.
    MfSymbol* e = s->type == VARIABLE ? nullptr : find_symbol(mf, symbol_name(s->sym_num));
    if (!e) {
      abnormal_end("dp_transform, symbol not found");
      return false;
    }
    const char* name = symbol_name(a->sym_num);
    term* text = a->first_arg->next_arg->arg;
    if (std::strcmp(name, "properties") == 0 && text->type != VARIABLE) {
      // The new text replaces the old one entirely, including the initial "equality" or "order".
      e->props = symbol_name(text->sym_num);
    } else if (std::strcmp(name, "assign") != 0) {
      abnormal_end("dp_transform, passive command not understood");
      return false;
    }
  }
  return true;
}

// Step 10; false after an abnormal end.
bool write_assignments(Mf& mf, const list* passive) {
  if (!passive) return true;
  std::FILE* fp = out();
  for (const clause* c = passive->first_cl; c; c = c->next_cl) {
    term* a = passive_atom(c);
    // properties commands were dealt with before the symbol table was printed and are passed over
    // here.
    if (!a || a->type != COMPLEX || arg_count(a) != 2 ||
        std::strcmp(symbol_name(a->sym_num), "assign") != 0)
      continue;
    term* s = a->first_arg->arg;
    term* value = a->first_arg->next_arg->arg;
    MfSymbol* e = s->type == VARIABLE ? nullptr : find_symbol(mf, symbol_name(s->sym_num));
    if (!e) {
      abnormal_end("dp_transform, symbol not found");
      return false;
    }
    // Stays null unless the value is a plain name, so a variable or compound value is refused in
    // both branches below.
    const char* vname = value->type == NAME ? symbol_name(value->sym_num) : nullptr;
    int ivalue = 0;
    bool negative = false;
    if (e->relation) {
      if (!vname || (std::strcmp(vname, "T") != 0 && std::strcmp(vname, "F") != 0)) {
        abnormal_end("dp_transform, bad truth value in passive assignment");
        return false;
      }
      // A truth value shows as a sign and not as a word: assign(P(0,1), F) gives "-P 0 1" and with
      // T "P 0 1". A function gets its value as last number, so assign(f(2), 3) gives "f 2 3".
      negative = std::strcmp(vname, "F") == 0;
    } else if (!vname || !mf_integer_name(vname, &ivalue)) {
      abnormal_end("dp_transform, bad integer in passive assignment");
      return false;
    }
    // Written as it is read: an argument that is not an integer ends the
    // job after the part of the line before it.
    std::fprintf(fp, "%s%s", negative ? "-" : "", e->name.c_str());
    for (const rel* r = s->first_arg; r; r = r->next_arg) {
      int n = 0;
      if (r->arg->type != NAME || !mf_integer_name(symbol_name(r->arg->sym_num), &n)) {
        abnormal_end("dp_transform, bad integer in passive assignment");
        return false;
      }
      std::fprintf(fp, " %d", n);
    }
    if (e->relation)
      std::fprintf(fp, "\n");
    else
      std::fprintf(fp, " %d\n", ivalue);
  }
  return true;
}

}  // namespace

// Order matters: the lists are joined first, then all symbols are collected, then passive
// properties are applied, and only then is the symbol table printed. An early return after a
// refusal leaves the output without its END line and the exit code for success unset.
void dp_transform() {
  TermsState& ts = terms_state();
  std::FILE* fp = out();
  // At level 0 print_report writes neither options, memory, statistics nor times.
  parm(STATS_LEVEL) = 0;

  // Called ahead of the joins because append_list and the loops below work on ts.usable directly.
  usable_list();
  // The lists are joined; fresh empty lists take the place of the joined
  // ones so that later steps still find every list.
  if (ts.sos) {
    // Joining sos and then demodulators behind usable fixes the order in which symbols and clauses
    // are written.
    append_list(ts.usable, ts.sos);
    ts.sos = get_list();
  }
  if (ts.demodulators) {
    append_list(ts.usable, ts.demodulators);
    ts.demodulators = get_list();
  }

  Mf mf;
  mf.dp_eq = symbol_number("DP_EQUALITY", 2);
  mf.eq = symbol_number("=", 2);
  mf.lt = symbol_number("<", 2);

  std::fprintf(fp, "%% =======START OF DP INPUT=======.\n\n");

  for (const clause* c = ts.usable->first_cl; c; c = c->next_cl)
    for (const literal* l = c->first_lit; l; l = l->next_lit)
      if (!collect_symbols(mf, l->atom, true)) return;

  if (!apply_passive_properties(mf, ts.passive)) return;

  // A function's result takes one more place: a constant a is listed as "function a 1", a binary f
  // with 3. Relations keep their arity.
  for (const MfSymbol& s : mf.syms)
    std::fprintf(fp, "%s %s %d %s\n", s.relation ? "relation" : "function", s.name.c_str(),
                 s.relation ? s.arity : s.arity + 1, s.props.c_str());
  std::fprintf(fp, "end_of_symbols\n\n");

  for (clause* k = ts.usable->first_cl; k; k = k->next_cl)
    if (!transform_clause(mf, k)) return;
  std::fprintf(fp, "end_of_clauses\n\n");

  if (!write_assignments(mf, ts.passive)) return;
  std::fprintf(fp, "end_of_assignments\n");
  std::fprintf(fp, "\n%% =======END OF DP INPUT=======.\n");
  std::fflush(fp);
  set_exit_code(EXIT_DP_TRANSFORM);
}

void input_model_finder_output() { dp_transform(); }

}  // namespace tolvar
