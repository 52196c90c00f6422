// Clause derivations: the one vocabulary of clause histories.
//
// A clause's history (`parents`) is a list of int cells read left to
// right.  A negative entry above -1000 names the rule that made the clause
// (Rule); a positive entry is the number of a parent clause; an entry
// -1000 - n is a position marker: the n entries after it are positions
// (argument paths, literal numbers) that belong to the entry before the
// marker.  Everything that writes, reads or prints a history goes through
// this header: the encoder, the step iterator and the printer below.
#pragma once

#include <string>

#include "terms/types.h"

namespace tolvar {

// The rules, with their codes and their printed names.
enum class Rule : int {
  Binary = -1,       // "binary"
  Hyper = -2,        // "hyper"
  NegHyper = -3,     // "neg_hyper"
  Ur = -4,           // "ur"
  ParaInto = -5,     // "para_into"
  ParaFrom = -6,     // "para_from"
  LinkedUr = -7,     // "linked_ur"
  Gl = -8,           // "gL"
  Factor = -9,       // "factor"
  NewDemod = -10,    // "new_demod": a copy made to serve as a demodulator
  BackDemod = -11,   // "back_demod"
  Demod = -12,       // "demod"
  UnitDel = -13,     // "unit_del"
  Eval = -14,        // "eval"
  GlId = -15,        // "gL-id"
  FactorSimp = -16,  // "factor_simp"
  Copy = -17,        // "copy"
  Flip = -18,        // "flip"
  Clausify = -19,    // "clausify"
  // The superposition strategy's rules (prover/super), a range of their own:
  Sup = -101,        // "sup": superposition
  Er = -102,         // "er": equality resolution
  Ef = -103,         // "ef": equality factoring
  Ores = -104,       // "ores": ordered resolution
  Ofactor = -105,    // "ofactor": ordered factoring
  Rw = -106,         // "rw": rewriting with unit equations
  SubRes = -107,     // "sres": subsumption resolution with the clauses listed
};
inline constexpr Rule kFirstRule = Rule::Binary;
inline constexpr Rule kLastRule = Rule::Clausify;

// The history entry of a rule.
inline constexpr int rule_code(Rule r) { return static_cast<int>(r); }
inline constexpr Rule kFirstSuperRule = Rule::Sup;
inline constexpr Rule kLastSuperRule = Rule::SubRes;
// Whether an entry names a rule, and which.
inline constexpr bool is_rule_code(int v) {
  return (v <= rule_code(kFirstRule) && v >= rule_code(kLastRule)) ||
         (v <= rule_code(kFirstSuperRule) && v >= rule_code(kLastSuperRule));
}
inline constexpr Rule rule_of(int v) { return static_cast<Rule>(v); }
// The printed name of a rule.
const char* rule_name(Rule r);

// Position markers: the entry that announces n positions.
inline constexpr int kPositionMarkBase = -1000;
inline constexpr int position_marker(int n) { return kPositionMarkBase - n; }
inline constexpr bool is_position_marker(int v) { return v <= kPositionMarkBase; }
inline constexpr int positions_after(int marker) { return kPositionMarkBase - marker; }

// The encoder: a fresh history cell, and entries added at either end of a
// clause's history.
int_ptr* history_cell(int entry);
void append_history(clause* cl, int entry);
void append_rule(clause* cl, Rule r);
void push_history_front(clause* cl, int entry);

// The step iterator: the entries of a history that are not positions, in
// order, each with the position lists that follow it.
struct HistoryStep {
  bool has_entry;  // false only for position lists at the very front
  int entry;       // a rule code or a parent number
  bool is_rule() const { return has_entry && is_rule_code(entry); }
  Rule rule() const { return rule_of(entry); }
  // Calls f(position) for each position of the step, in order.
  template <class F>
  void for_each_position(F f) const {
    for (const int_ptr* p = tail; p != end;) {
      int n = positions_after(p->i);  // p is a marker here
      for (p = p->next; n > 0 && p != end; n--, p = p->next) f(p->i);
    }
  }
  const int_ptr* tail;  // the cells after the entry that belong to it
  const int_ptr* end;   // the first cell of the next step
};
class HistorySteps {
 public:
  explicit HistorySteps(const int_ptr* history) : p_(history) {}
  // The next step; false at the end of the history.
  bool next(HistoryStep* step);

 private:
  const int_ptr* p_;
};

// True when the history names rule r.
bool history_has_rule(const int_ptr* history, Rule r);

// The printer: the history as the report shows it between the brackets of
// a clause: rule names and parent numbers separated by commas, each
// position written ".n" after the entry it belongs to.
void append_history_text(std::string& o, const int_ptr* history);

// A derived clause that is not a demodulator copy: one proof step.
bool is_proof_step(const clause* cl);
// A clause copied from its parent to serve as a demodulator.
bool is_demod_copy(const clause* cl);

// Adds cl and all its ancestors to the two parallel lists (ascending clause
// number; the level list holds each clause's level) and returns cl's level.
// A parent that no longer exists is left out, with a warning on the report
// stream unless `warn` is false (a second walk of a proof already reported).
int collect_proof_clauses(clause* cl, clause_ptr** clauses, int_ptr** levels, bool warn = true);

// Releases the cells of two lists built by collect_proof_clauses.
void free_proof_lists(clause_ptr* clauses, int_ptr* levels);

// The number of derived clauses (other than demodulator copies) in cl's
// derivation, cl included.
int proof_step_count(clause* cl);

// The number of input-clause leaves of cl's derivation tree (a parent used
// twice counts twice); 1 for an input clause.  Saturates at INT_MAX.
int proof_weight_of(clause* cl);

}  // namespace tolvar
