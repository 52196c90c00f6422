// The search state of the superposition strategy, shared by its loop, its
// rules and its simplification.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "index/fpa.h"
#include "index/fsub_tree.h"
#include "super/feature_index.h"
#include "super/rewrite_index.h"
#include "super/super_part.h"
#include "super/super_subsume.h"
#include "terms/types.h"

namespace tolvar {

// A non-variable subterm of an active clause where superposition may
// replace: clause, literal number (from 1) and the argument path from the
// atom (first step: the side or argument of the atom).
struct IntoPlace {
  clause* cl;
  int lit;
  std::vector<int> path;
};

// A side of an eligible positive equality of an active clause that may be
// used to superpose from: clause, literal number, side (1 or 2).
struct FromPlace {
  clause* cl;
  int lit;
  int side;
};

// An eligible non-equality literal of an active clause.
struct AtomPlace {
  clause* cl;
  int lit;
};

// One FPA index whose entries are places: a term is filed once, however
// many places it stands for.
template <class Place>
struct PlaceIndex {
  fpa_index* fpa = nullptr;
  std::unordered_map<term*, std::vector<Place>> places;
  std::vector<std::pair<term*, Place>> variables;  // variable terms, not filed

  void add(term* t, const Place& p, int bound);
  void remove_clause(term* t, const clause* cl, int bound);
};

// What an active clause filed, so that it can take it out again.
struct ActiveRecord {
  bool selected = false;  // its eligible literals are selected ones
  std::vector<term*> into_terms;
  std::vector<term*> from_terms;
  std::vector<term*> pos_atoms;
  std::vector<term*> neg_atoms;
};

// A heap of (key, clause number) pairs, least on top; entries of clauses
// that have left are dropped when they come to the top (see
// SuperState::queued), so taking a clause out costs nothing.
template <class Key>
using PassiveQueue = std::priority_queue<std::pair<Key, int>, std::vector<std::pair<Key, int>>,
                                         std::greater<std::pair<Key, int>>>;

// The work of forward subsumption's two searches for subsumers with more
// than one literal on the sampled queries.
struct SubsumeWork {
  long queries = 0;
  long samples = 0;
  long tree = 0;
  long features = 0;
};

struct SuperState {
  PlaceIndex<IntoPlace> into;
  PlaceIndex<FromPlace> from;
  PlaceIndex<AtomPlace> pos_atoms;
  PlaceIndex<AtomPlace> neg_atoms;
  std::unordered_map<int, ActiveRecord> active;  // by clause number

  // Rewrite rules by filed side.
  fpa_index* rewrite_fpa = nullptr;  // unused by forward rewriting, kept empty
  RewriteIndex rewrite_tree;
  std::unordered_map<term*, RewriteRule> rewrite;
  std::unordered_map<int, std::vector<term*>> rewrite_by_clause;

  // Every non-variable, non-atom subterm of a kept clause (for backward
  // rewriting), with its number of occurrences in kept clauses.
  fpa_index* all_terms = nullptr;
  std::unordered_map<term*, int> term_count;

  // The atoms of the kept units without answer literals, by sign (unit
  // subsumption resolution).
  fpa_index* pos_units = nullptr;
  fpa_index* neg_units = nullptr;

  // The discount loop's backward subsumption: the atoms of the active
  // clauses' literals, by sign (the kept-literal index holds the passive
  // clauses too, which that loop checks when they are picked).
  fpa_index* active_pos = nullptr;
  fpa_index* active_neg = nullptr;
  // The otter loop's backward subsumption: the atoms of every kept
  // clause's literals, by sign (the prover's kept-literal indexes hold only
  // the units of the loop's kept clauses, for unit conflicts).
  fpa_index* kept_pos = nullptr;
  fpa_index* kept_neg = nullptr;

