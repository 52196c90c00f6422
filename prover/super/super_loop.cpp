// The superposition strategy's loop and its simplification (see
// super_loop.h for the loop and the completeness statement).
#include "super/super_loop.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include "index/fpa.h"
#include "terms/writer.h"
#include "options/options.h"
#include "options/super_options.h"
#include "process/keep.h"
#include "process/pre_process.h"
#include "process/search_limits.h"
#include "simplify/subsume.h"
#include "orderings/weight.h"
#include "proofs/proofs.h"
#include "base/exit.h"
#include "base/frame.h"
#include "frontend/frontend.h"
#include "terms/terms_state.h"
#include "base/stats.h"
#include "base/stats.h"
#include "terms/derivation.h"
#include "super/super_order.h"
#include "super/super_part.h"
#include "super/super_state.h"
#include "super/super_subsume.h"
#include "terms/clauses.h"
#include "terms/terms.h"
#include "unify/unify.h"

namespace tolvar {

namespace {



int term_bound() { return parm(FPA_TERMS); }

term* side_of(term* atom, int side) {
  return side == 1 ? atom->first_arg->arg : atom->first_arg->next_arg->arg;
}

bool answer_lit(const literal* l) { return is_answer_literal(l) != 0; }

list* sos() { return terms_state().sos; }

list* usable() { return usable_list(); }

bool is_kept(const clause* c) {
  return c && c->container && (c->container == sos() || c->container == terms_state().usable);
}

bool discount() { return super_options().loop == LOOP_DISCOUNT; }

// lazy_rewrite in the otter loop: backward rewriting reaches only the
// active clauses, and a passive clause is rewritten when it is picked.
bool lazy_rewrite() { return super_options().lazy_rewrite && !discount(); }

// lazy_back_sub in the otter loop: a kept clause subsumes backward when it
// is picked, and a picked clause is tested for forward subsumption then.
// lazy_subsume implies it.
bool lazy_back_sub() { return (super_options().lazy_back_sub || super_options().lazy_subsume) && !discount(); }

// active_rules in the otter loop: a kept unit equation (after the input)
// becomes a rewrite rule, and rewrites the active clauses backward, when
// it is picked.
bool rules_when_picked() { return super_options().active_rules && !discount(); }

// The single non-answer literal of a unit, or null.
literal* unit_literal(clause* c);

// lazy_subsume in the otter loop: a kept clause with two or more literals
// is filed for subsumption (the trees, the features and the kept-literal
// index) only when it is picked, so that new clauses are tested against
// the units and the active clauses alone.  A passive clause it subsumes
// goes at its own pick, when the test of a picked clause finds it active.
bool filed_when_picked(clause* c) {
  return super_options().lazy_subsume && !discount() && !unit_literal(c);
}

// Whether the subterms of kept (or just picked) clause c are in all_terms,
// where backward rewriting looks for the clauses a new rule rewrites:
// every kept clause in the otter loop, the active ones (usable) in the
// discount loop and, after the input, with lazy_rewrite.  (In the discount
// loop only the active clauses simplify at all: rules, subsumption.)
bool terms_filed(const clause* c) {
  return c->container == terms_state().usable || super_state()->passive_terms_filed;
}

literal* unit_literal(clause* c) {
  literal* found = nullptr;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l)) continue;
    if (found) return nullptr;
    found = l;
  }
  return found;
}

bool has_answer(const clause* c) {
  for (const literal* l = c->first_lit; l; l = l->next_lit)
    if (answer_lit(l)) return true;
  return false;
}

// ---- the passive queues ---------------------------------------------------

// Whether the weights of the pick and goal queues are weighted by
// max_term_weight, max_lit_weight and max_pred_weight.
bool weighted_weights() {
  const SuperOptions& o = super_options();
  return o.max_term_weight != 100 || o.max_lit_weight != 100 || o.max_pred_weight != 100;
}

// A clause weight under max_term_weight, max_lit_weight and
// max_pred_weight: for each literal the weight of its atom, with its
// greater side (both sides of an equation the ordering leaves unordered,
// the whole atom of another literal) counted at the first percentage,
// plus `per_negative` for a negative literal, and all of it at the second
// percentage when the literal is maximal, and at the third as well when
// that maximal literal is not an equation; in 1/10000 units so that the
// percentages compose before rounding.  A clause is then weighed by what
// its inferences work on: its maximal literals and their greater sides.
// `weight` weighs a term; answer literals count as they are when
// `answers` says so.
template <class Weight>
long weighted_clause_weight(const clause* c, Weight weight, long per_negative, bool answers) {
  const SuperOptions& o = super_options();
  long long total = 0;
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    const term* a = l->atom;
    long long w = 100LL * weight(a);
    if (answer_lit(l)) {
      if (answers) total += w * 100;
      continue;
    }
    long long big = weight(a);
    if (is_eq_atom(a)) {
      const term* s = a->first_arg->arg;
      const term* t = a->first_arg->next_arg->arg;
      const int r = super_compare(s, t);
      big = r == GREATER_THAN ? weight(s) : r == LESS_THAN ? weight(t) : weight(s) + weight(t);
    }
    w += big * (o.max_term_weight - 100);
    if (!l->sign) w += 100LL * per_negative;
    bool maximal = true;
    for (const literal* m = c->first_lit; m && maximal; m = m->next_lit) {
      maximal = m == l || answer_lit(m) ||
                compare_literals_super(m->sign != 0, m->atom, l->sign != 0, l->atom) != GREATER_THAN;
    }
    long long pct = 100;
    if (maximal) pct = is_eq_atom(a) ? o.max_lit_weight : o.max_lit_weight * o.max_pred_weight / 100LL;
    total += w * pct;
  }
  return static_cast<long>((total + 5000) / 10000);
}

// The pick weight of a clause (see compute_pick_weight), its clause weight
// weighted as above when a percentage is set.
void super_pick_weight(clause* c) {
  compute_pick_weight(c);
  if (!weighted_weights()) return;
  const term_ptr* index = pick_index();
  auto weight = [&](const term* t) { return term_weight(t, index); };
  const long weighted = weighted_clause_weight(c, weight, parm(NEG_WEIGHT), true);
  const long long w = static_cast<long long>(c->pick_weight) - clause_weight(c, index) + weighted;
  c->pick_weight = static_cast<int>(std::clamp<long long>(w, INT_MIN + 1, INT_MAX));
}

// The goal weight of a term: a variable weighs 1, a symbol of a goal 1,
// any other symbol 2.
long goal_term_weight(const term* t) {
  if (t->type == VARIABLE) return 1;
  const std::vector<char>& gs = super_state()->goal_symbol;
  long w = static_cast<size_t>(t->sym_num) < gs.size() && gs[t->sym_num] ? 1 : 2;
  if (t->type == COMPLEX)
    for (const rel* r = t->first_arg; r; r = r->next_arg) w += goal_term_weight(r->arg);
  return w;
}

// The goal weight of a clause: the goal weights of its atoms.  It is
// computed again when the clause leaves the queue (its terms stay as they
// are while it is kept).
long goal_weight(const clause* c) {
  if (weighted_weights()) return weighted_clause_weight(c, goal_term_weight, 0, false);
  long w = 0;
  for (const literal* l = c->first_lit; l; l = l->next_lit)
    if (!answer_lit(l)) w += goal_term_weight(l->atom);
  return w;
}

void note_goal_symbols(const term* t) {
  if (t->type == VARIABLE) return;
  std::vector<char>& gs = super_state()->goal_symbol;
  if (static_cast<size_t>(t->sym_num) >= gs.size()) gs.resize(t->sym_num + 1, 0);
  gs[t->sym_num] = 1;
  if (t->type == COMPLEX)
    for (const rel* r = t->first_arg; r; r = r->next_arg) note_goal_symbols(r->arg);
}

bool is_goal_clause(int id) {
  const std::vector<char>& g = super_state()->goal_clause;
  return id > 0 && static_cast<size_t>(id) < g.size() && g[id];
}

