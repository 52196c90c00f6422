#include "demod/demod_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "index/fpa.h"
#include "io/after_input_hooks.h"
#include "io/input.h"
#include "io/reader.h"
#include "io/writer.h"
#include "options/option_index.h"
#include "process/demod.h"
#include "run/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {

void DemodTest::SetUp() {
  JobTest::SetUp();
  init_indexes();
  init_demod_index();
  TermsState& ts = job().terms;
  ts.usable = get_list();
  ts.sos = get_list();
  ts.passive = get_list();
  ts.demodulators = get_list();
  ts.hot = get_list();
  ts.hints = get_list();
}

void DemodTest::TearDown() { JobTest::TearDown(); }

namespace {
std::string with_period(const std::string& text) {
  std::string s = text;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  if (s.empty() || s.back() != '.') s += ".";
  return s + "\n";
}
}  // namespace

term* DemodTest::term_of(const std::string& text) {
  std::string s = with_period(text);
  std::FILE* fp = fmemopen(const_cast<char*>(s.data()), s.size(), "r");
  ReadResult r = read_next_term(fp);
  std::fclose(fp);
  EXPECT_NE(r.t, nullptr) << "cannot read " << text;
  if (r.t) {
    assign_variable_numbers(r.t);
    clear_var_names(r.t);
  }
  return r.t;
}

clause* DemodTest::clause_of(const std::string& text) {
  std::string s = with_period(text);
  std::FILE* fp = fmemopen(const_cast<char*>(s.data()), s.size(), "r");
  ClauseRead r = read_clause(fp);
  std::fclose(fp);
  EXPECT_NE(r.cl, nullptr) << "cannot read " << text;
  if (r.cl) {
    for (literal* l = r.cl->first_lit; l; l = l->next_lit) clear_var_names(l->atom);
  }
  return r.cl;
}

clause* DemodTest::demodulator(const std::string& text) {
  clause* c = clause_of(text);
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
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* fp = open_memstream(&buf, &len);
  print_clause(fp, c);
  std::fclose(fp);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

std::string DemodTest::term_text(const term* t) { return term_string(t); }

std::string DemodTest::normal_form(const std::string& text) {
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
