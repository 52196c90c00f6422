// User-defined evaluable functions: the registration table, the argument
// conversion, the dispatch and the six demonstration functions ($FOO and
// the $TEST_ functions), which write what they receive into the report.
#include "simplify/user_functions.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input/input.h"
#include "terms/writer.h"
#include "simplify/demod.h"
#include "simplify/eval_values.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

// ---------------------------------------------------------------------------
// The demonstration functions.

// An integer result that fits in 32 bits; anything else (an overflow, or
// not a number at all) gives no result rather than a wrapped value.
bool int_result(double v, user_value* r) {
  if (!(v >= static_cast<double>(INT32_MIN) && v <= static_cast<double>(INT32_MAX))) return false;
  r->i = static_cast<std::int32_t>(v);
  return true;
}

// The trace of the five-argument functions: the machine values, then the
// term argument in its output form; the report is flushed.
void test_trace(const char* name, const user_value* a) {
  std::fprintf(out(), "enter %s: %ld %f %d %s ", name, static_cast<long>(a[0].i), a[1].d, a[2].b,
               a[3].s);
  print_term_nl(out(), a[4].t);
}

bool user_foo(const user_value* a, user_value* r) {
  std::fprintf(out(), "enter foo with args: %ld %f %s.\n", static_cast<long>(a[0].i), a[1].d,
               a[2].s);
  return int_result(std::trunc(static_cast<double>(a[0].i) + a[1].d), r);
}

bool user_test_long(const user_value* a, user_value* r) {
  test_trace("user_test_long", a);
  return int_result(static_cast<double>(a[0].i) + 3.0, r);
}

bool user_test_double(const user_value* a, user_value* r) {
  test_trace("user_test_double", a);
  r->d = a[1].d + 3.0;
  return true;
}

bool user_test_bool(const user_value* a, user_value* r) {
  test_trace("user_test_bool", a);
  r->b = !a[2].b;
  return true;
}

bool user_test_string(const user_value* a, user_value* r) {
  test_trace("user_test_string", a);
  r->s = "\"Returned string\"";
  return true;
}

bool user_test_term(const user_value* a, user_value* r) {
  test_trace("user_test_term", a);
  const int sym = symbol_number("new_term", 0);
  if (!sym) return false;
  r->t = make_name_term(sym);
  return true;
}

// The arguments of the five-argument functions.
#define TOLVAR_TEST_ARGS {USER_INT, USER_DOUBLE, USER_BOOL, USER_STRING, USER_TERM}

// Row k holds evaluation code k + 1.
const user_function kUserFunctions[USER_FUNCTION_COUNT] = {
    {"$FOO", 3, {USER_INT, USER_DOUBLE, USER_STRING}, USER_INT, user_foo},
    {"$TEST_LONG", 5, TOLVAR_TEST_ARGS, USER_INT, user_test_long},
    {"$TEST_DOUBLE", 5, TOLVAR_TEST_ARGS, USER_DOUBLE, user_test_double},
    {"$TEST_BOOL", 5, TOLVAR_TEST_ARGS, USER_BOOL, user_test_bool},
    {"$TEST_STRING", 5, TOLVAR_TEST_ARGS, USER_STRING, user_test_string},
    {"$TEST_TERM", 5, TOLVAR_TEST_ARGS, USER_TERM, user_test_term},
};

#undef TOLVAR_TEST_ARGS

// ---------------------------------------------------------------------------
// Argument conversion.

// An optional sign and one or more decimal digits, nothing else, within
// the signed 32-bit range (a longer number is not an integer of this type).
bool int_arg(const term* t, std::int32_t* v) {
  const char* s = const_name(t);
  if (!s) return false;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  if (!*s) return false;
  const std::int64_t limit = neg ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
  std::int64_t u = 0;
  for (; *s; s++) {
    if (*s < '0' || *s > '9') return false;
    u = u * 10 + (*s - '0');
    if (u > limit) return false;
  }
  *v = static_cast<std::int32_t>(neg ? -u : u);
  return true;
}

