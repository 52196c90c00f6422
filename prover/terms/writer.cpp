// The writer of terms and clauses.  Terms are written with the operators of
// the job's operator table, with the fewest parentheses the precedences
// allow and with a space only where two tokens would otherwise run
// together, so that the reader reads every written term back.
#include "terms/writer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "terms/chars.h"
#include "terms/op_reading.h"
#include "terms/reader.h"
#include "base/option_index.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/io_state.h"
#include "terms/clauses.h"
#include "terms/derivation.h"
#include "terms/terms.h"

namespace tolvar {

namespace {

bool is_quoted(const char* name) { return is_quote_char(static_cast<unsigned char>(name[0])); }

// Quoted, or made of name characters only.
bool is_alphanumeric(const char* name) {
  if (is_quoted(name)) return true;
  for (const char* p = name; *p; p++) {
    if (!is_name_char(static_cast<unsigned char>(*p))) return false;
  }
  return true;
}

int name_class(const char* name) { return is_alphanumeric(name) ? CLS_NAME : CLS_SYMBOL; }

// A symbol name whose text holds a bar, which would end a list element.
bool has_bar(const char* name) { return !is_quoted(name) && std::strchr(name, '|') != nullptr; }

int count_args(const term* t) {
  int n = 0;
  for (const rel* r = t->first_arg; r; r = r->next_arg) n++;
  return n;
}

const term* arg_at(const term* t, int i) {
  const rel* r = t->first_arg;
  while (r && i-- > 0) r = r->next_arg;
  return r ? r->arg : nullptr;
}

void append_int(std::string& o, long long v) { o += std::to_string(v); }

void append_variable(std::string& o, const term* t) {
  if (t->sym_num != 0) {
    o += symbol_name(t->sym_num);
    return;
  }
  const int n = t->varnum;
  if (flag(PROLOG_STYLE_VARIABLES)) {
    o += static_cast<char>('A' + n % 26);
    if (n / 26 != 0) append_int(o, n / 26);
  } else if (n < 6) {
    o += "xyzuvw"[n];
  } else {
    o += 'v';
    append_int(o, n);
  }
}

int variable_class(const term* t) {
  return t->sym_num != 0 ? name_class(symbol_name(t->sym_num)) : CLS_NAME;
}

// What a compound term is, for the writer.
struct Shape {
  const char* name = "";
  int nargs = 0;
  bool quantified = false;
  bool list = false;
  bool bird = false;
  int bin_type = 0, un_type = 0, prec = 0;
};

Shape shape_of(const term* t) {
  Shape s;
  const sym_ent* e = symbol_entry(t->sym_num);
  s.name = e ? e->name : "";
  s.nargs = count_args(t);
  if (std::strcmp(s.name, "$Quantified") == 0) {
    s.quantified = true;
  } else if (s.nargs == 2 && t->sym_num == terms_state().cons_sym) {
    s.list = true;
  } else if (s.nargs == 2 && flag(BIRD_PRINT) && std::strcmp(s.name, "a") == 0) {
    s.bird = true;
  } else if (e && e->special_op) {
    if (s.nargs == 2 && e->op_type >= XFX && e->op_type <= YFX) {
      s.bin_type = e->op_type;
      s.prec = e->op_prec;
    } else if (s.nargs == 1 && e->op_type >= FX && e->op_type <= YF) {
      s.un_type = e->op_type;
      s.prec = e->op_prec;
    }
  }
  return s;
}

int left_limit(const Shape& s) { return s.bin_type == YFX ? s.prec : s.prec - 1; }
int right_limit(const Shape& s) { return s.bin_type == XFY ? s.prec : s.prec - 1; }
int operand_limit(const Shape& s) { return (s.un_type == FX || s.un_type == XF) ? s.prec - 1 : s.prec; }
bool is_prefix(const Shape& s) { return s.un_type == FX || s.un_type == FY; }

bool is_nil_name(const term* t) { return t->type == NAME && t->sym_num == terms_state().nil_sym; }

// A name such as -3 or +3 is read as the sign applied to the number (the
// reader's fix-ups join the two again), so it is written like that prefix
// term: its precedence is that of the sign's prefix declaration, or 0 when
// the sign has none, and then only sign(digits) reads back as the number.
// -1 for any other term.
int signed_int_prec(const term* t) {
  if (!t || t->type != NAME) return -1;
  const char* name = symbol_name(t->sym_num);
  if ((name[0] != '-' && name[0] != '+') || !str_is_integer(name)) return -1;
  const char sign[2] = {name[0], '\0'};
  const sym_ent* e = symbol_entry(find_symbol(sign, 1));
  return e && e->special_op && (e->op_type == FX || e->op_type == FY) ? e->op_prec : 0;
}

// sign(digits), for a signed number whose sign is no prefix operator.
void append_sign_applied(std::string& o, const char* name) {
  o += name[0];
  o += '(';
  o += name + 1;
  o += ')';
}

// The class of the first thing write would write for t under limit m.
int first_class(const term* t, int m) {
  if (!t) return CLS_SYMBOL;
  if (t->type == NAME) {
    if (signed_int_prec(t) > m) return CLS_OPEN;
    return is_nil_name(t) ? CLS_PUNCT : name_class(symbol_name(t->sym_num));
  }
  if (t->type == VARIABLE) return variable_class(t);
  const Shape s = shape_of(t);
  if (s.list) return CLS_PUNCT;
  if (s.quantified) return m < 1000 ? CLS_OPEN : first_class(arg_at(t, 0), 0);
  if (s.bin_type) return s.prec > m ? CLS_OPEN : first_class(arg_at(t, 0), left_limit(s));
  if (s.un_type) {
    if (s.prec > m) return CLS_OPEN;
    return is_prefix(s) ? name_class(s.name) : first_class(arg_at(t, 0), operand_limit(s));
  }
  return name_class(s.name);
}

// Whether write puts t under limit m in parentheses as a whole.
bool wrapped_whole(const term* t, int m) {
  if (t && t->type == NAME) return signed_int_prec(t) > m;
  if (!t || t->type != COMPLEX) return false;
  const Shape s = shape_of(t);
  if (s.quantified) return m < 1000;
  if (s.bin_type || s.un_type) return s.prec > m;
  return false;
}

// Whether writing t under limit m puts a bar token at the level of the
// text where t stands (outside any parentheses or brackets of its own).
bool bar_at_level(const term* t, int m) {
  if (!t) return false;
  if (t->type == NAME) return !is_nil_name(t) && has_bar(symbol_name(t->sym_num));
  if (t->type == VARIABLE) return t->sym_num != 0 && has_bar(symbol_name(t->sym_num));
  const Shape s = shape_of(t);
  if (s.list || s.bird) return false;
  if (s.quantified) {
    if (m < 1000) return false;
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      if (bar_at_level(r->arg, 0)) return true;
    }
    return false;
  }
  if (s.bin_type) {
    if (s.prec > m) return false;
    return has_bar(s.name) || bar_at_level(arg_at(t, 0), left_limit(s)) ||
           bar_at_level(arg_at(t, 1), right_limit(s));
  }
  if (s.un_type) {
    if (s.prec > m) return false;
    return has_bar(s.name) || bar_at_level(arg_at(t, 0), operand_limit(s));
  }
  return has_bar(s.name);
}

// The reader combines at most MAX_SEQUENCE terms and operators at one
// level (between one pair of parentheses, in one argument or one list
// element).  The writer counts the entries each term puts at its level and,
// where a level would hold more, parenthesises a subterm, which then counts
// as one entry and starts a level of its own.  Terms that fit are written
// exactly as the operator rules say.
class TermWriter {
 public:
  TermWriter(std::string& o, int cls) : o_(o), cls_(cls), io_(io_state()) {}

