// The index of the rewrite rules' left sides: a discrimination tree over
// their symbols in preorder, a variable standing for any subterm.  It
// returns the left sides that may match a query term (a repeated variable
// is checked by the caller's matching), and unlike a path index its cost
// does not grow with the number of terms that share the query's symbols.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "terms/types.h"

namespace tolvar {

class RewriteIndex {
 public:
  void insert(term* l);
  void remove(term* l);
  // The filed terms that may be generalizations of t.
  void candidates(const term* t, std::vector<term*>& out) const;
  bool empty() const { return size_ == 0; }

 private:
  struct Node {
    std::unordered_map<int, std::unique_ptr<Node>> kids;  // -1: a variable
    std::vector<term*> leaves;
  };
  static void flatten(const term* t, std::vector<int>& keys, std::vector<int>& next);
  void collect(const Node* n, const std::vector<int>& keys, const std::vector<int>& next, size_t i,
               std::vector<term*>& out) const;
  Node root_;
  long size_ = 0;
};

}  // namespace tolvar
