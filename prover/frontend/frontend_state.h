// The TPTP front end's part of the job state.
#pragma once

#include <map>
#include <set>
#include <string>

#include "base/frame.h"

namespace tolvar::frontend {

// What the loader knows of the running job's problem: the front end's part
// of the job.  Every TPTP job starts with load_problem, which resets it.
struct FrontendState {
  // Axioms that the axiom selection left out.
  int dropped_axioms = 0;
  std::map<int, std::string> tptp_names;  // mapped symbols only
  bool conjecture = false;
  std::string path;
  // The hidden clause that stands for each fof formula (and for the
  // negated conjectures), with the TSTP line that shows it.
  std::map<int, std::string> formula_lines;
  std::map<std::string, std::string> cnf_roles;  // quoted name -> role as written
  // Hidden clauses of formulas whose Skolemized form could not be shown:
  // their clauses follow only up to satisfiability.
  std::set<int> unshown_skolems;
  // Labels that stand for formula names too long for a symbol -> the name
  // as TPTP writes it.
  std::map<std::string, std::string> long_names;
  std::set<std::string> formula_names;  // as TPTP writes them
};


}  // namespace tolvar::frontend
