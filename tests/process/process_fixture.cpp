#include "process/process_fixture.h"

#include <cstdio>
#include <cstring>

#include "index/fpa.h"
#include "io/input.h"
#include "io/reader.h"
#include "io/writer.h"
#include "run/job.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {

void ProcessTest::SetUp() {
  JobTest::SetUp();
  init_indexes();
  TermsState& ts = job().terms;
  ts.usable = get_list();
  ts.sos = get_list();
  ts.passive = get_list();
  ts.demodulators = get_list();
  ts.hot = get_list();
  ts.hints = get_list();
}

void ProcessTest::TearDown() { JobTest::TearDown(); }

namespace {
std::string with_period(const std::string& text) {
  std::string s = text;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  if (s.empty() || s.back() != '.') s += ".";
  return s + "\n";
}
}  // namespace

term* ProcessTest::term_of(const std::string& text) {
  std::string s = with_period(text);
  std::FILE* fp = fmemopen(const_cast<char*>(s.data()), s.size(), "r");
  ReadResult r = read_next_term(fp);
  std::fclose(fp);
  EXPECT_NE(r.t, nullptr) << "cannot read " << text;
  if (r.t) assign_variable_numbers(r.t);
  return r.t;
}

clause* ProcessTest::clause_of(const std::string& text) {
  std::string s = with_period(text);
  std::FILE* fp = fmemopen(const_cast<char*>(s.data()), s.size(), "r");
  ClauseRead r = read_clause(fp);
  std::fclose(fp);
  EXPECT_NE(r.cl, nullptr) << "cannot read " << text;
  return r.cl;
}

clause* ProcessTest::keep(const std::string& text, list* l) {
  clause* c = clause_of(text);
  cl_integrate(c);
  index_kept_clause(c);
  if (l == usable()) index_usable_clause(c);
  append_clause(l, c);
  return c;
}

std::string ProcessTest::text_of(const clause* c) {
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* fp = open_memstream(&buf, &len);
  print_clause(fp, c);
  std::fclose(fp);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

list* ProcessTest::usable() { return job().terms.usable; }
list* ProcessTest::sos() { return job().terms.sos; }
list* ProcessTest::passive() { return job().terms.passive; }

}  // namespace tolvar::testing
