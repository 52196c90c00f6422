#include "unify/unify.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "terms/writer.h"
#include "base/frame.h"
#include "unify/unify_state.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar {

int context_record_bytes() {
  return static_cast<int>(sizeof(context)) +
         (clause_var_limit() > MAX_VARS ? static_cast<int>(sizeof(wide_slots)) : 0);
}

int max_context_multiplier() {
  const int stride = clause_var_limit();
  return (0xFFFF - (stride - 1)) / stride;
}

context* get_context() {
  // A record taken back from the pool keeps the serial number it got when
  // it was created.  The pool clears the whole record, and a free record
  // must not be read, so the serial numbers of the free records are kept
  // aside, in the order of the pool's free list (last freed, first reused).
  UnifyState& us = unify_state();
  const bool reused = pool_state().pools[POOL_CONTEXT].free_list != nullptr;
  const int bytes = context_record_bytes();
  void* p = pool_take(POOL_CONTEXT, static_cast<std::size_t>(bytes));
  context* c = new (p) context{};
  if (bytes > static_cast<int>(sizeof(context))) new (c + 1) wide_slots{};
  if (reused && !us.free_serials.empty()) {
    c->serial_multiplier = us.free_serials.back();
    us.free_serials.pop_back();
  } else {
    c->serial_multiplier = us.next_serial++;
  }
  return c;
}

void free_context(context* c) {
  unify_state().free_serials.push_back(c->serial_multiplier);
  pool_free(POOL_CONTEXT, c);
}
trail* get_trail() { return pool_get<trail>(POOL_TRAIL); }
void free_trail(trail* t) { pool_free(POOL_TRAIL, t); }

void clear_bindings(context* c, int n) {
  for (int v = 0; v < n && v < MAX_VARS; v++) c->terms[v] = nullptr;
  if (n > MAX_VARS) {
    wide_slots* w = reinterpret_cast<wide_slots*>(c + 1);
    for (int v = MAX_VARS; v < n; v++) w->terms[v - MAX_VARS] = nullptr;
  }
}

