// The index of the rewrite rules' left sides: a discrimination tree over
// their symbols in preorder, a variable standing for any subterm.  It
// returns the left sides that match a query term, a repeated variable
// checked at the leaf (the subterms it stands for must be the same), and
// unlike a path index its cost does not grow with the number of terms
// that share the query's symbols.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "terms/types.h"

namespace tolvar {

// A unit equation used for rewriting: its clause and whether its left side
// is greater than the right (oriented) or the sides are incomparable.
struct RewriteRule {
  clause* cl;
  int side;       // the side filed: 1 left, 2 right
  bool oriented;  // that side is greater than the other
};

class RewriteIndex {
 public:
  // A filed left side with its rule, which the leaf holds so that a
  // candidate needs no look-up elsewhere.
  struct Entry {
    term* l;
    RewriteRule rule;
  };
  // A leaf's entry with the numbers of its left side's variables in
  // preorder, when one of them occurs twice (empty otherwise), and each
  // variable's first place in that preorder.
  struct Filed {
    Entry entry;
    std::vector<int> repeated;
    std::vector<std::pair<int, int>> firsts;  // (variable, place)
  };
  // What a variable of a candidate's left side stands for in the query.
  struct Binding {
    int var;
    const term* value;
  };
  void insert(term* l, const RewriteRule& rule);
  void remove(term* l);
  // The filed left sides that are generalizations of t, with their rules,
  // in the order of the tree (variable kids first) and of insertion, and
  // the match of each: candidate i's variables stand for
  // bindings[starts[i] .. starts[i + 1]) (to the end for the last), each
  // variable once, in the order of their first occurrences.
  void candidates(const term* t, std::vector<Entry>& out, std::vector<Binding>& bindings,
                  std::vector<std::uint32_t>& starts) const;
  bool empty() const { return size_ == 0; }

 private:
  struct Node;
  using Kid = std::pair<int, std::unique_ptr<Node>>;
  struct Node {
    // By ascending symbol number, -1 (a variable) first: a node has few
    // kids, which a binary search over one block finds faster than a hash.
    std::vector<Kid> kids;
    std::vector<Filed> leaves;
    const Node* find(int key) const;
    Node* make(int key);
  };
  // The symbols of t in preorder (a variable -1, or with `numbered` -2
  // minus its number), and for each position the one after its subterm.
  static void flatten(const term* t, std::vector<int>& keys, std::vector<int>& next, bool numbered);
  // The candidates below n for the query's subterms todo_[0, k), with
  // their matches.
  void collect(const Node* n, size_t k, std::vector<Entry>& out, std::vector<Binding>& bindings,
               std::vector<std::uint32_t>& starts) const;
  // Whether the query's subterms at the variable positions taken on the
  // way to a leaf give one subterm to each repeated variable of f.
  bool repeats_agree(const Filed& f) const;
  // a and b are the same term (variables by number).
  static bool same_term(const term* a, const term* b);
  Node root_;
  long size_ = 0;
  // The query's subterms still to be read (see collect), and the
  // subterms that the variables on the current path stand for; kept for
  // their memory.
  mutable std::vector<const term*> todo_, var_at_;
};

}  // namespace tolvar
