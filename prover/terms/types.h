// The records that every part of the prover builds on: symbols, terms,
// argument links, literals, clauses and the small list cells.  They are
// plain structs handed out by the per-type pools (pools.h); a record fresh
// from its pool has every field 0 or null.
#pragma once

#include <cstdint>

namespace tolvar {

// Distinct variables per clause.  A job file's clauses hold at most
// MAX_VARS, the limit its messages name.  A job whose input needs more
// (a TPTP problem with wide clauses) widens its limit to VAR_CAPACITY
// before it builds any clause (widen_clause_vars, terms.h); every
// substitution and variable table then has room for that many.
inline constexpr int MAX_VARS = 64;
inline constexpr int VAR_CAPACITY = 256;
inline constexpr int MAX_NAME = 255;
inline constexpr int MAX_BUF = 10000;
inline constexpr int MAX_LITS = 100;
inline constexpr int MAX_AL_TERM_DEPTH = 500;
inline constexpr int MAX_FS_TERM_DEPTH = 300;

inline constexpr int SYM_TAB_SIZE = 50;
// The shared-term store's first number of buckets, whose order its
// iteration keeps as it grows (term_store.cpp).
inline constexpr int TERM_STORE_SIZE = 2000;
inline constexpr int CLAUSE_TAB_SIZE = 1000;

// Term kinds: a constant, a variable, or a function symbol with arguments.
enum class TermKind : std::uint8_t { Name = 1, Variable = 2, Complex = 3 };
inline constexpr TermKind NAME = TermKind::Name;
inline constexpr TermKind VARIABLE = TermKind::Variable;
inline constexpr TermKind COMPLEX = TermKind::Complex;

// Atom kinds, kept in an atom's varnum (read and set through atom_kind and
// set_atom_kind below).
enum class AtomKind : std::uint16_t {
  Norm = 1,
  PosEq = 2,
  NegEq = 3,
  Answer = 4,
  LexDepDemod = 5,
  Evaluable = 6,
  ConditionalDemod = 7,
};
inline constexpr AtomKind NORM_ATOM = AtomKind::Norm;
inline constexpr AtomKind POS_EQ = AtomKind::PosEq;
inline constexpr AtomKind NEG_EQ = AtomKind::NegEq;
inline constexpr AtomKind ANSWER = AtomKind::Answer;
inline constexpr AtomKind LEX_DEP_DEMOD = AtomKind::LexDepDemod;
inline constexpr AtomKind EVALUABLE = AtomKind::Evaluable;
inline constexpr AtomKind CONDITIONAL_DEMOD = AtomKind::ConditionalDemod;

// Outcomes of the orderings.
inline constexpr int LESS_THAN = 1;
inline constexpr int GREATER_THAN = 2;
inline constexpr int SAME_AS = 3;
inline constexpr int NOT_COMPARABLE = 4;

struct sym_ent;
struct term;
struct rel;
struct term_ptr;
struct literal;
struct clause;
struct list;
struct clause_ptr;
struct int_ptr;
struct cl_attribute;

struct sym_ent {
  sym_ent* next;
  int sym_num;
  int arity;
  int lex_val;
  int eval_code;
  int skolem;
  int special_unary;
  int lrpo_status;
  char name[MAX_NAME + 1];
  int special_op;
  int op_type;
  int op_prec;
};

struct term {
  rel* first_arg;
  // Meaning depends on where the term stands: the literal of an atom, the
  // head of the occurrence chain of a shared term, or the own link of an
  // unshared equality side.  Kept untyped as the three uses differ.
  void* container;
  int fpa_id;
  std::uint16_t sym_num;
  std::uint16_t varnum;
  TermKind type;
  std::uint8_t bits;
  // Identity of a shared term for the store's hash: a serial number given
  // when the term enters the store, so that bucket order does not depend on
  // where the allocator placed the record.  0 for unshared terms.
  int store_id;
};

struct rel {
  term* arg;
  term* parent;
  rel* next_arg;
  // The occurrence chain of a shared argument, newest first; prev_occ is
  // null at the head, which the argument's container points to.
  rel* next_occ;
  rel* prev_occ;
  std::uint8_t path;
  std::uint8_t clashable;
};

struct term_ptr {
  term* t;  // named t because `term` is the type's name
  term_ptr* next;
};

struct literal {
  clause* cont_cl;
  literal* next_lit;
  term* atom;
  std::int8_t sign;
  std::int8_t target;
};

// The value of an attribute: an integer or a symbol print name.
struct cl_attribute {
  int name;
  union {
    int i;
    const char* s;
  } value;
  cl_attribute* next;
};

struct int_ptr {
  int_ptr* next;
  int i;
};

struct clause {
  int_ptr* parents;
  list* container;
  clause* prev_cl;
  clause* next_cl;
  literal* first_lit;
  int id;
  int pick_weight;
  cl_attribute* attributes;
  std::uint8_t type;
  std::uint8_t heat_level;
  // How the clause is filed in the kept-literal indexes (index/index_state.h),
  // so that taking it out undoes exactly what filing it did.
  std::uint8_t index_marks;
};

struct list {
  clause* first_cl;
  clause* last_cl;
};

struct clause_ptr {
  clause* cl;
  clause_ptr* next;
};

// Accessors for the untyped container field.
inline literal* atom_literal(const term* t) { return static_cast<literal*>(t->container); }
inline rel* occurrences(const term* t) { return static_cast<rel*>(t->container); }

inline bool is_atom(const term* t) { return t->type != VARIABLE && t->varnum != 0; }
inline AtomKind atom_kind(const term* atom) { return static_cast<AtomKind>(atom->varnum); }
inline void set_atom_kind(term* atom, AtomKind k) { atom->varnum = static_cast<std::uint16_t>(k); }

}  // namespace tolvar