void mark_goal_clause(int id) {
  std::vector<char>& g = super_state()->goal_clause;
  if (static_cast<size_t>(id) >= g.size()) g.resize(static_cast<size_t>(id) * 2 + 64, 0);
  g[id] = 1;
}

// A clause just numbered is a goal clause when a parent in its history is.
void note_goal_descent(const clause* c) {
  if (!super_options().goal_descendants) return;
  HistorySteps steps(c->parents);
  HistoryStep s;
  while (steps.next(&s)) {
    if (s.has_entry && !s.is_rule() && s.entry > 0 && is_goal_clause(s.entry)) {
      mark_goal_clause(c->id);
      return;
    }
  }
}

// The goal queue's key: with goal_descendants the clauses that do not
// descend from a goal come after every one that does.
long goal_key(const clause* c) {
  constexpr long kNotFromGoals = 1L << 40;
  return goal_weight(c) + (super_options().goal_descendants && !is_goal_clause(c->id) ? kNotFromGoals : 0);
}

bool queued(int id) {
  const std::vector<char>& q = super_state()->queued;
  return id > 0 && static_cast<size_t>(id) < q.size() && q[id];
}

void enqueue(clause* c) {
  SuperState* st = super_state();
  if (static_cast<size_t>(c->id) >= st->queued.size()) st->queued.resize(static_cast<size_t>(c->id) * 2 + 64, 0);
  if (st->queued[c->id]) return;
  st->queued[c->id] = 1;
  st->queued_count++;
  st->queue.push({c->pick_weight, c->id});
  if (super_options().goal_ratio > 0) st->goal_queue.push({goal_key(c), c->id});
}

void dequeue(clause* c) {
  SuperState* st = super_state();
  if (!queued(c->id)) return;
  st->queued[c->id] = 0;
  st->queued_count--;
}

// The number of the least clause still queued in q (the entries of clauses
// that left go on the way).
template <class Key>
int least_queued(PassiveQueue<Key>& q) {
  while (!q.empty() && !queued(q.top().second)) q.pop();
  return q.empty() ? 0 : q.top().second;
}

// ---- the index of all kept subterms (backward rewriting) ------------------

// A shared term is counted once per containing term or atom argument; its
// arguments are counted (once) only while it is filed itself, so a term
// that many clauses share costs one visit.
void count_terms(term* t, int delta) {
  if (t->type == VARIABLE) return;
  SuperState* st = super_state();
  if (delta > 0) {
    int& n = st->term_count[t];
    if (n++ > 0) return;
    fpa_insert(t, term_bound(), st->all_terms);
  } else {
    auto it = st->term_count.find(t);
    if (it == st->term_count.end() || --it->second > 0) return;
    st->term_count.erase(it);
    fpa_delete(t, term_bound(), st->all_terms);
  }
  if (t->type == COMPLEX)
    for (rel* r = t->first_arg; r; r = r->next_arg) count_terms(r->arg, delta);
}

void count_clause_terms(clause* c, int delta) {
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l) || l->atom->type != COMPLEX) continue;
    for (rel* r = l->atom->first_arg; r; r = r->next_arg) count_terms(r->arg, delta);
  }
}

// ---- rewrite rules --------------------------------------------------------

void add_rewrite_rules(clause* c) {
  literal* l = unit_literal(c);
  if (!l || !l->sign || !is_eq_atom(l->atom) || has_answer(c)) return;
  term* a = side_of(l->atom, 1);
  term* b = side_of(l->atom, 2);
  const int r = super_compare(a, b);
  if (r == SAME_AS) return;
  SuperState* st = super_state();
  auto file = [&](term* side, int number, bool oriented) {
    if (side->type == VARIABLE) return;
    const RewriteRule rule{c, number, oriented};
    st->rewrite[side] = rule;
    st->rewrite_by_clause[c->id].push_back(side);
    st->rewrite_tree.insert(side, rule);
  };
  if (r == GREATER_THAN) {
    file(a, 1, true);
  } else if (r == LESS_THAN) {
    file(b, 2, true);
  } else {
    file(a, 1, false);
    file(b, 2, false);
  }
}

void remove_rewrite_rules(clause* c) {
  SuperState* st = super_state();
  auto it = st->rewrite_by_clause.find(c->id);
  if (it == st->rewrite_by_clause.end()) return;
  for (term* side : it->second) {
    st->rewrite_tree.remove(side);
    st->rewrite.erase(side);
  }
  st->rewrite_by_clause.erase(it);
}

// The match in ctx binds every variable to a variable, no two to the same.
bool is_renaming(const context* ctx) {
  std::unordered_set<int> seen;
  const int slots = clause_var_limit();
  for (int v = 0; v < slots; v++) {
    const term* t = bound_term(ctx, v);
    if (!t) continue;
    if (t->type != VARIABLE || !seen.insert(t->varnum).second) return false;
  }
  return true;
}

// Binds a variable of a rule's left side to what it stands for in the
// term rewritten, with a trail record, as match does.
void bind_matched(context* ctx, const RewriteIndex::Binding& b, trail** tr) {
  bound_term(ctx, b.var) = const_cast<term*>(b.value);
  bound_context(ctx, b.var) = nullptr;
  trail* rec = get_trail();
  rec->context = ctx;
  rec->varnum = b.var;
  rec->next = *tr;
  *tr = rec;
}

struct Rewriter {
  std::vector<int> used;
  long steps = 0;
  std::vector<RewriteIndex::Entry> candidates_;
  std::vector<RewriteIndex::Binding> bindings_;
  std::vector<std::uint32_t> starts_;
  // The context of the matches, made at the first one: every match leaves
  // it empty, so all steps share it.
  context* ctx_ = nullptr;

  Rewriter() = default;
  Rewriter(const Rewriter&) = delete;
  Rewriter& operator=(const Rewriter&) = delete;
  ~Rewriter() { release_context(ctx_); }

  // Adds the KBO weight of t to *w, and stops adding once *w passes
  // `limit`: false then.
  static bool weight_within(const Kbo& kbo, const term* t, long limit, long* w) {
    if (t->type == VARIABLE) return ++*w <= limit;
    *w += kbo.weight_of(t->sym_num);
    if (*w > limit) return false;
    for (const rel* a = t->first_arg; a; a = a->next_arg)
      if (!weight_within(kbo, a->arg, limit, w)) return false;
    return true;
  }

  // Whether the KBO weight of r's instance by the match in ctx is at most
  // `limit` (an unbound variable weighs 1, as it does in the instance);
  // the sum stops as soon as it passes the limit, which is sound because
  // no symbol weighs less than 0.
  static bool instance_weight_within(const Kbo& kbo, const term* r, const context* ctx, long limit, long* w) {
    if (r->type == VARIABLE) {
      const term* b = bound_term(ctx, r->varnum);
      return b ? weight_within(kbo, b, limit, w) : ++*w <= limit;
    }
    *w += kbo.weight_of(r->sym_num);
    if (*w > limit) return false;
    for (const rel* a = r->first_arg; a; a = a->next_arg)
      if (!instance_weight_within(kbo, a->arg, ctx, limit, w)) return false;
    return true;
  }

  // The binding of variable v by the match in ctx (for compare_instance).
  static const term* binding_of(const void* ctx, int v) {
    return bound_term(static_cast<const context*>(ctx), v);
  }

