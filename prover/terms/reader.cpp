// The term reader: the text of one term up to its period, its tokens, the
// token sequence with operators, lists and quantifier prefixes, and the two
// fix-ups applied to every term read.
#include "terms/reader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "terms/chars.h"
#include "terms/op_reading.h"
#include "terms/writer.h"
#include "base/exit.h"
#include "base/frame.h"
#include "terms/terms_state.h"
#include "terms/io_state.h"
#include "terms/terms.h"
#include "base/stop_points.h"
#include "terms/diagnostics.h"

namespace tolvar {

namespace {

int char_at(const std::string& b, int i) {
  return (i >= 0 && i < static_cast<int>(b.size())) ? static_cast<unsigned char>(b[i]) : -1;
}

bool is_stop_char(int c, int in_list) {
  return c == ',' || c == ')' || c == '}' || c == ']' || c == '.' || c == -1 ||
         (in_list && c == '|');
}

// Writes an error message followed by the error display.
void read_error(const char* msg, const std::string& b, int pos) {
  input_error(msg, nullptr, &b, pos);
  std::fputs(msg, out());
  show_error_position(out(), b, pos);
}

// Keeps the reader's nesting count right however the parse is left.
struct DepthGuard {
  DepthGuard() { io_state().read_depth++; }
  ~DepthGuard() { io_state().read_depth--; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

int cons_symbol() {
  int s = terms_state().cons_sym;
  return s ? s : symbol_number("$cons", 2);
}

int nil_symbol() {
  int s = terms_state().nil_sym;
  return s ? s : symbol_number("$nil", 0);
}

// A token: at most MAX_NAME characters.
struct Token {
  char text[MAX_NAME + 1];
  int len = 0;
};

// Reads the token at *pos (after white space).  An empty token leaves *pos
// at the character that is not a token; a token error writes its message,
// gives an empty token and leaves *pos at the token's first character, so
// that the caller's "name expected" follows.
void read_token(const std::string& b, int* pos, int in_list, Token& tok) {
  skip_blanks(b, pos);
  tok.len = 0;
  tok.text[0] = '\0';
  const int start = *pos;
  const int c = char_at(b, start);
  int end = start;
  if (is_name_char(c)) {
    while (is_name_char(char_at(b, end))) end++;
  } else if (is_symbol_char(c, in_list)) {
    while (is_symbol_char(char_at(b, end), in_list)) end++;
  } else if (is_quote_char(c)) {
    end = start + 1;
    // A NUL byte ends the text for a quoted name, as the end of the buffer
    // does: a name never holds one.
    while (char_at(b, end) != c && char_at(b, end) > 0) end++;
    if (char_at(b, end) != c) {
      input_error("quoted name has no end", nullptr, &b, start);
      std::fputs("\nERROR, quoted name has no end; ", out());
      return;
    }
    end++;
  } else {
    return;
  }
  const int len = end - start;
  if (len > MAX_NAME) {
    input_error("name too big", nullptr, &b, start);
    std::fprintf(out(), "\nERROR, name too big, max is %d; ", MAX_NAME);
    return;
  }
  std::memcpy(tok.text, b.data() + start, static_cast<size_t>(len));
  tok.text[len] = '\0';
  tok.len = len;
  *pos = end;
}

// One entry of a token sequence with the operator readings of its name.
struct Entry {
  term* t = nullptr;
  OpFields f;
  int bin_sym = 0, un_sym = 0;
};

// The operator symbols of the name, with their readings in f when given.
void find_operators(const char* name, OpFields* f, int* bin_sym, int* un_sym) {
  for (int num : io_state().op_syms) {
    sym_ent* s = symbol_entry(num);
    if (!s || !s->special_op || std::strcmp(s->name, name) != 0) continue;
    add_op_fields(s, f);
    if (s->arity == 2) {
      *bin_sym = s->sym_num;
    } else if (s->arity == 1) {
      *un_sym = s->sym_num;
    }
  }
}

void fill_operator_fields(Entry& e) {
  if (e.t->type != NAME) return;
  find_operators(symbol_name(e.t->sym_num), &e.f, &e.bin_sym, &e.un_sym);
}

void release_entries(std::vector<Entry>& entries) {
  for (Entry& e : entries) {
    if (e.t) zap_term(e.t);
    e.t = nullptr;
  }
}

void release_terms(std::vector<term*>& ts) {
  for (term* t : ts) zap_term(t);
  ts.clear();
}

// A compound term over the given arguments (ownership passes to it).
term* build_complex(int sym, const std::vector<term*>& args) {
  term* t = make_complex_term(sym, static_cast<int>(args.size()));
  rel* r = t->first_arg;
  for (term* a : args) {
    r->arg = a;
    r = r->next_arg;
  }
  return t;
}

term* read_list(const std::string& b, int* pos);

// The arguments of a functor, after its "(".
term* read_args(const std::string& b, int* pos, const Token& functor) {
  std::vector<term*> args;
  for (;;) {
    if (char_at(b, *pos) == ')') {
      if (args.empty()) {
        read_error("\nERROR, functor has no arguments:\n", b, *pos);
        return nullptr;
      }
      (*pos)++;
      int sym = symbol_number(functor.text, static_cast<int>(args.size()));
      if (sym == 0) {
        release_terms(args);
        return nullptr;
      }
      return build_complex(sym, args);
    }
    term* a = parse_term(b, pos, 0);
    if (!a) {
      release_terms(args);
      return nullptr;
    }
    args.push_back(a);
    const int c = char_at(b, *pos);
    if (c == ',') {
      (*pos)++;
    } else if (c != ')') {
      read_error("\nERROR, comma or ) expected:\n", b, *pos);
      release_terms(args);
      return nullptr;
    }
  }
}

// A list, at its "[".
term* read_list(const std::string& b, int* pos) {
  (*pos)++;
  if (char_at(b, *pos) == ']') {
    (*pos)++;
    return make_name_term(nil_symbol());
  }
  std::vector<term*> elems;
  for (;;) {
    term* e = parse_term(b, pos, 1);
    if (!e) {
      release_terms(elems);
      return nullptr;
    }
    elems.push_back(e);
    if (char_at(b, *pos) != ',') break;
    (*pos)++;
  }
  term* rest = nullptr;
  const int c = char_at(b, *pos);
  if (c == ']') {
    (*pos)++;
    rest = make_name_term(nil_symbol());
  } else if (c == '|') {
    (*pos)++;
    rest = parse_term(b, pos, 1);
    if (!rest) {
      release_terms(elems);
      return nullptr;
    }
    if (char_at(b, *pos) != ']') {
      read_error("\nERROR, ']' expected in list:\n", b, *pos);
      zap_term(rest);
      release_terms(elems);
      return nullptr;
    }
    (*pos)++;
  } else {
    read_error("\nERROR, ], |, or comma expected in list:\n", b, *pos);
    release_terms(elems);
    return nullptr;
  }
  const int cons = cons_symbol();
  for (size_t i = elems.size(); i-- > 0;) rest = build_complex(cons, {elems[i], rest});
  return rest;
}

// Reads the entries of one sequence up to its stop character.
bool read_sequence(const std::string& b, int* pos, int in_list, std::vector<Entry>& entries) {
  Token tok;
  for (;;) {
    read_token(b, pos, in_list, tok);
    const int after = char_at(b, *pos);
    const bool white_after = is_white_char(after) || after == '%';
    skip_blanks(b, pos);
    term* t = nullptr;
    if (tok.len == 0) {
      const int c = char_at(b, *pos);
      if (c == '(' || c == '{') {
        const char close = c == '(' ? ')' : '}';
        (*pos)++;
        t = parse_term(b, pos, 0);
        if (!t) return false;
        if (char_at(b, *pos) != close) {
          read_error(close == ')' ? "\nERROR, ')' expected:\n" : "\nERROR, '}' expected:\n", b, *pos);
          zap_term(t);
          return false;
        }
        (*pos)++;
      } else if (c == '[') {
        t = read_list(b, pos);
        if (!t) return false;
      } else {
        read_error("\nERROR, name expected:\n", b, *pos);
        return false;
      }
    } else if (!white_after && char_at(b, *pos) == '(') {
      (*pos)++;
      t = read_args(b, pos, tok);
      if (!t) return false;
    } else {
      int sym = symbol_number(tok.text, 0);
      if (sym == 0) return false;
      t = make_name_term(sym);
    }
    if (static_cast<int>(entries.size()) >= MAX_SEQUENCE) {
      read_error("\nERROR, term too big:\n", b, *pos);
      zap_term(t);
      return false;
    }
    Entry e;
    e.t = t;
    fill_operator_fields(e);
    entries.push_back(e);
    skip_blanks(b, pos);
    if (is_stop_char(char_at(b, *pos), in_list)) return true;
  }
}

// Operator parsing of entries first..last under a precedence limit, along
// the reading SequenceReading chooses; the entries used are moved into the
// result.
class Combiner {
 public:
  explicit Combiner(std::vector<Entry>& e) : e_(e) {
    for (const Entry& x : e) fields_.push_back(x.f);
    reading_.reset(fields_.data(), static_cast<int>(fields_.size()));
  }

  // The term for entries first..last, or null when they cannot be combined.
  term* combine(int first, int last, int m) {
    if (!reading_.ok(first, last, m)) return nullptr;
    return build(first, last, m);
  }

 private:
  using R = SequenceReading;

  term* build(int first, int last, int m) {
    const R::Choice c = reading_.choose(first, last, m);
    switch (c.how) {
      case R::SINGLE: {
        term* t = e_[first].t;
        e_[first].t = nullptr;
        return t;
      }
      case R::PREFIX: {
        const Entry& a = e_[first];
        term* operand = build(first + 1, last, R::operand_limit(a.f.un_type, a.f.un_prec));
        return build_complex(a.un_sym, {operand});
      }
      case R::POSTFIX: {
        const Entry& z = e_[last];
        term* operand = build(first, last - 1, R::operand_limit(z.f.un_type, z.f.un_prec));
        return build_complex(z.un_sym, {operand});
      }
      case R::INFIX: {
        const Entry& op = e_[c.pos];
        const int p = op.f.bin_prec;
        term* left = build(first, c.pos - 1, R::left_limit(op.f.bin_type, p));
        term* right = build(c.pos + 1, last, R::right_limit(op.f.bin_type, p));
        return build_complex(op.bin_sym, {left, right});
      }
      case R::NONE:
        break;
    }
    return nullptr;
  }

  std::vector<Entry>& e_;
  std::vector<OpFields> fields_;
  SequenceReading reading_;
};

bool is_name_entry(const Entry& e, const char* name) {
  return e.t->type == NAME && std::strcmp(symbol_name(e.t->sym_num), name) == 0;
}

// all x y exists z F: the quantifier words and variables, then the formula.
term* quantifier_rule(std::vector<Entry>& entries) {
  const int n = static_cast<int>(entries.size());
  for (int i = 1; i < n - 1; i++) {
    if (entries[i].t->type != NAME) return nullptr;
  }
  if (is_name_entry(entries[n - 2], "-")) {
    if (n == 3) return nullptr;
    Combiner comb(entries);
    term* combined = comb.combine(n - 2, n - 1, 1000);
    std::fputs("adjusted term: ", out());
    print_term(out(), combined);
    std::fputs("\n", out());
    if (!combined) return nullptr;
    zap_term(entries[n - 2].t);  // the "-" entry, not used by the reading
    entries[n - 2].t = nullptr;
    entries.pop_back();
    entries.back() = Entry{};
    entries.back().t = combined;
  }
  const int sym = symbol_number("$Quantified", static_cast<int>(entries.size()));
  if (sym == 0) return nullptr;
  std::vector<term*> args;
  for (Entry& e : entries) {
    args.push_back(e.t);
    e.t = nullptr;
  }
  return build_complex(sym, args);
}

void write_combine_error(const std::vector<Entry>& entries, const std::string& b, int start) {
  input_error("the terms/operators of this sequence could not be combined into a single term "
              "with special operators",
              nullptr, &b, start);
  std::FILE* fp = out();
  std::fprintf(fp,
               "\nERROR, the %d terms/operators in the following sequence are OK, but they\n"
               "could not be combined into a single term with special operators.\n",
               static_cast<int>(entries.size()));
  for (const Entry& e : entries) {
    print_term(fp, e.t);
    std::fputs("\n  ", fp);
  }
  std::fputs("\n", fp);
  std::fputs("The context of the bad sequence is:\n", fp);
  show_error_position(fp, b, start);
}

}  // namespace

OpFields name_op_fields(const char* name) {
  OpFields f;
  int bin_sym = 0, un_sym = 0;
  find_operators(name, &f, &bin_sym, &un_sym);
  return f;
}

bool str_is_integer(const char* s) {
  if (!s) return false;
  if (*s == '+' || *s == '-') s++;
  if (!*s) return false;
  for (; *s; s++) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

void skip_blanks(const std::string& b, int* pos) {
  for (;;) {
    const int c = char_at(b, *pos);
    if (is_white_char(c)) {
      (*pos)++;
    } else if (c == '%') {
      while (char_at(b, *pos) != '\n' && char_at(b, *pos) != -1) (*pos)++;
    } else {
      return;
    }
  }
}

void show_error_position(std::FILE* fp, const std::string& b, int pos) {
  const int n = static_cast<int>(b.size());
  std::string o;
  o.reserve(b.size() + 16);
  int i = (n > 0 && b[0] == '\n') ? 1 : 0;
  bool here = false;
  bool in_comment = false;
  int quote = 0;
  for (; i < n; i++) {
    if (!here && i >= pos) {
      o += " ***HERE*** ";
      here = true;
    }
    const char c = b[i];
    if (in_comment) {
      if (c != '\n') continue;
      in_comment = false;
    } else if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '%') {
      in_comment = true;
      continue;
    } else if (is_quote_char(static_cast<unsigned char>(c))) {
      quote = c;
    }
    o += c;
  }
  if (!here) o += " ***HERE*** ";
  o += "\n";
  std::fwrite(o.data(), 1, o.size(), fp);
}

// The text kept in the buffer is the same as ever, blank lines and the
// newlines of comments included: error displays and the "characters after
// last period" message show it.  Only the limit of MAX_BUF characters
// leaves out the white space before the term and the newline that ends
// each comment, so that comment and blank lines between two commands
// never fill it.
int read_buf(std::FILE* fp, std::string& buf) {
  buf.clear();
  int quote = 0;  // the open quote character, 0 outside quotes
  int counted = 0;  // the characters that count against MAX_BUF
  bool started = false;  // a character other than white space was kept
  for (;;) {
    int c = read_char(fp);
    bool uncounted = false;
    if (c == '%' && !quote) {
      // A comment: dropped up to its newline, which is kept.
      do {
        c = read_char(fp);
      } while (c != '\n' && c != EOF);
      uncounted = true;
    }
    if (c == EOF) {
      if (quote) {
        std::string msg = "read_buf, quoted string has no end:" + buf.substr(0, 100);
        note_term_text(buf);
        input_error("quoted string has no end");
        buf.clear();
        abnormal_end(msg.c_str());
        return 0;
      }
      bool blank = true;
      for (char ch : buf) blank = blank && is_white_char(static_cast<unsigned char>(ch));
      if (blank) {
        buf.clear();
        return 1;
      }
      note_term_text(buf);
      input_error("characters after last period");
      std::FILE* o = out();
      std::fputs("\nERROR, characters after last period: ", o);
      std::fwrite(buf.data(), 1, buf.size(), o);
      std::fputs("\n", o);
      buf.clear();
      return 0;
    }
    if (buf.empty()) note_term_start();
    if (c == '.' && !quote) {
      buf += '.';
      return 1;
    }
    if (!started && !quote && is_white_char(c)) uncounted = true;
    if (!uncounted) started = true;
    if (!uncounted && counted >= MAX_BUF - 1) {
      char msg[160];
      if (quote) {
        std::snprintf(msg, sizeof msg,
                      "read_buf, input string (which contains quote mark) has more than %d "
                      "characters, increase MAX_BUF",
                      MAX_BUF);
      } else {
        std::snprintf(msg, sizeof msg,
                      "read_buf, input string has more than %d characters, increase MAX_BUF",
                      MAX_BUF);
      }
      note_term_text(buf);
      input_error(msg);
      buf.clear();
      abnormal_end(msg);
      return 0;
    }
    buf += static_cast<char>(c);
    if (!uncounted) counted++;
    if (quote) {
      if (c == quote) quote = 0;
    } else if (is_quote_char(c)) {
      quote = c;
    }
  }
}

term* parse_term(const std::string& b, int* pos, int in_list) {
  if (io_state().read_depth >= MAX_READ_DEPTH) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "\nERROR, term nested too deeply, max is %d:\n", MAX_READ_DEPTH);
    read_error(msg, b, *pos);
    return nullptr;
  }
  DepthGuard depth;
  const int start = *pos;
  std::vector<Entry> entries;
  if (!read_sequence(b, pos, in_list, entries)) {
    release_entries(entries);
    return nullptr;
  }
  term* result = nullptr;
  if (entries.size() == 1) {
    result = entries[0].t;
    entries[0].t = nullptr;
  } else if (entries.size() > 2 &&
             (is_name_entry(entries[0], "all") || is_name_entry(entries[0], "exists"))) {
    result = quantifier_rule(entries);
    if (!result) {
      read_error("\nERROR in quantifier prefix starting here:\n", b, start);
    }
  } else {
    Combiner comb(entries);
    result = comb.combine(0, static_cast<int>(entries.size()) - 1, 1000);
    if (!result) write_combine_error(entries, b, start);
  }
  release_entries(entries);
  return result;
}

term* input_fixups(term* t) {
  if (!t || t->type != COMPLEX) return t;
  const sym_ent* s = symbol_entry(t->sym_num);
  const char* name = s ? s->name : "";
  const int n = arg_count(t);
  if (n == 2 && std::strcmp(name, "!=") == 0) {
    // x != y becomes -(x = y).
    term* eq = get_term();
    eq->type = COMPLEX;
    eq->sym_num = static_cast<std::uint16_t>(symbol_number("=", 2));
    eq->first_arg = t->first_arg;
    for (rel* r = eq->first_arg; r; r = r->next_arg) {
      if (r->parent == t) r->parent = eq;
    }
    rel* link = get_rel();
    link->arg = eq;
    t->first_arg = link;
    t->sym_num = static_cast<std::uint16_t>(symbol_number("-", 1));
  } else if (n == 1 && (std::strcmp(name, "-") == 0 || std::strcmp(name, "+") == 0)) {
    // -(3) and +(3) become the constants -3 and +3.
    const term* a = t->first_arg->arg;
    if (a->type == NAME) {
      const char* digits = symbol_name(a->sym_num);
      if (str_is_integer(digits) && std::strlen(digits) + 1 <= static_cast<size_t>(MAX_NAME)) {
        std::string joined = std::string(name) + digits;
        const int sym = symbol_number(joined.c_str(), 0);
        if (sym != 0) {
          zap_term(t);
          return make_name_term(sym);
        }
      }
    }
  }
  for (rel* r = t->first_arg; r; r = r->next_arg) r->arg = input_fixups(r->arg);
  return t;
}

ReadResult read_next_term(std::FILE* fp) {
  stop_point();
  std::string buf;
  if (!read_buf(fp, buf)) return {nullptr, 0};
  if (buf.empty()) return {nullptr, 1};
  note_term_text(buf);
  int pos = 0;
  term* t = parse_term(buf, &pos, 0);
  if (!t) return {nullptr, 0};
  skip_blanks(buf, &pos);
  if (char_at(buf, pos) != '.' || pos != static_cast<int>(buf.size()) - 1) {
    read_error("\nERROR, text after term:\n", buf, pos);
    zap_term(t);
    return {nullptr, 0};
  }
  return {input_fixups(t), 1};
}

}  // namespace tolvar
