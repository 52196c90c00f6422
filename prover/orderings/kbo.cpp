// The Knuth-Bendix ordering: weights, precedence and the comparison.
#include "orderings/kbo.h"

#include <algorithm>

#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// Ranks of predicate symbols start here when they stand above every
// function symbol.
constexpr int PREDICATE_RANK_BASE = 1 << 20;
// The rank of a weight-0 unary symbol: above all others.
constexpr int TOP_RANK = 1 << 28;

// Adds the symbols of t to three tables indexed by symbol number, which grow together so that one
// size test covers them all. Variables are skipped. In f(a,a), f is counted once with arity 2 and
// a twice with arity 0.
void count_term(const term* t, bool predicate, std::vector<long>& occ,
                std::vector<int>& arity, std::vector<char>& pred) {
  if (t->type == VARIABLE) return;
  const int s = t->sym_num;
  if (static_cast<size_t>(s) >= occ.size()) {
    occ.resize(s + 1, 0);
    arity.resize(s + 1, -1);
    pred.resize(s + 1, 0);
  }
  occ[s]++;
  arity[s] = t->type == COMPLEX ? arg_count(t) : 0;
  if (predicate) pred[s] = 1;
  if (t->type == COMPLEX) {
    // Arguments are passed as non-predicates, so only the top symbol of an atom is marked.
    for (const rel* r = t->first_arg; r; r = r->next_arg) count_term(r->arg, false, occ, arity, pred);
  }
}

bool identical(const term* s, const term* t) { return s == t || term_identical(s, t); }

bool var_occurs(const term* x, const term* t) {
  if (t->type == VARIABLE) return t->varnum == x->varnum;
  if (t->type != COMPLEX) return false;
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (var_occurs(x, r->arg)) return true;
  return false;
}

}  // namespace

// Null lists are skipped. The result is in ascending symbol number and has no entry for a symbol
// that does not occur.
std::vector<KboSymbolCount> count_symbols(const std::vector<const list*>& lists) {
  std::vector<long> occ;
  std::vector<int> arity;
  std::vector<char> pred;
  for (const list* l : lists) {
    if (!l) continue;
    for (const clause* c = l->first_cl; c; c = c->next_cl) {
      for (const literal* lit = c->first_lit; lit; lit = lit->next_lit) {
        const term* a = lit->atom;
        if (!a || a->type == VARIABLE) continue;
        // For an equation, positive or negative, just the two sides are counted. The equality
        // symbol gets no entry, and the top symbols of the sides count as functions.
        const bool eq = atom_kind(lit->atom) == POS_EQ || atom_kind(lit->atom) == NEG_EQ;
        if (eq) {
          for (const rel* r = a->first_arg; r; r = r->next_arg) count_term(r->arg, false, occ, arity, pred);
        } else {
          count_term(a, true, occ, arity, pred);
        }
      }
    }
  }
  std::vector<KboSymbolCount> out;
  for (size_t s = 0; s < occ.size(); s++) {
    if (occ[s] == 0) continue;
    out.push_back({static_cast<int>(s), arity[s], occ[s], pred[s] != 0});
  }
  return out;
}