  // Writes t under limit m as the whole of a new level: one argument, one
  // list element, the text between one pair of parentheses.  The reader
  // combines the level's operators by its own rules (the leftmost working
  // reading wins, and a level that starts with all or exists is a
  // quantifier prefix); where those rules would take the text as another
  // term, or not at all, the term is written in functional notation
  // instead, which always reads back.  Its arguments are levels of their
  // own.
  void write(const term* t, int m) { write_level(t, m, MAX_SEQUENCE); }

 private:
  using R = SequenceReading;

  // One entry of a level as the reader sees it, with its operator readings,
  // and the node of the structure the writer meant whose operator (or
  // single term) it is: every entry is the node of exactly one subterm.
  struct Item {
    OpFields f;
    R::Reading how;       // SINGLE for a term entry, else the operator's use
    bool quantifier_word;
    int a = -1, b = -1;   // the operand entries, relative to the level
  };
  // The entries of the levels being written, outermost first: a stack that
  // lives in the writer and needs the heap only for very long terms.
  class ItemStack {
   public:
    ItemStack() {}
    ItemStack(const ItemStack&) = delete;
    ItemStack& operator=(const ItemStack&) = delete;
    size_t size() const { return size_; }
    Item& operator[](size_t i) { return data_[i]; }
    const Item& operator[](size_t i) const { return data_[i]; }
    const Item& back() const { return data_[size_ - 1]; }
    void resize(size_t n) { size_ = n; }  // only ever shrinks
    void push_back(const Item& x) {
      if (size_ == cap_) {
        std::vector<Item> bigger(data_, data_ + size_);
        bigger.resize(cap_ * 2);
        heap_.swap(bigger);
        data_ = heap_.data();
        cap_ *= 2;
      }
      data_[size_++] = x;
    }

   private:
    static constexpr size_t kInline = 48;
    union Store {
      Store() {}
      Item v[kInline];
    } store_;
    Item* data_ = store_.v;
    size_t size_ = 0, cap_ = kInline;
    std::vector<Item> heap_;
  };