// ---------------------------------------------------------------------------
// Results.

term* constant_named(const char* name) {
  if (!name || std::strlen(name) > static_cast<size_t>(MAX_NAME)) return nullptr;
  const int sym = symbol_number(name, 0);
  return sym ? make_name_term(sym) : nullptr;
}

// The number in the current floating-point format between double quotes;
// empty when that text would not fit in a symbol name.
std::string double_text(double d) {
  const char* fmt = float_format();
  const int n = std::snprintf(nullptr, 0, fmt, d);
  if (n < 0 || n + 2 > MAX_NAME) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), fmt, d);
  s.resize(static_cast<size_t>(n));
  return "\"" + s + "\"";
}

// The term for a result of the given type, or null when it cannot be
// made.  `evaluated` is the term being replaced (an atom must not become
// a variable).
term* result_term(int type, user_value& v, const term* evaluated) {
  switch (type) {
    case USER_INT:
      return constant_named(std::to_string(v.i).c_str());
    case USER_DOUBLE: {
      const std::string s = double_text(v.d);
      return s.empty() ? nullptr : constant_named(s.c_str());
    }
    case USER_BOOL:
      return constant_named(v.b ? "$T" : "$F");
    case USER_STRING:
      return constant_named(v.s);
    case USER_TERM:
      if (v.t && v.t->type == VARIABLE && is_atom(evaluated)) {
        zap_term(v.t);
        return nullptr;
      }
      return v.t;
    default:
      abnormal_end("evaluate_user_function, bad result type.");
      if (v.t) zap_term(v.t);
      return nullptr;
  }
}

}  // namespace

const user_function* user_function_entry(int code) {
  if (code < 1 || code > USER_FUNCTION_COUNT) return nullptr;
  return &kUserFunctions[code - 1];
}

void install_user_functions() {
  for (int code = 1; code <= USER_FUNCTION_COUNT; code++) {
    const user_function& f = kUserFunctions[code - 1];
    const int existing = find_symbol(f.name, f.arity);
    sym_ent* s = existing ? symbol_entry(existing) : insert_symbol(f.name, f.arity);
    if (!s) return;
    s->eval_code = code;
  }
}

bool convert_user_args(const term* t, const user_function& f, user_value* args) {
  if (arg_count(t) != f.arity || f.arity > MAX_USER_ARITY) {
    abnormal_end("get_args, bad arity.");
    return false;
  }
  int k = 0;
  for (const rel* r = t->type == COMPLEX ? t->first_arg : nullptr; r; r = r->next_arg, k++) {
    user_value& v = args[k];
    v = user_value{};
    switch (f.arg_types[k]) {
      case USER_INT:
        if (!int_arg(r->arg, &v.i)) return false;
        break;
      case USER_DOUBLE:
        if (!float_value(r->arg, &v.d)) return false;
        break;
      case USER_BOOL:
        v.b = truth_value(r->arg);
        if (v.b < 0) return false;
        break;
      case USER_STRING:
        v.s = const_name(r->arg);
        if (!v.s) return false;
        break;
      case USER_TERM:
        v.t = r->arg;
        break;
      default:
        abnormal_end("get_args, bad arg type.");
        return false;
    }
  }
  return true;
}

bool get_args(const term* t, int code, user_value* args) {
  const user_function* f = user_function_entry(code);
  return f && convert_user_args(t, *f, args);
}

term* evaluate_user_function(term* t, int code) {
  const user_function* f = user_function_entry(code);
  if (!f) {
    abnormal_end("evaluate_user_function, bad code.");
    return nullptr;
  }
  user_value args[MAX_USER_ARITY];
  if (!convert_user_args(t, *f, args)) return nullptr;
  user_value result;
  if (!f->fn(args, &result)) {
    if (f->result_type == USER_TERM && result.t) zap_term(result.t);
    return nullptr;
  }
  term* r = result_term(f->result_type, result, t);
  if (!r) return nullptr;
  zap_term_special(t);
  return r;
}

}  // namespace tolvar
