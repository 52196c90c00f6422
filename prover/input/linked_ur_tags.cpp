// Link tags of input usable clauses.  A first literal $NUCLEUS(list),
// $LINK(list), $BOTH(list) or $SATELLITE(list) gives the clause its role and
// names, by position among the remaining literals, the literals whose target
// mark differs from linked_target_all.  Any other clause is a satellite.
#include <cstdio>
#include <cstring>
#include <string>

#include "input/input.h"
#include "terms/writer.h"
#include "base/option_index.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/clauses.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

struct TagName {
  const char* name;
  int role;
};

constexpr TagName kTags[] = {
    {"$NUCLEUS", NUCLEUS}, {"$LINK", LINK}, {"$BOTH", BOTH}, {"$SATELLITE", SATELLITE}};

int tag_role(const term* atom) {
  if (atom->type == VARIABLE) return NOT_SPECIFIED;
  const char* name = symbol_name(atom->sym_num);
  if (!name) return NOT_SPECIFIED;
  for (const TagName& t : kTags)
    if (std::strcmp(name, t.name) == 0) return t.role;
  return NOT_SPECIFIED;
}

// The literal number a list member stands for, or 0 when it is no number.
int member_number(const term* m) {
  if (m->type != NAME) return 0;
  const char* name = symbol_name(m->sym_num);
  if (!name || !*name || std::strlen(name) > 9) return 0;
  int n = 0;
  for (const char* p = name; *p; p++) {
    if (*p < '0' || *p > '9') return 0;
    n = n * 10 + (*p - '0');
  }
  return n;
}

std::string member_name(const term* m) {
  const char* name = m->sym_num ? symbol_name(m->sym_num) : nullptr;
  return name ? std::string(name) : term_string(m);
}

// Reader terms may carry their argument links as containers; zap_term
// releases only terms nobody contains.
void clear_containers(term* t) {
  t->container = nullptr;
  for (rel* r = t->first_arg; r; r = r->next_arg)
    if (r->arg) clear_containers(r->arg);
}

}  // namespace

int process_link_tag(clause* cl) {
  const int all = flag(LINKED_TARGET_ALL) ? 1 : 0;
  for (literal* l = cl->first_lit; l; l = l->next_lit) l->target = static_cast<std::int8_t>(all);
  literal* tag = cl->first_lit;
  const int role = tag ? tag_role(tag->atom) : NOT_SPECIFIED;
  if (role == NOT_SPECIFIED) {
    cl->type = SATELLITE;
    return 0;
  }
  cl->type = static_cast<std::uint8_t>(role);
  term* atom = tag->atom;
  if (atom->type != COMPLEX || arg_count(atom) != 1 || !is_proper_list(arg(atom, 0))) {
    std::fputs("ERROR, argument of link tag is not a list: ", out());
    print_term_nl(out(), atom);
    return 1;
  }
  cl->first_lit = tag->next_lit;
  const int remaining = num_all_literals(cl);
  int errors = 0;
  const int cons = terms_state().cons_sym;
  for (const term* m = arg(atom, 0); m->type == COMPLEX && m->sym_num == cons;
       m = m->first_arg->next_arg->arg) {
    const term* member = m->first_arg->arg;
    const int n = member_number(member);
    if (n >= 1 && n <= remaining) {
      int i = 1;
      for (literal* l = cl->first_lit; l; l = l->next_lit, i++)
        if (i == n) l->target = static_cast<std::int8_t>(!all);
    } else {
      std::fprintf(out(), "ERROR, list member has bad literal number: %s\n",
                   member_name(member).c_str());
      errors++;
    }
  }
  clear_containers(atom);
  zap_term(atom);
  free_literal(tag);
  return errors;
}

}  // namespace tolvar