  // A level being written: its entries are items_[begin...].
  struct Level {
    size_t begin = 0;    // its entries in items_, while it is replayed
    int count = 0;       // entries so far
    R::Reading last = R::NONE;  // the use of the last entry
    bool check = true;   // false for the parts of a quantified term
    bool doubt = false;  // the reader may read another structure
    // Precedences of yfx entries and of xfy and fy entries, one bit per
    // precedence modulo 64 (a shared bit only costs a needless check).
    std::uint64_t yfx_precs = 0, right_precs = 0;
  };

  // When the reader's reading can differ from the written structure.  The
  // reader reads a level along the grammar E = term | prefix E | E postfix
  // | E infix E: from the left, an entry where a term is expected is a term
  // or a prefix operator, and an entry after a term is an infix or postfix
  // operator.  Where every entry can take only the part it was written
  // for, the roles are fixed:
  //   - a term entry is no operator name (else it may be read as one),
  //   - no postfix operator is written, and no infix entry's name is also
  //     postfix (after a term, the entry could be either),
  //   - a prefix entry directly followed by another prefix entry: the
  //     second's name is no infix operator (else the first may be a term
  //     and the second infix); a prefix entry before a term entry cannot
  //     be a term itself, as two terms never stand side by side.
  // With fixed roles, precedences only fall from an operator to its
  // operands, so the top of every range is an operator of the range's
  // highest precedence P.  An xfx, xfy or prefix operator has no operator
  // of P to its left in its range (left operands are under P-1, and a
  // prefix operator is the range's first entry), so such a top is the
  // leftmost entry of P; a yfx top has none to its right, so it is the
  // rightmost.  Only when a yfx operator shares its precedence with an xfy
  // or fy operator (not fx, whose operand is under P-1, nor xfx) may both
  // be tops, and then the leftmost working reading may differ.  In any
  // other case at most one reading exists, the written one.  Finally a
  // level starting with all or exists is a quantifier prefix to the
  // reader.  Only a level in doubt is run through the reader's choice.
  //
  // The conditions are tested on the way, from the entries' operator
  // readings alone.  The entries themselves are recorded only when a level
  // in doubt is written again for the check (replay_), so that a level out
  // of doubt costs no more than a few tests per entry.
  int add_item(const OpFields& f, R::Reading how, bool quantifier_word = false) {
    Level& l = *level_;
    switch (how) {
      case R::SINGLE:
        if (f.bin_type || f.un_type || quantifier_word) l.doubt = true;
        break;
      case R::PREFIX:
        if (quantifier_word || (l.last == R::PREFIX && f.bin_type)) l.doubt = true;
        if (f.un_type == FY) l.right_precs |= std::uint64_t{1} << (f.un_prec & 63);
        break;
      case R::INFIX:
        if (f.un_type == XF || f.un_type == YF) l.doubt = true;
        if (f.bin_type == YFX) l.yfx_precs |= std::uint64_t{1} << (f.bin_prec & 63);
        if (f.bin_type == XFY) l.right_precs |= std::uint64_t{1} << (f.bin_prec & 63);
        break;
      default:
        l.doubt = true;
        break;
    }
    l.last = how;
    l.count++;
    if (!replay_) return -1;
    items_.push_back({f, how, quantifier_word});
    return static_cast<int>(items_.size()) - 1;
  }
  Item& item(int i) { return items_[static_cast<size_t>(i)]; }
  int level_index(int i) const { return i < 0 ? -1 : i - static_cast<int>(level_->begin); }
  // An entry that is no name: a parenthesised term, a list, a term in
  // functional notation.
  int opaque() { return add_item(OpFields{}, R::SINGLE); }
  int name_leaf(const char* name) {
    return add_item(may_be_operator_name(io_, name) ? name_op_fields(name) : OpFields{},
                    R::SINGLE, quantifier_first(name));
  }
  // Only a level's first entry matters as a quantifier word.
  bool quantifier_first(const char* name) const {
    return level_->count == 0 &&
           ((name[0] == 'a' && std::strcmp(name, "all") == 0) ||
            (name[0] == 'e' && std::strcmp(name, "exists") == 0));
  }
  int operator_item(const term* t, R::Reading how) {
    const sym_ent* e = symbol_entry(t->sym_num);
    return add_item(symbol_op_fields(io_, e), how, e && quantifier_first(e->name));
  }
  void set_operands(int i, int a, int b = -1) {
    if (!replay_) return;
    item(i).a = level_index(a);
    item(i).b = level_index(b);
  }

  // The text of one level: t by write_in, or, given its shape, the
  // operator term t written straight in its operator form (its operator
  // fits the level, and its entries were counted already).
  void write_body(const term* t, int m, int budget, const Shape* s) {
    if (!s) {
      write_in(t, m, budget);
    } else if (s->bin_type) {
      write_binary(t, *s, 1000, budget);
    } else {
      write_unary(t, *s, 1000, budget);
    }
  }