  // One rewrite step at the top of t, or null.  `other` is the other side
  // when t is a side of a positive equality: a step there must either use
  // a proper instance of the rule or give a side below `other`, so that
  // the rule instance is smaller than the clause it simplifies.  *rhs is
  // set to the right side of the rule used.
  term* step(term* t, const term* other, const term** rhs) {
    SuperState* st = super_state();
    candidates_.clear();
    bindings_.clear();
    starts_.clear();
    st->rewrite_tree.candidates(t, candidates_, bindings_, starts_);
    if (candidates_.empty()) return nullptr;
    if (!ctx_) {
      ctx_ = alloc_context();
      ctx_->multiplier = 0;
    }
    context* ctx = ctx_;
    term* result = nullptr;
    long t_weight = -1;
    const bool kbo = super_order_is_kbo();
    for (size_t c = 0; c < candidates_.size(); c++) {
      const RewriteRule& rule = candidates_[c].rule;
      // The index gives the match of l onto t: its bindings are made as
      // match would make them, each variable at its first occurrence.
      trail* tr = nullptr;
      const size_t end = c + 1 < starts_.size() ? starts_[c + 1] : bindings_.size();
      for (size_t b = starts_[c]; b < end; b++) bind_matched(ctx, bindings_[b], &tr);
      literal* ul = unit_literal(rule.cl);
      const term* right = side_of(ul->atom, 3 - rule.side);
      // Under KBO an instance of an unorientable rule is built only when t
      // is greater: one whose right side weighs more is passed over at
      // once, and the others are compared through the match.
      bool ok = rule.oriented;
      if (!ok && kbo) {
        if (t_weight < 0) t_weight = super_kbo().term_weight(t);
        long right_weight = 0;
        ok = instance_weight_within(super_kbo(), right, ctx, t_weight, &right_weight) &&
             super_kbo().compare_instance(t, right, binding_of, ctx) == GREATER_THAN;
        if (!ok) {
          undo_trail(tr);
          continue;
        }
      }
      term* r = apply(const_cast<term*>(right), ctx);
      ok = ok || super_compare(t, r) == GREATER_THAN;
      if (ok && other && is_renaming(ctx) && super_compare(r, other) != LESS_THAN) ok = false;
      undo_trail(tr);
      if (ok) {
        used.push_back(rule.cl->id);
        result = r;
        *rhs = right;
        break;
      }
      zap_term(r);
    }
    return result;
  }

  // The normal form of t (t is taken over).  `shape`, when given, is the
  // right side of the rule whose step just made t: the subterms of t at its
  // variables are bindings of the rule's left side, proper subterms of the
  // term rewritten (a left side is never a variable), which was normalized
  // inside out, so they are in normal form and are not visited again.  The
  // steps made are the same as without it.
  term* normalize(term* t, const term* other, const term* shape = nullptr) {
    if (t->type == VARIABLE) return t;
    for (;;) {
      if (t->type == COMPLEX) {
        const rel* s = shape ? shape->first_arg : nullptr;
        for (rel* r = t->first_arg; r; r = r->next_arg) {
          const term* sub = s ? s->arg : nullptr;
          if (s) s = s->next_arg;
          if (sub && sub->type == VARIABLE) continue;
          r->arg = normalize(r->arg, nullptr, sub);
        }
      }
      if (steps > 100000) return t;
      const term* rhs = nullptr;
      term* n = step(t, other, &rhs);
      if (!n) return t;
      shape = rhs;
      steps++;
      stat(DEMOD_EVAL_REWRITES)++;
      zap_term(t);
      t = n;
    }
  }

  void clause_terms(clause* c) {
    for (literal* l = c->first_lit; l; l = l->next_lit) {
      if (answer_lit(l) || l->atom->type != COMPLEX) continue;
      const bool pos_eq = l->sign && is_eq_atom(l->atom);
      for (rel* r = l->atom->first_arg; r; r = r->next_arg) {
        const term* other = nullptr;
        if (pos_eq) other = r == l->atom->first_arg ? l->atom->first_arg->next_arg->arg : l->atom->first_arg->arg;
        r->arg = normalize(r->arg, other);
      }
    }
  }
};

// Forward rewriting of a new clause; its history gets "rw" and the units
// used (after the parent of a backward rewrite, whose "rw" is there).
bool rewrite_clause(clause* c) {
  if (super_state()->rewrite.empty()) return false;
  Rewriter rw;
  rw.clause_terms(c);
  if (rw.used.empty()) return false;
  const int_ptr* p = c->parents;
  const bool continues = p && p->i == rule_code(Rule::Rw) && p->next && !p->next->next;
  if (!continues) append_rule(c, Rule::Rw);
  for (int id : rw.used) append_history(c, id);
  return true;
}

// ---- forward and backward subsumption -------------------------------------

// The subsumption view of a kept clause, made when it is filed for
// subsumption and dropped when it leaves; made on demand for a kept
// clause the filing has not seen.
const SubsumeInfo& info_of(const clause* c) {
  std::vector<std::unique_ptr<SubsumeInfo>>& infos = super_state()->sub_info;
  if (c->id > 0 && static_cast<size_t>(c->id) < infos.size() && infos[c->id]) return *infos[c->id];
  auto info = std::make_unique<SubsumeInfo>(subsume_info(c));
  if (c->id <= 0) {
    // Not a kept clause: kept for the lifetime of the search state in a
    // scratch slot.
    super_state()->sub_scratch = std::move(info);
    return *super_state()->sub_scratch;
  }
  if (static_cast<size_t>(c->id) >= infos.size()) infos.resize(static_cast<size_t>(c->id) * 2 + 64);
  std::vector<SubsumeDigest>& digests = super_state()->sub_digest;
  if (digests.size() < infos.size()) digests.resize(infos.size());
  digests[c->id].count = info->count;
  digests[c->id].features = info->features;
  infos[c->id] = std::move(info);
  return *infos[c->id];
}

void forget_info(const clause* c) {
  std::vector<std::unique_ptr<SubsumeInfo>>& infos = super_state()->sub_info;
  if (c->id > 0 && static_cast<size_t>(c->id) < infos.size()) {
    infos[c->id].reset();
    super_state()->sub_digest[c->id].count = -1;
  }
}

// The digest of the view of the kept clause whose atom a is, when both are
// known (see SuperState::sub_digest), or null.
const SubsumeDigest* digest_of_atom(const term* a) {
  const SuperState* st = super_state();
  const size_t id = static_cast<size_t>(a->fpa_id);
  if (id >= st->atom_clause.size()) return nullptr;
  const size_t c = static_cast<size_t>(st->atom_clause[id]);
  if (c == 0 || c >= st->sub_digest.size() || st->sub_digest[c].count < 0) return nullptr;
  return &st->sub_digest[c];
}

// The index of literal l among info's literals.
size_t lit_index(const SubsumeInfo& info, const literal* l) {
  for (size_t i = 0; i < info.lits.size(); i++)
    if (info.lits[i].lit == l) return i;
  return info.lits.size();
}

// An equation with its sides exchanged, or null for another atom: a view
// over the same sides, in records of its own (nothing is copied), for the
// retrievals that read it while it lives.
class FlippedEquation {
 public:
  explicit FlippedEquation(const term* atom) {
    if (!is_eq_atom(atom)) return;
    atom_.type = COMPLEX;
    atom_.sym_num = atom->sym_num;
    atom_.first_arg = &left_;
    left_.arg = side_of(const_cast<term*>(atom), 2);
    left_.next_arg = &right_;
    right_.arg = side_of(const_cast<term*>(atom), 1);
    valid_ = true;
  }
  FlippedEquation(const FlippedEquation&) = delete;
  FlippedEquation& operator=(const FlippedEquation&) = delete;
  term* get() { return valid_ ? &atom_ : nullptr; }

 private:
  term atom_{};
  rel left_{};
  rel right_{};
  bool valid_ = false;
};

// The literal filed for forward subsumption: the heaviest non-answer one
// (most symbols, the first of equal ones), which is the one the fewest
// literals of new clauses are instances of.
literal* subsumption_key(clause* c) {
  literal* best = nullptr;
  long best_weight = -1;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l)) continue;
    const long w = super_kbo().term_weight(l->atom);
    if (w > best_weight) {
      best = l;
      best_weight = w;
    }
  }
  return best;
}