namespace {

// A pointer as the 32-bit hexadecimal identity shown by the diagnostics.
unsigned hex_id(const void* p) {
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}

// Whether variable t can be looked up / bound in c, whose job has `slots`
// variables per clause.  Variables numbered beyond the context's slots
// (terms built by apply with a multiplier) and variables read without a
// context are fixed terms.  The recursive operations below read the limit
// once and pass it down.
inline bool has_slot(const term* t, const context* c, int slots) {
  return t->type == VARIABLE && c != nullptr && t->varnum < slots;
}

inline void deref(term*& t, context*& c, int slots) {
  while (has_slot(t, c, slots)) {
    term* b = bound_term(c, t->varnum);
    if (!b) return;
    c = bound_context(c, t->varnum);
    t = b;
  }
}

inline void bind(int v, context* c, term* t, context* tc, trail** tr) {
  bound_term(c, v) = t;
  bound_context(c, v) = tc;
  trail* rec = get_trail();
  rec->context = c;
  rec->varnum = v;
  rec->next = *tr;
  *tr = rec;
}

bool occurs(int vnum, context* vc, term* t, context* tc, int slots) {
  deref(t, tc, slots);
  if (t->type == VARIABLE) return (t->varnum == vnum && tc == vc) ? 0 : 1;
  if (t->type == COMPLEX) {
    for (rel* r = t->first_arg; r; r = r->next_arg)
      if (!occurs(vnum, vc, r->arg, tc, slots)) return 0;
  }
  return 1;
}

int unify_slots(term* t1, context* c1, term* t2, context* c2, trail** tr, int slots) {
  deref(t1, c1, slots);
  deref(t2, c2, slots);
  const bool v1 = has_slot(t1, c1, slots);
  const bool v2 = has_slot(t2, c2, slots);
  if (v1) {
    if (v2) {
      if (t1->varnum == t2->varnum && c1 == c2) return 1;
      bind(t1->varnum, c1, t2, c2, tr);
      return 1;
    }
    if (!occurs(t1->varnum, c1, t2, c2, slots)) return 0;
    bind(t1->varnum, c1, t2, c2, tr);
    return 1;
  }
  if (v2) {
    if (!occurs(t2->varnum, c2, t1, c1, slots)) return 0;
    bind(t2->varnum, c2, t1, c1, tr);
    return 1;
  }
  // Neither side can be bound.  A fixed variable only equals itself.
  if (t1->type != t2->type) return 0;
  if (t1->type == VARIABLE) return t1->varnum == t2->varnum ? 1 : 0;
  if (t1->sym_num != t2->sym_num) return 0;
  if (t1->type == NAME) return 1;
  trail* saved = *tr;
  rel* r1 = t1->first_arg;
  rel* r2 = t2->first_arg;
  for (; r1 && r2; r1 = r1->next_arg, r2 = r2->next_arg) {
    if (!unify_slots(r1->arg, c1, r2->arg, c2, tr, slots)) {
      *tr = undo_trail_to(*tr, saved);
      return 0;
    }
  }
  if (r1 || r2) {  // argument counts differ: not the same symbol after all
    *tr = undo_trail_to(*tr, saved);
    return 0;
  }
  return 1;
}

int match_slots(term* t1, context* c1, term* t2, trail** tr, int slots) {
  if (has_slot(t1, c1, slots)) {
    const int v = t1->varnum;
    if (term* b = bound_term(c1, v)) return term_identical(b, t2);
    bind(v, c1, t2, nullptr, tr);
    return 1;
  }
  if (t1->type == VARIABLE) return term_identical(t1, t2);
  if (t2->type != t1->type || t1->sym_num != t2->sym_num) return 0;
  if (t1->type == NAME) return 1;
  trail* saved = *tr;
  rel* r1 = t1->first_arg;
  rel* r2 = t2->first_arg;
  for (; r1 && r2; r1 = r1->next_arg, r2 = r2->next_arg) {
    if (!match_slots(r1->arg, c1, r2->arg, tr, slots)) {
      *tr = undo_trail_to(*tr, saved);
      return 0;
    }
  }
  if (r1 || r2) {
    *tr = undo_trail_to(*tr, saved);
    return 0;
  }
  return 1;
}

term* apply_slots(term* t, context* c, int slots) {
  deref(t, c, slots);
  term* n = get_term();
  n->type = t->type;
  n->sym_num = t->sym_num;
  if (t->type == VARIABLE) {
    n->varnum = c ? static_cast<std::uint16_t>(c->multiplier * slots + t->varnum) : t->varnum;
  } else if (t->type == COMPLEX) {
    rel** link = &n->first_arg;
    for (rel* r = t->first_arg; r; r = r->next_arg) {
      rel* nr = get_rel();
      nr->arg = apply_slots(r->arg, c, slots);
      *link = nr;
      link = &nr->next_arg;
    }
  }
  return n;
}

}  // namespace

context* alloc_context() {
  context* c = get_context();
  c->multiplier = -1;
  return c;
}

void release_context(context* c) {
  if (!c) return;
  const int slots = clause_var_limit();
  // The bindings are undone by now: one pass over the slots finds none
  // left, and only then are they gone through one by one.
  std::uintptr_t bits = 0;
  const int direct = std::min(slots, MAX_VARS);
  for (int v = 0; v < direct; v++) bits |= reinterpret_cast<std::uintptr_t>(c->terms[v]);
  if (slots > MAX_VARS) {
    term* const* wide = reinterpret_cast<const wide_slots*>(c + 1)->terms;
    for (int v = 0; v < slots - MAX_VARS; v++) bits |= reinterpret_cast<std::uintptr_t>(wide[v]);
  }
  const bool left = bits != 0;
  for (int v = 0; v < slots && left; v++) {
    if (term* b = bound_term(c, v)) {
      std::fprintf(out(), "ERROR, context %x, var %d not null.\n", hex_id(bound_context(c, v)), v);
      print_term(out(), b);
      std::fprintf(out(), "\n");
      bound_term(c, v) = nullptr;
    }
  }
  free_context(c);
}

bool occurs_in(int vnum, context* vc, term* t, context* tc) {
  return occurs(vnum, vc, t, tc, clause_var_limit());
}

int unify(term* t1, context* c1, term* t2, context* c2, trail** tr) {
  return unify_slots(t1, c1, t2, c2, tr, clause_var_limit());
}

int match(term* t1, context* c1, term* t2, trail** tr) {
  return match_slots(t1, c1, t2, tr, clause_var_limit());
}

term* apply(term* t, context* c) { return apply_slots(t, c, clause_var_limit()); }