  void write_level(const term* t, int m, int budget, const Shape* s = nullptr) {
    // A level inside a level being replayed is one entry of it, recorded by
    // the caller; its text is thrown away.
    if (replay_) return;
    const size_t start = o_.size();
    const int cls = cls_;
    Level level;
    Level* outer = level_;
    level_ = &level;
    write_body(t, m, budget, s);
    const bool fails = level.check && (level.doubt || (level.yfx_precs & level.right_precs)) &&
                       !replay_reads_back(t, m, budget, s);
    level_ = outer;
    if (fails) {
      o_.resize(start);
      cls_ = cls;
      write_functional(t);
    }
  }

  // Writes the level of t again behind its text, recording its entries,
  // and runs the reader's choice over them; the text is thrown away again.
  [[gnu::noinline]] bool replay_reads_back(const term* t, int m, int budget, const Shape* s) {
    const size_t end = o_.size();
    const int end_cls = cls_;
    Level again;
    again.begin = items_.size();
    Level* outer = level_;
    level_ = &again;
    replay_ = true;
    write_body(t, m, budget, s);
    replay_ = false;
    const bool ok = reads_back(again, level_index(node_));
    items_.resize(again.begin);
    level_ = outer;
    o_.resize(end);
    cls_ = end_cls;
    return ok;
  }

  bool same_reading(int node, int first, int last, int m) {
    const Item& n = items_[level_->begin + static_cast<size_t>(node)];
    const R::Choice c = reading_.choose(first, last, m);
    if (c.how != n.how || c.pos != node) return false;
    const OpFields& f = n.f;
    switch (n.how) {
      case R::SINGLE:
        return true;
      case R::PREFIX:
        return same_reading(n.a, first + 1, last, R::operand_limit(f.un_type, f.un_prec));
      case R::POSTFIX:
        return same_reading(n.a, first, last - 1, R::operand_limit(f.un_type, f.un_prec));
      case R::INFIX:
        return same_reading(n.a, first, node - 1, R::left_limit(f.bin_type, f.bin_prec)) &&
               same_reading(n.b, node + 1, last, R::right_limit(f.bin_type, f.bin_prec));
      case R::NONE:
        break;
    }
    return false;
  }

  bool reads_back(const Level& l, int node) {
    const int n = static_cast<int>(items_.size() - l.begin);
    if (n == 0 || node < 0) return true;
    if (n > 2 && items_[l.begin].quantifier_word) return false;
    fields_.clear();
    for (size_t i = l.begin; i < items_.size(); i++) fields_.push_back(items_[i].f);
    reading_.reset(fields_.data(), n);
    return same_reading(node, 0, n - 1, 1000);
  }

  // name(arguments), or sign(digits) for a signed number.
  [[gnu::noinline]] void write_functional(const term* t) {
    if (t->type == NAME) {
      append_sign_applied(o_, symbol_name(t->sym_num));
      cls_ = CLS_PUNCT;
      return;
    }
    o_ += symbol_name(t->sym_num);
    open_paren();
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      if (r != t->first_arg) {
        o_ += ',';
        cls_ = CLS_PUNCT;
      }
      write(r->arg, 1000);
    }
    close_paren();
  }

  // Writes t in parentheses: a level of its own, one entry of this one.
  int write_wrapped(const term* t) {
    open_paren();
    write(t, 1000);
    close_paren();
    return opaque();
  }

  // How a term is written within the entries its level still allows.
  enum Plan { PLAIN, SPLIT, WRAP };

  // Entries that t written under m puts at its level when nothing is
  // parenthesised for the limit.
  int entries(const term* t, int m) {
    if (t && t->type == NAME) {
      // The sign and the digits of a signed number are two entries.
      const int p = signed_int_prec(t);
      return p > 0 && p <= m ? 2 : 1;
    }
    if (!t || t->type != COMPLEX) return 1;
    const Shape s = shape_of(t);
    if (s.quantified) return m < 1000 ? 1 : s.nargs;
    if (s.list || s.bird) return 1;
    if ((s.bin_type || s.un_type) && s.prec > m) return 1;
    if (!s.bin_type && !s.un_type) return 1;
    auto it = inner_.find(t);
    if (it != inner_.end()) return it->second;
    int n;
    if (s.bin_type) {
      n = entries(arg_at(t, 0), left_limit(s)) + 1 + entries(arg_at(t, 1), right_limit(s));
    } else {
      const term* operand = arg_at(t, 0);
      const int lim = operand_limit(s);
      if (is_prefix(s) && prefix_is_functional(s, operand, lim, entries(operand, lim))) {
        n = 1;
      } else {
        n = entries(operand, lim) + 1;
      }
    }
    if (n > MAX_TERM_WIDTH * 10) n = MAX_TERM_WIDTH * 10;  // far beyond any level
    inner_[t] = n;
    return n;
  }

  // The entries the left argument of a split binary term may use.
  int left_budget(const term* left, int ll, int budget) {
    int lb = entries(left, ll);
    if (lb > budget - 2) lb = budget - 2;
    return lb < 1 ? 1 : lb;
  }