// Every kept clause is filed for forward subsumption by its heaviest
// literal, in the discrimination tree of its sign, units apart from longer
// clauses, and a longer clause also by its features (see subsumer_of).
void file_for_subsumption(clause* c, bool insert) {
  SuperState* st = super_state();
  if (insert) {
    // The view is made again: a clause may have been looked at before it
    // reached its final form.
    forget_info(c);
    const SubsumeInfo& info = info_of(c);
    literal* l = subsumption_key(c);
    if (!l) return;
    const bool unit = info.lits.size() == 1;
    if (!unit) st->sub_index.insert(c->id, info.count, info.features);
    is_insert(l->atom, st->sub_tree(unit, l->sign));
    st->sub_key[c->id] = l->atom;
    return;
  }
  forget_info(c);
  const bool unit = !st->sub_index.contains(c->id);
  st->sub_index.remove(c->id);
  auto it = st->sub_key.find(c->id);
  if (it == st->sub_key.end()) return;
  is_delete(it->second, st->sub_tree(unit, atom_literal(it->second)->sign));
  st->sub_key.erase(it);
}

// Subsumption by d deletes t only when d has no more literals than t: a
// longer clause subsumes its own factors, and deleting them would lose the
// refutational completeness.

// The work of the two ways to search for subsumers and subsumed clauses
// with two or more literals (below), in steps of the feature trie (a node
// or a leaf entry looked at): a candidate that a tree or a literal index
// offers, and a full test of a candidate, cost about as much as this many
// steps each.
constexpr long CANDIDATE_WORK = 4;
constexpr long FULL_TEST_WORK = 160;

// A kept clause, a unit or one with 2 or more literals as `units` says,
// with no more literals than t, that subsumes t, or null, from the trees:
// every literal of such a clause maps onto a literal of t, its filed one
// too, so the filed literals that match onto each literal of t lead to
// every such clause (for a unit, that match is the subsumption).  Adds its
// work to *work, and gives up (null) when that passes `limit`.
clause* subsumer_by_tree(const clause* t, const SubsumeInfo& ti, bool units, context* ctx, long* work, long limit) {
  SuperState* st = super_state();
  std::vector<char>& taken = st->sub_taken;
  clause* found = nullptr;
  for (size_t i = 0; i < ti.lits.size() && !found && *work <= limit; i++) {
    const SubsumeLit& l = ti.lits[i];
    is_tree* root = st->sub_tree(units, l.pos);
    // The filed literal may match the equation either way round.
    FlippedEquation flipped(l.atom);
    for (term* query : {l.atom, l.eq ? flipped.get() : nullptr}) {
      if (!query || found) continue;
      fsub_pos* pos = nullptr;
      for (term* a = fsub_retrieve(query, ctx, root, &pos); a; a = fsub_retrieve(nullptr, ctx, root, &pos)) {
        if ((*work += CANDIDATE_WORK) > limit) {
          cancel_fsub_pos(pos, ctx);
          break;
        }
        // The test below on the digest alone, without the visits (a unit
        // with answer literals may be longer than t).
        if (const SubsumeDigest* dg = digest_of_atom(a); dg && (dg->count > ti.count || !features_allow(*dg, ti)))
          continue;
        literal* cand = atom_literal(a);
        if (cand->cont_cl == t) continue;
        const SubsumeInfo& di = info_of(cand->cont_cl);
        if (di.count > ti.count || !features_allow(di, ti)) continue;
        bool ok = units;
        if (!ok) {
          *work += FULL_TEST_WORK;
          trail* tr = nullptr;
          taken.assign(ti.lits.size(), 0);
          taken[i] = 1;
          ok = map_subsumer(di, cand, ti, ctx, &tr, taken, st->sub_plan);
          undo_trail(tr);
        }
        if (ok) {
          cancel_fsub_pos(pos, ctx);
          found = cand->cont_cl;
          break;
        }
      }
    }
  }
  return found;
}

// The same from the features: the index offers only the clauses whose
// features allow it, each tested in full.
clause* long_subsumer_by_features(const clause* t, const SubsumeInfo& ti, context* ctx, long* work, long limit) {
  SuperState* st = super_state();
  clause* found = nullptr;
  st->sub_index.find_at_most(ti.count, ti.features, [&](int id) {
    clause* d = clause_by_id(id);
    if (d == t) return false;
    if ((*work += FULL_TEST_WORK) > limit) return true;
    trail* tr = nullptr;
    st->sub_taken.assign(ti.lits.size(), 0);
    const bool ok = map_subsumer(info_of(d), nullptr, ti, ctx, &tr, st->sub_taken, st->sub_plan);
    undo_trail(tr);
    if (ok) found = d;
    return ok;
  }, work, limit);
  return found;
}

// How often both searches for longer subsumers run, to compare their work;
// the other queries take the one that did less on the recent samples.
// Which one answers decides only which subsumer is found, never whether
// there is one.  On problems with predicates the features rule out most
// candidates at once; among equations they say little, and the trees'
// filed literals much.
constexpr long SAMPLE_EVERY = 64;

// The answer of the search (by the trees or the literal index, or by the
// features) that did less on w's recent samples; on every SAMPLE_EVERY-th
// query the other one runs too, given up at twice the work of the one
// that answered: that is enough to tell which is the cheaper.  Each search
// is called as search(&work, limit).
template <class Result, class ByTree, class ByFeatures>
Result cheaper_search(SubsumeWork& w, ByTree by_tree, ByFeatures by_features) {
  const bool features = w.features < w.tree;
  long tree_work = 0;
  long feature_work = 0;
  Result out = features ? by_features(&feature_work, LONG_MAX) : by_tree(&tree_work, LONG_MAX);
  if (w.queries++ % SAMPLE_EVERY == 0) {
    if (features) {
      by_tree(&tree_work, 2 * feature_work + FULL_TEST_WORK);
    } else {
      by_features(&feature_work, 2 * tree_work + FULL_TEST_WORK);
    }
    // Halved now and then, so that the recent samples weigh most.
    if (w.samples++ % 16 == 0) {
      w.tree /= 2;
      w.features /= 2;
    }
    w.tree += tree_work;
    w.features += feature_work;
  }
  return out;
}

// A kept clause with no more literals than t that subsumes t, or null.
clause* subsumer_of(clause* t) {
  SuperState* st = super_state();
  const SubsumeInfo ti = subsume_info(t);
  context* ctx = alloc_context();
  long unit_work = 0;
  clause* found = subsumer_by_tree(t, ti, true, ctx, &unit_work, LONG_MAX);
  if (!found && ti.lits.size() > 1) {
    found = cheaper_search<clause*>(
        st->sub_work, [&](long* work, long limit) { return subsumer_by_tree(t, ti, false, ctx, work, limit); },
        [&](long* work, long limit) { return long_subsumer_by_features(t, ti, ctx, work, limit); });
  }
  release_context(ctx);
  return found;
}

// ---- deletion of kept clauses ---------------------------------------------

void file_unit(clause* c, bool insert);

// Files the atoms of c's literals in the index of their sign, with their
// clause's number in SuperState::atom_clause.
void file_literals(clause* c, fpa_index* pos, fpa_index* neg, bool insert) {
  std::vector<int>& owner = super_state()->atom_clause;
  for (literal* l = c->first_lit; l; l = l->next_lit) {
    if (answer_lit(l)) continue;
    fpa_index* idx = l->sign ? pos : neg;
    if (insert) {
      fpa_insert(l->atom, parm(FPA_LITERALS), idx);
    } else {
      fpa_delete(l->atom, parm(FPA_LITERALS), idx);
    }
    const size_t id = static_cast<size_t>(l->atom->fpa_id);
    if (id >= owner.size()) owner.resize(id * 2 + 1024, 0);
    owner[id] = insert ? c->id : 0;
  }
}

// The discount loop's index of the active clauses' literals.
void file_active_literals(clause* c, bool insert) {
  file_literals(c, super_state()->active_pos, super_state()->active_neg, insert);
}

// The otter loop's index of the kept clauses' literals.
void file_kept_literals(clause* c, bool insert) {
  if (!discount()) file_literals(c, super_state()->kept_pos, super_state()->kept_neg, insert);
}

// Whether kept clause c is filed for subsumption (see filed_when_picked).
bool filed_for_subsumption(const clause* c) { return super_state()->sub_key.count(c->id) != 0; }

