// The TPTP front end: a problem read by the TPTP reader becomes the job's
// clause lists, built directly in the job state, and the built-in strategy
// table that says which options a TPTP job runs with.
//
// TPTP symbols keep their names where the prover's own language reads
// them as the same symbol.  A name that would mean something else here
// (one the equality rule would read as equality, a `$` name, a name that
// starts like a variable, a distinct object) gets an internal name in
// single quotes; tptp_name() gives the TPTP name back for every symbol.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "terms/types.h"

namespace tolvar::frontend {

// Reads the TPTP problem at `path` and appends its clauses to usable and
// sos: the axioms' clauses to usable, the clauses of the negated
// conjectures to sos (all to sos when the problem has no conjecture, all
// to usable in the automatic mode, which sorts them itself).
// Each input clause carries the TPTP name of the formula it comes from as
// its label.  A read error is written to the report and counted as an
// input error.  Returns the number of input errors.
int load_problem(const char* path);

// The label of the disequalities between distinct objects.
extern const char* const kDistinctLabel;

// The TPTP name of a symbol of the loaded problem: its own name unless it
// was mapped.
std::string tptp_name(int sym_num);
// The internal name the loader gives a TPTP name of this arity.
std::string internal_name(const std::string& tptp, int arity);

// Whether the loaded problem had a conjecture (Theorem rather than
// Unsatisfiable on a refutation).
bool had_conjecture();
// The number of axioms that the axiom selection (assign(sine_depth, N))
// left out of the loaded problem: with any, a saturated search does not
// show that the problem is satisfiable.
int dropped_axioms();

// The TPTP name (quoted as TPTP writes it) of the formula whose clauses
// carry this label: the label itself unless the name is too long for a
// symbol.
std::string label_name(const std::string& label);
// The role of the cnf formula with this label as written; "axiom" for
// another label.
std::string input_role(const std::string& label);
// The problem's name (its file name without the folder and ".p").
std::string problem_name();
// "'PATH', NAME" for the source record file(...) of an input formula.
std::string file_source(const std::string& name);
// The TSTP lines of the formula behind a hidden formula clause (%ID%
// stands for the clause's own name where it is derived), or null.
const std::string* formula_line(int hidden_id);
// Whether the clauses of that formula follow from it only up to
// satisfiability (Skolem symbols not shown by a skolemize step).
bool clausify_is_esa(int hidden_id);

// After a proof of a TPTP job: the proof of the empty clause e in TSTP
// form between the SZS output lines.
void write_tstp_proof(std::FILE* fp, clause* e);

struct Strategy {
  const char* name;
  const char* meaning;
  const char* commands;  // job-file commands
};
// The built-in strategies; the first is the default.
const std::vector<Strategy>& strategies();
// The strategy of that name, or null.
const Strategy* find_strategy(const std::string& name);

}  // namespace tolvar::frontend