// Gives each listed symbol a weight and a distinct rank, both from its arity and frequency. Ranks
// run up from 1 in sorted order: with a (5 times), b (2 times) and a binary f, the ranks are a =
// 1, b = 2, f = 3.
Kbo Kbo::from_symbols(const std::vector<KboSymbolCount>& symbols, bool zero_unary,
                      PredicateRanks predicates) {
  Kbo k;
  std::vector<KboSymbolCount> fun;
  std::vector<KboSymbolCount> preds;
  // Ranked among the functions, predicates count as functions here.
  for (const KboSymbolCount& s : symbols)
    (s.predicate && predicates != PredicateRanks::AmongFunctions ? preds : fun).push_back(s);
  // Ascending precedence: lower arity first; among one arity the more
  // frequent symbol first; then by symbol number.
  auto order = [](const KboSymbolCount& a, const KboSymbolCount& b) {
    if (a.arity != b.arity) return a.arity < b.arity;
    if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
    return a.sym_num < b.sym_num;
  };
  std::sort(fun.begin(), fun.end(), order);
  std::sort(preds.begin(), preds.end(), order);
  int zero = 0;
  if (zero_unary) {
    long best = -1;
    for (const KboSymbolCount& s : fun) {
      // The strict comparison keeps the first of equally frequent symbols, which after the sort is
      // the one with the lowest number. Predicates are excluded because they can be in `fun` when
      // they rank among the functions.
      if (s.arity == 1 && !s.predicate && s.occurrences > best) {
        best = s.occurrences;
        zero = s.sym_num;
      }
    }
  }
  int rank = 1;
  if (predicates == PredicateRanks::BelowFunctions)
    for (const KboSymbolCount& s : preds) k.set_symbol(s.sym_num, 1, rank++);
  for (const KboSymbolCount& s : fun) {
    // The chosen symbol gets its rank below instead. With `zero` still 0, none was chosen.
    if (s.sym_num == zero) continue;
    k.set_symbol(s.sym_num, 1, rank++);
  }
  if (zero != 0) {
    // A Knuth-Bendix ordering admits a unary symbol of weight 0 only if it is greatest in the
    // precedence; otherwise f(t) and t, which weigh the same, could not be ordered consistently.
    k.set_symbol(zero, 0, TOP_RANK);
    k.zero_unary_ = zero;
  }
  if (predicates == PredicateRanks::AboveFunctions) {
    rank = PREDICATE_RANK_BASE;
    for (const KboSymbolCount& s : preds) k.set_symbol(s.sym_num, 1, rank++);
  }
  return k;
}

// Entries opened by the growth but not set yet hold weight -1 and rank 0. A negative symbol number
// is ignored.
void Kbo::set_symbol(int sym_num, int weight, int rank) {
  if (sym_num < 0) return;
  if (static_cast<size_t>(sym_num) >= weight_.size()) {
    weight_.resize(sym_num + 1, -1);
    rank_.resize(sym_num + 1, 0);
  }
  weight_[sym_num] = weight;
  rank_[sym_num] = rank;
  if (weight == 0) zero_unary_ = sym_num;
  // Cached results were computed with the old weights and ranks, so any change makes them stale.
  cache_.clear();
}

// Makes each constant c heavier than the term t that defines it, and returns how many weights were
// set. A definition waits until the constants used in its t have their final weight. With all
// weights 1, c = f(d) and d = f(a): d is done first and gets 2 + 1 = 3, then c gets 1 + 3 + 1 = 5.
int Kbo::outweigh_definitions(const std::vector<std::pair<int, const term*>>& definitions) {
  std::vector<std::pair<int, const term*>> pending = definitions;
  int done = 0;
  bool progress = true;
  // Each pass has to settle at least one definition, or the loop ends. Definitions that use each
  // other's constants in a circle thus stay pending and keep their old weights.
  while (progress && !pending.empty()) {
    progress = false;
    for (size_t i = 0; i < pending.size();) {
      const auto [c, t] = pending[i];
      bool waits = false;
      for (const auto& other : pending)
        if (other.first != c && symbol_occurs(other.first, t)) waits = true;
      if (waits) {
        i++;
        continue;
      }
      const long w = term_weight(t) + 1;
      // A weight over the limit is not set, which also keeps the cast to int in range. The
      // definition is still dropped from `pending`, so those that wait for it go on with its old
      // weight.
      if (w <= kMaxDefinitionWeight) {
        set_symbol(c, static_cast<int>(w), rank_of(c));
        done++;
      }
      pending.erase(pending.begin() + static_cast<long>(i));
      progress = true;
    }
  }
  return done;
}

