// Character classes of the input language, shared by the reader (to split
// tokens) and the writer (to decide where separators are needed).
#pragma once

namespace tolvar {

// Characters 9..13 and the space.
inline bool is_white_char(int c) { return c == ' ' || (c >= 9 && c <= 13); }

// Digits, letters, "_" and "$".
inline bool is_name_char(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         c == '$';
}

// The characters of symbol tokens.  The bar is one only outside the
// element level of a list, where it separates the tail instead.
inline bool is_symbol_char(int c, int in_list) {
  switch (c) {
    case '+': case '-': case '*': case '/': case '\\': case '^': case '<': case '>':
    case '=': case '`': case '~': case ':': case '?': case '@': case '&': case '!':
    case '#': case ';':
      return true;
    case '|':
      return !in_list;
    default:
      return false;
  }
}

inline bool is_quote_char(int c) { return c == '\'' || c == '"'; }

}  // namespace tolvar
