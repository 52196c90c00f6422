/*
 * Gives each test a job with initialised indexes and empty lists, reads terms and clauses from
 * text, and takes kept clauses through sharing, indexing and appending, so that a test can start
 * from a filled clause database.
 */
#include "process/process_fixture.h"

#include <cstdio>
#include <cstring>

#include "index/fpa.h"
#include "input/input.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "control/job.h"
#include "support/read_text.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {

void ProcessTest::SetUp() {
  JobTest::SetUp();
  init_indexes();
  make_empty_lists();
}

void ProcessTest::TearDown() { JobTest::TearDown(); }

term* ProcessTest::term_of(const std::string& text) { return read_term_text(text); }

clause* ProcessTest::clause_of(const std::string& text) { return read_clause_text(text); }

clause* ProcessTest::keep(const std::string& text, list* l) {
  clause* c = clause_of(text);
  // Sharing comes first so that the indexes receive the shared form. Passive clauses enter the
  // kept indexes too.
  cl_integrate(c);
  index_kept_clause(c);
  if (l == usable()) index_usable_clause(c);
  append_clause(l, c);
  return c;
}

std::string ProcessTest::text_of(const clause* c) { return printed_clause_text(c); }

list* ProcessTest::usable() { return job().terms.usable; }
list* ProcessTest::sos() { return job().terms.sos; }
list* ProcessTest::passive() { return job().terms.passive; }

}  // namespace tolvar::testing
