/*
 * Turns a text buffer into tokens one at a time, with a single token of lookahead. A request for
 * the next token skips blanks and comments, picks a rule from the first character or two, and
 * consumes bytes through one routine that keeps offset, line and column in step. Quoted content
 * and numbers have scanners of their own, which extend the token already begun. The first
 * malformed character sequence ends the reading by exception, so a caller receives either a
 * complete token or a failure with its position.
 */
#include "tptp/lexer.h"

#include <cstdio>
#include <utility>

namespace tolvar::tptp::detail {
namespace {

bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_alnum(int c) { return is_lower(c) || is_upper(c) || is_digit(c) || c == '_'; }
bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_printable(int c) { return c >= 32 && c <= 126; }

// A byte shown in a message: 'x' when printable, else its code.
std::string show_byte(int c) {
  if (is_printable(c)) return std::string("'") + static_cast<char>(c) + "'";
  char buf[16];
  // Both callers deal with the end of input first, so c is a byte from 0 to 255 here and the text,
  // such as "byte 0xC3", fits the buffer.
  std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned>(c));
  return buf;
}

}  // namespace

Lexer::Lexer(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

void Lexer::fail(Status status, int line, int column, std::string message) const {
  Error e;
  e.status = status;
  e.file = file_;
  e.line = line;
  e.column = column;
  e.message = std::move(message);
  throw ReadFailure{std::move(e)};
}

// Must be called only with a byte left to consume. All movement goes through here, because
// changing pos_ directly would leave line_ and column_ behind. The bytes C3 A9, one character in
// UTF-8, move the column by one: A9 masked with C0 gives 80.
void Lexer::advance() {
  const int c = at(pos_);
  ++pos_;
  if (c == '\n') {
    ++line_;
    column_ = 1;
  } else if ((c & 0xC0) != 0x80) {
    // Columns count characters: the continuation bytes of a UTF-8
    // sequence do not start one.
    ++column_;
  }
}

void Lexer::skip_blanks_and_comments() {
  for (;;) {
    const int c = at(pos_);
    if (is_blank(c)) {
      advance();
    } else if (c == '%') {
      while (at(pos_) != -1 && at(pos_) != '\n') advance();
    } else if (c == '/' && at(pos_ + 1) == '*') {
      // The opening position is saved because an unterminated comment is noticed only at the end
      // of the text, while the message should point to where it began.
      const int line = line_, column = column_;
      advance();
      advance();
      for (;;) {
        if (at(pos_) == -1) fail(Status::SyntaxError, line, column, "unterminated comment '/*'");
        if (at(pos_) == '*' && at(pos_ + 1) == '/') {
          advance();
          advance();
          break;
        }
        advance();
      }
    } else {
      return;
    }
  }
}

// The reference points at ahead_, which next() moves from and the following scan overwrites. A
// caller that needs the token after calling next() has to copy it or take the value next()
// returns.
const Token& Lexer::peek() {
  if (!peeked_) {
    ahead_ = scan();
    peeked_ = true;
  }
  return ahead_;
}

Token Lexer::next() {
  peek();
  peeked_ = false;
  // Records the end of the token taken, not of one merely looked at, so a slice of the source can
  // stop before a peeked separator.
  last_end_ = ahead_.end;
  return std::move(ahead_);
}

void Lexer::scan_quoted(Token& t, char quote) {
  const char* what = quote == '\'' ? "quoted atom" : "distinct object";
  advance();  // the opening quote
  for (;;) {
    const int c = at(pos_);
    if (c == -1 || c == '\n')
      fail(Status::SyntaxError, t.line, t.column,
           std::string("unterminated ") + what + " (it must end on its line)");
    if (c == quote) {
      advance();
      break;
    }
    if (c == '\\') {
      // A backslash may precede only another backslash or the quote in use. 'don\'t' gives the
      // value don't, while \n or an escaped quote of the other kind fails at the position of the
      // backslash.
      const int d = at(pos_ + 1);
      if (d != '\\' && d != quote) {
        const int line = line_, column = column_;
        fail(Status::SyntaxError, line, column,
             std::string("only \\\\ and \\") + quote + " are escapes in a " + what);
      }
      t.value += static_cast<char>(d);
      advance();
      advance();
      continue;
    }
    if (!is_printable(c))
      fail(Status::SyntaxError, line_, column_,
           show_byte(c) + " is not allowed in a " + what + " (printable ASCII only)");
    t.value += static_cast<char>(c);
    advance();
  }
  // An empty distinct object "" is accepted; only the single-quoted form needs content.
  if (quote == '\'' && t.value.empty())
    fail(Status::SyntaxError, t.line, t.column, "empty quoted atom ''");
}

void Lexer::scan_number(Token& t) {
  if (at(pos_) == '+' || at(pos_) == '-') advance();
  while (is_digit(at(pos_))) advance();
  t.kind = Tok::Integer;
  // A slash, dot or exponent joins the number only if a digit follows it. So "3." is an Integer
  // and a Dot, and "1e" an Integer and a LowerWord. A rational returns early and takes no
  // exponent: "1/2e3" stops after "1/2".
  if (at(pos_) == '/' && is_digit(at(pos_ + 1))) {
    advance();
    bool nonzero = false;
    while (is_digit(at(pos_))) {
      nonzero = nonzero || at(pos_) != '0';
      advance();
    }
    if (!nonzero)
      fail(Status::SyntaxError, t.line, t.column,
           "the denominator of the rational '" +
               std::string(text_.substr(t.begin, pos_ - t.begin)) + "' is zero");
    t.kind = Tok::Rational;
    return;
  }
  if (at(pos_) == '.' && is_digit(at(pos_ + 1))) {
    advance();
    while (is_digit(at(pos_))) advance();
    t.kind = Tok::Real;
  }
  if ((at(pos_) == 'e' || at(pos_) == 'E') &&
      (is_digit(at(pos_ + 1)) ||
       ((at(pos_ + 1) == '+' || at(pos_ + 1) == '-') && is_digit(at(pos_ + 2))))) {
    advance();
    if (at(pos_) == '+' || at(pos_) == '-') advance();
    while (is_digit(at(pos_))) advance();
    t.kind = Tok::Real;
  }
}

Token Lexer::scan() {
  skip_blanks_and_comments();
  Token t;
  t.line = line_;
  t.column = column_;
  t.begin = pos_;
  const int c = at(pos_);
  auto punct = [&](Tok kind, int length) {
    t.kind = kind;
    for (int i = 0; i < length; ++i) advance();
  };
  if (c == -1) {
    t.kind = Tok::End;
  } else if (is_lower(c) || is_upper(c)) {
    t.kind = is_lower(c) ? Tok::LowerWord : Tok::UpperWord;
    while (is_alnum(at(pos_))) advance();
  } else if (c == '$') {
    advance();
    if (at(pos_) == '$') advance();
    if (!is_lower(at(pos_)))
      fail(Status::SyntaxError, t.line, t.column, "expected a lower-case word after '$'");
    while (is_alnum(at(pos_))) advance();
    t.kind = Tok::DollarWord;
  } else if (c == '\'' || c == '"') {
    t.kind = c == '\'' ? Tok::SingleQuoted : Tok::DistinctObject;
    scan_quoted(t, static_cast<char>(c));
  } else if (is_digit(c) || ((c == '+' || c == '-') && is_digit(at(pos_ + 1)))) {
    scan_number(t);
  } else {
    // Two further characters are enough to choose the longest symbol. The three-character forms
    // are tested first, since "<=>" would otherwise be split into "<=" and ">".
    const int d = at(pos_ + 1), e = at(pos_ + 2);
    switch (c) {
      case '(': punct(Tok::LParen, 1); break;
      case ')': punct(Tok::RParen, 1); break;
      case '[': punct(Tok::LBracket, 1); break;
      case ']': punct(Tok::RBracket, 1); break;
      case ',': punct(Tok::Comma, 1); break;
      case '.': punct(Tok::Dot, 1); break;
      case ':': punct(Tok::Colon, 1); break;
      case '&': punct(Tok::And, 1); break;
      case '|': punct(Tok::Or, 1); break;
      case '?': punct(Tok::Exists, 1); break;
      case '!':
        if (d == '=') punct(Tok::NotEqual, 2);
        else punct(Tok::Forall, 1);
        break;
      case '~':
        if (d == '|') punct(Tok::Nor, 2);
        else if (d == '&') punct(Tok::Nand, 2);
        else punct(Tok::Not, 1);
        break;
      case '=':
        if (d == '>') punct(Tok::Implies, 2);
        else punct(Tok::Equal, 1);
        break;
      case '<':
        if (d == '=' && e == '>') punct(Tok::Iff, 3);
        else if (d == '~' && e == '>') punct(Tok::Xor, 3);
        else if (d == '=') punct(Tok::ImpliedBy, 2);
        else punct(Tok::Other, 1);
        break;
      case '*': case '+': case '-': case '>': case '@': case '^': case '#': case ';':
      case '{': case '}': case '/': case '\\': case '`':
        punct(Tok::Other, 1);
        break;
      default:
        fail(Status::SyntaxError, t.line, t.column, "unexpected " + show_byte(c));
    }
  }
  t.end = pos_;
  t.text = text_.substr(t.begin, t.end - t.begin);
  return t;
}

std::string describe(const Token& t) {
  // Long tokens (a quoted atom can fill a line) are cut short.
  std::string text(t.text.substr(0, 60));
  if (t.text.size() > 60) text += "...";
  // Quoted tokens are shown as they stand, since their text already includes the quotes. A text
  // cut at 60 bytes loses its closing quote and ends in dots instead.
  switch (t.kind) {
    case Tok::End: return "end of file";
    case Tok::UpperWord: return "the variable '" + text + "'";
    case Tok::SingleQuoted: case Tok::DistinctObject: return text;
    default: return "'" + text + "'";
  }
}

}  // namespace tolvar::tptp::detail
