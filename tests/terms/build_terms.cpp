/*
 * Parses prefix text into unshared terms by recursive descent, without the job-file reader, and
 * makes clauses and printed text on top of that. The parse calls share one position, and build
 * checks that it ended at the end of the text; malformed text throws std::invalid_argument.
 */
#include "build_terms.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "terms/writer.h"
#include "support/report_text.h"

namespace tolvar::testing {

namespace {

bool name_char(char c) { return c != '(' && c != ')' && c != ',' && c != ' ' && c != '\0'; }

term* parse(const std::string& s, size_t& pos) {
  size_t start = pos;
  while (pos < s.size() && name_char(s[pos])) pos++;
  std::string name = s.substr(start, pos - start);
  if (name.empty()) throw std::invalid_argument("bad term text: " + s);
  if (pos >= s.size() || s[pos] != '(') return make_name_term(symbol_number(name.c_str(), 0));
  std::vector<term*> args;
  // In "f(a,b)" each pass steps over '(' or ',' and the inner call stops at the next ',' or ')',
  // so two passes collect a and b. "f()" throws, because the inner call finds an empty name.
  do {
    pos++;  // '(' or ','
    args.push_back(parse(s, pos));
  } while (pos < s.size() && s[pos] == ',');
  if (pos >= s.size() || s[pos] != ')') throw std::invalid_argument("bad term text: " + s);
  pos++;
  return complex_term(name, args);
}

}  // namespace

term* build(const std::string& text) {
  size_t pos = 0;
  term* t = parse(text, pos);
  if (pos != text.size()) throw std::invalid_argument("trailing text: " + text);
  return t;
}

term* build_vars(const std::string& text) {
  term* t = build(text);
  assign_variable_numbers(t);
  return t;
}

clause* build_clause(const std::string& text) {
  term* t = build_vars(text);
  clause* c = term_to_clause(t);
  zap_term(t);
  return c;
}

std::string printed(const term* t) {
  return captured([t](std::FILE* fp) { print_term(fp, t); });
}

std::string printed_clause(const clause* c) {
  return captured([c](std::FILE* fp) { print_clause(fp, c); });
}

}  // namespace tolvar::testing