  Plan plan(const term* t, int m, int budget) {
    if (entries(t, m) <= budget) return PLAIN;
    const Shape s = shape_of(t);
    if (s.bin_type && budget >= 3) return SPLIT;
    if (s.un_type && budget >= 2) return SPLIT;
    // A quantified term with more parts than any level holds cannot be
    // helped by parentheses.
    if (s.quantified && budget >= MAX_SEQUENCE) return PLAIN;
    return WRAP;
  }

  // The class of the first thing write_in(t, m, budget) writes.
  int first_class_in(const term* t, int m, int budget) {
    switch (plan(t, m, budget)) {
      case PLAIN:
        return first_class(t, m);
      case WRAP:
        return CLS_OPEN;
      case SPLIT:
        break;
    }
    const Shape s = shape_of(t);
    if (s.bin_type) {
      const term* left = arg_at(t, 0);
      return first_class_in(left, left_limit(s), left_budget(left, left_limit(s), budget));
    }
    if (is_prefix(s)) return name_class(s.name);
    return first_class_in(arg_at(t, 0), operand_limit(s), budget - 1);
  }

  // Whether write_in(t, m, budget) puts t in parentheses as a whole.
  bool wrapped_in(const term* t, int m, int budget) {
    return wrapped_whole(t, m) || plan(t, m, budget) == WRAP;
  }

  // A symbol prefix operator written directly before the "(" that opens
  // its whole operand: the reader takes the text as one term in functional
  // notation.
  bool prefix_is_functional(const Shape& s, const term* operand, int lim, int budget) {
    if (is_alphanumeric(s.name)) return false;
    return first_class_in(operand, lim, budget) == CLS_OPEN && wrapped_in(operand, lim, budget);
  }

