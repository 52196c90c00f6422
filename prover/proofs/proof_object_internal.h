// The records and steps behind build_proof_object, open to the tests.
#pragma once

#include <cstdio>
#include <utility>
#include <vector>

#include "terms/types.h"

namespace tolvar {

struct context;

// Node rules.
inline constexpr int PO_INPUT = 1;
inline constexpr int PO_INSTANTIATE = 2;
inline constexpr int PO_MERGE = 3;
inline constexpr int PO_RESOLVE = 4;
inline constexpr int PO_PARAMOD = 5;
inline constexpr int PO_FLIP = 6;

// One slot per variable number: the two parents of a step are kept apart
// by numbering the second one's variables from 64.
inline constexpr int PO_SUBST_SIZE = 128;

// A node of a proof object; taken from tp_alloc directly and given back
// with the job's memory.
struct proof_object_node {
  int id;
  int rule;
  int parent1;
  int parent2;
  int_ptr* position1;
  int_ptr* position2;
  term* subst[PO_SUBST_SIZE];
  clause* c;           // the clause derived (a private copy)
  int old_clause;      // the prover clause the node stands for, or 0
  int_ptr* map;        // prover literal i -> node literal (negative: sides exchanged)
  proof_object_node* next;
};

// A table of 100 buckets (key mod 100), each chain in ascending key.
// Inserting a key that is there ends the job abnormally.
class GenTab {
 public:
  void insert(int key, void* value);
  void* find(int key) const;

 private:
  static int bucket(int key);
  std::vector<std::pair<int, void*>> buckets[100];
};

// The proof object under construction; its destructor releases the node
// clauses, substitutions and position lists.
class ProofObject {
 public:
  ProofObject() = default;
  ~ProofObject();
  ProofObject(const ProofObject&) = delete;
  ProofObject& operator=(const ProofObject&) = delete;

  // Translates one prover clause (its parents already translated); false
  // when the translation failed (after an abnormal end, or without one for
  // a rule that has no translation).
  bool translate(clause* cl);

  proof_object_node* first = nullptr;
  proof_object_node* last = nullptr;
  int last_id = 0;
  bool failed = false;
  GenTab clause_by_number;  // prover clause number -> clause
  GenTab node_by_clause;    // prover clause number -> node standing for it
  GenTab node_by_id;        // node number -> node

  // The primitive steps; each makes one node and returns it.
  proof_object_node* add(int rule, clause* c);
  proof_object_node* instantiate(proof_object_node* parent, context* ctx, bool always);
  proof_object_node* resolve(proof_object_node* neg, int npos, proof_object_node* pos, int ppos);
  proof_object_node* merge(proof_object_node* parent, int pos);
  proof_object_node* flip(proof_object_node* parent, int pos);
  proof_object_node* paramod(proof_object_node* from, int from_lit, int side,
                             proof_object_node* into, const std::vector<int>& into_pos);

 private:
  bool fail(const char* msg);
  bool fail_recorded();
  proof_object_node* node_of(int clause_id);
  proof_object_node* rename_to_small(proof_object_node* n, bool only_if_large);
  proof_object_node* resolve_pair(proof_object_node* a, int pa, proof_object_node* b, int pb,
                                  const char* unify_msg);
  proof_object_node* demod_step(proof_object_node* cur, int demod_id, const clause* prover_cl);
  proof_object_node* unit_del_step(proof_object_node* cur, int unit_id);
  proof_object_node* factor_simp_step(proof_object_node* cur);
  proof_object_node* orient_step(proof_object_node* cur);
  bool finish(proof_object_node* cur, clause* cl, const std::vector<int>& h, size_t at);
  bool stand_for(proof_object_node* n, clause* cl, const std::vector<int>& map);
  bool translate_paramod(clause* cl, const std::vector<int>& h);
  bool translate_clash(clause* cl, const std::vector<int>& h);
};

// Pairs the literals of c2 with those of c1 (variants, equalities also
// with sides exchanged); map[i] is the position in c2 of c1's literal i+1,
// negative when exchanged.  Ends the job abnormally when impossible.
bool match_clauses(clause* c1, clause* c2, std::vector<int>& map);

void print_proof_object_term(std::FILE* fp, const term* t);
void print_proof_object_clause(std::FILE* fp, const clause* c);
const char* proof_rule_name(int rule);
// False (after an abnormal end) for a node with an unknown rule.
bool print_proof_object_node(std::FILE* fp, const proof_object_node* n);

}  // namespace tolvar