trail* undo_trail_to(trail* tr, trail* pos) {
  while (tr && tr != pos) {
    trail* next = tr->next;
    bound_term(tr->context, tr->varnum) = nullptr;
    free_trail(tr);
    tr = next;
  }
  return pos;
}

void undo_trail(trail* tr) { undo_trail_to(tr, nullptr); }

namespace {

// Renumbers the variables of t through `map` (old number per new number,
// -1 free); returns false when a variable found no slot.
bool renumber_vars(term* t, int* map, int limit) {
  if (t->type == VARIABLE) {
    for (int i = 0; i < limit; i++) {
      if (map[i] == -1 || map[i] == t->varnum) {
        map[i] = t->varnum;
        t->varnum = static_cast<std::uint16_t>(i);
        return true;
      }
    }
    return false;
  }
  bool ok = true;
  if (t->type == COMPLEX)
    for (rel* r = t->first_arg; r; r = r->next_arg)
      if (!renumber_vars(r->arg, map, limit)) ok = false;
  return ok;
}

}  // namespace

namespace {

// Variables keep the names they had in the input, so a clause made from
// two parents that both had a variable x would show two different
// variables as x.  The names are kept only while they tell the clause's
// variables apart: one name for one variable, and no unnamed variable
// (whose standard name could be a name in use).
struct VarNames {
  // The (name, number) pairs seen; a clause has at most clause_var_limit()
  // variables, so a renumbered clause needs no more distinct pairs than that.
  int name[VAR_CAPACITY + 1];
  int number[VAR_CAPACITY + 1];
  int limit = clause_var_limit();
  int count = 0;
  bool named = false;
  bool anonymous = false;
  bool clash = false;

  void collect(const term* t) {
    if (t->type == VARIABLE) {
      if (!t->sym_num) {
        anonymous = true;
        return;
      }
      named = true;
      for (int i = 0; i < count; i++) {
        if (name[i] == t->sym_num) {
          if (number[i] != t->varnum) clash = true;
          return;
        }
      }
      if (count <= limit) {
        name[count] = t->sym_num;
        number[count] = t->varnum;
        count++;
      } else {
        clash = true;
      }
    } else if (t->type == COMPLEX) {
      for (const rel* r = t->first_arg; r; r = r->next_arg) collect(r->arg);
    }
  }
};

void keep_variables_apart(clause* c) {
  bool any_variable = false;
  for (const literal* l = c->first_lit; l && !any_variable; l = l->next_lit)
    any_variable = l->atom && max_var_number(l->atom) >= 0;
  if (!any_variable) return;
  VarNames names;
  for (const literal* l = c->first_lit; l; l = l->next_lit)
    if (l->atom) names.collect(l->atom);
  if (!names.clash && !(names.named && names.anonymous)) return;
  for (literal* l = c->first_lit; l; l = l->next_lit)
    if (l->atom) clear_var_names(l->atom);
}

}  // namespace

int renumber_clause_vars(clause* c) {
  const int limit = clause_var_limit();
  int map[VAR_CAPACITY];
  std::fill_n(map, limit, -1);
  int ok = 1;
  for (literal* l = c->first_lit; l; l = l->next_lit)
    if (l->atom && !renumber_vars(l->atom, map, limit)) ok = 0;
  keep_variables_apart(c);
  return ok;
}

void print_context(std::FILE* fp, const context* c) {
  std::fprintf(fp, "Substitution in context %x, multiplier %d\n", hex_id(c), c->multiplier);
  const int slots = clause_var_limit();
  for (int v = 0; v < slots; v++) {
    if (!bound_term(c, v)) continue;
    std::fprintf(fp, "v%d -> ", v);
    print_term(fp, bound_term(c, v));
    std::fprintf(fp, " context %x", hex_id(bound_context(c, v)));
    std::fprintf(fp, " status %d\n", v < MAX_VARS ? c->status[v] : 0);
  }
}

void p_context(const context* c) { print_context(out(), c); }

void print_trail(std::FILE* fp, const trail* t) {
  std::fprintf(fp, "Trail:");
  for (; t; t = t->next) std::fprintf(fp, " <%d,%x>", t->varnum, hex_id(t->context));
  std::fprintf(fp, ".\n");
}

void p_trail(const trail* t) { print_trail(out(), t); }

}  // namespace tolvar