  // Writes t under limit m where its level allows `budget` more entries
  // (at least 1); returns the entries used.
  int write_in(const term* t, int m, int budget) {
    if (!t) {
      o_ += "<write_term gets NULL pointer>";
      node_ = opaque();
      return 1;
    }
    if (t->type == NAME) {
      const int sp = signed_int_prec(t);
      if (sp == 0) {
        write_functional(t);
        node_ = opaque();
        return 1;
      }
      if (sp > m) {
        node_ = write_wrapped(t);
        return 1;
      }
      const char* name = symbol_name(t->sym_num);
      if (is_nil_name(t)) {
        o_ += "[]";
        cls_ = CLS_PUNCT;
      } else {
        o_ += name;
        cls_ = name_class(name);
      }
      if (sp > 0) {
        // The sign and the number are two entries.
        const char sign[2] = {name[0], '\0'};
        const sym_ent* e = symbol_entry(find_symbol(sign, 1));
        const int op = add_item(symbol_op_fields(io_, e), R::PREFIX);
        set_operands(op, name_leaf(name + 1));
        node_ = op;
        return 2;
      }
      node_ = name_leaf(name);
      return 1;
    }
    if (t->type == VARIABLE) {
      const size_t at = o_.size();
      append_variable(o_, t);
      cls_ = variable_class(t);
      node_ = name_leaf(o_.c_str() + at);
      return 1;
    }
    if (plan(t, m, budget) == WRAP) {
      node_ = write_wrapped(t);
      return 1;
    }
    const Shape s = shape_of(t);
    if (s.quantified) return write_quantified(t, m);
    if (s.list) {
      write_list(t);
      node_ = opaque();
      return 1;
    }
    if (s.bird) {
      write_bird(t);
      cls_ = class_of_last_char();
      node_ = opaque();
      return 1;
    }
    if (s.bin_type) return write_binary(t, s, m, budget);
    if (s.un_type) return write_unary(t, s, m, budget);
    o_ += s.name;
    o_ += '(';
    cls_ = CLS_OPEN;
    bool first = true;
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      if (!first) {
        o_ += ',';
        cls_ = CLS_PUNCT;
      }
      first = false;
      write(r->arg, 1000);
    }
    o_ += ')';
    cls_ = CLS_PUNCT;
    node_ = opaque();
    return 1;
  }

  void open_paren() {
    o_ += '(';
    cls_ = CLS_OPEN;
  }
  void close_paren() {
    o_ += ')';
    cls_ = CLS_PUNCT;
  }

  // The quantifier rule reads the parts of a quantified term; the
  // operator check does not apply to them.
  int write_quantified(const term* t, int m) {
    Level inner;
    inner.begin = items_.size();
    Level* outer = level_;
    if (m < 1000) {
      open_paren();
      level_ = &inner;
    }
    level_->check = false;
    int n = 0;
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      if (n > 0) {
        o_ += ' ';
        cls_ = CLS_PUNCT;
      }
      // Under limit 0 every part is one entry.
      write_in(r->arg, 0, 1);
      n++;
    }
    if (m < 1000) {
      close_paren();
      items_.resize(inner.begin);
      level_ = outer;
      node_ = opaque();
      return 1;
    }
    node_ = -1;
    return n;
  }

  // An element or the tail of a list.  A bar at the element's own level
  // would end the element when read, so such an element is parenthesised.
  void write_list_item(const term* t) {
    if (bar_at_level(t, 1000)) {
      open_paren();
      write(t, 1000);
      close_paren();
    } else {
      write(t, 1000);
    }
  }

  void write_list(const term* t) {
    o_ += '[';
    cls_ = CLS_PUNCT;
    const term* l = t;
    for (;;) {
      write_list_item(arg_at(l, 0));
      const term* rest = arg_at(l, 1);
      if (rest && rest->type == COMPLEX && rest->sym_num == terms_state().cons_sym &&
          count_args(rest) == 2) {
        o_ += ',';
        cls_ = CLS_PUNCT;
        l = rest;
        continue;
      }
      if (!(rest && is_nil_name(rest))) {
        o_ += '|';
        cls_ = CLS_PUNCT;
        write_list_item(rest);
      }
      o_ += ']';
      cls_ = CLS_PUNCT;
      return;
    }
  }

  void write_bird(const term* t) {
    if (!t) {
      o_ += "(nil)";
      return;
    }
    if (t->type == NAME) {
      o_ += symbol_name(t->sym_num);
      return;
    }
    if (t->type == VARIABLE) {
      append_variable(o_, t);
      return;
    }
    const char* name = symbol_name(t->sym_num);
    const int n = count_args(t);
    if (n == 2 && std::strcmp(name, "a") == 0) {
      write_bird(arg_at(t, 0));
      const term* y = arg_at(t, 1);
      if (y && y->type == COMPLEX && count_args(y) == 2 &&
          std::strcmp(symbol_name(y->sym_num), "a") == 0) {
        o_ += " (";
        write_bird(y);
        o_ += ')';
      } else {
        o_ += ' ';
        write_bird(y);
      }
      return;
    }
    o_ += name;
    o_ += '(';
    bool first = true;
    for (const rel* r = t->first_arg; r; r = r->next_arg) {
      if (!first) o_ += ',';
      first = false;
      write_bird(r->arg);
    }
    o_ += ')';
  }

  int class_of_last_char() const {
    if (o_.empty()) return CLS_PUNCT;
    const int c = static_cast<unsigned char>(o_.back());
    if (is_name_char(c) || is_quote_char(c)) return CLS_NAME;
    if (is_symbol_char(c, 0)) return CLS_SYMBOL;
    return CLS_PUNCT;
  }

  // Writes an operator name between its separators and sets the class.
  void write_operator(const char* name, bool lead_space, bool trail_space) {
    if (lead_space) o_ += ' ';
    o_ += name;
    if (trail_space) o_ += ' ';
    cls_ = trail_space ? CLS_PUNCT : name_class(name);
  }

  int write_binary(const term* t, const Shape& s, int m, int budget) {
    const int ll = left_limit(s);
    const int rl = right_limit(s);
    const term* left = arg_at(t, 0);
    const term* right = arg_at(t, 1);
    if (s.prec > m) {
      // In parentheses, a level of its own that holds t's operator form.
      open_paren();
      write_level(t, 1000, MAX_SEQUENCE, &s);
      close_paren();
      node_ = opaque();
      return 1;
    }
    const int used_left = write_in(left, ll, left_budget(left, ll, budget));
    const int left_node = node_;
    int rb = budget - used_left - 1;
    if (rb < 1) rb = 1;
    bool lead, trail;
    if (is_alphanumeric(s.name)) {
      lead = trail = true;
    } else {
      lead = !(cls_ == CLS_PUNCT || cls_ == CLS_NAME);
      const int fc = first_class_in(right, rl, rb);
      trail = !(fc == CLS_PUNCT || fc == CLS_NAME);
    }
    write_operator(s.name, lead, trail);
    const int op = operator_item(t, R::INFIX);
    const int used_right = write_in(right, rl, rb);
    set_operands(op, left_node, node_);
    node_ = op;
    return used_left + 1 + used_right;
  }

  int write_unary(const term* t, const Shape& s, int m, int budget) {
    const int lim = operand_limit(s);
    const term* operand = arg_at(t, 0);
    if (s.prec > m) {
      // In parentheses, a level of its own that holds t's operator form.
      open_paren();
      write_level(t, 1000, MAX_SEQUENCE, &s);
      close_paren();
      node_ = opaque();
      return 1;
    }
    const int ob = budget > 1 ? budget - 1 : 1;
    int used;
    if (is_prefix(s)) {
      bool lead, trail;
      bool functional = false;
      if (is_alphanumeric(s.name)) {
        lead = trail = true;
      } else {
        lead = !(cls_ == CLS_OPEN || cls_ == CLS_PUNCT);
        // An operand that starts with "(" may follow the name directly only
        // when those parentheses hold the whole operand: the text then reads
        // as the same term in functional notation.  Otherwise the name and
        // the parenthesised start of the operand would be read as a term of
        // their own.
        const int fc = first_class_in(operand, lim, ob);
        functional = fc == CLS_OPEN && wrapped_in(operand, lim, ob);
        trail = !(fc == CLS_PUNCT || fc == CLS_NAME || functional);
      }
      write_operator(s.name, lead, trail);
      if (functional) {
        // Written as name(operand), the term is one entry; the operand is
        // written in parentheses, a level of its own.
        Level inner;
        inner.begin = items_.size();
        Level* outer = level_;
        level_ = &inner;
        write_in(operand, lim, ob);
        items_.resize(inner.begin);
        level_ = outer;
        node_ = opaque();
        return 1;
      }
      const int op = operator_item(t, R::PREFIX);
      used = write_in(operand, lim, ob) + 1;
      set_operands(op, node_);
      node_ = op;
    } else {
      used = write_in(operand, lim, ob) + 1;
      const int operand_node = node_;
      const bool lead =
          is_alphanumeric(s.name) || !(cls_ == CLS_PUNCT || cls_ == CLS_NAME);
      write_operator(s.name, lead, true);
      const int op = operator_item(t, R::POSTFIX);
      set_operands(op, operand_node);
      node_ = op;
    }
    return used;
  }

  std::string& o_;
  int cls_;
  const IoState& io_;
  Level* level_ = nullptr;
  bool replay_ = false;  // recording the entries of a level in doubt
  int node_ = -1;  // the entry of the term write_in wrote last
  // The entries of the levels being written, outermost first, and the
  // reader's choice with its memo: kept across levels so that checking
  // one allocates nothing once they have grown.
  ItemStack items_;
  std::vector<OpFields> fields_;
  SequenceReading reading_;
  // Entries of operator terms written without parentheses, by term.
  std::unordered_map<const term*, int> inner_;
};

