// The operator table: the default operators of every job, operator
// declarations and the op command.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "terms/reader.h"
#include "base/option_index.h"
#include "base/frame.h"
#include "terms/io_state.h"
#include "terms/terms.h"
#include "terms/diagnostics.h"

namespace tolvar {

namespace {

struct DefaultOperator {
  const char* name;
  int type;
  int prec;
};

// Entered at the start of every job, in this order.
constexpr DefaultOperator kDefaultOperators[] = {
    {"#", XFY, 800},   {"->", XFX, 800},  {"<->", XFX, 800}, {"|", XFY, 790},
    {"&", XFY, 780},   {"=", XFX, 700},   {"!=", XFX, 700},  {"<", XFX, 700},
    {">", XFX, 700},   {"<=", XFX, 700},  {">=", XFX, 700},  {"==", XFX, 700},
    {"=/=", XFX, 700}, {"@<", XFX, 700},  {"@>", XFX, 700},  {"@<=", XFX, 700},
    {"@>=", XFX, 700}, {"+", XFY, 500},   {"-", XFX, 500},   {"+", FX, 500},
    {"-", FX, 500},    {"*", XFY, 400},   {"/", XFX, 400},   {"mod", XFX, 300},
};

struct TypeName {
  const char* name;
  int type;
};

// The spellings op_command accepts for its second argument; the lookup compares exactly, so case
// matters.
constexpr TypeName kTypeNames[] = {
    {"xfx", XFX}, {"xfy", XFY}, {"yfx", YFX}, {"fx", FX}, {"fy", FY}, {"xf", XF}, {"yf", YF},
};

// Steps i links along the argument chain, counting from 0, and gives null past the end.
const term* nth_arg(const term* t, int i) {
  const rel* r = t->first_arg;
  while (r && i-- > 0) r = r->next_arg;
  return r ? r->arg : nullptr;
}

// The value of an integer name, or false when it is none or does not fit.
bool name_to_int(const char* s, int* value) {
  if (!str_is_integer(s)) return false;
  const bool neg = *s == '-';
  if (*s == '+' || *s == '-') s++;
  long long v = 0;
  for (; *s; s++) {
    v = v * 10 + (*s - '0');
    // Tested after every digit, so v stays far below overflow however long the name is: 1000000000
    // passes, 1000000001 does not.
    if (v > 1000000000LL) return false;
  }
  *value = static_cast<int>(neg ? -v : v);
  return true;
}

bool is_nil(const term* t) {
  return t->type == NAME && std::strcmp(symbol_name(t->sym_num), "$nil") == 0;
}

}  // namespace

// Returns 0 when the declaration is refused, 1 when it is entered. The unary and binary forms of a
// name are separate symbols, so "+" can be XFY and FX at once, while declaring the same name and
// arity again replaces its type and precedence.
int define_operator(int prec, int type, const char* name) {
  if (prec < 1 || prec > 999 || type < XFX || type > YF || !name ||
      std::strlen(name) > static_cast<size_t>(MAX_NAME))
    return 0;
  // The type constants run from the infix kinds up to YFX to the unary kinds, so one comparison
  // gives the arity.
  const int arity = type <= YFX ? 2 : 1;
  // One name may be declared with both arities, as "-" is by default, so the check is off for this
  // lookup only and restored before the failure return below.
  const int saved = flag(CHECK_ARITY);
  flag(CHECK_ARITY) = 0;
  const int num = symbol_number(name, arity);
  flag(CHECK_ARITY) = saved;
  sym_ent* s = num ? symbol_entry(num) : nullptr;
  if (!s) return 0;
  s->special_op = 1;
  s->op_type = type;
  s->op_prec = prec;
  std::vector<int>& ops = io_state().op_syms;
  // A redeclared symbol is listed already; a second entry would only lengthen the reader's scan.
  if (std::find(ops.begin(), ops.end(), num) == ops.end()) ops.push_back(num);
  const unsigned char c = static_cast<unsigned char>(name[0]);
  // The upper two bits of the character pick the word and the lower six the bit: "m" is 109, so
  // word 1, bit 45.
  io_state().op_first_chars[c >> 6] |= std::uint64_t{1} << (c & 63);
  // Whichever arity is declared second finds the first and links both directions, which
  // symbol_op_fields relies on.
  const int other = find_symbol(name, arity == 2 ? 1 : 2);
  const sym_ent* o = other ? symbol_entry(other) : nullptr;
  if (o && o->special_op) {
    std::vector<int>& partner = io_state().op_partner;
    const size_t need = static_cast<size_t>(std::max(num, other)) + 1;
    if (partner.size() < need) partner.resize(need, 0);
    partner[static_cast<size_t>(num)] = other;
    partner[static_cast<size_t>(other)] = num;
  }
  return 1;
}

void init_default_operators() {
  for (const DefaultOperator& op : kDefaultOperators) define_operator(op.prec, op.type, op.name);
}

int op_command(term* t) {
  std::FILE* fp = out();
  if (!t || t->type != COMPLEX || arg_count(t) != 3) {
    std::fputs("op command must have arity 3.\n", fp);
    return 0;
  }
  const term* a1 = nth_arg(t, 0);
  const term* a2 = nth_arg(t, 1);
  const term* a3 = nth_arg(t, 2);
  int prec = 0;
  // A signed name such as -5 converts, so the range test is still needed after name_to_int.
  if (a1->type != NAME || !name_to_int(symbol_name(a1->sym_num), &prec) || prec < 1 ||
      prec > 999) {
    input_error("first argument of op command must be 1..999");
    std::fputs("\nERROR: first argument of op command must be 1..999.\n", fp);
    return 0;
  }
  int type = 0;
  if (a2->type == NAME) {
    const char* name = symbol_name(a2->sym_num);
    for (const TypeName& tn : kTypeNames) {
      if (std::strcmp(tn.name, name) == 0) type = tn.type;
    }
  }
  // Still 0 when the argument is no name or matches no spelling.
  if (type == 0) {
    input_error("second argument of op command must be xfx, xfy, yfx, xf, yf, fx, or fy");
    std::fputs(
        "\nERROR: second argument of op command must be xfx, xfy, yfx, xf, yf, fx, or fy.\n",
        fp);
    return 0;
  }
  // [] is the empty list of names: it declares nothing.
  if (a3->type == NAME && !is_nil(a3)) {
    define_operator(prec, type, symbol_name(a3->sym_num));
    return 1;
  }
  if (!is_proper_list(a3)) {
    input_error("third argument of op command must be a name or a list");
    std::fputs("\nERROR: third argument of op command must be a name or a list.\n", fp);
    return 0;
  }
  // Each cell holds an element and then the rest; the closing $nil is a NAME and ends the loop.
  // Names are declared as they are met, so those before a bad element stay declared.
  for (const term* l = a3; l->type == COMPLEX; l = nth_arg(l, 1)) {
    const term* e = nth_arg(l, 0);
    if (e->type != NAME) {
      input_error("list in op command must be all names");
      std::fputs("\nERROR: list in op command must be all names.\n", fp);
      return 0;
    }
    define_operator(prec, type, symbol_name(e->sym_num));
  }
  return 1;
}

}  // namespace tolvar
