// Tokens of TPTP text, read on demand from a buffer that holds the whole
// file.  Comments and white space between tokens are skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "tptp/tptp.h"

namespace tolvar::tptp::detail {

enum class Tok {
  End,
  LowerWord,       // cnf, f, p_1
  UpperWord,       // X, Y1
  DollarWord,      // $true, $$system
  SingleQuoted,    // 'a b'; value holds the unescaped content
  DistinctObject,  // "a b"; value holds the unescaped content
  Integer,         // 12, -3
  Rational,        // 1/2
  Real,            // 1.5, 1e3
  LParen, RParen, LBracket, RBracket, Comma, Dot, Colon,
  Forall,          // !
  Exists,          // ?
  Not,             // ~
  And,             // &
  Or,              // |
  Implies,         // =>
  ImpliedBy,       // <=
  Iff,             // <=>
  Xor,             // <~>
  Nor,             // ~|
  Nand,            // ~&
  Equal,           // =
  NotEqual,        // !=
  Other,           // any other printable symbol, as in typed-logic annotations
};

struct Token {
  Tok kind = Tok::End;
  std::string_view text;  // the source text of the token
  std::string value;      // quoted tokens: the content without quotes and escapes
  int line = 1;
  int column = 1;
  std::size_t begin = 0;  // byte offsets in the buffer
  std::size_t end = 0;
};

// Thrown inside the reader only; the entry points turn it into an Error.
struct ReadFailure {
  Error error;
};

class Lexer {
 public:
  Lexer(std::string_view text, std::string file);

  const Token& peek();
  Token next();
  const std::string& file() const { return file_; }
  // The end of the last token taken with next(), and a piece of the text.
  std::size_t last_end() const { return last_end_; }
  std::string_view source(std::size_t begin, std::size_t end) const {
    return text_.substr(begin, end - begin);
  }

  // Ends the reading with an error at the given position.
  [[noreturn]] void fail(Status status, int line, int column, std::string message) const;
  [[noreturn]] void fail_at(const Token& t, Status status, std::string message) const {
    fail(status, t.line, t.column, std::move(message));
  }

 private:
  void skip_blanks_and_comments();
  Token scan();
  void advance();  // one byte, keeping line and column
  int at(std::size_t i) const {
    return i < text_.size() ? static_cast<unsigned char>(text_[i]) : -1;
  }
  void scan_quoted(Token& t, char quote);
  void scan_number(Token& t);

  std::string_view text_;
  std::string file_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::size_t last_end_ = 0;
  bool peeked_ = false;
  Token ahead_;
};

// How a token is shown in messages: 'f', end of file, ...
std::string describe(const Token& t);

}  // namespace tolvar::tptp::detail