void append_display(std::string& o, const term* t) {
  if (!t) {
    o += "<display_term gets NULL pointer>";
    return;
  }
  if (t->type == VARIABLE) {
    append_variable(o, t);
    return;
  }
  if (signed_int_prec(t) == 0) {
    append_sign_applied(o, symbol_name(t->sym_num));
    return;
  }
  o += symbol_name(t->sym_num);
  if (t->type != COMPLEX) return;
  o += '(';
  bool first = true;
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    if (!first) o += ',';
    first = false;
    append_display(o, r->arg);
  }
  o += ')';
}

void append_term(std::string& o, const term* t) {
  if (flag(DISPLAY_TERMS)) {
    append_display(o, t);
  } else {
    TermWriter w(o, CLS_PUNCT);
    w.write(t, 1000);
  }
}

int width_of(const term* t) {
  std::string s;
  append_term(s, t);
  return s.size() >= static_cast<size_t>(MAX_TERM_WIDTH) ? MAX_TERM_WIDTH
                                                          : static_cast<int>(s.size());
}

void append_pretty(std::string& o, const term* t, int level) {
  int step = parm(PRETTY_PRINT_INDENT);
  if (step < 0) step = 0;
  const long long indent = static_cast<long long>(level) * step;
  o.append(static_cast<size_t>(indent), ' ');
  if (!t || t->type != COMPLEX || indent + width_of(t) < 80) {
    append_term(o, t);
    return;
  }
  o += symbol_name(t->sym_num);
  o += "(\n";
  for (const rel* r = t->first_arg; r; r = r->next_arg) {
    append_pretty(o, r->arg, level + 1);
    if (r->next_arg) o += ',';
    o += '\n';
  }
  o.append(static_cast<size_t>(indent), ' ');
  o += ')';
}

void append_sequent(std::string& o, const clause* cl) {
  bool first = true;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (l->sign) continue;
    if (!first) o += ", ";
    first = false;
    append_term(o, l->atom);
  }
  o += " -> ";
  first = true;
  for (const literal* l = cl->first_lit; l; l = l->next_lit) {
    if (!l->sign) continue;
    if (!first) o += ", ";
    first = false;
    append_term(o, l->atom);
  }
}

void append_attributes(std::string& o, const cl_attribute* a) {
  for (; a; a = a->next) {
    const bool known = a->name >= 0 && a->name < MAX_ATTRIBUTES;
    o += "   # ";
    o += known ? terms_state().attributes[a->name].name : "";
    o += '(';
    if (known && terms_state().attributes[a->name].type == INT_ATTR) {
      append_int(o, a->value.i);
    } else if (a->value.s) {
      o += a->value.s;
    }
    o += ')';
  }
}


bool is_operator_symbol(int sym_num) {
  const sym_ent* e = symbol_entry(sym_num);
  return e && e->special_op;
}