  // Forward subsumption (see subsumer_of): the heaviest literal of every
  // kept clause in a discrimination tree, by (unit or longer, sign), with
  // the atom filed by clause number; the longer clauses also by their
  // features, and the work of the two ways of finding them.
  is_tree* sub_trees[4] = {};
  is_tree* sub_tree(bool unit, bool pos) const { return sub_trees[(unit ? 2 : 0) + (pos ? 1 : 0)]; }
  std::unordered_map<int, term*> sub_key;
  FeatureIndex sub_index;
  SubsumeWork sub_work;
  // The same for backward subsumption.
  SubsumeWork back_sub_work;
  // The subsumption views of kept clauses by number, one for a clause
  // looked at outside them, and the flags of the literals taken by a match.
  std::vector<std::unique_ptr<SubsumeInfo>> sub_info;
  // The literal count and the features of those views, by clause number,
  // side by side (count -1: no view), and the number of the clause of each
  // atom filed in kept_pos/kept_neg or active_pos/active_neg, by fpa_id:
  // a subsumption candidate whose counts rule it out is passed over
  // without a visit to its literal, its clause or its view.
  std::vector<SubsumeDigest> sub_digest;
  std::vector<int> atom_clause;
  std::unique_ptr<SubsumeInfo> sub_scratch;
  std::vector<char> sub_taken;
  MapPlan sub_plan;

  // Passive clauses by (pick weight, number), least first; sos holds them
  // by age.
  PassiveQueue<int> queue;
  // Passive clauses by (goal weight, number) when goal_ratio is not 0.
  PassiveQueue<long> goal_queue;
  // By clause number: the clause is in the queues (sos).  An entry of a
  // clause that left them stays in the heaps until it comes to the top.
  std::vector<char> queued;
  long queued_count = 0;
  long weight_picks = 0;

  // The symbols of the goals (the input clauses of sos when usable held
  // the others), by symbol number.
  std::vector<char> goal_symbol;
  // By clause number: the clause is a goal or descends from one (a parent
  // in its history is one), for goal_descendants.
  std::vector<char> goal_clause;

  // New clauses waiting for forward simplification.
  std::vector<clause*> fresh;

  // The subterms of the passive clauses (sos) are in all_terms, so that
  // backward rewriting reaches them: in the otter loop, and with
  // lazy_rewrite only until the input is processed (the active clauses'
  // subterms are there in both loops).
  bool passive_terms_filed = true;

  bool deleted_by_limit = false;
  // destructive_er replaced a clause: a saturated set then does not show
  // that the input is satisfiable (the resolvent may be larger than the
  // clause, which the completeness argument does not cover).
  bool replaced_by_er = false;
  // max_seconds ran out while the given clause's inferences were made:
  // the rest of them are not made (the search stops after this clause).
  bool out_of_time = false;
  long inference_tries = 0;
};

// The running job's state (null outside the strategy's search).
inline SuperState* super_state() { return super_part().search; }

// A search state for the lifetime of the object, with its empty indexes;
// release() gives back the waiting new clauses and empties the indexes:
// their entries go back to the pools one by one before the report is
// written (whose memory block counts them), and are left to the job's
// memory release after it.  The job's memory release takes the rest.
class SuperSession {
 public:
  SuperSession();
  ~SuperSession();
  SuperSession(const SuperSession&) = delete;
  SuperSession& operator=(const SuperSession&) = delete;
  SuperState& state() { return state_; }
  void release(bool report_written);

 private:
  SuperState state_;
};

// Literal numbers (from 1) of the literals of cl that inferences may use,
// in order; `selected` tells whether they were chosen by the selection
// function.  Answer literals are never eligible.
std::vector<int> eligible_literals(clause* cl, bool* selected);

// The selection function of the option `selection` on cl: the literal
// numbers it selects (none, one, or all negative literals).
std::vector<int> select_literals(clause* cl);

// Generating inferences of the given clause with itself and the active
// clauses; the conclusions are appended to super_state()->fresh.
void super_inferences(clause* given);

// Destructive equality resolution: the number (from 1) of the first
// literal x != t of c, x a variable that does not occur in t (answer
// literals aside), or 0.  Such a clause says no more than its equality
// resolvent on that literal, C with x replaced by t, which therefore
// replaces it.
int destructive_er_literal(clause* c);
// Hands the equality resolvent of c (a clause with a number) on its
// literal n to the new clauses.
void destructive_er(clause* c, int n);

// Files an active clause's eligible places in the inference indexes, and
// takes them out again.
void activate_clause(clause* c);
void deactivate_clause(clause* c);

// A literal of an instantiated clause.
struct ILit {
  bool pos;
  term* atom;
  bool answer;
};

// Literal k of lits is maximal among the non-answer literals: no other is
// greater; with `strict` also none is equal.
bool literal_maximal(const std::vector<ILit>& lits, int k, bool strict);

}  // namespace tolvar
