/*
 * Gives every test a fresh job with indexes and empty lists, and releases hint records and hot
 * indexes while that job still exists. Clauses go from text to structures and back, and seen_
 * remembers how much of the report was already handed out.
 */
#include "extras/extras_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "process/hints.h"
#include "process/hot.h"
#include "index/fpa.h"
#include "input/input.h"
#include "terms/writer.h"
#include "control/job.h"
#include "support/read_text.h"
#include "terms/clauses.h"

namespace tolvar::testing {

void ExtrasTest::SetUp() {
  JobTest::SetUp();
  seen_ = 0;
  init_indexes();
  make_empty_lists();
}

void ExtrasTest::TearDown() {
  // The records go first, so the hint clauses can be released normally.
  release_hint_records(job().terms.hints);
  release_hot_indexes();
  JobTest::TearDown();
}

clause* ExtrasTest::clause_of(const std::string& text) { return read_clause_text(text); }

clause* ExtrasTest::add_hint(const std::string& text) {
  clause* c = clause_of(text);
  cl_integrate(c);
  append_clause(job().terms.hints, c);
  return c;
}

std::string ExtrasTest::text_of(const clause* c) { return printed_clause_text(c); }

std::string ExtrasTest::new_report() {
  std::string all = report();
  // With nothing written since the last call this is an empty string.
  std::string fresh = all.substr(seen_);
  seen_ = all.size();
  return fresh;
}

}  // namespace tolvar::testing
