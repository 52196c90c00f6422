// Subsumption of multisets for the superposition loop: what a clause's
// literals offer the test (computed once per clause and kept with every
// kept clause), a pre-filter on counts of signs, predicates, symbols and
// depth, and the search for a match of the literals of one clause onto
// distinct literals of another.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "terms/types.h"

namespace tolvar {

struct context;
struct trail;

// A non-answer literal of a clause as the subsumption test reads it.
struct SubsumeLit {
  const literal* lit;
  term* atom;
  std::uint32_t size;  // symbol and variable occurrences of the atom
  std::uint16_t sym;   // the predicate symbol
  bool pos;
  bool eq;  // an equation (its sides may be matched either way round)
};

// Bytes of the feature vector (each a saturating count, see subsume_info).
inline constexpr int SUBSUME_FEATURES = 64;

struct SubsumeInfo {
  int count = 0;                  // literals, answer literals included
  std::vector<SubsumeLit> lits;   // the non-answer literals, in clause order
  std::vector<std::uint16_t> order;  // indexes into lits, largest atom first
  // Counts that cannot decrease from a subsumer to a clause it subsumes
  // (every literal of the subsumer maps onto its own literal of the other
  // clause, whose atom is an instance): positive and negative literals,
  // literals per (predicate, sign) hashed into buckets, occurrences of
  // function symbols and constants hashed into buckets, all of them, and
  // the greatest depth of an atom.  Counts stop at 255.
  std::array<std::uint8_t, SUBSUME_FEATURES> features{};
};

// The part of a view that the pre-filter reads, to be kept in an array.
struct SubsumeDigest {
  int count = -1;  // -1: no view
  std::array<std::uint8_t, SUBSUME_FEATURES> features{};
};

// The subsumption view of c (its literals must stay as they are while the
// result is used).
SubsumeInfo subsume_info(const clause* c);

// No feature of d exceeds t's: without it d cannot subsume t.
inline bool features_allow(const SubsumeInfo& d, const SubsumeInfo& t) {
  unsigned over = 0;
  for (int i = 0; i < SUBSUME_FEATURES; i++) over |= d.features[i] > t.features[i];
  return over == 0;
}

inline bool features_allow(const SubsumeDigest& d, const SubsumeInfo& t) {
  unsigned over = 0;
  for (int i = 0; i < SUBSUME_FEATURES; i++) over |= d.features[i] > t.features[i];
  return over == 0;
}
inline bool features_allow(const SubsumeInfo& d, const SubsumeDigest& t) {
  unsigned over = 0;
  for (int i = 0; i < SUBSUME_FEATURES; i++) over |= d.features[i] > t.features[i];
  return over == 0;
}

// The search of map_subsumer: the literals of d to map, each with the
// literals of t it matches on its own, fewest first.  The caller keeps
// one for its searches, so that they reuse its memory.
struct MapPlan {
  struct Step {
    std::uint16_t lit;     // index in d.lits
    std::uint32_t first;   // its candidates in `cands`
    std::uint32_t count;
  };
  std::vector<Step> steps;
  std::vector<std::uint16_t> cands;
};

// Extends the match in ctx so that every literal of d except `skip` (whose
// image is marked in `taken` already) maps onto a literal of t of the same
// sign not marked in `taken` (indexes of t.lits, one flag each), no two onto
// the same one; an equation maps onto an equation with its sides either
// way round, as s = t and t = s say the same.  On success the bindings stay
// on *tr; on failure *tr and `taken` are as they were.  `plan` is scratch.
bool map_subsumer(const SubsumeInfo& d, const literal* skip, const SubsumeInfo& t, context* ctx, trail** tr,
                  std::vector<char>& taken, MapPlan& plan);

// d subsumes t as multisets: an instance of d maps its literals onto
// distinct literals of t (the number of literals is not compared here).
bool multiset_subsumes(const SubsumeInfo& d, const SubsumeInfo& t);

}  // namespace tolvar
