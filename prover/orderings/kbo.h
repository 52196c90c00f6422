// The Knuth-Bendix ordering over the prover's terms.
//
// Every symbol has a weight and a place in a total precedence; a variable
// weighs 1.  s > t when every variable occurs in s at least as often as in
// t, and then w(s) > w(t), or the weights are equal and either s = f(..)
// and t = g(..) with f above g, or both have the same top symbol and the
// first argument pair that differs has s's argument greater, or s is
// f(...f(x)...) and t the variable x for a weight-0 unary f.
//
// The weights and the precedence come from the input by one heuristic
// (Kbo::from_symbols): every symbol weighs 1; the precedence puts symbols
// of higher arity above those of lower arity, and among the same arity the
// rarer symbol above the more frequent one (ties by symbol number, later
// symbols higher).  With `zero_unary` the most frequent unary function
// weighs 0 and is placed above all other symbols, which is the only place
// where a weight-0 unary symbol keeps the ordering well-founded.  Predicate
// symbols stand above all function symbols.
//
// Comparisons of two shared terms (both with a store serial number) are
// remembered per pair, since the same maximal sides of kept clauses are
// compared again at every inference that uses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "terms/types.h"

namespace tolvar {

struct KboSymbolCount {
  int sym_num;
  int arity;
  long occurrences;
  bool predicate;
};

class Kbo {
 public:
  Kbo() = default;

  // Where the precedence puts the predicate symbols: above every function
  // symbol (the heuristic described above), below them, or among them by
  // the same arity and frequency order.  A weight-0 unary symbol stays on
  // top in each.
  enum class PredicateRanks { AboveFunctions, BelowFunctions, AmongFunctions };
  // The heuristic described above.
  static Kbo from_symbols(const std::vector<KboSymbolCount>& symbols, bool zero_unary,
                          PredicateRanks predicates = PredicateRanks::AboveFunctions);

  // Sets one symbol's weight and precedence rank (higher rank = greater).
  void set_symbol(int sym_num, int weight, int rank);
  // Definitions of constants by ground terms, (c, t) for c = t: each c
  // that can be made to weigh more than its t does, so that the ordering
  // puts c above t and rewriting unfolds the definition.  A definition
  // whose t holds another defined constant waits for that one; one on a
  // cycle of definitions, or whose weight would pass kMaxDefinitionWeight,
  // is left as it is.  Returns the number of constants reweighed.
  int outweigh_definitions(const std::vector<std::pair<int, const term*>>& definitions);
  static constexpr long kMaxDefinitionWeight = 1L << 20;
  int weight_of(int sym_num) const {
    if (sym_num >= 0 && static_cast<std::size_t>(sym_num) < weight_.size() && weight_[sym_num] >= 0)
      return weight_[sym_num];
    return 1;
  }
  int rank_of(int sym_num) const {
    // A symbol the input did not have ranks below all that it had, by number.
    if (sym_num >= 0 && static_cast<std::size_t>(sym_num) < weight_.size() && weight_[sym_num] >= 0)
      return rank_[sym_num];
    return sym_num - (1 << 17);
  }
  // The weight-0 unary symbol, or 0.
  int zero_unary() const { return zero_unary_; }

  // LESS_THAN, GREATER_THAN, SAME_AS or NOT_COMPARABLE.  Variables are told
  // apart by their numbers, so both terms must be read in one clause (or
  // one instance of a clause).
  int compare(const term* s, const term* t);
  bool greater(const term* s, const term* t) { return compare(s, t) == GREATER_THAN; }

  // The binding of variable v for compare_instance, or null when v stands
  // for itself.
  using Binding = const term* (*)(const void* env, int v);
  // compare(s, rσ) for the instance rσ of r by `bound` (whose terms are
  // read as they are, without further bindings), without building it: a
  // rewrite rule that the ordering does not orient is used only on the
  // instances where the term it rewrites is greater.
  int compare_instance(const term* s, const term* r, Binding bound, const void* env);

  // Weight of a term (variables 1).
  long term_weight(const term* t) const;

  long cache_hits() const { return hits_; }
  void clear_cache() { cache_.clear(); }

 private:
  int compare_uncached(const term* s, const term* t);
  template <bool Instance>
  int compare_via(const term* s, const term* t, Binding bound, const void* env);
  // Adds the weight of t to *w and `sign` to the balance of each variable
  // occurrence.
  void balance(const term* t, int sign, long* w);
  // The same for the instance of t by `bound`.
  void balance_instance(const term* t, int sign, long* w, Binding bound, const void* env);

  std::vector<int> weight_;
  std::vector<int> rank_;
  int zero_unary_ = 0;
  // Variable balance for one comparison, by variable number.
  std::vector<int> var_balance_;
  std::vector<std::uint16_t> touched_;
  int positive_ = 0;  // variables with balance > 0
  int negative_ = 0;  // variables with balance < 0
  std::unordered_map<std::uint64_t, std::int8_t> cache_;
  long hits_ = 0;
};

// Counts the symbols of the clauses of the lists (atoms' top symbols are
// predicates).
std::vector<KboSymbolCount> count_symbols(const std::vector<const list*>& lists);

}  // namespace tolvar
