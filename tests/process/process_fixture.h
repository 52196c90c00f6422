// A fresh job with empty lists and indexes, and helpers that build terms
// and clauses from text in the job-file syntax.
#pragma once

#include <string>

#include "support/job_fixture.h"
#include "terms/types.h"

namespace tolvar::testing {

class ProcessTest : public JobTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A term read from text (ending with a period is optional), variables
  // numbered.
  term* term_of(const std::string& text);
  // A new clause: unnumbered, unshared, in no list.
  clause* clause_of(const std::string& text);
  // A kept clause: numbered, shared, in the kept indexes (and the usable
  // indexes for usable) and appended to `l`.
  clause* keep(const std::string& text, list* l);
  // The clause as the writer prints it.
  std::string text_of(const clause* c);

  list* usable();
  list* sos();
  list* passive();
};

}  // namespace tolvar::testing