void append_clause(std::string& o, const clause* cl) {
  append_int(o, cl->id);
  o += ' ';
  if (cl->heat_level > 0) {
    o += "(heat=";
    append_int(o, cl->heat_level);
    o += ") ";
  }
  o += '[';
  append_history_text(o, cl->parents);
  o += "] ";
  if (flag(PRETTY_PRINT)) {
    o += '\n';
    if (!cl->first_lit) o += "$F";
    for (const literal* l = cl->first_lit; l; l = l->next_lit) {
      const bool paren = !l->sign && l->atom && l->atom->type == COMPLEX &&
                         is_operator_symbol(l->atom->sym_num);
      if (!l->sign) o += '-';
      if (paren) o += '(';
      append_pretty(o, l->atom, 0);
      if (paren) o += ')';
      if (l->next_lit) o += " |\n";
    }
  } else if (flag(OUTPUT_SEQUENT)) {
    append_sequent(o, cl);
  } else {
    term* t = output_fixup(clause_to_term(cl));
    append_term(o, t);
    zap_term(t);
  }
  append_attributes(o, cl->attributes);
  o += ".\n";
}

void put(std::FILE* fp, const std::string& s) { std::fwrite(s.data(), 1, s.size(), fp); }

}  // namespace

void write_term(std::FILE* fp, const term* t, int limit, int cls) {
  std::string s;
  TermWriter w(s, cls);
  w.write(t, limit);
  put(fp, s);
}

std::string term_string(const term* t) {
  std::string s;
  append_term(s, t);
  return s;
}

int term_width(const term* t) { return width_of(t); }

void print_term(std::FILE* fp, const term* t) { put(fp, term_string(t)); }

void print_term_nl(std::FILE* fp, const term* t) {
  std::string s = term_string(t);
  s += '\n';
  put(fp, s);
  std::fflush(fp);
}

void print_term_period(std::FILE* fp, const term* t) {
  std::string s = term_string(t);
  s += ".\n";
  put(fp, s);
}

void display_term(std::FILE* fp, const term* t) {
  std::string s;
  append_display(s, t);
  put(fp, s);
}

void print_variable(std::FILE* fp, const term* t) {
  std::string s;
  append_variable(s, t);
  put(fp, s);
}

void pretty_print_term(std::FILE* fp, const term* t, int level) {
  std::string s;
  append_pretty(s, t, level);
  put(fp, s);
}

term* output_fixup(term* t) {
  if (!t || t->type != COMPLEX) return t;
  rel* only = t->first_arg;
  if (only && !only->next_arg && std::strcmp(symbol_name(t->sym_num), "-") == 0) {
    term* eq = only->arg;
    if (eq && eq->type == COMPLEX && count_args(eq) == 2 &&
        std::strcmp(symbol_name(eq->sym_num), "=") == 0) {
      // -(x = y) becomes x != y.
      t->sym_num = static_cast<std::uint16_t>(symbol_number("!=", 2));
      t->first_arg = eq->first_arg;
      for (rel* r = t->first_arg; r; r = r->next_arg) {
        if (r->parent == eq) r->parent = t;
      }
      free_rel(only);
      eq->first_arg = nullptr;
      free_term(eq);
    }
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) r->arg = output_fixup(r->arg);
  return t;
}

void print_clause(std::FILE* fp, const clause* cl) {
  std::string s;
  if (cl) {
    append_clause(s, cl);
  } else {
    s = "<print_clause gets NULL pointer>\n";
  }
  put(fp, s);
}

std::string clause_string(const clause* cl) {
  std::string s;
  append_clause(s, cl);
  return s;
}

void print_clause_list(std::FILE* fp, const list* l) {
  if (!l) {
    std::fputs("(list nil)\n", fp);
    return;
  }
  std::string s;
  for (const clause* c = l->first_cl; c; c = c->next_cl) append_clause(s, c);
  s += "end_of_list.\n";
  put(fp, s);
}

void print_sequent(std::FILE* fp, const clause* cl) {
  std::string s;
  append_sequent(s, cl);
  put(fp, s);
}

void print_term_list(std::FILE* fp, const term_ptr* tl) {
  std::string s;
  for (; tl; tl = tl->next) {
    append_term(s, tl->t);
    s += ".\n";
  }
  s += "end_of_list.\n";
  put(fp, s);
}

void print_attributes(std::FILE* fp, const cl_attribute* a) {
  std::string s;
  append_attributes(s, a);
  put(fp, s);
}

void init_float_format() { std::strcpy(input_state().float_format, "%.12f"); }

const char* float_format() { return input_state().float_format; }

bool valid_float_format(const char* fmt) {
  int conversions = 0;
  for (const char* p = fmt; *p; p++) {
    if (*p != '%') continue;
    p++;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) p++;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      p++;
      digits++;
    }
    if (digits > 2) return false;
    if (*p == '.') {
      p++;
      digits = 0;
      while (*p >= '0' && *p <= '9') {
        p++;
        digits++;
      }
      if (digits > 2) return false;
    }
    if (!*p || !std::strchr("fFeEgGaA", *p)) return false;
    conversions++;
  }
  return conversions == 1;
}

}  // namespace tolvar
