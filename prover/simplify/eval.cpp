// Evaluation of the built-in $ operations on constants: integer
// arithmetic and comparisons, truth values, lexical comparisons, type
// tests, bit strings, floating point, and a few operations with effects
// ($OUT, $NEXT_CL_NUM, $UNIQUE_NUM).
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "simplify/user_functions.h"
#include "simplify/eval_values.h"
#include "input/input.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "simplify/demod.h"
#include "orderings/lex.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "simplify/simplify_state.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

// Accepts null, so the value readers below can be handed an argument that is absent; they then
// fail as they do for a variable or a compound term.
const char* const_name(const term* t) {
  return t && t->type == NAME ? symbol_name(t->sym_num) : nullptr;
}

// A double quote, a number, a double quote, and nothing else.
bool float_value(const term* t, double* v) {
  // strtod stops at the first character it cannot use, which must be the closing quote and the
  // last character of the name. So "1.5" with its quotes gives 1.5, while "1.5x" is refused. On
  // failure *v is left unset.
  const char* s = const_name(t);
  if (!s || s[0] != '"' || s[1] == '"' || s[1] == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(s + 1, &end);
  if (end == s + 1 || *end != '"' || end[1] != '\0') return false;
  *v = d;
  return true;
}

// 1 for $T, 0 for $F, -1 for anything else.
int truth_value(const term* t) {
  // Three-valued on purpose: -1 means not yet a truth value, and callers must test for it before
  // using the result as a boolean.
  const char* s = const_name(t);
  if (!s) return -1;
  if (std::strcmp(s, "$T") == 0) return 1;
  if (std::strcmp(s, "$F") == 0) return 0;
  return -1;
}

namespace {

// An optional sign and at least one decimal digit; 32-bit wrapping.
bool int_value(const term* t, std::int32_t* v) {
  // Accumulates in unsigned arithmetic, where overflow wraps by definition: 4294967295 reads as
  // -1. The sign is applied at the end, so -2147483648 is read exactly. A sign with no digit after
  // it is refused.
  const char* s = const_name(t);
  if (!s) return false;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  if (!*s) return false;
  std::uint32_t u = 0;
  for (; *s; s++) {
    if (*s < '0' || *s > '9') return false;
    u = u * 10u + static_cast<std::uint32_t>(*s - '0');
  }
  if (neg) u = 0u - u;
  *v = static_cast<std::int32_t>(u);
  return true;
}

// Only the characters 0 and 1; bits beyond 32 are shifted out.
bool bits_value(const term* t, std::uint32_t* v) {
  // The same constant can be read both ways: 10 is ten to int_value and two here.
  const char* s = const_name(t);
  if (!s || !*s) return false;
  std::uint32_t u = 0;
  for (; *s; s++) {
    if (*s != '0' && *s != '1') return false;
    u = (u << 1) | static_cast<std::uint32_t>(*s - '0');
  }
  *v = u;
  return true;
}


// Null when the name is longer than MAX_NAME or no symbol number is given; the callers then leave
// their term unevaluated.
term* new_constant(const char* name) {
  if (std::strlen(name) > static_cast<size_t>(MAX_NAME)) return nullptr;
  const int sym = symbol_number(name, 0);
  return sym ? make_name_term(sym) : nullptr;
}

std::string int_text(std::int32_t v) { return std::to_string(v); }

// The do loop yields one digit even for zero. Leading zeros are otherwise dropped and then
// restored up to min_bit_width: 5 is 101, or 00000101 with a width of 8.
std::string bits_text(std::uint32_t v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + (v & 1u)));
    v >>= 1;
  } while (v);
  const int width = parm(MIN_BIT_WIDTH);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

// The quotes make the result readable by float_value again. Values pass between operations as
// text, so the output format also limits the precision carried into the next one.
std::string float_text(double d) {
  char buf[512];
  std::snprintf(buf, sizeof buf, float_format(), d);
  return std::string("\"") + buf + "\"";
}

// The result replaces t, which is released.
term* replace_with(term* t, const std::string& name) {
  // The new constant is made before t is released, so on failure t is still whole and the caller
  // can return null for "not evaluated".
  term* r = new_constant(name.c_str());
  if (r) zap_term_special(t);
  return r;
}

term* truth(term* t, bool b) { return replace_with(t, b ? "$T" : "$F"); }

bool is_ground(const term* t) {
  if (t->type == VARIABLE) return false;
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    if (!is_ground(r->arg)) return false;
  }
  return true;
}

// A one-argument chr_sym term holding an integer is printed as that character, 65 as A in ASCII;
// anything else is printed as a term.
void out_element(const term* e) {
  const TermsState& ts = terms_state();
  std::int32_t n;
  if (e->type == COMPLEX && e->sym_num == ts.chr_sym && arg_count(e) == 1 &&
      int_value(arg(e, 0), &n)) {
    std::fprintf(out(), "%c", static_cast<char>(n));
  } else {
    print_term(out(), e);
  }
}

