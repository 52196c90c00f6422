// A fresh job with empty lists and an empty demodulator index, and helpers
// that build terms, clauses and demodulators from text.
#pragma once

#include <string>

#include "support/job_fixture.h"
#include "terms/types.h"

namespace tolvar::testing {

class DemodTest : public JobTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A term read from text, variables numbered; not in any clause.
  term* term_of(const std::string& text);
  // A new clause: unnumbered, unshared, in no list.
  clause* clause_of(const std::string& text);
  // An input demodulator: numbered, shared, checked, appended to the
  // demodulators list and filed in the index unless demod_linear is set.
  clause* demodulator(const std::string& text);
  // A kept clause: numbered, shared, indexed, appended to l.
  clause* keep(const std::string& text, list* l);
  // The clause as the writer prints it, variables named by number.
  std::string text_of(clause* c);
  std::string term_text(const term* t);
  // The term after demodulate_term, as text; the term is released.
  std::string normal_form(const std::string& text);
  // The clause after demod_cl, as text; the clause is released.
  std::string demod_text(const std::string& text);

  list* usable();
  list* sos();
  list* demods();
};

}  // namespace tolvar::testing
