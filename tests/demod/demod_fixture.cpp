/*
 * Turns text into terms, clauses and demodulators for the demodulation tests and turns the results
 * back into text for comparison. The helpers work on the current job, so the set-up has to create
 * its indexes and lists before a clause can be filed. Reading, integrating, indexing and listing
 * are separate steps, and a test picks the helper that goes as far as it needs.
 */
#include "demod/demod_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "index/fpa.h"
#include "input/input.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "simplify/demod.h"
#include "control/job.h"
#include "support/read_text.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {

void DemodTest::SetUp() {
  JobTest::SetUp();
  init_indexes();
  init_demod_index();
  make_empty_lists();
}

void DemodTest::TearDown() { JobTest::TearDown(); }

term* DemodTest::term_of(const std::string& text) {
  term* t = read_term_text(text);
  if (t) clear_var_names(t);
  return t;
}

clause* DemodTest::clause_of(const std::string& text) {
  clause* c = read_clause_text(text);
  if (c) {
    for (literal* l = c->first_lit; l; l = l->next_lit) clear_var_names(l->atom);
  }
  return c;
}

clause* DemodTest::demodulator(const std::string& text) {
  clause* c = clause_of(text);
  // Numbering comes before the check, so messages printed by the check show the clause with its
  // number.
  cl_integrate(c);
  append_clause(demods(), c);
  EXPECT_EQ(check_input_demodulator(c), 1) << text;
  if (!flag(DEMOD_LINEAR)) input_index_demodulator(c);
  return c;
}

clause* DemodTest::keep(const std::string& text, list* l) {
  clause* c = clause_of(text);
  cl_integrate(c);
  index_kept_clause(c);
  if (l == usable()) index_usable_clause(c);
  append_clause(l, c);
  return c;
}

std::string DemodTest::text_of(clause* c) {
  for (literal* l = c->first_lit; l; l = l->next_lit) clear_var_names(l->atom);
  return printed_clause_text(c);
}

std::string DemodTest::term_text(const term* t) { return term_string(t); }

std::string DemodTest::normal_form(const std::string& text) {
  // The result may be another term than the one read, so the returned pointer is the one printed
  // and released.
  term* t = demodulate_term(term_of(text));
  std::string s = term_text(t);
  zap_term(t);
  return s;
}

std::string DemodTest::demod_text(const std::string& text) {
  clause* c = clause_of(text);
  demod_cl(c);
  std::string s = text_of(c);
  cl_del_unshared(c);
  return s;
}

list* DemodTest::usable() { return job().terms.usable; }
list* DemodTest::sos() { return job().terms.sos; }
list* DemodTest::demods() { return job().terms.demodulators; }

}  // namespace tolvar::testing
