// A fresh job with empty lists and indexes for the hints and hot-list
// tests, and helpers that read clauses from text.
#pragma once

#include <string>

#include "support/job_fixture.h"
#include "terms/types.h"

namespace tolvar::testing {

class ExtrasTest : public JobTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new clause read from text in the job-file syntax (period optional):
  // unnumbered, unshared, in no list.
  clause* clause_of(const std::string& text);
  // A hint: read, numbered and shared, appended to hints.
  clause* add_hint(const std::string& text);
  // The clause as print_clause writes it.
  std::string text_of(const clause* c);
  // The report written since the last call.
  std::string new_report();

 private:
  size_t seen_ = 0;
};

}  // namespace tolvar::testing
