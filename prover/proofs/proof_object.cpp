// Proof objects: every proof, translated into six primitive steps (input,
// instantiate, merge, resolve, paramod, flip) for an independent checker.
// Each prover clause of the proof is rebuilt from the nodes of its parents
// by replaying its history; the last node made for a clause stands for it,
// and a literal map says where each of the clause's literals is in the
// node's clause (negative when the equality's sides are exchanged).
#include "proofs/proof_object.h"
#include "terms/derivation.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terms/writer.h"
#include "base/option_index.h"
#include "orderings/lex.h"
#include "orderings/lrpo.h"
#include "simplify/subsume.h"
#include "proofs/proof_object_internal.h"
#include "proofs/proofs.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

namespace {

// History codes read here.

std::vector<int> history_of(const clause* c) {
  // A vector lets the translators look ahead and hand an index to finish, which goes on from
  // there. An input clause gives an empty vector.
  std::vector<int> h;
  for (const int_ptr* p = c->parents; p; p = p->next) h.push_back(p->i);
  return h;
}

// The caller owns the cells and gives them back with free_int_list; an empty vector gives null.
int_ptr* int_list(const std::vector<int>& v) {
  int_ptr* first = nullptr;
  int_ptr** tail = &first;
  for (int x : v) {
    int_ptr* p = get_int_ptr();
    p->i = x;
    *tail = p;
    tail = &p->next;
  }
  return first;
}

void free_int_list(int_ptr* p) {
  while (p) {
    int_ptr* n = p->next;
    free_int_ptr(p);
    p = n;
  }
}

// A new unshared clause whose literals are those of c (copies) in order.
clause* new_clause() { return get_clause(); }

// The literal takes over atom, so callers pass a copy or a fresh term. tail is moved to the new
// last link, which lets several calls, and append_copies, build one clause in order.
literal* append_literal(clause* c, literal**& tail, term* atom, int sign) {
  literal* l = get_literal();
  l->cont_cl = c;
  l->sign = static_cast<std::int8_t>(sign);
  l->atom = atom;
  atom->container = l;
  classify_atom(l);
  *tail = l;
  tail = &l->next_lit;
  return l;
}

// The term belongs to the caller, which must zap it or store it in a node's substitution.
term* var_term(int v) {
  term* t = get_term();
  t->type = VARIABLE;
  t->varnum = static_cast<std::uint16_t>(v);
  return t;
}

// Variables are listed in order of first occurrence, each once: P(v5, f(v2), v5) gives 5, 2.
// rename_to_small takes the new numbers from this order.
void collect_vars(const term* t, std::vector<int>& order) {
  if (t->type == VARIABLE) {
    for (int v : order)
      if (v == t->varnum) return;
    order.push_back(t->varnum);
    return;
  }
  for (const rel* r = t->first_arg; r; r = r->next_arg) collect_vars(r->arg, order);
}

std::vector<int> clause_vars(const clause* c) {
  std::vector<int> order;
  for (const literal* l = c->first_lit; l; l = l->next_lit) collect_vars(l->atom, order);
  return order;
}

// The subterm at a 1-based argument path below t, or null.
term* subterm_at(term* t, const std::vector<int>& path, size_t from) {
  // Null comes back when the path runs through a variable or constant, or names an argument that
  // is not there. In f(a, g(b,c)) the path 2, 1 leads to b.
  for (size_t i = from; i < path.size() && t; i++) {
    if (t->type != COMPLEX) return nullptr;
    rel* r = t->first_arg;
    for (int k = 1; r && k < path[i]; k++) r = r->next_arg;
    if (!r || path[i] < 1) return nullptr;
    t = r->arg;
  }
  return t;
}

// Replaces the subterm at the path (non-empty) below t by `by`.
void replace_at(term* t, const std::vector<int>& path, size_t from, term* by) {
  // The path must exist, as nothing is checked here. The old subterm is freed and the tree takes
  // over `by`, so t must be an unshared copy.
  for (size_t i = from; i < path.size(); i++) {
    rel* r = t->first_arg;
    for (int k = 1; k < path[i]; k++) r = r->next_arg;
    if (i + 1 == path.size()) {
      zap_term(r->arg);
      r->arg = by;
      return;
    }
    t = r->arg;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Lookup tables.

void GenTab::insert(int key, void* value) {
  // Chains are kept ascending by key, which lets find stop at the first larger key. A second
  // insert of the same key ends the job, so a clause number can be given a node only once.
  std::vector<std::pair<int, void*>>& chain = buckets[bucket(key)];
  size_t i = 0;
  while (i < chain.size() && chain[i].first < key) i++;
  if (i < chain.size() && chain[i].first == key) {
    abnormal_end("insert_into_gen_tab, key already there");
    return;
  }
  chain.insert(chain.begin() + static_cast<long>(i), {key, value});
}

void* GenTab::find(int key) const {
  for (const auto& e : buckets[bucket(key)]) {
    if (e.first == key) return e.second;
    if (e.first > key) break;
  }
  return nullptr;
}

// The absolute value keeps the index within 0 to 99 for negative keys too: 1234 goes to bucket 34
// and -7 to bucket 7.
int GenTab::bucket(int key) { return static_cast<int>(std::abs(static_cast<long>(key)) % 100); }

// ---------------------------------------------------------------------------
// Output.

void print_proof_object_term(std::FILE* fp, const term* t) {
  // Constants get brackets and variables do not, which tells them apart: f(v0, a) is written (f v0
  // (a)).
  if (t->type == VARIABLE) {
    std::fprintf(fp, "v%d", t->varnum);
    return;
  }
  std::fprintf(fp, "(%s", symbol_name(t->sym_num));
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    std::fputc(' ', fp);
    print_proof_object_term(fp, r->arg);
  }
  std::fputc(')', fp);
}

void print_proof_object_clause(std::FILE* fp, const clause* c) {
  // The empty clause is written (), and a negative literal is wrapped as (not (P v0)). That
  // wrapper is why positions inside negative literals carry an extra 1.
  std::fputc('(', fp);
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    if (l != c->first_lit) std::fputc(' ', fp);
    if (!l->sign) std::fputs("(not ", fp);
    print_proof_object_term(fp, l->atom);
    if (!l->sign) std::fputc(')', fp);
  }
  std::fputc(')', fp);
}

const char* proof_rule_name(int rule) {
  switch (rule) {
    case 0: return "undefined";
    case PO_INPUT: return "input";
    case PO_INSTANTIATE: return "instantiate";
    case PO_MERGE: return "merge";
    case PO_RESOLVE: return "resolve";
    case PO_PARAMOD: return "paramod";
    case PO_FLIP: return "flip";
    default: return "unknown";
  }
}

// Each case closes the bracket opened for the rule name, then the clause and the last bracket
// follow. Node 3 resolving literal 2 of node 1 with literal 1 of node 2 starts (3 (resolve 1 (2) 2
// (1)) and goes on with its clause.
bool print_proof_object_node(std::FILE* fp, const proof_object_node* n) {
  std::fprintf(fp, "(%d ", n->id);
  std::fprintf(fp, "(%s", proof_rule_name(n->rule));
  switch (n->rule) {
    case PO_INPUT:
      std::fprintf(fp, ") ");
      break;
    case PO_INSTANTIATE:
      std::fprintf(fp, " %d (", n->parent1);
      for (int v = 0; v < PO_SUBST_SIZE; v++) {
        // An empty slot means that the parent has no such variable, or that no image was stored
        // for it.
        if (!n->subst[v]) continue;
        std::fprintf(fp, "(v%d . ", v);
        print_proof_object_term(fp, n->subst[v]);
        std::fprintf(fp, ")");
      }
      std::fprintf(fp, ")) ");
      break;
    case PO_MERGE:
    case PO_FLIP:
      std::fprintf(fp, " %d (%d)) ", n->parent1, n->position1 ? n->position1->i : 0);
      break;
    case PO_RESOLVE:
      std::fprintf(fp, " %d (%d) %d (%d)) ", n->parent1, n->position1 ? n->position1->i : 0,
                   n->parent2, n->position2 ? n->position2->i : 0);
      break;
    case PO_PARAMOD: {
      std::fprintf(fp, " %d (", n->parent1);
      for (const int_ptr* p = n->position1; p; p = p->next)
        std::fprintf(fp, p == n->position1 ? "%d" : " %d", p->i);
      std::fprintf(fp, ")");
      std::fprintf(fp, " %d (", n->parent2);
      for (const int_ptr* p = n->position2; p; p = p->next)
        std::fprintf(fp, p == n->position2 ? "%d" : " %d", p->i);
      std::fprintf(fp, ")) ");
      break;
    }
    default:
      abnormal_end("print_proof_object_node, bad rule");
      return false;
  }
  print_proof_object_clause(fp, n->c);
  std::fprintf(fp, ")\n");
  return true;
}

// ---------------------------------------------------------------------------
// Building.

ProofObject::~ProofObject() {
  // A node owns its substitution terms, its three lists and its clause. Only these are released,
  // so n->next can still be read to move on.
  for (proof_object_node* n = first; n; n = n->next) {
    for (term*& t : n->subst) {
      if (t) zap_term(t);
      t = nullptr;
    }
    free_int_list(n->position1);
    free_int_list(n->position2);
    free_int_list(n->map);
    if (n->c) cl_del_unshared(n->c);
  }
}

proof_object_node* ProofObject::add(int rule, clause* c) {
  // The node takes over c. Ids rise in the order of creation and parents are made before the nodes
  // that use them, so printing the list from first shows each parent ahead of its children.
  auto* n = static_cast<proof_object_node*>(tp_alloc(static_cast<int>(sizeof(proof_object_node))));
  *n = proof_object_node{};
  n->id = ++last_id;
  n->rule = rule;
  n->c = c;
  if (last)
    last->next = n;
  else
    first = n;
  last = n;
  node_by_id.insert(n->id, n);
  return n;
}

// Only the first failure is reported; later ones while unwinding just keep the flag set. The false
// result lets callers return the call itself.
bool ProofObject::fail(const char* msg) {
  if (!failed) abnormal_end(msg);
  failed = true;
  return false;
}

namespace {

clause* clause_copy(const clause* c) { return copy_clause(c); }

// A copy of c without the literal at 1-based position skip (0: none),
// appended after the literals already in r.
void append_copies(clause* r, literal**& tail, const clause* c, int skip) {
  int i = 1;
  for (const literal* l = c->first_lit; l; l = l->next_lit, i++) {
    if (i == skip) continue;
    term* a = copy_term(l->atom);
    append_literal(r, tail, a, l->sign);
  }
}


}  // namespace

// Each variable's image under ctx is computed first; if all map to themselves the parent is
// returned and no node is made, unless always is set. It must run before the bindings are undone,
// since it reads them from ctx.
proof_object_node* ProofObject::instantiate(proof_object_node* parent, context* ctx, bool always) {
  const std::vector<int> vars = clause_vars(parent->c);
  bool identity = true;
  std::vector<term*> images;
  for (int v : vars) {
    term* x = var_term(v);
    term* img = apply(x, ctx);
    zap_term(x);
    if (img->type != VARIABLE || img->varnum != v) identity = false;
    images.push_back(img);
  }
  if (identity && !always) {
    for (term* t : images) zap_term(t);
    return parent;
  }
  clause* c = new_clause();
  literal** tail = &c->first_lit;
  for (const literal* l = parent->c->first_lit; l; l = l->next_lit)
    append_literal(c, tail, apply(l->atom, ctx), l->sign);
  proof_object_node* n = add(PO_INSTANTIATE, c);
  n->parent1 = parent->id;
  for (size_t i = 0; i < vars.size(); i++) {
    // A slot takes over its image, and an image that gets no slot is freed here.
    if (vars[i] < PO_SUBST_SIZE && !n->subst[vars[i]])
      n->subst[vars[i]] = images[i];
    else
      zap_term(images[i]);
  }
  return n;
}

// Variables become v0, v1 and so on by first occurrence: P(v5, v2) turns into P(v0, v1), with 5 to
// v0 and 2 to v1 as the recorded substitution. Literal order is unchanged, so positions stay
// valid. With only_if_large the clause is left alone unless a number reaches MAX_VARS. Null means
// more than MAX_VARS variables.
proof_object_node* ProofObject::rename_to_small(proof_object_node* n, bool only_if_large) {
  const std::vector<int> vars = clause_vars(n->c);
  bool ordered = true;
  bool large = false;
  for (size_t i = 0; i < vars.size(); i++) {
    if (vars[i] != static_cast<int>(i)) ordered = false;
    if (vars[i] >= MAX_VARS) large = true;
  }
  if (ordered || (only_if_large && !large)) return n;
  if (vars.size() > static_cast<size_t>(MAX_VARS)) {
    fail("finish_translating, too many variables");
    return nullptr;
  }
  // varnum has 16 bits, so 65536 entries cover every number it can hold.
  std::vector<int> map(65536, -1);
  for (size_t i = 0; i < vars.size(); i++) map[vars[i]] = static_cast<int>(i);
  clause* c = clause_copy(n->c);
  // Each new number is looked up from the old one in a single walk, so an exchange such as v1, v0
  // to v0, v1 does not mix the two up.
  struct R {
    static void go(term* t, const std::vector<int>& m) {
      if (t->type == VARIABLE) {
        t->varnum = static_cast<std::uint16_t>(m[t->varnum]);
        return;
      }
      for (rel* r = t->first_arg; r; r = r->next_arg) go(r->arg, m);
    }
  };
  for (literal* l = c->first_lit; l; l = l->next_lit) R::go(l->atom, map);
  proof_object_node* r = add(PO_INSTANTIATE, c);
  r->parent1 = n->id;
  for (size_t i = 0; i < vars.size(); i++)
    if (vars[i] < PO_SUBST_SIZE) r->subst[vars[i]] = var_term(static_cast<int>(i));
  return r;
}

// The two atoms must already be identical, as nothing is unified here. The result holds the rest
// of neg, then the rest of pos; translate_clash relies on this order when it works out where
// literals have moved.
proof_object_node* ProofObject::resolve(proof_object_node* neg, int npos, proof_object_node* pos,
                                        int ppos) {
  clause* c = new_clause();
  literal** tail = &c->first_lit;
  append_copies(c, tail, neg->c, npos);
  append_copies(c, tail, pos->c, ppos);
  proof_object_node* n = add(PO_RESOLVE, c);
  n->parent1 = neg->id;
  n->position1 = int_list({npos});
  n->parent2 = pos->id;
  n->position2 = int_list({ppos});
  return n;
}

// Drops the literal at pos, which must have an identical twin elsewhere in the clause. Callers
// pass the later of the two, so literals before pos keep their positions.
proof_object_node* ProofObject::merge(proof_object_node* parent, int pos) {
  clause* c = new_clause();
  literal** tail = &c->first_lit;
  append_copies(c, tail, parent->c, pos);
  proof_object_node* n = add(PO_MERGE, c);
  n->parent1 = parent->id;
  n->position1 = int_list({pos});
  return n;
}

// The change is made on a copy, since the parent node keeps its own clause. Only the two argument
// pointers are exchanged, and no literal moves.
proof_object_node* ProofObject::flip(proof_object_node* parent, int pos) {
  clause* c = clause_copy(parent->c);
  literal* l = nth_literal(c, pos);
  if (l && l->atom->type == COMPLEX && arg_count(l->atom) == 2) {
    term* a = l->atom->first_arg->arg;
    l->atom->first_arg->arg = l->atom->first_arg->next_arg->arg;
    l->atom->first_arg->next_arg->arg = a;
  }
  proof_object_node* n = add(PO_FLIP, c);
  n->parent1 = parent->id;
  n->position1 = int_list({pos});
  return n;
}

// Both parents must be instantiated already, so that the chosen side of the equality is identical
// to the subterm at into_pos. The result holds the literals of into in order, then those of from
// without the equality.
proof_object_node* ProofObject::paramod(proof_object_node* from, int from_lit, int side,
                                        proof_object_node* into,
                                        const std::vector<int>& into_pos) {
  // into_pos: literal position, then (for a negative literal) 1, then the
  // argument path below the atom.
  const int k = into_pos[0];
  const literal* eq = nth_literal(from->c, from_lit);
  // side names the half that is found in into, so the opposite half replaces it: with a = b and
  // side 1, a is found and b goes in.
  const term* other = side == 1 ? eq->atom->first_arg->next_arg->arg : eq->atom->first_arg->arg;
  clause* c = new_clause();
  literal** tail = &c->first_lit;
  int i = 1;
  const literal* into_lit = nth_literal(into->c, k);
  // For a positive literal 3, {3, 2, 1} means argument 2, then its argument 1. For a negative one
  // the same place is {3, 1, 2, 1}, so the path starts one entry later.
  const size_t path_from = into_lit->sign ? 1 : 2;
  for (const literal* l = into->c->first_lit; l; l = l->next_lit, i++) {
    term* a = copy_term(l->atom);
    if (i == k) replace_at(a, into_pos, path_from, copy_term(other));
    append_literal(c, tail, a, l->sign);
  }
  append_copies(c, tail, from->c, from_lit);
  proof_object_node* n = add(PO_PARAMOD, c);
  n->parent1 = from->id;
  n->position1 = int_list({from_lit, side});
  n->parent2 = into->id;
  n->position2 = int_list(into_pos);
  return n;
}

namespace {

// Variant test of two atoms, extending one-way bindings both ways.
struct VariantMatcher {
  // ab binds the variables of the first atom and ba those of the second. Atoms are variants when
  // each matches the other. Bindings last across literals, so P(x) | Q(x) does not pair with P(y)
  // | Q(z): x is already bound to y when z comes up.
  context* ab;
  context* ba;
  trail* tr = nullptr;
  VariantMatcher() : ab(alloc_context()), ba(alloc_context()) {
    ab->multiplier = 0;
    ba->multiplier = 0;
  }
  // The trail refers to bindings in both contexts, so it is undone before they are released.
  ~VariantMatcher() {
    undo_trail(tr);
    release_context(ab);
    release_context(ba);
  }
  // An atom with a variable numbered MAX_VARS or above counts as no match instead of being tried.
  bool fits(const term* t) { return max_var_number(t) < MAX_VARS; }
  // Tries a with b; on success returns true with the bindings kept.
  bool variant(term* a, term* b) {
    if (!fits(a) || !fits(b)) return false;
    // Both directions share one trail, so going back to this mark removes the bindings of this
    // attempt in ab and ba and keeps those of earlier literals.
    trail* mark = tr;
    if (!match(a, ab, b, &tr)) {
      tr = undo_trail_to(tr, mark);
      return false;
    }
    if (!match(b, ba, a, &tr)) {
      tr = undo_trail_to(tr, mark);
      return false;
    }
    return true;
  }
};

// The caller must zap the copy. The atom needs two arguments, which pair_literals checks first.
term* flipped_copy(const term* a) {
  term* f = copy_term(a);
  term* t = f->first_arg->arg;
  f->first_arg->arg = f->first_arg->next_arg->arg;
  f->first_arg->next_arg->arg = t;
  return f;
}

// Backtracking search: literal i of second is tried with each unused literal of first that has the
// same sign, then the rest is paired recursively. map is indexed by first and holds 1-based
// positions in second, negative when only the exchanged equality fits. If the rest fails, the mark
// and the bindings are taken back.
bool pair_literals(VariantMatcher& vm, const std::vector<literal*>& first,
                   const std::vector<literal*>& second, size_t i, std::vector<int>& used,
                   std::vector<int>& map) {
  if (i == second.size()) return true;
  literal* s = second[i];
  for (size_t j = 0; j < first.size(); j++) {
    if (used[j] || first[j]->sign != s->sign) continue;
    trail* mark = vm.tr;
    if (vm.variant(first[j]->atom, s->atom)) {
      used[j] = 1;
      map[j] = static_cast<int>(i) + 1;
      if (pair_literals(vm, first, second, i + 1, used, map)) return true;
      used[j] = 0;
      vm.tr = undo_trail_to(vm.tr, mark);
    }
    if (is_eq_literal(s) && s->atom->type == COMPLEX && arg_count(s->atom) == 2) {
      term* f = flipped_copy(s->atom);
      const bool ok = vm.variant(first[j]->atom, f);
      if (ok) {
        used[j] = 1;
        map[j] = -(static_cast<int>(i) + 1);
        if (pair_literals(vm, first, second, i + 1, used, map)) {
          zap_term(f);
          return true;
        }
        // Bindings may point into f, so they are undone before f is freed.
        used[j] = 0;
        vm.tr = undo_trail_to(vm.tr, mark);
      }
      zap_term(f);
    }
  }
  return false;
}

std::vector<literal*> non_answer_literals(const clause* c) {
  std::vector<literal*> v;
  for (literal* l = c->first_lit; l; l = l->next_lit)
    if (!is_answer_literal(l)) v.push_back(l);
  return v;
}

}  // namespace

// On success map[j] tells where literal j + 1 of c1 is in c2, not counting answer literals: P | Q
// against Q | P gives 2, 1. A failure ends the job here, so callers report it with fail_recorded
// and add no message.
bool match_clauses(clause* c1, clause* c2, std::vector<int>& map) {
  const std::vector<literal*> a = non_answer_literals(c1);
  const std::vector<literal*> b = non_answer_literals(c2);
  if (a.size() != b.size()) {
    abnormal_end("match_clauses, different numbers of literals");
    return false;
  }
  VariantMatcher vm;
  std::vector<int> used(a.size(), 0);
  map.assign(a.size(), 0);
  if (!pair_literals(vm, a, b, 0, used, map)) {
    abnormal_end("match_clauses, literals don't match");
    return false;
  }
  return true;
}

namespace {

// The mapped position of prover literal i (1-based) of the clause that
// node n stands for; negative when the equality's sides are exchanged.
int mapped(const proof_object_node* n, int i) {
  // 0, which is no literal position, means that the map has no entry i.
  int k = 1;
  for (const int_ptr* p = n->map; p; p = p->next, k++)
    if (k == i) return p->i;
  return 0;
}

// The post-order (innermost first, left to right) search for a subterm of
// t that is an instance of `pattern`; the path goes to *path.
bool find_instance(term* pattern, context* ctx, term* t, std::vector<int>& path, trail** tr) {
  // Arguments are tried before the term itself, so f(x) is found in f(f(a)) at the inner f(a). On
  // success path is left complete; after a failure each added step has been popped again.
  if (t->type == COMPLEX) {
    int i = 1;
    for (rel* r = t->first_arg; r; r = r->next_arg, i++) {
      path.push_back(i);
      if (find_instance(pattern, ctx, r->arg, path, tr)) return true;
      path.pop_back();
    }
  }
  // Variables are never rewritten, whatever the pattern.
  if (t->type == VARIABLE) return false;
  return match(pattern, ctx, t, tr) != 0;
}

}  // namespace

// Succeeds only if the parent was translated earlier, so clauses must be translated with parents
// first. Null comes back with the failure already reported.
proof_object_node* ProofObject::node_of(int clause_id) {
  auto* n = static_cast<proof_object_node*>(node_by_clause.find(clause_id));
  if (!n) fail("build_proof_object, parent clause not translated");
  return n;
}

// One rewrite by the demodulator d of the node clause reached so far.
proof_object_node* ProofObject::demod_step(proof_object_node* cur, int demod_id,
                                           const clause* prover_cl) {
  // The history names the demodulator but not the place, so the place is searched for: the first
  // subterm that is an instance of one side. The step becomes an instantiate node of the
  // demodulator and a paramod node into cur.
  proof_object_node* dn = node_of(demod_id);
  if (!dn) return nullptr;
  cur = rename_to_small(cur, true);
  if (!cur) return nullptr;
  const literal* eq = dn->c->first_lit;
  // The demodulator's node must be a single positive equality.
  if (!eq || eq->next_lit || !is_eq_literal(eq) || !eq->sign) {
    fail("translate_demod_unit: cannot rewrite");
    return nullptr;
  }
  // A negative entry says that the node's equality is the prover's with its sides exchanged, so
  // the prover's left side is side 2 and is tried first. The other direction is tried only when
  // the first finds nothing in the whole clause.
  const int m = mapped(dn, 1);
  // Side 1 rewrites left to right as the prover's demodulator reads.
  int sides[2] = {m < 0 ? 2 : 1, m < 0 ? 1 : 2};
  for (int side : sides) {
    term* alpha = side == 1 ? eq->atom->first_arg->arg : eq->atom->first_arg->next_arg->arg;
    int lit = 1;
    for (literal* l = cur->c->first_lit; l; l = l->next_lit, lit++) {
      context* ctx = alloc_context();
      ctx->multiplier = 0;
      trail* tr = nullptr;
      std::vector<int> path;
      bool found = false;
      int i = 1;
      // The search starts at the arguments, so the atom itself is not a candidate. path is reset
      // to the argument number for each one.
      for (rel* r = l->atom->first_arg; r && !found; r = r->next_arg, i++) {
        path.assign(1, i);
        if (find_instance(alpha, ctx, r->arg, path, &tr)) found = true;
      }
      if (found) {
        // The instance is built while the bindings still stand. always is set, so the node exists
        // even when the demodulator is used unchanged.
        proof_object_node* inst = instantiate(dn, ctx, true);
        undo_trail(tr);
        release_context(ctx);
        std::vector<int> pos{lit};
        // The extra 1 steps through the negation: path 1, 3 in a negative literal 2 becomes 2, 1,
        // 1, 3, the form paramod expects.
        if (!l->sign) pos.push_back(1);
        pos.insert(pos.end(), path.begin(), path.end());
        return paramod(inst, 1, side, cur, pos);
      }
      undo_trail(tr);
      release_context(ctx);
    }
  }
  fail(literal_count(prover_cl) == 1 ? "translate_demod_unit: cannot rewrite"
                                     : "translate_demod_nonunit, wrong number of rewrites");
  return nullptr;
}

// Removes the first literal that has the opposite sign and is an instance of the unit. The match
// binds only the unit's variables, so the unit alone is instantiated and the other literals of cur
// stay as they are.
proof_object_node* ProofObject::unit_del_step(proof_object_node* cur, int unit_id) {
  proof_object_node* un = node_of(unit_id);
  if (!un) return nullptr;
  const literal* u = un->c->first_lit;
  if (!u || u->next_lit) {
    fail("translate_unit_deletion, unit deletion not found");
    return nullptr;
  }
  int pos = 1;
  for (literal* l = cur->c->first_lit; l; l = l->next_lit, pos++) {
    if (l->sign == u->sign) continue;
    context* ctx = alloc_context();
    ctx->multiplier = 0;
    trail* tr = nullptr;
    if (match(u->atom, ctx, l->atom, &tr)) {
      proof_object_node* inst = instantiate(un, ctx, true);
      undo_trail(tr);
      release_context(ctx);
      // resolve wants the parent with the negative literal first, so the order depends on the sign
      // of l.
      return l->sign ? resolve(inst, 1, cur, pos) : resolve(cur, pos, inst, 1);
    }
    release_context(ctx);
  }
  fail("translate_unit_deletion, unit deletion not found");
  return nullptr;
}

proof_object_node* ProofObject::factor_simp_step(proof_object_node* cur) {
  // Takes the first pair of equal sign that unifies and whose factor subsumes the clause. P(x) |
  // P(a) gives P(a) and is accepted; P(x,b) | P(a,y) gives P(a,b), which subsumes neither literal,
  // so the pair is passed over.
  cur = rename_to_small(cur, true);
  if (!cur) return nullptr;
  int i = 1;
  for (literal* a = cur->c->first_lit; a; a = a->next_lit, i++) {
    int j = i + 1;
    for (literal* b = a->next_lit; b; b = b->next_lit, j++) {
      if (a->sign != b->sign) continue;
      context* ctx = alloc_context();
      ctx->multiplier = 0;
      trail* tr = nullptr;
      if (!unify(a->atom, ctx, b->atom, ctx, &tr)) {
        release_context(ctx);
        continue;
      }
      // The factor must subsume the clause, as factor simplification asks.
      clause* f = new_clause();
      literal** tail = &f->first_lit;
      int k = 1;
      for (literal* l = cur->c->first_lit; l; l = l->next_lit, k++)
        if (k != j) append_literal(f, tail, apply(l->atom, ctx), l->sign);
      const bool subsumes = clause_subsumes(f, cur->c);
      // This clause served only for the test; an accepted factor is built again as nodes.
      cl_del_unshared(f);
      if (!subsumes) {
        undo_trail(tr);
        release_context(ctx);
        continue;
      }
      proof_object_node* inst = instantiate(cur, ctx, false);
      undo_trail(tr);
      release_context(ctx);
      literal* la = nth_literal(inst->c, i);
      literal* lb = nth_literal(inst->c, j);
      // merge does not compare the literals itself, so their identity is checked here.
      if (!la || !lb || !term_identical(la->atom, lb->atom)) {
        fail("translate_factor_simp: merge failed");
        return nullptr;
      }
      return merge(inst, j);
    }
  }
  fail("translate_factor_simp, factor not found");
  return nullptr;
}

proof_object_node* ProofObject::orient_step(proof_object_node* cur) {
  // Orientation is run on a throwaway copy just to read its flip marks; the change itself is made
  // by flip nodes. A flip moves no literal, so all collected positions stay valid while the flips
  // are applied one by one.
  clause* c = clause_copy(cur->c);
  if (flag(LRPO))
    order_eq_lrpo(c);
  else
    order_equalities(c);
  std::vector<int> flipped;
  int i = 1;
  for (literal* l = c->first_lit; l; l = l->next_lit, i++)
    if (is_eq_literal(l) && (l->atom->bits & FLIP_MARK)) flipped.push_back(i);
  cl_del_unshared(c);
  for (int p : flipped) cur = flip(cur, p);
  return cur;
}

bool ProofObject::finish(proof_object_node* cur, clause* cl, const std::vector<int>& h, size_t at) {
  // Replays the simplifications recorded from h[at] on, then brings the node's clause to the form
  // of cl and proves the match before registering it. Flipping, renaming and merging are worked
  // out from the clauses, not read from the history.
  size_t i = at;
  // 1. Leading demodulation.
  if (i < h.size() && h[i] == rule_code(Rule::Demod)) {
    // Clause numbers are not negative, while rule codes and markers are, so the loop ends at the
    // next rule: demod, 14, 9, unit_del, 3 applies 14 and 9 and stops at unit_del.
    for (i++; i < h.size() && h[i] >= 0; i++) {
      cur = demod_step(cur, h[i], cl);
      if (!cur) return false;
    }
  }
  // 2. Orientation.
  if (flag(ORDER_EQ)) cur = orient_step(cur);
  // 3. The rest in history order.
  while (i < h.size()) {
    const int e = h[i];
    if (e == rule_code(Rule::Flip)) {
      i++;
      // The flips were replayed in step 2, so the entry is only skipped. A marker for one position
      // moves i by 2, past the marker and the literal position.
      if (i < h.size() && is_position_marker(h[i])) i += static_cast<size_t>(positions_after(h[i])) + 1;
    } else if (e == rule_code(Rule::FactorSimp)) {
      i++;
      cur = factor_simp_step(cur);
      if (!cur) return false;
    } else if (e == rule_code(Rule::UnitDel)) {
      for (i++; i < h.size() && h[i] >= 0; i++) {
        cur = unit_del_step(cur, h[i]);
        if (!cur) return false;
      }
    } else if (e == rule_code(Rule::Demod)) {
      for (i++; i < h.size() && h[i] >= 0; i++) {
        cur = demod_step(cur, h[i], cl);
        if (!cur) return false;
      }
    } else {
      return fail("finish_translating, bad rule");
    }
  }
  // 4. Variables in order of first occurrence.
  cur = rename_to_small(cur, false);
  if (!cur) return false;
  // 5. Merges of identical literals.
  while (literal_count(cur->c) > literal_count(cl)) {
    // The first literal with an identical later twin is looked for and the twin is dropped. Each
    // round removes one literal, so the loop ends at the literal count of cl or fails.
    int found = 0;
    int p = 1;
    for (literal* a = cur->c->first_lit; a && !found; a = a->next_lit, p++) {
      int q = p + 1;
      for (literal* b = a->next_lit; b; b = b->next_lit, q++)
        if (a->sign == b->sign && term_identical(a->atom, b->atom)) {
          found = q;
          break;
        }
    }
    if (!found) return fail("finish_translating, merge not found.\n");
    cur = merge(cur, found);
  }
  // 6. The literal map.
  std::vector<int> map;
  if (!match_clauses(cl, cur->c, map)) return fail_recorded();
  // A unit equality that fits only with its sides exchanged gets one more flip node and is matched
  // again, so that its map becomes positive.
  if (map.size() == 1 && map[0] < 0 && is_eq_literal(cl->first_lit)) {
    cur = flip(cur, 1);
    if (!match_clauses(cl, cur->c, map)) return fail_recorded();
  }
  for (int m : map)
    if (m < 0) return fail("finish_translating, literal flipped");
  // Subsumption both ways is a last check, independent of the matcher, that the node says neither
  // more nor less than cl.
  if (!clause_subsumes(cl, cur->c) || !clause_subsumes(cur->c, cl))
    return fail("finish_translating, subsumption failure");
  return stand_for(cur, cl, map);
}

// For failures whose message has already been given, or where the job is already over: it sets the
// flag without calling abnormal_end.
bool ProofObject::fail_recorded() {
  failed = true;
  return false;
}

// A node can be reached again by a second clause, as when a copy needed no step, so a map that is
// already there is freed before the new one is stored.
bool ProofObject::stand_for(proof_object_node* n, clause* cl, const std::vector<int>& map) {
  free_int_list(n->map);
  n->map = int_list(map);
  n->old_clause = cl->id;
  node_by_clause.insert(cl->id, n);
  if (job_over()) return fail_recorded();
  return true;
}

// The two unified parents of a binary step: instantiate nodes as needed
// and the resolve node, the negative literal's parent first.
proof_object_node* ProofObject::resolve_pair(proof_object_node* a, int pa, proof_object_node* b,
                                             int pb, const char* unify_msg) {
  literal* la = nth_literal(a->c, pa);
  literal* lb = nth_literal(b->c, pb);
  if (!la || !lb || la->sign == lb->sign) {
    fail("translate_resolution: signs wrong.\n");
    return nullptr;
  }
  // From here on a holds the negative literal, the order in which resolve takes its parents.
  if (la->sign) {
    std::swap(a, b);
    std::swap(pa, pb);
    std::swap(la, lb);
  }
  a = rename_to_small(a, true);
  if (!a) return nullptr;
  b = rename_to_small(b, true);
  if (!b) return nullptr;
  // Renaming may have returned new nodes, so the literals are fetched again; their positions have
  // not changed.
  la = nth_literal(a->c, pa);
  lb = nth_literal(b->c, pb);
  context* ca = alloc_context();
  context* cb = alloc_context();
  // Different multipliers keep the variables of the two parents apart, so v0 of one is not
  // confused with v0 of the other. The result can hold large numbers, which is why steps that
  // unify rename their parents first.
  ca->multiplier = 0;
  cb->multiplier = 1;
  trail* tr = nullptr;
  if (!unify(la->atom, ca, lb->atom, cb, &tr)) {
    // The message says that unification fails on the preceding, so the two atoms are printed ahead
    // of it.
    print_term(out(), la->atom);
    std::fprintf(out(), "\n");
    print_term(out(), lb->atom);
    std::fprintf(out(), "\n");
    release_context(ca);
    release_context(cb);
    fail(unify_msg);
    return nullptr;
  }
  // Both instances are built before the bindings are undone, because either parent's images can
  // depend on bindings made in the other context.
  proof_object_node* ia = instantiate(a, ca, false);
  proof_object_node* ib = instantiate(b, cb, false);
  undo_trail(tr);
  release_context(ca);
  release_context(cb);
  return resolve(ia, pa, ib, pb);
}

// The first history entry names the rule that made the clause. Each case builds the nodes of that
// inference, then finish replays the entries after it.
bool ProofObject::translate(clause* cl) {
  const std::vector<int> h = history_of(cl);
  if (h.empty()) {
    proof_object_node* n = add(PO_INPUT, clause_copy(cl));
    std::vector<int> map;
    if (!match_clauses(cl, n->c, map)) return fail_recorded();
    return stand_for(n, cl, map);
  }
  const int rule = h[0];
  if (rule == rule_code(Rule::Copy) || rule == rule_code(Rule::BackDemod)) {
    if (h.size() < 2) return fail("finish_translating, bad rule");
    proof_object_node* n = node_of(h[1]);
    if (!n) return false;
    return finish(n, cl, h, 2);
  }
  if (rule == rule_code(Rule::NewDemod)) {
    if (h.size() < 2) return fail("finish_translating, bad rule");
    proof_object_node* n = node_of(h[1]);
    if (!n) return false;
    // A new demodulator gets no node of its own: its number leads to its parent's node, whose map
    // is used as it stands.
    node_by_clause.insert(cl->id, n);
    return !job_over();
  }
  if (rule == rule_code(Rule::Binary)) {
    // The layout is rule, parent, marker, literal, parent, marker, literal, so binary, 5, -1001,
    // 1, 8, -1001, 2 resolves literal 1 of clause 5 with literal 2 of clause 8. Later entries
    // start at index 7.
    if (h.size() < 4 || h[2] != -1001) return fail("translate_resolution, can't find first list");
    if (h.size() < 7 || h[5] != -1001) return fail("translate_resolution, can't find second list");
    proof_object_node* p1 = node_of(h[1]);
    proof_object_node* p2 = p1 ? node_of(h[4]) : nullptr;
    if (!p2) return false;
    // Only the position matters for resolution, so the sign that marks exchanged sides is dropped.
    const int m1 = std::abs(mapped(p1, h[3]));
    const int m2 = std::abs(mapped(p2, h[6]));
    proof_object_node* r =
        resolve_pair(p1, m1, p2, m2, "translate_resolution: unify fails on the preceding.\n");
    if (!r) return false;
    return finish(r, cl, h, 7);
  }
  if (rule == rule_code(Rule::Hyper) || rule == rule_code(Rule::Ur)) return translate_clash(cl, h);
  if (rule == rule_code(Rule::Factor)) {
    if (h.size() < 4) return fail("translate_factor, literals  don't unify");
    proof_object_node* p = node_of(h[1]);
    if (!p) return false;
    int a = std::abs(mapped(p, h[2]));
    int b = std::abs(mapped(p, h[3]));
    // With a below b, the merge drops the later literal and keeps the earlier one.
    if (a > b) std::swap(a, b);
    literal* la = nth_literal(p->c, a);
    literal* lb = nth_literal(p->c, b);
    context* ctx = alloc_context();
    ctx->multiplier = 0;
    trail* tr = nullptr;
    if (!la || !lb || a == b || la->sign != lb->sign || !unify(la->atom, ctx, lb->atom, ctx, &tr)) {
      release_context(ctx);
      return fail("translate_factor, literals  don't unify");
    }
    proof_object_node* inst = instantiate(p, ctx, false);
    undo_trail(tr);
    release_context(ctx);
    return finish(merge(inst, b), cl, h, 4);
  }
  if (rule == rule_code(Rule::ParaInto) || rule == rule_code(Rule::ParaFrom)) return translate_paramod(cl, h);
  // Any other rule: the translation fails and building stops.
  failed = true;
  return false;
}

// The history holds two parts, each a clause number, a marker and positions. para_into, 4, -1003,
// 1, 2, 1, 9, -1002, 1, 1 means into literal 1 of clause 4 at path 2, 1, from side 1 of literal 1
// of clause 9.
bool ProofObject::translate_paramod(clause* cl, const std::vector<int>& h) {
  const bool into_first = h[0] == rule_code(Rule::ParaInto);
  size_t i = 1;
  int from_id = -1, from_lit = 0, side = 0, into_id = -1;
  std::vector<int> into_pos;
  for (int part = 0; part < 2; part++) {
    // Part 0 is the into part for para_into and part 1 is for para_from; this one comparison
    // covers both orders.
    const bool into_part = (part == 0) == into_first;
    const char* missing = part == 0 ? "translate_paramod, can't find first list"
                                    : "translate_paramod, can't find second list";
    if (i + 1 >= h.size() || h[i] < 0 || !is_position_marker(h[i + 1])) return fail(missing);
    const int id = h[i];
    // The marker encodes how many positions follow: -1003 gives 3. The count is checked against
    // the end of the history before the positions are copied.
    const int n = -h[i + 1] - 1000;
    if (i + 2 + static_cast<size_t>(n) > h.size() || n < 1) return fail(missing);
    std::vector<int> pos(h.begin() + static_cast<long>(i) + 2,
                         h.begin() + static_cast<long>(i) + 2 + n);
    i += 2 + static_cast<size_t>(n);
    if (into_part) {
      into_id = id;
      into_pos = pos;
    } else {
      if (pos.size() != 2) return fail(missing);
      from_id = id;
      from_lit = pos[0];
      side = pos[1];
    }
  }
  proof_object_node* fn = node_of(from_id);
  proof_object_node* in = fn ? node_of(into_id) : nullptr;
  if (!in) return false;
  // The maps are read before renaming, since a renamed node is new and has no map yet. Renaming
  // keeps literal order, so the positions still hold.
  const int fm = mapped(fn, from_lit);
  const int im = mapped(in, into_pos[0]);
  fn = rename_to_small(fn, true);
  in = fn ? rename_to_small(in, true) : nullptr;
  if (!fn || !in) return false;
  const int fl = std::abs(fm);
  // 3 - side turns 1 into 2 and 2 into 1, because the node's equality has its sides exchanged.
  if (fm < 0) side = 3 - side;
  const int il = std::abs(im);
  std::vector<int> path(into_pos.begin() + 1, into_pos.end());
  // Only the first step of the path chooses a side of the into equality, so only that entry is
  // exchanged; deeper steps are the same on either side.
  if (im < 0 && !path.empty()) path[0] = 3 - path[0];
  literal* eq = nth_literal(fn->c, fl);
  literal* into_lit = nth_literal(in->c, il);
  if (!eq || !into_lit || !is_eq_literal(eq) || (side != 1 && side != 2))
    return fail("translate_paramod: unify fails on the preceding.\n");
  term* from_side = side == 1 ? eq->atom->first_arg->arg : eq->atom->first_arg->next_arg->arg;
  // An empty or impossible path leaves target null and is reported like a failed unification.
  term* target = path.empty() ? nullptr : subterm_at(into_lit->atom, path, 0);
  context* cf = alloc_context();
  context* ci = alloc_context();
  cf->multiplier = 0;
  ci->multiplier = 1;
  trail* tr = nullptr;
  if (!target || !unify(from_side, cf, target, ci, &tr)) {
    print_term(out(), from_side);
    std::fprintf(out(), "\n");
    if (target) print_term(out(), target);
    std::fprintf(out(), "\n");
    release_context(cf);
    release_context(ci);
    return fail("translate_paramod: unify fails on the preceding.\n");
  }
  proof_object_node* f2 = instantiate(fn, cf, false);
  proof_object_node* i2 = instantiate(in, ci, false);
  undo_trail(tr);
  release_context(cf);
  release_context(ci);
  std::vector<int> pos{il};
  // The path is relative to the atom, so the literal position and, for a negative literal, the
  // step through the negation are put in front for paramod.
  if (!into_lit->sign) pos.push_back(1);
  pos.insert(pos.end(), path.begin(), path.end());
  proof_object_node* p = paramod(f2, fl, side, i2, pos);
  // The rest of the history follows both parts.
  return finish(p, cl, h, i);
}

// A clash becomes a chain of binary resolutions: cur starts as the nucleus and is resolved with
// one satellite after another. Only the nodes change on the way, while the history counts literals
// as the prover's clause has them.
bool ProofObject::translate_clash(clause* cl, const std::vector<int>& h) {
  const bool ur = h[0] == rule_code(Rule::Ur);
  const char* unify_msg =
      ur ? "translate_ur: unify fails on the preceding.\n" : "translate_hyper: unify fails on the preceding.\n";
  size_t i = 1;
  int box = 0;
  if (ur) {
    if (i + 1 >= h.size() || h[i] != -1001) return fail("translate_ur, can't find box position");
    // The box is the nucleus literal that is left over; it is the one literal not given a
    // satellite.
    box = h[i + 1];
    i += 2;
  }
  if (i >= h.size() || h[i] < 0) return fail("finish_translating, bad rule");
  clause* nucleus = clause_by_id(h[i]);
  proof_object_node* nn = node_of(h[i]);
  if (!nn || !nucleus) return nn ? fail("finish_translating, bad rule") : false;
  i++;
  // The nucleus literals that clash, in order (prover positions).
  std::vector<int> clash_lits;
  int pos = 1;
  for (const literal* l = nucleus->first_lit; l; l = l->next_lit) {
    if (is_answer_literal(l)) continue;
    // UR resolution clashes each literal but the box, hyperresolution each negative one. The
    // satellites follow in the history in this same order.
    if (ur ? pos != box : !l->sign) clash_lits.push_back(pos);
    pos++;
  }
  struct Sat {
    int id;
    int lit;
  };
  std::vector<Sat> sats;
  for (size_t k = 0; k < clash_lits.size(); k++) {
    if (i >= h.size() || h[i] < 0) return fail(ur ? "translate_ur, satellite missing" : "translate_hyper, satellite missing");
    Sat s{h[i], 1};
    i++;
    // A satellite's literal is written only sometimes; without a marker it is literal 1.
    if (i + 1 < h.size() && h[i] == -1001) {
      s.lit = h[i + 1];
      i += 2;
    }
    sats.push_back(s);
  }
  // Positions of the nucleus literals in the node clause reached so far.
  proof_object_node* cur = nn;
  std::vector<int> where;
  // where[p - 1] is the present position in cur of prover literal p of the nucleus. It starts from
  // the nucleus node's map and must be updated after each resolution.
  for (int p = 1; p <= literal_count(nucleus); p++) where.push_back(std::abs(mapped(nn, p)));
  if (ur) {
    std::fprintf(out(), "\ntranslate_ur: sat_map for box=%d, orig= ", box);
    print_clause(out(), nucleus);
    // The positions end the diagnostic; what the report has next starts
    // on a new line of its own.
    for (int p : clash_lits) std::fprintf(out(), "%d ", where[static_cast<size_t>(p - 1)]);
  }
  for (size_t k = 0; k < sats.size(); k++) {
    proof_object_node* sn = node_of(sats[k].id);
    if (!sn) return false;
    const int sl = std::abs(mapped(sn, sats[k].lit));
    const int npos = where[static_cast<size_t>(clash_lits[k] - 1)];
    const literal* nl = nth_literal(cur->c, npos);
    const literal* sl_lit = nth_literal(sn->c, sl);
    if (!nl || !sl_lit) return fail(unify_msg);
    // Read before resolving: a negative nucleus literal puts the nucleus part first in the result,
    // a positive one puts the satellite's remaining literals first.
    const bool nucleus_first = !nl->sign;
    const int sat_rest = literal_count(sn->c) - 1;
    proof_object_node* r = resolve_pair(cur, npos, sn, sl, unify_msg);
    if (!r) return false;
    // Literals behind the resolved one move up by one, and all move down by sat_rest if the
    // satellite's literals come first. With positions 1, 2, npos 1 and a three-literal satellite
    // in front, literal 2 goes to 1 + 2 = 3. The resolved literal's own entry is not read again.
    for (int& w : where) {
      if (w > npos) w--;
      if (!nucleus_first) w += sat_rest;
    }
    cur = r;
  }
  return finish(cur, cl, h, i);
}

// Collects the proof's clauses, refuses what cannot be translated, translates the rest in order
// and prints the nodes only when all succeeded. The translators take parents, positions and their
// order from the histories, hence the two flags.
void build_proof_object(clause* e) {
  std::FILE* fp = out();
  if (!flag(ORDER_HISTORY)) {
    abnormal_end("build_proof_object: flag order_history must be set");
    return;
  }
  if (!flag(DETAILED_HISTORY)) {
    abnormal_end("build_proof_object: flag detailed_history must be set");
    return;
  }
  clause_ptr* clauses = nullptr;
  int_ptr* levels = nullptr;
  collect_proof_clauses(e, &clauses, &levels);
  struct Refusal {
    Rule rule;
    const char* msg;
  };
  // translate and finish have no case for these rules, so a proof that uses one is turned down
  // with a message of its own.
  static constexpr Refusal kRefusals[] = {
      {Rule::NegHyper, "build_proof_object: neg_hyper_res not allowed"},
      {Rule::Gl, "build_proof_object: gL rule not allowed"},
      {Rule::GlId, "build_proof_object: gL-id not allowed"},
      {Rule::LinkedUr, "build_proof_object: linked_ur_res not allowed"},
      {Rule::Eval, "build_proof_object: eval rule not allowed"},
      {Rule::Clausify, "build_proof_object: clausify rule not allowed"},
  };
  // The whole proof is checked before translation starts, so a refusal leaves no part of a proof
  // object in the report. The lists are freed before the job is ended.
  for (clause_ptr* p = clauses; p; p = p->next) {
    const char* refusal = nullptr;
    if (num_answers(p->cl) > 0) {
      refusal = "build_proof_object: proof objects cannot contain answer literals";
    } else {
      for (const Refusal& r : kRefusals)
        if (history_has_rule(p->cl->parents, r.rule)) {
          refusal = r.msg;
          break;
        }
    }
    if (refusal) {
      free_proof_lists(clauses, levels);
      abnormal_end(refusal);
      return;
    }
  }

  {
    // The block ends the life of po, and with it the nodes' terms and clauses, before the
    // collected lists are freed.
    ProofObject po;
    for (clause_ptr* p = clauses; p && !job_over(); p = p->next) po.clause_by_number.insert(p->cl->id, p->cl);
    bool ok = !job_over();
    // Relies on the collected order having parents first, because node_of fails on a parent
    // without a node. The first failure stops the loop.
    for (clause_ptr* p = clauses; p && ok; p = p->next) ok = po.translate(p->cl);
    if (ok && !job_over()) {
      std::fprintf(fp, "\nProof object:\n");
      std::fprintf(fp, "(\n");
      bool printed = true;
      for (proof_object_node* n = po.first; n && printed; n = n->next)
        printed = print_proof_object_node(fp, n);
      // The closing lines appear only if each node was printed, so an end line always stands for a
      // complete object.
      if (printed) {
        std::fprintf(fp, ")\n");
        std::fprintf(fp, "End of proof object.\n");
      }
    }
  }
  std::fflush(fp);
  free_proof_lists(clauses, levels);
}

}  // namespace tolvar
