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

}  // namespace tolvar::testing
