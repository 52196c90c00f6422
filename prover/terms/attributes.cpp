// Clause attributes: the attribute table, reading attributes from the term
// after "#" in an input clause, and finding and setting them.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terms/writer.h"
#include "terms/clauses.h"
#include "base/pools.h"
#include "terms/terms.h"
#include "terms/terms_internal.h"

namespace tolvar {

cl_attribute* get_cl_attribute() { return pool_get<cl_attribute>(POOL_CL_ATTRIBUTE); }
void free_cl_attribute(cl_attribute* a) { pool_free(POOL_CL_ATTRIBUTE, a); }

// The index of a slot is the attribute's number, the one stored in a cell's name field. Slots
// outside 1 to 7 are only reset, and attribute_type accepts just that range, so a new entry here
// needs its bound raised too.
void init_attributes() {
  AttributeSlot* slots = terms_state().attributes;
  for (int i = 0; i < MAX_ATTRIBUTES; i++) slots[i] = AttributeSlot{};
  slots[1] = {"bsub_hint_wt", INT_ATTR};
  slots[2] = {"fsub_hint_wt", INT_ATTR};
  slots[3] = {"equiv_hint_wt", INT_ATTR};
  slots[4] = {"bsub_hint_add_wt", INT_ATTR};
  slots[5] = {"fsub_hint_add_wt", INT_ATTR};
  slots[6] = {"equiv_hint_add_wt", INT_ATTR};
  slots[7] = {"label", STRING_ATTR};
}

// The range test comes before the table access, so the -1 that attribute_number gives for an
// unknown name ends in abnormal_end and is never used as an index.
int attribute_type(int number) {
  if (number >= 1 && number <= 7) return terms_state().attributes[number].type;
  abnormal_end("attribute_type: unknown attribute name");
  return 0;
}

namespace {

void free_attribute_list(cl_attribute* a) {
  while (a) {
    cl_attribute* next = a->next;
    free_cl_attribute(a);
    a = next;
  }
}

int attribute_number(const char* name) {
  if (name[0] == '\0') return -1;
  const AttributeSlot* slots = terms_state().attributes;
  for (int i = 0; i < MAX_ATTRIBUTES; i++) {
    if (std::strcmp(slots[i].name, name) == 0) return i;
  }
  return -1;
}

// An optional sign followed by decimal digits, within the range of int.
bool parse_int(const char* s, int* value) {
  const char* p = s;
  if (*p == '+' || *p == '-') p++;
  if (*p < '0' || *p > '9') return false;
  while (*p >= '0' && *p <= '9') p++;
  // strtol alone would skip leading blanks and stop quietly at the first other character, reading
  // "12x" as 12. The scan above refuses such text, and a lone sign as well.
  if (*p != '\0') return false;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  long v = std::strtol(s, nullptr, 10);
  // Where long is wider than int, 3000000000 converts without ERANGE, and only the comparison with
  // INT_MAX stops it.
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

void attribute_error(const char* text, const term* t) {
  std::FILE* fp = out();
  std::fprintf(fp, "%s", text);
  print_term(fp, t);
  std::fprintf(fp, "\n");
}

}  // namespace

// Walks the tree of binary "#" terms and returns its attributes as one list, left to right:
// label(a) # bsub_hint_wt(5) gives a cell numbered 7, then one numbered 1. The caller gets the
// whole list or null, never a part of it.
cl_attribute* term_to_attributes(const term* t) {
  if (is_symbol(t, "#", 2)) {
    cl_attribute* a1 = term_to_attributes(t->first_arg->arg);
    if (!a1) return nullptr;
    cl_attribute* a2 = term_to_attributes(t->first_arg->next_arg->arg);
    if (!a2) {
      free_attribute_list(a1);
      return nullptr;
    }
    // The left operand may itself be a "#" term and so yield several cells; the right list goes
    // after the last of them.
    cl_attribute* last = a1;
    while (last->next) last = last->next;
    last->next = a2;
    return a1;
  }
  if (t->type != COMPLEX || arg_count(t) != 1) {
    attribute_error("attributes must have arity 1: ", t);
    return nullptr;
  }
  int number = attribute_number(symbol_name(t->sym_num));
  // An unknown name is caught here, before a cell is taken from the pool.
  int type = attribute_type(number);
  const term* value = t->first_arg->arg;
  const char* value_name = symbol_name(value->sym_num);
  cl_attribute* a = get_cl_attribute();
  a->name = number;
  if (type == INT_ATTR) {
    int v = 0;
    if (!parse_int(value_name, &v)) {
      free_cl_attribute(a);
      attribute_error("attribute value should be integer: ", t);
      return nullptr;
    }
    a->value.i = v;
  } else {
    // The symbol's print name lives as long as the symbol table: the whole
    // job.
    a->value.s = value_name;
  }
  return a;
}

cl_attribute* find_attribute(clause* cl, int number) {
  for (cl_attribute* a = cl->attributes; a; a = a->next) {
    if (a->name == number) return a;
  }
  return nullptr;
}

// Puts a new cell in front and leaves any older one with the same number in the list;
// find_attribute stops at the first match and so returns the latest. Only the value member of the
// argument is read, not its name or next.
void set_attribute(clause* cl, int number, cl_attribute value) {
  cl_attribute* a = get_cl_attribute();
  a->name = number;
  a->value = value.value;
  a->next = cl->attributes;
  cl->attributes = a;
}

}  // namespace tolvar