// Walks the list cells, the first argument being the element and the second the rest, until a rest
// that is not COMPLEX ends the list. Elements are separated by blanks; a term that is not a proper
// list is printed alone, without line breaks.
void out_term(const term* t) {
  if (!is_proper_list(t)) {
    out_element(t);
    return;
  }
  std::fprintf(out(), "\n");
  bool first = true;
  for (const term* l = t; l->type == COMPLEX; l = l->first_arg->next_arg->arg) {
    if (!first) std::fprintf(out(), " ");
    out_element(l->first_arg->arg);
    first = false;
  }
  std::fprintf(out(), ".\n\n");
}

// Returns to its caller after ending the job, so the caller must still return null. The term is
// printed first and is not released.
void divide_by_zero(term* t, const char* msg) {
  print_term_period(out(), t);
  abnormal_end(msg);
}

// The symbol of t becomes the constant named by `value`, in place.
term* rename_in_place(term* t, int value) {
  // The symbol is looked up before t is touched, so a failure leaves t unchanged.
  const int sym = symbol_number(std::to_string(value).c_str(), 0);
  if (!sym) return nullptr;
  t->sym_num = static_cast<std::uint16_t>(sym);
  t->type = NAME;
  return t;
}

term* bad_op(int code) {
  std::fprintf(out(), "ERROR, dollar_contract, bad op_code: %d.\n", code);
  return nullptr;
}

}  // namespace

// Variable numbers are not compared, so f(x,y) and f(z,z) have the same shape, but f(x) and f(a)
// do not. Argument lists of different lengths fail at the final test.
bool same_shape(const term* a, const term* b) {
  if (a->type == VARIABLE || b->type == VARIABLE) return a->type == b->type;
  if (a->type != b->type || a->sym_num != b->sym_num) return false;
  const rel* r = a->first_arg;
  const rel* s = b->first_arg;
  for (; r && s; r = r->next_arg, s = s->next_arg) {
    if (!same_shape(r->arg, s->arg)) return false;
  }
  return r == nullptr && s == nullptr;
}

