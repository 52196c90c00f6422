/*
 * Converts between compact prefix text and terms, and compares terms by structure. build_term
 * hands one index to the recursive build_at, and nested calls advance that same index, so each
 * caller resumes where its argument ended. prefix_form goes the other way through display_term.
 */
#include "io/io_helpers.h"

#include <cstdlib>
#include <vector>

#include "terms/writer.h"
#include "support/job_fixture.h"
#include "terms/terms.h"

namespace tolvar::testing {

namespace {

term* build_at(const std::string& s, size_t& i) {
  std::string name;
  if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
    const char q = s[i];
    name += s[i++];
    while (i < s.size() && s[i] != q) name += s[i++];
    if (i < s.size()) name += s[i++];
  } else {
    while (i < s.size() && s[i] != '(' && s[i] != ')' && s[i] != ',') name += s[i++];
  }
  // A lone "?" stays an ordinary name, while "?12" becomes variable 12.
  if (name.size() > 1 && name[0] == '?') {
    term* v = get_term();
    v->type = VARIABLE;
    v->varnum = static_cast<std::uint16_t>(std::atoi(name.c_str() + 1));
    return v;
  }
  if (i >= s.size() || s[i] != '(') return make_name_term(symbol_number(name.c_str(), 0));
  i++;
  std::vector<term*> args;
  for (;;) {
    args.push_back(build_at(s, i));
    if (i < s.size() && s[i] == ',') {
      i++;
      continue;
    }
    // In "f(a,b)" the comma loops for b, and this parenthesis ends the argument list.
    if (i < s.size() && s[i] == ')') i++;
    break;
  }
  return complex_term(name, args);
}

}  // namespace

term* build_term(const std::string& prefix) {
  size_t i = 0;
  return build_at(prefix, i);
}

std::FILE* text_stream(const std::string& text) {
  std::FILE* fp = std::tmpfile();
  // Writing by size rather than as a C string keeps embedded NUL bytes.
  std::fwrite(text.data(), 1, text.size(), fp);
  std::rewind(fp);
  return fp;
}

std::string prefix_form(const term* t) {
  return captured([&](std::FILE* fp) { display_term(fp, t); });
}

bool same_term(const term* a, const term* b) {
  // Two null terms are equal; one null is not.
  if (!a || !b) return a == b;
  if (a->type != b->type || a->sym_num != b->sym_num) return false;
  if (a->type == VARIABLE) return a->varnum == b->varnum;
  const rel* x = a->first_arg;
  const rel* y = b->first_arg;
  for (; x && y; x = x->next_arg, y = y->next_arg) {
    if (!same_term(x->arg, y->arg)) return false;
  }
  return !x && !y;
}

}  // namespace tolvar::testing
