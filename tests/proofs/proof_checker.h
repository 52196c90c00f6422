// An independent checker for the proofs in a report.
//
// It reads the proof blocks of a report as text, and for every clause of a
// proof recomputes what its history says it was made from: a binary
// resolvent of the two named clauses (on the named literal positions), a
// factor, a copy, followed by the simplifications the history lists
// (factor simplification, unit deletion) and the silent merging of
// identical literals.  The derived clause must be a variant (equal up to
// variable renaming and literal order) of one of the recomputed clauses.
// An input clause (empty history) must be a variant of a clause of the
// job's input lists.  It shares no code with the prover's inference rules:
// terms, unification and matching are its own.
#pragma once

#include <string>
#include <vector>

namespace tolvar::testing {

struct ProofCheck {
  int proofs = 0;            // proof blocks found
  int steps = 0;             // derived clauses checked
  std::vector<std::string> errors;  // one line per clause that failed
  // Clauses made by rules this checker does not know (paramodulation,
  // hyperresolution, ...), and input clauses of jobs with formula lists,
  // whose clauses come from clausification: neither confirmed nor refuted.
  std::vector<std::string> unchecked;
};

// `job_text` supplies the input clauses and the flag prog_synthesis.
ProofCheck check_report_proofs(const std::string& job_text, const std::string& report);

// A TSTP proof (the lines between "% SZS output start" and "% SZS output
// end" of `output`) of the TPTP problem at `problem_path`.  Every line must
// parse; an input clause (source file(PATH, NAME)) must be a variant of
// the problem's cnf formula NAME, an input formula must be the problem's
// fof formula NAME, a negated conjecture must negate the conjectures it
// cites, every cited parent must stand earlier, the derived clauses are
// recomputed as check_report_proofs does (plus hyperresolution), and the
// last clause must be $false.  A skolemize step must be its parent (in
// negation normal form) with each existential replaced by a term of one of
// the symbols it lists as new, symbols found nowhere before, whose
// arguments hold every universal variable the existential depends on.  A
// clausify step must follow from its parent, a formula without
// existentials: some instance of the parent's matrix implies the clause
// propositionally.  A search that grows too large counts as unchecked.
struct TstpCheck {
  int steps = 0;  // derived clauses recomputed
  std::vector<std::string> errors;
  std::vector<std::string> unchecked;
  bool refutation = false;  // the proof ends with $false
};
TstpCheck check_tstp_proof(const std::string& problem_path, const std::string& output);

}  // namespace tolvar::testing