// Dispatches on the evaluation code of t's symbol. Each case first reads its arguments and returns
// null, with t untouched, if one is not of the needed kind; only then is t replaced or changed.
// Arguments are not evaluated here, so a nested operation must have been reduced to a constant
// beforehand.
term* dollar_contract(term* t) {
  if (!t || t->type == VARIABLE) return nullptr;
  const int code = symbol_eval_code(t->sym_num);
  if (code < 1) return nullptr;
  // Codes 1 to 1000 belong to the user-defined evaluable functions.
  if (code <= MAX_USER_CODE) return evaluate_user_function(t, code);
  term* a = arg(t, 0);
  term* b = arg(t, 1);
  std::int32_t i, j;
  std::uint32_t u, w;
  double x, y;
  switch (code) {
    case 1001: case 1002: case 1003: case 1004: case 1005: {
      if (!int_value(a, &i) || !int_value(b, &j)) return nullptr;
      // Unsigned operands make sum, product and difference wrap instead of overflowing, which is
      // undefined for signed integers: 2147483647 + 1 gives -2147483648.
      const std::uint32_t ui = static_cast<std::uint32_t>(i);
      const std::uint32_t uj = static_cast<std::uint32_t>(j);
      std::int32_t r;
      if (code == 1001) {
        r = static_cast<std::int32_t>(ui + uj);
      } else if (code == 1002) {
        r = static_cast<std::int32_t>(ui * uj);
      } else if (code == 1003) {
        r = static_cast<std::int32_t>(ui - uj);
      } else {
        if (j == 0) {
          divide_by_zero(t, "integer divide by 0.");
          return nullptr;
        }
        // The one quotient that does not fit wraps around; its remainder is 0.
        if (i == INT32_MIN && j == -1) {
          r = code == 1004 ? INT32_MIN : 0;
        } else {
          // Division truncates toward zero: -7 and 2 give quotient -3 and remainder -1.
          r = code == 1004 ? i / j : i % j;
        }
      }
      return replace_with(t, int_text(r));
    }
    case 1006: case 1007: case 1008: case 1009: case 1010: case 1011: {
      if (!int_value(a, &i) || !int_value(b, &j)) return nullptr;
      // Compares values, not names, so 5, +5 and 05 are all equal here.
      const bool r = code == 1006 ? i == j : code == 1007 ? i != j : code == 1008 ? i < j
                   : code == 1009 ? i <= j : code == 1010 ? i > j : i >= j;
      return truth(t, r);
    }
    case 1012: case 1013: {
      const int p = a ? truth_value(a) : -1;
      const int q = b ? truth_value(b) : -1;
      // Both sides must already be truth values, even where one would decide the result: $F with
      // an unevaluated partner stays as it is.
      if (p < 0 || q < 0) return nullptr;
      return truth(t, code == 1012 ? (p && q) : (p || q));
    }
    case 1014: case 1028: {
      const int p = a ? truth_value(a) : -1;
      if (p < 0) return nullptr;
      return truth(t, code == 1014 ? !p : p != 0);
    }
    case EVAL_IF: {
      term* c = arg(t, 2);
      const int p = a ? truth_value(a) : -1;
      // Only the condition has to be evaluated; the chosen branch is returned as it stands.
      if (p < 0 || !b || !c) return nullptr;
      term* r = p ? b : c;
      // An atom is never evaluated into a variable.
      if (r->type == VARIABLE && is_atom(t)) return nullptr;
      // r is still an argument of t. Its count is raised first so that releasing t does not take r
      // with it.
      r->fpa_id++;
      zap_term_special(t);
      return r;
    }
    case 1016: case 1017: case 1018: case 1019: case 1020: case 1021: {
      if (!a || !b) return nullptr;
      // A result outside the three named ones, for terms that are not ordered, makes 1017 true and
      // the other five tests false.
      const int c = lex_compare(a, b);
      bool r;
      switch (code) {
        case 1016: r = c == SAME_AS; break;
        case 1017: r = c != SAME_AS; break;
        case 1018: r = c == LESS_THAN; break;
        case 1019: r = c == LESS_THAN || c == SAME_AS; break;
        case 1020: r = c == GREATER_THAN; break;
        default: r = c == GREATER_THAN || c == SAME_AS; break;
      }
      return truth(t, r);
    }
    // Known codes that leave the term alone, without the error message of the default case.
    case 1022: case 1023:
      return nullptr;
    case 1024:
      return rename_in_place(t, next_clause_number());
    case 1025: case 1026: case 1027: case 1036: case 1048: {
      if (!a) return nullptr;
      bool r;
      // The parsers serve only as tests here and the values read are dropped; 101 passes both 1026
      // and 1048.
      switch (code) {
        case 1025: r = a->type == NAME; break;
        case 1026: r = int_value(a, &i); break;
        case 1027: r = a->type == VARIABLE; break;
        case 1036: r = is_ground(a); break;
        default: r = bits_value(a, &u); break;
      }
      return truth(t, r);
    }
    case 1029:
      // Printing is the whole effect. The term is not replaced, so it prints again whenever it is
      // evaluated again.
      if (a) out_term(a);
      return nullptr;
    case 1030: case 1031: case 1032: {
      if (!bits_value(a, &u) || !bits_value(b, &w)) return nullptr;
      const std::uint32_t r = code == 1030 ? (u & w) : code == 1031 ? (u | w) : (u ^ w);
      return replace_with(t, bits_text(r));
    }
    case 1033:
      if (!bits_value(a, &u)) return nullptr;
      // The complement covers all 32 bits, whatever the length of the argument: 101 becomes 29
      // ones followed by 010.
      return replace_with(t, bits_text(~u));
    case 1034: case 1035: {
      if (!bits_value(a, &u) || !int_value(b, &j)) return nullptr;
      // Shifting by 32 or more is undefined, so only the low five bits of the count are used: 33
      // shifts by 1, and -1 by 31.
      const unsigned n = static_cast<unsigned>(j) & 31u;
      return replace_with(t, bits_text(code == 1034 ? (u << n) : (u >> n)));
    }
    case 1037: case 1038: case 1039: case 1040: {
      if (!float_value(a, &x) || !float_value(b, &y)) return nullptr;
      double r;
      if (code == 1037) {
        r = x + y;
      } else if (code == 1038) {
        r = x * y;
      } else if (code == 1039) {
        r = x - y;
      } else {
        // Negative zero compares equal to 0.0 and is caught too.
        if (y == 0.0) {
          divide_by_zero(t, "float divide by 0.");
          return nullptr;
        }
        r = x / y;
      }
      return replace_with(t, float_text(r));
    }
    case 1041: case 1042: case 1043: case 1044: case 1045: case 1046: {
      if (!float_value(a, &x) || !float_value(b, &y)) return nullptr;
      const bool r = code == 1041 ? x == y : code == 1042 ? x != y : code == 1043 ? x < y
                   : code == 1044 ? x <= y : code == 1045 ? x > y : x >= y;
      return truth(t, r);
    }
    case 1049:
      if (!int_value(a, &i)) return nullptr;
      // The two's complement pattern: -1 becomes 32 ones, which case 1050 turns back into -1.
      return replace_with(t, bits_text(static_cast<std::uint32_t>(i)));
    case 1050:
      if (!bits_value(a, &u)) return nullptr;
      return replace_with(t, int_text(static_cast<std::int32_t>(u)));
    case EVAL_RENAME:
      if (!a || !b) return nullptr;
      return truth(t, same_shape(a, b));
    case 1052:
      // The counter belongs to the job state and is raised before use, so the first number is 1.
      return rename_in_place(t, ++simplify_state().demod.unique_num);
    default:
      return bad_op(code);
  }
}

}  // namespace tolvar
