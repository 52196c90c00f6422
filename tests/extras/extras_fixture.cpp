#include "extras/extras_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "extras/hints.h"
#include "extras/hot.h"
#include "index/fpa.h"
#include "io/input.h"
#include "io/writer.h"
#include "run/job.h"
#include "terms/clauses.h"

namespace tolvar::testing {

void ExtrasTest::SetUp() {
  JobTest::SetUp();
  seen_ = 0;
  init_indexes();
  TermsState& ts = job().terms;
  for (list** l : {&ts.usable, &ts.sos, &ts.passive, &ts.demodulators, &ts.hot, &ts.hints})
    *l = get_list();
}

void ExtrasTest::TearDown() {
  // The records go first, so the hint clauses can be released normally.
  release_hint_records(job().terms.hints);
  release_hot_indexes();
  JobTest::TearDown();
}

clause* ExtrasTest::clause_of(const std::string& text) {
  std::string s = text;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  if (s.empty() || s.back() != '.') s += ".";
  s += "\n";
  std::FILE* fp = fmemopen(s.data(), s.size(), "r");
  ClauseRead r = read_clause(fp);
  std::fclose(fp);
  EXPECT_NE(r.cl, nullptr) << "cannot read " << text;
  return r.cl;
}

clause* ExtrasTest::add_hint(const std::string& text) {
  clause* c = clause_of(text);
  cl_integrate(c);
  append_clause(job().terms.hints, c);
  return c;
}

std::string ExtrasTest::text_of(const clause* c) {
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* fp = open_memstream(&buf, &len);
  print_clause(fp, c);
  std::fclose(fp);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

std::string ExtrasTest::new_report() {
  std::string all = report();
  std::string fresh = all.substr(seen_);
  seen_ = all.size();
  return fresh;
}

}  // namespace tolvar::testing