void remove_kept(clause* d) {
  const bool counted = terms_filed(d);
  const bool filed = filed_for_subsumption(d);
  unindex_kept_clause(d);
  if (filed) file_kept_literals(d, false);
  if (d->container == terms_state().usable) {
    unindex_usable_clause(d);
    deactivate_clause(d);
  } else {
    dequeue(d);
  }
  remove_rewrite_rules(d);
  file_unit(d, false);
  if (filed) file_for_subsumption(d, false);
  if (counted) count_clause_terms(d, -1);
  if (counted && discount() && d->container == terms_state().usable) file_active_literals(d, false);
  remove_from_list(d);
  mark_for_deletion(d);
}

bool ground(const term* t) {
  if (t->type == VARIABLE) return false;
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (!ground(r->arg)) return false;
  return true;
}

// A ground non-constant argument of atom a (the heaviest), or null.  It is
// a shared term, and so is the same argument of every instance of a: the
// atoms on its occurrence chain are all the candidates there are, mostly
// far fewer than a path index's lists give.
// Positive equations keep their sides unshared, so an equation has none.
term* ground_anchor(const term* a) {
  term* best = nullptr;
  long best_weight = 0;
  if (a->type != COMPLEX || is_eq_atom(a)) return nullptr;
  for (const rel* r = a->first_arg; r; r = r->next_arg) {
    if (r->arg->type != COMPLEX || !ground(r->arg)) continue;
    const long w = super_kbo().term_weight(r->arg);
    if (!best || w > best_weight) {
      best = r->arg;
      best_weight = w;
    }
  }
  return best;
}

// The kept clauses other than t, with at least as many literals, that t
// subsumes, in descending clause number, found as the clauses with an
// instance of t's heaviest literal (the one with the fewest instances).
// Adds its work to *work (see FULL_TEST_WORK); gives up when that passes
// `limit`, with some of them.
std::vector<clause*> subsumed_by_literal(clause* t, long* work, long limit) {
  SuperState* st = super_state();
  std::vector<clause*> out;
  literal* key = subsumption_key(t);
  if (!key) return out;
  const SubsumeInfo& ti = info_of(t);
  context* ctx = alloc_context();
  std::unordered_set<int> seen;
  std::vector<char>& taken = st->sub_taken;
  // Which clauses are found depends neither on the order in which the
  // candidates come (the result is sorted) nor on the literal of t whose
  // instances they are (every literal of t maps onto one of a clause it
  // subsumes, and the search goes through all maps of the others): a
  // literal with a ground anchor whose chain is short gives the atoms of
  // its symbol and sign on that chain that the index holds (each has its
  // clause in atom_clause); else the index gives the instances of the
  // heaviest literal.  Long chains are left to the index, whose lists are
  // then often shorter: the chains walked for one clause have 64 links in
  // all at most.
  int budget = 64;
  std::vector<term*> chain;
  bool from_chain = false;
  const std::vector<int>& owner = st->atom_clause;
  for (literal* l = t->first_lit; l && !from_chain && budget > 0; l = l->next_lit) {
    if (answer_lit(l)) continue;
    term* anchor = ground_anchor(l->atom);
    if (!anchor) continue;
    chain.clear();
    from_chain = true;
    for (rel* r = occurrences(anchor); r; r = r->next_occ) {
      if (--budget < 0) {
        from_chain = false;
        break;
      }
      term* a = r->parent;
      if (!a || !is_atom(a) || a->sym_num != l->atom->sym_num) continue;
      const size_t id = static_cast<size_t>(a->fpa_id);
      const literal* al = atom_literal(a);
      if (id == 0 || id >= owner.size() || owner[id] == 0 || !al || al->sign != l->sign) continue;
      chain.push_back(a);
    }
    if (from_chain) key = l;
  }
  fpa_index* idx = discount() ? (key->sign ? st->active_pos : st->active_neg)
                              : (key->sign ? st->kept_pos : st->kept_neg);
  // The instances of the key equation either way round.
  FlippedEquation flipped(key->atom);
  for (term* query : {key->atom, flipped.get()}) {
    if (!query) continue;
    FpaCursor tree(from_chain ? nullptr : build_tree(query, INSTANCE, parm(FPA_LITERALS), idx));
    size_t next = 0;
    auto candidate = [&]() -> term* {
      if (from_chain) return next < chain.size() ? chain[next++] : nullptr;
      return tree.next();
    };
    for (term* a = candidate(); a && *work <= limit; a = candidate()) {
      *work += CANDIDATE_WORK;
      // The count and feature test below on the digest alone, without the
      // visits.
      if (const SubsumeDigest* dg = digest_of_atom(a); dg && (dg->count < ti.count || !features_allow(ti, *dg)))
        continue;
      literal* al = atom_literal(a);
      clause* d = al ? al->cont_cl : nullptr;
      if (!d || d == t || !is_kept(d) || seen.count(d->id)) continue;
      const SubsumeInfo& di = info_of(d);
      if (di.count < ti.count || !features_allow(ti, di)) continue;
      trail* tr = nullptr;
      taken.assign(di.lits.size(), 0);
      const size_t image = lit_index(di, al);
      if (image < taken.size()) taken[image] = 1;
      *work += FULL_TEST_WORK;
      bool ok = image < taken.size() && match(query, ctx, a, &tr) && map_subsumer(ti, key, di, ctx, &tr, taken, st->sub_plan);
      undo_trail(tr);
      if (ok && flag(ANCESTOR_SUBSUME)) ok = ancestor_subsume_allows(t, d);
      if (!ok) continue;
      seen.insert(d->id);
      out.push_back(d);
    }
  }
  release_context(ctx);
  std::sort(out.begin(), out.end(), [](const clause* x, const clause* y) { return x->id > y->id; });
  return out;
}

// The same for a t with two or more literals, from the features: the
// clauses it can subsume are all in the feature index, which offers those
// with no feature below t's, each tested in full.
std::vector<clause*> subsumed_by_features(clause* t, long* work, long limit) {
  SuperState* st = super_state();
  std::vector<clause*> out;
  const SubsumeInfo& ti = info_of(t);
  context* ctx = alloc_context();
  std::vector<char>& taken = st->sub_taken;
  st->sub_index.find_at_least(ti.count, ti.features, [&](int id) {
    if ((*work += FULL_TEST_WORK) > limit) return true;
    clause* d = clause_by_id(id);
    if (d == t || !is_kept(d)) return false;
    const SubsumeInfo& di = info_of(d);
    trail* tr = nullptr;
    taken.assign(di.lits.size(), 0);
    bool ok = map_subsumer(ti, nullptr, di, ctx, &tr, taken, st->sub_plan);
    undo_trail(tr);
    if (ok && flag(ANCESTOR_SUBSUME)) ok = ancestor_subsume_allows(t, d);
    if (ok) out.push_back(d);
    return false;
  }, work, limit);
  release_context(ctx);
  std::sort(out.begin(), out.end(), [](const clause* x, const clause* y) { return x->id > y->id; });
  return out;
}

// The kept clauses other than t, with at least as many literals, that t
// subsumes, in descending clause number.  For a t with two or more
// literals, the search that did less on the recent samples finds them (as
// for forward subsumption); both find the same clauses.
std::vector<clause*> subsumed_by(clause* t) {
  const SubsumeInfo& ti = info_of(t);
  if (ti.lits.size() < 2) {
    long ignored = 0;
    return subsumed_by_literal(t, &ignored, LONG_MAX);
  }
  return cheaper_search<std::vector<clause*>>(
      super_state()->back_sub_work, [&](long* work, long limit) { return subsumed_by_literal(t, work, limit); },
      [&](long* work, long limit) { return subsumed_by_features(t, work, limit); });
}

void back_subsumption(clause* c) {
  if (!flag(BACK_SUB)) return;
  for (clause* d : subsumed_by(c)) {
    if (job_over() || !is_kept(d)) continue;
    stat(CLAUSES_BACK_SUBSUMED)++;
    if (flag(PRINT_BACK_SUB)) std::fprintf(out(), "%d back subsumes %d.\n", c->id, d->id);
    remove_kept(d);
  }
}

