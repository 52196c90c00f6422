/*
 * Feeds strings to the job's own reader through a memory stream and prints clauses back as text.
 * Both read functions first pass the text through with_period, and both report unreadable text as
 * a test failure.
 */
#include "support/read_text.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "input/input.h"
#include "terms/reader.h"
#include "terms/writer.h"
#include "control/job.h"
#include "support/report_text.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar::testing {

std::string with_period(const std::string& text) {
  std::string s = text;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  if (s.empty() || s.back() != '.') s += ".";
  return s + "\n";
}

term* read_term_text(const std::string& text) {
  std::string s = with_period(text);
  // The stream reads directly from the buffer of s, so s must stay alive and unchanged until it is
  // closed.
  std::FILE* fp = fmemopen(s.data(), s.size(), "r");
  ReadResult r = read_next_term(fp);
  std::fclose(fp);
  EXPECT_NE(r.t, nullptr) << "cannot read " << text;
  if (r.t) assign_variable_numbers(r.t);
  return r.t;
}

clause* read_clause_text(const std::string& text) {
  std::string s = with_period(text);
  std::FILE* fp = fmemopen(s.data(), s.size(), "r");
  ClauseRead r = read_clause(fp);
  std::fclose(fp);
  // EXPECT records the failure without leaving the function, so the caller still receives the null
  // pointer.
  EXPECT_NE(r.cl, nullptr) << "cannot read " << text;
  return r.cl;
}

std::string printed_clause_text(const clause* c) {
  return captured([&](std::FILE* fp) { print_clause(fp, c); });
}

void make_empty_lists() {
  TermsState& ts = job().terms;
  for (list** l : {&ts.usable, &ts.sos, &ts.passive, &ts.demodulators, &ts.hot, &ts.hints})
    *l = get_list();
}

}  // namespace tolvar::testing
