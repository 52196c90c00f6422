// Small builders for the term and clause tests: terms are written in plain
// prefix notation, e.g. "f(g(a),x)" or "|(p(x),-(q(x,a)))"; a name is any run
// of characters other than parentheses, commas and blanks.
#pragma once

#include <string>

#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"

namespace tolvar::testing {

// An unshared term; names are NAME terms until assign_variable_numbers.
term* build(const std::string& text);
// build() followed by assign_variable_numbers.
term* build_vars(const std::string& text);
// term_to_clause of build_vars(text); the built term is released.
clause* build_clause(const std::string& text);

// What print_term writes for t.
std::string printed(const term* t);
std::string printed_clause(const clause* c);

// in_use(PoolId) comes from support/job_fixture.h.

}  // namespace tolvar::testing