// The kept clauses that contain the term u; with lazy_rewrite only those
// whose subterms are filed (the active ones after the input): a passive
// clause that shares u waits until it is picked.
void clauses_containing(term* u, std::unordered_set<term*>& seen, std::vector<clause*>& out) {
  if (!seen.insert(u).second) return;
  if (is_atom(u)) {
    literal* l = atom_literal(u);
    if (l && is_kept(l->cont_cl) && (!lazy_rewrite() || terms_filed(l->cont_cl))) out.push_back(l->cont_cl);
    return;
  }
  for (rel* r = occurrences(u); r; r = r->next_occ)
    if (r->parent) clauses_containing(r->parent, seen, out);
}

// The kept clauses that the new unit equation c rewrites are replaced by
// their rewritten copies, which go through forward simplification.
void back_rewrite(clause* c) {
  SuperState* st = super_state();
  auto it = st->rewrite_by_clause.find(c->id);
  if (it == st->rewrite_by_clause.end()) return;
  std::vector<clause*> found;
  std::unordered_set<term*> seen;
  context* ctx = alloc_context();
  ctx->multiplier = 0;
  for (term* l : it->second) {
    const RewriteRule rule = st->rewrite[l];
    fpa_tree* tree = build_tree(l, INSTANCE, term_bound(), st->all_terms);
    if (!tree) continue;
    while (term* u = next_term(tree, 0)) {
      trail* tr = nullptr;
      if (!match(l, ctx, u, &tr)) continue;
      bool ok = rule.oriented;
      if (!ok) {
        term* r = apply(side_of(unit_literal(c)->atom, 3 - rule.side), ctx);
        ok = super_compare(u, r) == GREATER_THAN;
        zap_term(r);
      }
      undo_trail(tr);
      if (ok) clauses_containing(u, seen, found);
    }
  }
  release_context(ctx);
  std::unordered_set<int> done;
  for (clause* d : found) {
    if (d == c || !is_kept(d) || !done.insert(d->id).second) continue;
    clause* copy = copy_clause(d);
    append_rule(copy, Rule::Rw);
    append_history(copy, d->id);
    if (!rewrite_clause(copy)) {
      // The restrictions on positive equalities left it as it was.
      cl_del_unshared(copy);
      continue;
    }
    stat(CLAUSES_BACK_DEMODULATED)++;
    remove_kept(d);
    st->fresh.push_back(copy);
  }
}

// ---- forward simplification -----------------------------------------------

void delete_literal(clause* c, literal* l) {
  literal** p = &c->first_lit;
  while (*p != l) p = &(*p)->next_lit;
  *p = l->next_lit;
  l->atom->container = nullptr;
  zap_term(l->atom);
  free_literal(l);
}

// Removes the literals s != s.
void drop_trivial_disequations(clause* c) {
  for (literal* l = c->first_lit; l;) {
    literal* next = l->next_lit;
    if (!l->sign && is_eq_atom(l->atom) && term_identical(side_of(l->atom, 1), side_of(l->atom, 2)))
      delete_literal(c, l);
    l = next;
  }
}

bool is_equality_tautology(const clause* c) {
  for (const literal* l = c->first_lit; l; l = l->next_lit) {
    if (l->sign && is_eq_atom(l->atom) && term_identical(side_of(l->atom, 1), side_of(l->atom, 2)))
      return true;
    if (!is_eq_atom(l->atom)) continue;
    for (const literal* m = l->next_lit; m; m = m->next_lit) {
      if (m->sign == l->sign || !is_eq_atom(m->atom) || m->atom->sym_num != l->atom->sym_num) continue;
      if (term_identical(side_of(l->atom, 1), side_of(m->atom, 2)) &&
          term_identical(side_of(l->atom, 2), side_of(m->atom, 1)))
        return true;
    }
  }
  return is_tautology(c) != 0;
}

// The kept units without answer literals, by the sign of their literal.
void file_unit(clause* c, bool insert) {
  literal* l = unit_literal(c);
  if (!l || has_answer(c)) return;
  SuperState* st = super_state();
  fpa_index* idx = l->sign ? st->pos_units : st->neg_units;
  if (insert) {
    fpa_insert(l->atom, parm(FPA_LITERALS), idx);
  } else {
    fpa_delete(l->atom, parm(FPA_LITERALS), idx);
  }
}

// A kept unit (without answer literals) that contradicts an instance of
// literal l, or null.
clause* contradicting_unit(literal* l) {
  fpa_index* units = l->sign ? super_state()->neg_units : super_state()->pos_units;
  FlippedEquation flipped(l->atom);
  clause* found = nullptr;
  context* ctx = alloc_context();
  for (term* query : {l->atom, flipped.get()}) {
    if (!query || found) continue;
    fpa_tree* tree = build_tree(query, MORE_GEN, parm(FPA_LITERALS), units);
    if (!tree) continue;
    while (term* a = next_term(tree, 0)) {
      literal* ul = atom_literal(a);
      if (!ul || !ul->cont_cl || !is_kept(ul->cont_cl) || unit_literal(ul->cont_cl) != ul ||
          has_answer(ul->cont_cl))
        continue;
      trail* tr = nullptr;
      if (!match(a, ctx, query, &tr)) continue;
      undo_trail(tr);
      found = ul->cont_cl;
      zap_fpa_tree(tree);
      break;
    }
  }
  release_context(ctx);
  return found;
}

void unit_simplify(clause* c) {
  for (literal* l = c->first_lit; l;) {
    literal* next = l->next_lit;
    if (!answer_lit(l)) {
      if (clause* u = contradicting_unit(l)) {
        append_rule(c, Rule::UnitDel);
        append_history(c, u->id);
        stat(UNIT_DELETIONS)++;
        delete_literal(c, l);
      }
    }
    l = next;
  }
}

// Subsumption resolution: a literal L of c goes when a kept clause d (no
// answer literals) subsumes c with L negated.  No kept clause subsumes c
// itself (forward subsumption came first), so d maps a literal onto the
// negated L; resolving c with d on it gives c without L, which subsumes c.
// Each cut is recorded as "sres" and d; the clause is tried again after a
// cut.
void resolve_by_subsumption(clause* c) {
  bool cut = true;
  while (cut && literal_count(c) > 1) {
    cut = false;
    for (literal* l = c->first_lit; l; l = l->next_lit) {
      if (answer_lit(l)) continue;
      l->sign = l->sign ? 0 : 1;
      clause* d = subsumer_of(c);
      l->sign = l->sign ? 0 : 1;
      if (!d || has_answer(d)) continue;
      append_rule(c, Rule::SubRes);
      append_history(c, d->id);
      delete_literal(c, l);  // l is gone: start again from the first literal
      cut = true;
      break;
    }
  }
}

bool over_limit(clause* c) {
  if (parm(MAX_LITERALS) != -1 && literal_count(c) > parm(MAX_LITERALS)) return true;
  if (parm(MAX_DISTINCT_VARS) != -1 && distinct_variables(c) > parm(MAX_DISTINCT_VARS)) return true;
  if (parm(MAX_WEIGHT) != INT_MAX && clause_weight(c, purge_index()) > parm(MAX_WEIGHT)) return true;
  return false;
}

// Kept clause c starts to simplify: its rewrite rules, its subsumption
// filing, and the kept clauses it rewrites or subsumes.
void start_simplifying(clause* c) {
  if (!filed_when_picked(c)) file_for_subsumption(c, true);
  if (!rules_when_picked()) {
    add_rewrite_rules(c);
    back_rewrite(c);
  }
  // With lazy_back_sub the otter loop's kept clause subsumes backward when
  // it is picked (next_given).
  if (!lazy_back_sub()) back_subsumption(c);
}