// A variable weighs 1, the same value that balance() adds, so weights from here agree with those
// in compare().
long Kbo::term_weight(const term* t) const {
  if (t->type == VARIABLE) return 1;
  long w = weight_of(t->sym_num);
  if (t->type == COMPLEX) {
    for (const rel* r = t->first_arg; r; r = r->next_arg) w += term_weight(r->arg);
  }
  return w;
}

// Adds sign times the weight of t to `*w` and its variable occurrences to var_balance_. Called
// with +1 for s and -1 for t, it leaves per variable the occurrences in s minus those in t.
// positive_ and negative_ count the variables above and below 0.
void Kbo::balance(const term* t, int sign, long* w) {
  if (t->type == VARIABLE) {
    *w += sign;
    const int v = t->varnum;
    if (static_cast<size_t>(v) >= var_balance_.size()) var_balance_.resize(v + 1, 0);
    int& b = var_balance_[v];
    // Records the variable for the reset after the comparison. One that returns to 0 and is met
    // again is listed twice, which only resets it twice.
    if (b == 0) touched_.push_back(static_cast<std::uint16_t>(v));
    // The variable is taken out of its old group before the change and put into its new one after
    // it. For f(x,x) against g(x), x goes 1, 2, 1 and positive_ ends at 1, not 2.
    if (b > 0) positive_--;
    if (b < 0) negative_--;
    b += sign;
    if (b > 0) positive_++;
    if (b < 0) negative_++;
    return;
  }
  *w += static_cast<long>(sign) * weight_of(t->sym_num);
  if (t->type == COMPLEX) {
    for (const rel* r = t->first_arg; r; r = r->next_arg) balance(r->arg, sign, w);
  }
}

void Kbo::balance_instance(const term* t, int sign, long* w, Binding bound, const void* env) {
  if (t->type == VARIABLE) {
    const term* b = bound(env, t->varnum);
    // A bound term is counted as it stands, without applying the binding to its own variables; an
    // unbound variable stands for itself.
    balance(b ? b : t, sign, w);
    return;
  }
  *w += static_cast<long>(sign) * weight_of(t->sym_num);
  if (t->type == COMPLEX) {
    for (const rel* r = t->first_arg; r; r = r->next_arg) balance_instance(r->arg, sign, w, bound, env);
  }
}

namespace {

// s is the instance of t by `bound`.
bool identical_instance(const term* s, const term* t, Kbo::Binding bound, const void* env) {
  if (t->type == VARIABLE) {
    const term* b = bound(env, t->varnum);
    return identical(s, b ? b : t);
  }
  if (s->type != t->type || s->sym_num != t->sym_num) return false;
  const rel* a = s->first_arg;
  const rel* b = t->first_arg;
  for (; a && b; a = a->next_arg, b = b->next_arg)
    if (!identical_instance(a->arg, b->arg, bound, env)) return false;
  return !a && !b;
}

// Variable x occurs in the instance of t by `bound`.
bool var_occurs_instance(const term* x, const term* t, Kbo::Binding bound, const void* env) {
  if (t->type == VARIABLE) {
    const term* b = bound(env, t->varnum);
    return b ? var_occurs(x, b) : t->varnum == x->varnum;
  }
  for (const rel* r = t->first_arg; r; r = r->next_arg)
    if (var_occurs_instance(x, r->arg, bound, env)) return true;
  return false;
}

}  // namespace

// Results are cached under the pair of store ids when both are nonzero. The key is ordered: s
// fills the upper 32 bits and t the lower, so (s,t) and (t,s) are separate entries.
int Kbo::compare(const term* s, const term* t) {
  if (s == t) return SAME_AS;
  const bool cacheable = s->store_id != 0 && t->store_id != 0;
  std::uint64_t key = 0;
  if (cacheable) {
    key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s->store_id)) << 32) |
          static_cast<std::uint32_t>(t->store_id);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
      hits_++;
      return it->second;
    }
  }
  const int r = compare_uncached(s, t);
  if (cacheable) cache_.emplace(key, static_cast<std::int8_t>(r));
  return r;
}

