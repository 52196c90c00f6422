// The index of the rewrite rules' left sides: a discrimination tree over
// their symbols in preorder, a variable standing for any subterm.  It
// returns the left sides that may match a query term (a repeated variable
// is checked by the caller's matching), and unlike a path index its cost
// does not grow with the number of terms that share the query's symbols.
#pragma once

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
  void insert(term* l, const RewriteRule& rule);
  void remove(term* l);
  // The filed left sides that may be generalizations of t, with their rules.
  void candidates(const term* t, std::vector<Entry>& out) const;
  bool empty() const { return size_ == 0; }

 private:
  struct Node;
  using Kid = std::pair<int, std::unique_ptr<Node>>;
  struct Node {
    // By ascending symbol number, -1 (a variable) first: a node has few
    // kids, which a binary search over one block finds faster than a hash.
    std::vector<Kid> kids;
    std::vector<Entry> leaves;
    const Node* find(int key) const;
    Node* make(int key);
  };
  static void flatten(const term* t, std::vector<int>& keys, std::vector<int>& next);
  void collect(const Node* n, const std::vector<int>& keys, const std::vector<int>& next, size_t i,
               std::vector<Entry>& out) const;
  Node root_;
  long size_ = 0;
  // The flattened query of candidates(), kept for its memory.
  mutable std::vector<int> keys_, next_;
};

}  // namespace tolvar