void keep(clause* c) {
  cl_integrate(c);
  if (job_over()) return;
  note_goal_descent(c);
  // The loop reads the prover's kept-literal indexes only for unit
  // conflicts; its own indexes serve subsumption.
  index_kept_clause_units_only(c);
  if (!filed_when_picked(c)) file_kept_literals(c, true);
  append_clause(sos(), c);
  super_pick_weight(c);
  stat(CLAUSES_KEPT)++;
  if (flag(PRINT_KEPT)) {
    std::fprintf(out(), "** KEPT (pick-wt=%d): ", c->pick_weight);
    print_clause(out(), c);
  }
  const bool filed = terms_filed(c);
  if (filed) count_clause_terms(c, 1);
  detect_proof(c);
  if (job_over()) return;
  if (parm(MAX_PROOFS) != -1 && stat(EMPTY_CLAUSES) > 0 && stat(EMPTY_CLAUSES) >= parm(MAX_PROOFS)) {
    std::fprintf(out(), "\nSearch stopped by max_proofs option.\n");
    write_end_of_search();
    set_exit_code(EXIT_MAX_PROOFS);
    return;
  }
  if (c->container != sos()) {
    // The empty clause: reported and set aside by detect_proof.
    if (filed) count_clause_terms(c, -1);
    return;
  }
  enqueue(c);
  file_unit(c, true);
  if (discount()) return;
  start_simplifying(c);
}

// With destructive_er, a clause with a literal x != t (x not in t) gets its
// number and is replaced by its equality resolvent on that literal, which
// comes back here as a new clause.  It stays in the clause table, for the
// proofs, until the job ends.  Returns whether c was replaced.
bool replaced_by_er(clause* c, bool kept) {
  if (!super_options().destructive_er) return false;
  const int n = destructive_er_literal(c);
  if (n == 0) return false;
  if (kept) {
    unindex_kept_clause(c);
  } else {
    cl_integrate(c);
    note_goal_descent(c);
  }
  destructive_er(c, n);
  mark_for_deletion(c);
  super_state()->replaced_by_er = true;
  return true;
}

void process_new(clause* c) {
  SuperState* st = super_state();
  if (!renumber_clause_vars(c)) {
    stat(CLAUSES_VAR_DELETED)++;
    st->deleted_by_limit = true;
    cl_del_unshared(c);
    return;
  }
  if (replaced_by_er(c, false)) return;
  rewrite_clause(c);
  drop_trivial_disequations(c);
  remove_duplicate_literals(c);
  if (is_equality_tautology(c)) {
    stat(TAUTOLOGIES_DELETED)++;
    cl_del_unshared(c);
    return;
  }
  if (over_limit(c)) {
    stat(CLAUSES_WT_LIT_SK_DELETED)++;
    st->deleted_by_limit = true;
    cl_del_unshared(c);
    return;
  }
  unit_simplify(c);
  if (flag(FOR_SUB)) {
    clause* d = subsumer_of(c);
    if (d) {
      stat(CLAUSES_FORWARD_SUBSUMED)++;
      if (d->container == sos()) stat(SUBSUMED_BY_SOS)++;
      cl_del_unshared(c);
      return;
    }
    if (super_options().subsumption_resolution) resolve_by_subsumption(c);
  }
  keep(c);
}

bool out_of_time() {
  return parm(MAX_SECONDS) != -1 && elapsed_ms() / 1000 >= parm(MAX_SECONDS);
}

void process_fresh() {
  SuperState* st = super_state();
  long n = 0;
  while (!st->fresh.empty()) {
    std::vector<clause*> batch;
    batch.swap(st->fresh);
    for (clause* c : batch) {
      if (job_over() || (++n % 256 == 0 && out_of_time())) {
        cl_del_unshared(c);
        continue;
      }
      process_new(c);
    }
  }
}

clause* take_given() {
  SuperState* st = super_state();
  list* s = sos();
  if (!s || !s->first_cl || st->queued_count == 0) return nullptr;
  const long g = stat(CLAUSES_GIVEN);
  const int r = parm(PICK_GIVEN_RATIO);
  clause* c = nullptr;
  const long goal_ratio = super_options().goal_ratio;
  if (r != -1 && g % (static_cast<long>(r) + 1) == 0) {
    c = s->first_cl;
  } else if (goal_ratio > 0 && st->weight_picks++ % (goal_ratio + 1) != 0) {
    c = clause_by_id(least_queued(st->goal_queue));
  } else {
    c = clause_by_id(least_queued(st->queue));
  }
  if (!c) return nullptr;
  dequeue(c);
  remove_from_list(c);
  return c;
}

// The discount loop's check of a picked passive clause against the active
// clauses that came after it was kept: false when they rewrite it (its
// rewritten copy goes to the fresh clauses) or subsume it, and it is gone.
bool still_needed(clause* c) {
  clause* copy = copy_clause(c);
  append_rule(copy, Rule::Rw);
  append_history(copy, c->id);
  if (rewrite_clause(copy)) {
    remove_kept(c);
    super_state()->fresh.push_back(copy);
    return false;
  }
  cl_del_unshared(copy);
  if (flag(FOR_SUB)) {
    if (subsumer_of(c)) {
      stat(CLAUSES_FORWARD_SUBSUMED)++;
      remove_kept(c);
      return false;
    }
  }
  return true;
}

// lazy_rewrite's check of a picked passive clause: true when the rules
// rewrite it (its rewritten copy goes to the fresh clauses and it is
// gone), as backward rewriting would have done when they came.  It needs
// no subsumption test: a kept clause that subsumes it came either before
// it (forward subsumption deleted it then) or after it (backward
// subsumption did, or with lazy_back_sub the test after this one does),
// and its rewritten copy meets both as a new clause.
bool rewritten_when_picked(clause* c) {
  clause* copy = copy_clause(c);
  append_rule(copy, Rule::Rw);
  append_history(copy, c->id);
  if (!rewrite_clause(copy)) {
    // No rule applies, or the restrictions on positive equations left it
    // as it was.
    cl_del_unshared(copy);
    return false;
  }
  stat(CLAUSES_BACK_DEMODULATED)++;
  remove_kept(c);
  super_state()->fresh.push_back(copy);
  return true;
}

// lazy_back_sub's check of a picked passive clause: true when another kept
// clause subsumes it (it is gone then); otherwise it subsumes backward now,
// as it would have done when it was kept.  Either way no subsumption that
// the otter loop makes is lost: of two kept clauses of which one subsumes
// the other, the first picked meets the other here.
bool subsumed_when_picked(clause* c) {
  if (clause* d = flag(FOR_SUB) ? subsumer_of(c) : nullptr) {
    stat(CLAUSES_FORWARD_SUBSUMED)++;
    if (d->container == sos()) stat(SUBSUMED_BY_SOS)++;
    remove_kept(c);
    return true;
  }
  if (filed_when_picked(c)) {
    file_kept_literals(c, true);
    file_for_subsumption(c, true);
  }
  back_subsumption(c);
  return false;
}

// The next given clause: the picked one, and in the discount loop (or with
// lazy_rewrite or lazy_back_sub) the first picked one that its checks keep
// (the copies that the checks make are processed on the way).
clause* next_given() {
  for (;;) {
    clause* c = take_given();
    // Out of time, a picked clause is taken as it is; the loop then stops.
    if (!c || !(discount() || lazy_rewrite() || lazy_back_sub()) || out_of_time()) return c;
    if (discount()) {
      if (still_needed(c)) return c;
    } else if (!(lazy_rewrite() && rewritten_when_picked(c)) && !(lazy_back_sub() && subsumed_when_picked(c))) {
      return c;
    }
    process_fresh();
    if (job_over()) return nullptr;
  }
}