int Kbo::compare_uncached(const term* s, const term* t) { return compare_via<false>(s, t, nullptr, nullptr); }

// Gives the result of comparing s with the instance of r without building that instance. Whole
// instances are not cached, but a subterm that is a bound variable goes through compare() and can
// be.
int Kbo::compare_instance(const term* s, const term* r, Binding bound, const void* env) {
  return compare_via<true>(s, r, bound, env);
}

// The comparison of s with t, or with t's instance by `bound` (Instance):
// the instance is read through the binding where it would have a variable.
template <bool Instance>
int Kbo::compare_via(const term* s, const term* t, Binding bound, const void* env) {
  if constexpr (Instance) {
    if (t->type == VARIABLE) {
      const term* b = bound(env, t->varnum);
      return compare(s, b ? b : t);
    }
  }
  if (s->type == VARIABLE) {
    if constexpr (Instance) {
      // t is not a variable here, so if s occurs in the instance it is a proper subterm and
      // therefore less. Otherwise a substitution for s could turn the result round.
      return var_occurs_instance(s, t, bound, env) ? LESS_THAN : NOT_COMPARABLE;
    } else {
      if (t->type == VARIABLE) return s->varnum == t->varnum ? SAME_AS : NOT_COMPARABLE;
      return var_occurs(s, t) ? LESS_THAN : NOT_COMPARABLE;
    }
  }
  if constexpr (!Instance) {
    if (t->type == VARIABLE) return var_occurs(t, s) ? GREATER_THAN : NOT_COMPARABLE;
  }
  auto same = [&](const term* a, const term* b) {
    if constexpr (Instance) {
      return identical_instance(a, b, bound, env);
    } else {
      return identical(a, b);
    }
  };
  if (same(s, t)) return SAME_AS;

  long w = 0;
  positive_ = negative_ = 0;
  balance(s, 1, &w);
  if constexpr (Instance) {
    balance_instance(t, -1, &w, bound, env);
  } else {
    balance(t, -1, &w);
  }
  // The counts are copied and the balances set back to 0 before the arguments are compared,
  // because the recursive calls use the same members. Resetting just the touched variables avoids
  // a pass over the whole vector.
  const int pos = positive_;
  const int neg = negative_;
  for (std::uint16_t v : touched_) var_balance_[v] = 0;
  touched_.clear();

  // Weight, precedence or arguments may favour s, but s is greater only if no variable occurs more
  // often in t. With weights 1, f(f(x)) outweighs g(y) by 3 to 2, yet y makes neg 1 and the two
  // are not comparable.
  auto greater_if = [&]() { return neg == 0 ? GREATER_THAN : NOT_COMPARABLE; };
  auto less_if = [&]() { return pos == 0 ? LESS_THAN : NOT_COMPARABLE; };
  if (w > 0) return greater_if();
  if (w < 0) return less_if();
  if (s->sym_num != t->sym_num) {
    return rank_of(s->sym_num) > rank_of(t->sym_num) ? greater_if() : less_if();
  }
  if (s->type != COMPLEX || t->type != COMPLEX) return NOT_COMPARABLE;
  const rel* a = s->first_arg;
  const rel* b = t->first_arg;
  for (; a && b; a = a->next_arg, b = b->next_arg) {
    // The first pair of arguments that differ decides alone. If that pair is not comparable, later
    // arguments are not tried, and even a decided pair still has to pass the variable condition of
    // the whole terms.
    if (same(a->arg, b->arg)) continue;
    int r;
    if constexpr (Instance) {
      r = compare_via<true>(a->arg, b->arg, bound, env);
    } else {
      r = compare(a->arg, b->arg);
    }
    if (r == GREATER_THAN) return greater_if();
    if (r == LESS_THAN) return less_if();
    return NOT_COMPARABLE;
  }
  return SAME_AS;
}

}  // namespace tolvar