// The input clauses, usable first, become the passive clauses.
void take_input() {
  super_state()->passive_terms_filed = !discount();
  std::vector<clause*> order;
  list* u = usable();
  while (clause* c = u->first_cl) {
    unindex_usable_clause(c);
    remove_from_list(c);
    // Usable clauses had no pick weight; they are weighed as sos ones.
    super_pick_weight(c);
    order.push_back(c);
  }
  // With a conjecture the axioms are in usable and the negated goal in
  // sos: the clauses of sos are the goals, whose symbols weigh less in the
  // goal queue.
  const bool goals = !order.empty();
  list* s = sos();
  while (clause* c = s->first_cl) {
    remove_from_list(c);
    // The input phase weighed them without the ordering.
    if (weighted_weights()) super_pick_weight(c);
    order.push_back(c);
    if (goals) {
      for (const literal* l = c->first_lit; l; l = l->next_lit)
        if (!answer_lit(l)) note_goal_symbols(l->atom);
      if (super_options().goal_descendants) mark_goal_clause(c->id);
    }
  }
  // The symbols of the input are those of the whole search: the index
  // branches on the features they make.
  std::vector<FeatureVector> samples;
  for (const clause* c : order) samples.push_back(subsume_info(c).features);
  super_state()->sub_index.choose_levels(samples);
  for (clause* c : order) {
    // An input clause whose resolvent replaces it leaves the kept-literal
    // index, and the resolvent is processed as a new clause.
    if (replaced_by_er(c, true)) continue;
    append_clause(s, c);
    if (!filed_when_picked(c)) file_kept_literals(c, true);
    enqueue(c);
    file_unit(c, true);
    // In the discount loop the input clauses wait in passive like any
    // other kept clause.
    if (discount()) continue;
    // An input clause subsumed by one before it (such as an equation and
    // its copy with the sides exchanged) is dropped.
    clause* d = flag(FOR_SUB) ? subsumer_of(c) : nullptr;
    count_clause_terms(c, 1);
    if (!filed_when_picked(c)) file_for_subsumption(c, true);
    add_rewrite_rules(c);
    if (d) {
      stat(CLAUSES_FORWARD_SUBSUMED)++;
      if (d->container == s) stat(SUBSUMED_BY_SOS)++;
      remove_kept(c);
    }
  }
  // The input unit equations rewrite the other input clauses; in the
  // discount loop the resolvents of destructive equality resolution join
  // the passive clauses.
  if (discount()) {
    process_fresh();
    return;
  }
  for (clause* c : order) {
    if (job_over()) return;
    if (is_kept(c)) back_rewrite(c);
    process_fresh();
  }
  // With lazy_rewrite the input is simplified as above; from now on only
  // the active clauses have their subterms in all_terms.
  if (lazy_rewrite()) {
    for (clause* c = sos()->first_cl; c; c = c->next_cl) count_clause_terms(c, -1);
    super_state()->passive_terms_filed = false;
  }
}

const char* limit_name(int status) {
  switch (status) {
    case EXIT_MAX_GIVEN: return "max_given";
    case EXIT_MAX_SECONDS: return "max_seconds";
    case EXIT_MAX_GEN: return "max_gen";
    default: return "max_kept";
  }
}

// The end of the job unindexes every kept clause, one path list entry at a
// time, which on the long lists of a large search costs more than the
// search; the report is written by then, so the prover's own literal
// indexes are emptied at once instead, their records left to the release
// of the job's memory.
void release_kept_indexes() {
  for (int i = 0; i < FPA_INDEX_COUNT; i++) abandon_fpa_index(fpa_idx(i));
}

}  // namespace

SuperSession::SuperSession() {
  super_part().search = &state_;
  state_.into.fpa = alloc_fpa_index();
  state_.from.fpa = alloc_fpa_index();
  state_.pos_atoms.fpa = alloc_fpa_index();
  state_.neg_atoms.fpa = alloc_fpa_index();
  state_.rewrite_fpa = alloc_fpa_index();
  state_.all_terms = alloc_fpa_index();
  state_.pos_units = alloc_fpa_index();
  state_.neg_units = alloc_fpa_index();
  state_.active_pos = alloc_fpa_index();
  state_.active_neg = alloc_fpa_index();
  state_.kept_pos = alloc_fpa_index();
  state_.kept_neg = alloc_fpa_index();
  for (is_tree*& root : state_.sub_trees) root = get_is_tree();
}

SuperSession::~SuperSession() { super_part().search = nullptr; }

void SuperSession::release(bool report_written) {
  for (clause* c : state_.fresh) cl_del_unshared(c);
  state_.fresh.clear();
  for (fpa_index* idx : {state_.into.fpa, state_.from.fpa, state_.pos_atoms.fpa, state_.neg_atoms.fpa,
                         state_.rewrite_fpa, state_.all_terms, state_.pos_units, state_.neg_units,
                         state_.active_pos, state_.active_neg, state_.kept_pos, state_.kept_neg}) {
    if (report_written)
      abandon_fpa_index(idx);
    else
      clear_fpa_index(idx);
  }
  for (is_tree*& root_ref : state_.sub_trees) {
    is_tree** root = &root_ref;
    if (!*root) continue;
    zap_is_tree(*root);
    free_is_tree(*root);
    *root = nullptr;
  }
  state_.sub_key.clear();
  state_.sub_info.clear();
  state_.sub_digest.clear();
  state_.atom_clause.clear();
  state_.sub_scratch.reset();
}

int super_search() {
  if (!terms_state().sos) terms_state().sos = get_list();
  SuperSession session;
  setup_super_order({terms_state().usable, terms_state().sos});
  take_input();
  int status = search_status();
  clause* given = status == STATUS_CONTINUE ? next_given() : nullptr;
  std::fprintf(out(), "\n=========== start of search ===========\n");
  std::fflush(out());
  while (given && status == STATUS_CONTINUE) {
    stat(CLAUSES_GIVEN)++;
    if (flag(PRINT_GIVEN)) {
      std::fprintf(out(), "\ngiven clause #%ld: ", stat(CLAUSES_GIVEN));
      std::fprintf(out(), "(wt=%d) ", given->pick_weight);
      print_clause(out(), given);
      std::fflush(out());
    }
    index_usable_clause(given);
    append_clause(usable(), given);
    if (discount()) {
      // It becomes active: it simplifies from now on.
      count_clause_terms(given, 1);
      file_active_literals(given, true);
      start_simplifying(given);
    } else if (!super_state()->passive_terms_filed) {
      // lazy_rewrite: backward rewriting reaches it from now on.
      count_clause_terms(given, 1);
    }
    if (rules_when_picked() && !super_state()->rewrite_by_clause.count(given->id)) {
      // active_rules: a unit equation rewrites from now on (an input one
      // did from the start).
      add_rewrite_rules(given);
      back_rewrite(given);
    }
    activate_clause(given);
    super_inferences(given);
    process_fresh();
    if (job_over()) {
      session.release(true);
      release_kept_indexes();
      return 0;
    }
    status = search_status();
    if (status == STATUS_CONTINUE) {
      if (parm(CHANGE_LIMIT_AFTER) == stat(CLAUSES_GIVEN)) {
        parm(MAX_WEIGHT) = parm(NEW_MAX_WEIGHT);
        std::fprintf(out(), "\nreducing weight limit to %d.\n", parm(MAX_WEIGHT));
      }
      given = next_given();
    }
  }
  if (job_over()) {
    // A proof among the clauses that the discount loop's checks made.
    session.release(true);
    release_kept_indexes();
    return 0;
  }
  if (status == STATUS_CONTINUE) {
    status = EXIT_SOS_EMPTY;
    std::fprintf(out(), "\nSearch stopped because sos empty.\n");
    if (super_state()->deleted_by_limit) {
      std::fprintf(out(), "Saturated set: clauses were deleted by limits, satisfiability not shown.\n");
    } else if (frontend::dropped_axioms() > 0) {
      std::fprintf(out(), "%s\n", SATURATED_AFTER_SELECTION_LINE);
    } else if (super_state()->replaced_by_er) {
      std::fprintf(out(), "%s\n", SATURATED_AFTER_ER_LINE);
    } else {
      std::fprintf(out(), "%s\n", SATURATED_SATISFIABLE_LINE);
    }
  } else {
    std::fprintf(out(), "\nSearch stopped by %s option.\n", limit_name(status));
  }
  session.release(false);
  write_end_of_search();
  release_kept_indexes();
  return status;
}

}  // namespace tolvar
