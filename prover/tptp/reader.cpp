// The parser of cnf/fof problems and the resolution of includes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tptp/lexer.h"
#include "tptp/tptp.h"

namespace tolvar::tptp {
namespace detail {
namespace {

namespace fs = std::filesystem;

// Why a path cannot be read as a problem file; empty when it was read.
// Only regular files are opened, so a FIFO or a device never blocks.
std::string load_file(const fs::path& path, std::string& text) {
  // The error_code overloads report through ec rather than by exception, so failures of these
  // calls become message text for the caller. status() follows symbolic links, which lets a link
  // to a regular file pass.
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return "does not exist";
  if (fs::is_directory(st)) return "is a directory, not a file";
  if (!fs::is_regular_file(st)) return "is not a regular file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be opened";
  const auto size = fs::file_size(path, ec);
  if (ec) return "cannot be read";
  // The size is asked for once and the buffer is made that large up front; bytes appended to the
  // file afterwards are not read.
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  // A file that shrank while being read keeps what was there.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return "cannot be read";
  return "";
}

// The identity of a file for finding include cycles.
std::string file_identity(const fs::path& path) {
  std::error_code ec;
  // Resolves links and dot segments in the part of the path that exists, so b.p and a/../b.p in a
  // plain folder compare equal. If that fails, a purely lexical absolute path takes its place.
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) p = fs::absolute(path, ec).lexically_normal();
  return p.string();
}

std::string position(const std::string& file, const Token& t) {
  return file + ":" + std::to_string(t.line) + ":" + std::to_string(t.column);
}

struct RoleEntry {
  std::string_view name;
  Role role;
};
// Maps each accepted role name to the role the prover works with. Eight names fall together as
// Role::Axiom, and annotated() keeps the written one in role_name. A new entry also belongs in the
// list of roles in the error message there.
constexpr RoleEntry kRoles[] = {
    {"axiom", Role::Axiom},           {"hypothesis", Role::Axiom},
    {"definition", Role::Axiom},      {"assumption", Role::Axiom},
    {"lemma", Role::Axiom},           {"theorem", Role::Axiom},
    {"corollary", Role::Axiom},       {"plain", Role::Axiom},
    {"conjecture", Role::Conjecture}, {"negated_conjecture", Role::NegatedConjecture},
};

bool is_binary_connective(Tok k) {
  switch (k) {
    case Tok::And: case Tok::Or: case Tok::Implies: case Tok::ImpliedBy: case Tok::Iff:
    case Tok::Xor: case Tok::Nor: case Tok::Nand:
      return true;
    default:
      return false;
  }
}

// Valid only for tokens that is_binary_connective() accepts, because anything without a case comes
// out as Nand. A new connective must be added to both functions.
Formula::Kind connective_kind(Tok k) {
  switch (k) {
    case Tok::And: return Formula::Kind::And;
    case Tok::Or: return Formula::Kind::Or;
    case Tok::Implies: return Formula::Kind::Implies;
    case Tok::ImpliedBy: return Formula::Kind::ImpliedBy;
    case Tok::Iff: return Formula::Kind::Iff;
    case Tok::Xor: return Formula::Kind::Xor;
    case Tok::Nor: return Formula::Kind::Nor;
    default: return Formula::Kind::Nand;
  }
}

class Reader;

// One file being parsed.
class FileParser {
 public:
  FileParser(Reader& reader, std::string_view text, std::string file, int include_depth)
      : reader_(reader), lex_(text, std::move(file)), include_depth_(include_depth) {}

  // Appends the formulas of the file (and of its includes) to `out`.
  void parse(std::vector<AnnotatedFormula>& out);

 private:
  // Counts one level of nesting for as long as it lives.
  class Nest {
   public:
    // The count goes up before the test, so a limit of 2 allows two open levels and fails on the
    // third. When the constructor throws, the destructor does not run and the count stays raised;
    // the failure abandons the parser, so nothing reads it again.
    Nest(FileParser& p, const Token& at) : p_(p) {
      if (++p_.depth_ > p_.max_depth())
        p_.lex_.fail_at(at, Status::InputError,
                        "nesting deeper than " + std::to_string(p_.max_depth()) + " levels");
    }
    ~Nest() { --p_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    FileParser& p_;
  };

  int max_depth() const;
  Token expect(Tok kind, const std::string& what);
  void annotated(const Token& keyword, Language language, std::vector<AnnotatedFormula>& out);
  void include(const Token& keyword, std::vector<AnnotatedFormula>& out);
  std::string annotations();
  void general_term();
  void skip_balanced(const Token& opener);

  Formula logic_formula();
  Formula unit_formula();
  Formula quantified(const Token& quantifier);
  Formula atomic_formula(bool in_clause);
  Formula clause();
  Formula literal();
  Term term();
  void check_no_more_connectives(const Token& after, Tok op);

  Reader& reader_;
  Lexer lex_;
  int include_depth_;
  int depth_ = 0;
  Language language_ = Language::Fof;
  std::string formula_name_;
  // Variables bound by the enclosing quantifiers of a fof formula.
  std::unordered_map<std::string, int> bound_;
};

class Reader {
 public:
  // A root given in the options wins and the environment is then not consulted. An empty TPTP
  // variable counts as unset. With root_ empty, relative includes are looked up only from the
  // including file's folder.
  explicit Reader(const ReadOptions& options) : options_(options) {
    if (options_.tptp_root) {
      root_ = *options_.tptp_root;
    } else if (const char* env = std::getenv("TPTP"); env && *env) {
      root_ = env;
    }
  }

  const ReadOptions& options() const { return options_; }

  void read_text(std::string_view text, const std::string& file, const std::string& identity,
                 int include_depth, std::vector<AnnotatedFormula>& out) {
    // The stack lists the files now being read, outermost first, and is what the cycle check
    // searches. An exception from parse() skips the pop below, so include() removes the frame in
    // its handler.
    stack_.push_back(Frame{identity, file});
    // The parser's lexer only views the text, so the buffer must live until parse() returns. The
    // formulas hold their own strings and may outlive it.
    FileParser(*this, text, file, include_depth).parse(out);
    stack_.pop_back();
  }

  // Finds, checks and reads the file of an include written in `from`.
  void include(Lexer& from, const Token& keyword, const std::string& name, int include_depth,
               std::vector<AnnotatedFormula>& out) {
    const fs::path wanted(name);
    std::vector<fs::path> candidates;
    if (wanted.is_absolute()) {
      candidates.push_back(wanted);
    } else {
      // A relative name is tried from the folder of the including file first, then from the TPTP
      // root. A file name without a folder leaves the name as it is, relative to the working
      // directory.
      const fs::path folder = fs::path(from.file()).parent_path();
      candidates.push_back(folder.empty() ? wanted : folder / wanted);
      if (!root_.empty()) candidates.push_back(fs::path(root_) / wanted);
    }
    const fs::path* found = nullptr;
    // The first candidate that exists ends the search, whatever kind of file it is; load_file()
    // judges that later.
    for (const fs::path& c : candidates) {
      std::error_code ec;
      if (fs::exists(fs::status(c, ec))) {
        found = &c;
        break;
      }
    }
    if (!found) {
      std::string tried;
      for (const fs::path& c : candidates)
        tried += (tried.empty() ? "'" : " and '") + c.string() + "'";
      std::string msg = "cannot find the included file '" + name + "' (looked for " + tried;
      if (root_.empty() && !wanted.is_absolute()) msg += "; no TPTP root is set";
      from.fail_at(keyword, Status::InputError, msg + ")");
    }
    const std::string path = found->string();
    // The outermost file has depth 0, so with a limit of 1 it may include files, but those may not
    // include others. The check comes before the file is loaded.
    if (include_depth >= options_.max_include_depth)
      from.fail_at(keyword, Status::InputError,
                   "includes nested deeper than " + std::to_string(options_.max_include_depth) +
                       " files");
    const std::string identity = file_identity(*found);
    // Only files still open count, so including one file twice in a row is allowed and yields its
    // formulas twice. If a.p includes b.p, b.p includes c.p and c.p includes b.p, the match is at
    // i = 1 and the message shows b.p -> c.p -> b.p.
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      if (stack_[i].identity != identity) continue;
      std::string cycle;
      for (std::size_t j = i; j < stack_.size(); ++j) cycle += stack_[j].file + " -> ";
      from.fail_at(keyword, Status::InputError, "include cycle: " + cycle + path);
    }
    std::string text;
    if (std::string why = load_file(*found, text); !why.empty())
      from.fail_at(keyword, Status::InputError, "the included file '" + path + "' " + why);
    try {
      // Passing the resolved path as the file name makes the included file's own relative includes
      // start from its folder, not from that of the outermost file.
      read_text(text, path, identity, include_depth + 1, out);
    } catch (ReadFailure& f) {
      stack_.pop_back();
      // Each level adds its include position while the exception travels outwards, so the list
      // runs from the innermost include to the outermost. Failures raised above, before the try,
      // belong to the including file and get no entry at this level.
      f.error.included_from.push_back(position(from.file(), keyword));
      throw;
    }
  }

 private:
  struct Frame {
    std::string identity;
    std::string file;
  };
  ReadOptions options_;
  std::string root_;
  std::vector<Frame> stack_;
};

int FileParser::max_depth() const { return reader_.options().max_depth; }

// Looks before taking, so the error carries the position of the unexpected token. At the end of
// the text that is the end position.
Token FileParser::expect(Tok kind, const std::string& what) {
  if (lex_.peek().kind != kind)
    lex_.fail_at(lex_.peek(), Status::SyntaxError,
                 "expected " + what + ", found " + describe(lex_.peek()));
  return lex_.next();
}

// Each round handles one top-level statement, and the three keywords are ordinary lower words
// recognised only here. A formula may therefore be named fof or include.
void FileParser::parse(std::vector<AnnotatedFormula>& out) {
  for (;;) {
    Token t = lex_.next();
    if (t.kind == Tok::End) return;
    if (t.kind == Tok::LowerWord) {
      if (t.text == "fof") {
        annotated(t, Language::Fof, out);
        continue;
      }
      if (t.text == "cnf") {
        annotated(t, Language::Cnf, out);
        continue;
      }
      if (t.text == "include") {
        include(t, out);
        continue;
      }
      if (t.text == "tff" || t.text == "thf" || t.text == "tcf" || t.text == "tpi")
        lex_.fail_at(t, Status::Inappropriate,
                     "'" + std::string(t.text) +
                         "' formulas (typed or higher-order logic) are not supported; only cnf "
                         "and fof are");
    }
    lex_.fail_at(t, Status::SyntaxError,
                 "expected 'fof', 'cnf' or 'include', found " + describe(t));
  }
}

void FileParser::annotated(const Token& keyword, Language language,
                           std::vector<AnnotatedFormula>& out) {
  const std::string kw(keyword.text);
  expect(Tok::LParen, "'(' after '" + kw + "'");
  AnnotatedFormula f;
  f.language = language;
  f.file = lex_.file();
  f.line = keyword.line;
  f.column = keyword.column;
  // All three forms end up as plain text in f.name, so 'ax' and ax are the same name. The integer
  // flag is what lets the printer write a number back without quotes.
  Token name = lex_.next();
  switch (name.kind) {
    case Tok::LowerWord: f.name = std::string(name.text); break;
    case Tok::SingleQuoted: f.name = name.value; break;
    case Tok::Integer:
      f.name = std::string(name.text);
      f.name_is_integer = true;
      break;
    default:
      lex_.fail_at(name, Status::SyntaxError,
                   "expected a formula name (a lower word, a quoted atom or an integer) after '" +
                       kw + "(', found " + describe(name));
  }
  expect(Tok::Comma, "',' after the name '" + f.name + "'");
  Token role = lex_.next();
  if (role.kind != Tok::LowerWord)
    lex_.fail_at(role, Status::SyntaxError,
                 "expected a role after the name '" + f.name + "', found " + describe(role));
  f.role_name = std::string(role.text);
  const auto* entry = std::find_if(std::begin(kRoles), std::end(kRoles),
                                   [&](const RoleEntry& e) { return e.name == role.text; });
  if (entry == std::end(kRoles)) {
    std::string why = "unknown role '" + f.role_name + "'";
    if (role.text == "question")
      why = "the role 'question' (a question asks for answers) is not supported";
    else if (role.text == "type")
      why = "the role 'type' belongs to typed logic and is not supported";
    lex_.fail_at(role, Status::InputError,
                 why + " in '" + f.name +
                     "'; the roles are axiom, hypothesis, definition, assumption, lemma, "
                     "theorem, corollary, conjecture, negated_conjecture and plain");
  }
  f.role = entry->role;
  expect(Tok::Comma, "',' after the role '" + f.role_name + "'");

  // These fields are the context the recursive functions below read: term() checks variables
  // according to language_ and bound_, and names the formula in its message. They have to be set
  // before the formula is parsed, as each statement starts afresh.
  language_ = language;
  formula_name_ = f.name;
  bound_.clear();
  f.formula = language == Language::Cnf ? clause() : logic_formula();
  // The source and any further information after it are optional. They are checked for syntax but
  // kept as text.
  if (lex_.peek().kind == Tok::Comma) {
    lex_.next();
    f.annotations = annotations();
  }
  if (lex_.peek().kind != Tok::RParen) {
    const Token& bad = lex_.peek();
    if (language == Language::Cnf && is_binary_connective(bad.kind))
      lex_.fail_at(bad, Status::SyntaxError,
                   "a cnf clause is a disjunction of literals; expected '|', ',' or ')', found " +
                       describe(bad));
    lex_.fail_at(bad, Status::SyntaxError,
                 "expected ',' or ')' after the formula of '" + f.name + "', found " +
                     describe(bad));
  }
  lex_.next();
  expect(Tok::Dot, "'.' after the end of '" + f.name + "'");
  out.push_back(std::move(f));
}

// Parses the terms only to find where they end, then copies the source between the first token and
// the last one taken. A peeked ')' does not move last_end(), so it stays out, while comments and
// spacing between the terms are kept.
std::string FileParser::annotations() {
  const std::size_t begin = lex_.peek().begin;
  for (;;) {
    general_term();
    if (lex_.peek().kind != Tok::Comma) break;
    lex_.next();
  }
  return std::string(lex_.source(begin, lex_.last_end()));
}

// A TPTP general term: data (words, functions of general terms, variables,
// numbers, distinct objects, $fof(...)-like formula data), data:term, or a
// list [t, ...].
void FileParser::general_term() {
  const Token& t = lex_.peek();
  // The level is counted before the recursion below, so deeply nested lists or arguments end in an
  // error message instead of exhausting the call stack.
  Nest nest(*this, t);
  if (t.kind == Tok::LBracket) {
    lex_.next();
    // An empty list is valid and has to be caught here, since the loop below demands a term at
    // every step.
    if (lex_.peek().kind == Tok::RBracket) {
      lex_.next();
      return;
    }
    for (;;) {
      general_term();
      if (lex_.peek().kind != Tok::Comma) break;
      lex_.next();
    }
    expect(Tok::RBracket, "',' or ']' in a list of the annotations");
    return;
  }
  Token data = lex_.next();
  switch (data.kind) {
    case Tok::LowerWord:
    case Tok::SingleQuoted:
      if (lex_.peek().kind == Tok::LParen) {
        lex_.next();
        for (;;) {
          general_term();
          if (lex_.peek().kind != Tok::Comma) break;
          lex_.next();
        }
        expect(Tok::RParen, "',' or ')' after the arguments of '" +
                                (data.kind == Tok::LowerWord ? std::string(data.text) : data.value) +
                                "' in the annotations");
      }
      break;
    case Tok::DollarWord:
      // Formula data such as $fof(...) or $cnf(...): only its brackets matter.
      if (lex_.peek().kind == Tok::LParen) skip_balanced(data);
      break;
    case Tok::UpperWord: case Tok::Integer: case Tok::Rational: case Tok::Real:
    case Tok::DistinctObject:
      break;
    default:
      lex_.fail_at(data, Status::SyntaxError,
                   "expected an annotation (a word, a term or a list), found " + describe(data));
  }
  // Recursing after the colon lets chains such as a:b:c nest to the right, each step counting as
  // one more level. A list has already returned above, so no colon is looked for after it.
  if (lex_.peek().kind == Tok::Colon) {
    lex_.next();
    general_term();
  }
}

// The next token must be the opening parenthesis, which the caller has only peeked at. It brings
// the level to 1, and the loop stops when the level returns to 0: for $fof((p)) the levels are 1,
// 2, 1, 0. Reaching the end first is reported at the opening word.
void FileParser::skip_balanced(const Token& opener) {
  int level = 0;
  do {
    const Token t = lex_.next();
    switch (t.kind) {
      case Tok::LParen: case Tok::LBracket: ++level; break;
      case Tok::RParen: case Tok::RBracket: --level; break;
      case Tok::End:
        lex_.fail_at(opener, Status::SyntaxError,
                     "'" + std::string(opener.text) + "(' is not closed before the end of file");
      default: break;
    }
  } while (level > 0);
}

void FileParser::include(const Token& keyword, std::vector<AnnotatedFormula>& out) {
  expect(Tok::LParen, "'(' after 'include'");
  if (lex_.peek().kind != Tok::SingleQuoted)
    lex_.fail_at(lex_.peek(), Status::SyntaxError,
                 "expected a quoted file name after 'include(', found " + describe(lex_.peek()));
  const std::string name = lex_.next().value;
  // Stays empty only when the include has no list of names, because the loop below requires at
  // least one. The test for selected.empty() depends on this.
  std::vector<Token> selected;
  if (lex_.peek().kind == Tok::Comma) {
    lex_.next();
    expect(Tok::LBracket, "'[' to start the list of formula names of the include");
    for (;;) {
      const Token& t = lex_.peek();
      if (t.kind != Tok::LowerWord && t.kind != Tok::SingleQuoted && t.kind != Tok::Integer)
        lex_.fail_at(t, Status::SyntaxError,
                     "expected a formula name in the list of the include, found " + describe(t));
      selected.push_back(lex_.next());
      if (lex_.peek().kind != Tok::Comma) break;
      lex_.next();
    }
    expect(Tok::RBracket, "',' or ']' in the list of formula names of the include");
  }
  expect(Tok::RParen, "')' after the file name of the include");
  expect(Tok::Dot, "'.' after 'include(...)'");

  if (selected.empty()) {
    reader_.include(lex_, keyword, name, include_depth_, out);
    return;
  }
  // With a list of names the file is read into a vector of its own, so that the names can be
  // checked and filtered against this include alone and not against formulas already in out.
  std::vector<AnnotatedFormula> all;
  reader_.include(lex_, keyword, name, include_depth_, all);
  std::vector<std::string> names;
  for (const Token& t : selected) {
    std::string n = t.kind == Tok::SingleQuoted ? t.value : std::string(t.text);
    // A name without a match is an error at its place in the list. The comparison uses the
    // unquoted value, so 'ax1' selects ax1.
    if (std::none_of(all.begin(), all.end(), [&](const AnnotatedFormula& f) { return f.name == n; }))
      lex_.fail_at(t, Status::InputError,
                   "the included file '" + name + "' has no formula named '" + n + "'");
    names.push_back(std::move(n));
  }
  // Goes through the formulas rather than the names, which keeps the order of the included file.
  // Every formula with a selected name is taken, and naming one twice does not duplicate it.
  for (AnnotatedFormula& f : all)
    if (std::find(names.begin(), names.end(), f.name) != names.end()) out.push_back(std::move(f));
}

// <logic formula> ::= <unit> | <unit> <nonassoc> <unit> | <unit> & <unit> & ...
//                   | <unit> | <unit> | ...
Formula FileParser::logic_formula() {
  Formula first = unit_formula();
  // A copy, because the reference from peek() would show a later token by the time the operator is
  // quoted in an error.
  const Token op = lex_.peek();
  if (!is_binary_connective(op.kind)) return first;
  const Formula::Kind kind = connective_kind(op.kind);
  std::vector<Formula> operands;
  operands.push_back(std::move(first));
  if (op.kind == Tok::And || op.kind == Tok::Or) {
    // Repeats of the same connective are collected in one node: p & q & r becomes an And with
    // three operands, not two nested ones.
    while (lex_.peek().kind == op.kind) {
      lex_.next();
      operands.push_back(unit_formula());
    }
  } else {
    // The other connectives take exactly two operands. A further one is left for the check below
    // to reject.
    lex_.next();
    operands.push_back(unit_formula());
  }
  check_no_more_connectives(op, op.kind);
  return Formula::connective(kind, std::move(operands));
}

// Runs after a complete chain and rejects any binary connective that follows, so no precedence is
// ever assumed. After p & q a | asks for parentheses, and p => q => r is refused because => does
// not associate.
void FileParser::check_no_more_connectives(const Token& after, Tok op) {
  const Token& t = lex_.peek();
  if (!is_binary_connective(t.kind)) return;
  const std::string was(after.text), now(t.text);
  if (op == Tok::And || op == Tok::Or)
    lex_.fail_at(t, Status::SyntaxError,
                 "'" + now + "' cannot follow '" + was +
                     "' without parentheses (write (a " + was + " b) " + now + " c)");
  lex_.fail_at(t, Status::SyntaxError,
               "'" + was + "' does not chain: put parentheses around one side before '" + now +
                   "'");
}

Formula FileParser::unit_formula() {
  const Token& t = lex_.peek();
  // Every negation, quantifier and parenthesis passes through here and holds one level while its
  // operand is parsed. The count is shared with terms and clauses, so the limit covers their
  // combined depth.
  Nest nest(*this, t);
  switch (t.kind) {
    case Tok::Not: {
      lex_.next();
      // The negation takes a unit formula, not a whole logic formula, so ~ p & q reads as (~ p) &
      // q.
      return Formula::negation(unit_formula());
    }
    case Tok::Forall:
    case Tok::Exists: {
      const Token q = lex_.next();
      return quantified(q);
    }
    case Tok::LParen: {
      const Token open = lex_.next();
      Formula f = logic_formula();
      if (lex_.peek().kind != Tok::RParen)
        lex_.fail_at(lex_.peek(), Status::SyntaxError,
                     "expected ')' to close the '(' at line " + std::to_string(open.line) +
                         ", column " + std::to_string(open.column) + ", found " +
                         describe(lex_.peek()));
      lex_.next();
      return f;
    }
    default:
      return atomic_formula(false);
  }
}

Formula FileParser::quantified(const Token& q) {
  const std::string name(q.text);
  expect(Tok::LBracket, "'[' after '" + name + "'");
  std::vector<std::string> vars;
  for (;;) {
    const Token& v = lex_.peek();
    if (v.kind != Tok::UpperWord)
      lex_.fail_at(v, Status::SyntaxError,
                   "expected a variable in the list of '" + name + "', found " + describe(v));
    vars.emplace_back(lex_.next().text);
    if (lex_.peek().kind != Tok::Comma) break;
    lex_.next();
  }
  expect(Tok::RBracket, "',' or ']' after the variables of '" + name + "'");
  expect(Tok::Colon, "':' after the variables of '" + name + "'");
  // Counts instead of a plain set keep shadowed variables right. In ! [X] : (? [X] : p(X) & q(X))
  // the inner quantifier raises X to 2 and drops it to 1 again, so the X of q is still bound.
  for (const std::string& v : vars) ++bound_[v];
  // The body is one unit formula, so a quantifier binds tighter than any connective. In ! [X] :
  // p(X) & q(X) the second X lies outside the scope and is reported as free.
  Formula body = unit_formula();
  // The entry must be erased at zero, because term() tests for the presence of the name and not
  // for its count.
  for (const std::string& v : vars)
    if (--bound_[v] == 0) bound_.erase(v);
  return Formula::quantified(q.kind == Tok::Forall ? Formula::Kind::Forall : Formula::Kind::Exists,
                             std::move(vars), std::move(body));
}

// An atom, $true, $false, or an equation between terms.
Formula FileParser::atomic_formula(bool in_clause) {
  const Token& t = lex_.peek();
  switch (t.kind) {
    case Tok::DollarWord:
      if (t.text == "$true" || t.text == "$false") {
        // Read before next(), since t refers to the lexer's lookahead token and must not be used
        // once that is taken.
        const bool value = t.text == "$true";
        lex_.next();
        return Formula::truth(value);
      }
      lex_.fail_at(t, Status::Inappropriate,
                   "the defined word '" + std::string(t.text) +
                       "' belongs to typed or arithmetic logic, not to cnf/fof");
    case Tok::LowerWord: case Tok::SingleQuoted: case Tok::UpperWord: case Tok::Integer:
    case Tok::Rational: case Tok::Real: case Tok::DistinctObject:
      break;
    default:
      lex_.fail_at(t, Status::SyntaxError,
                   std::string(in_clause ? "expected a literal" : "expected a formula") +
                       ", found " + describe(t));
  }
  // Kept as a copy for the message below; term() consumes the token and t then shows whatever
  // follows.
  const Token start = t;
  // Whether this is an atom or the left side of an equation is known only after the term, so both
  // are parsed as a term first.
  Term left = term();
  const Tok op = lex_.peek().kind;
  if (op == Tok::Equal || op == Tok::NotEqual) {
    lex_.next();
    Term right = term();
    return op == Tok::Equal ? Formula::equal(std::move(left), std::move(right))
                            : Formula::not_equal(std::move(left), std::move(right));
  }
  // Without an equation sign only a function term can stand as a formula; its name and arguments
  // become those of the predicate. A variable, number or distinct object alone is an error.
  if (left.kind != Term::Kind::Function) {
    // describe() names a variable as such already.
    const char* what = left.kind == Term::Kind::Variable ? ""
                       : left.kind == Term::Kind::Number ? "the number "
                                                         : "the distinct object ";
    lex_.fail_at(lex_.peek(), Status::SyntaxError,
                 std::string("expected '=' or '!=' after ") + what + describe(start) +
                     ", found " + describe(lex_.peek()));
  }
  return Formula::atom(std::move(left.name), std::move(left.args));
}

Term FileParser::term() {
  const Token t = lex_.next();
  Nest nest(*this, t);
  switch (t.kind) {
    case Tok::UpperWord: {
      std::string name(t.text);
      // In cnf a variable needs no quantifier, so any name passes. In fof it has to be in the
      // scope of an enclosing quantifier at this point.
      if (language_ == Language::Fof && !bound_.count(name))
        lex_.fail_at(t, Status::InputError,
                     "free variable '" + name + "' in the fof formula '" + formula_name_ +
                         "' (fof formulas must be closed)");
      return Term::variable(std::move(name));
    }
    case Tok::Integer: case Tok::Rational: case Tok::Real:
      return Term::number(std::string(t.text));
    case Tok::DistinctObject:
      return Term::distinct_object(t.value);
    case Tok::DollarWord:
      lex_.fail_at(t, Status::Inappropriate,
                   "the defined word '" + std::string(t.text) +
                       "' belongs to typed or arithmetic logic, not to cnf/fof");
    case Tok::LowerWord: case Tok::SingleQuoted:
      break;
    default:
      lex_.fail_at(t, Status::SyntaxError, "expected a term, found " + describe(t));
  }
  // Quotes make no difference to the symbol: 'f' and f give the same name.
  std::string name = t.kind == Tok::SingleQuoted ? t.value : std::string(t.text);
  std::vector<Term> args;
  if (lex_.peek().kind == Tok::LParen) {
    lex_.next();
    for (;;) {
      // Each argument is a full term with a nesting level of its own, so f(g(a)) holds three
      // levels while a is parsed. At least one argument is needed: f() fails on the closing
      // parenthesis.
      args.push_back(term());
      if (lex_.peek().kind != Tok::Comma) break;
      lex_.next();
    }
    if (lex_.peek().kind != Tok::RParen)
      lex_.fail_at(lex_.peek(), Status::SyntaxError,
                   "expected ')' after the arguments of " + describe(t) + ", found " +
                       describe(lex_.peek()));
    lex_.next();
  }
  return Term::function(std::move(name), std::move(args));
}

// <clause> ::= <disjunction> | ( <disjunction> )
Formula FileParser::clause() {
  // Parentheses around the whole clause are taken by recursion, one level each, and leave no trace
  // in the result: (p | q) gives the same Or as p | q.
  Nest nest(*this, lex_.peek());
  if (lex_.peek().kind == Tok::LParen) {
    const Token open = lex_.next();
    Formula f = clause();
    if (lex_.peek().kind != Tok::RParen) {
      const Token& bad = lex_.peek();
      if (is_binary_connective(bad.kind))
        lex_.fail_at(bad, Status::SyntaxError,
                     "a cnf clause is a disjunction of literals; expected '|' or ')', found " +
                         describe(bad));
      lex_.fail_at(bad, Status::SyntaxError,
                   "expected ')' to close the '(' at line " + std::to_string(open.line) +
                       ", column " + std::to_string(open.column) + ", found " + describe(bad));
    }
    lex_.next();
    return f;
  }
  Formula first = literal();
  // A single literal is returned as it is, without an Or around it, and more become one flat Or.
  // This is the form clause_literals() takes apart.
  if (lex_.peek().kind != Tok::Or) return first;
  std::vector<Formula> literals;
  literals.push_back(std::move(first));
  while (lex_.peek().kind == Tok::Or) {
    lex_.next();
    literals.push_back(literal());
  }
  return Formula::connective(Formula::Kind::Or, std::move(literals));
}

Formula FileParser::literal() {
  if (lex_.peek().kind == Tok::Not) {
    const Token neg = lex_.next();
    // Caught here and not in atomic_formula() so that the message can explain the restriction on
    // '~' instead of merely saying that a literal was expected.
    if (lex_.peek().kind == Tok::LParen)
      lex_.fail_at(lex_.peek(), Status::SyntaxError,
                   "'~' in a cnf clause applies to an atom, not to '('");
    Formula atom = atomic_formula(true);
    // Only a positive equation may be negated. ~ a = b is kept as a Not around an Equal and is not
    // rewritten to an inequation.
    if (atom.kind == Formula::Kind::NotEqual)
      lex_.fail_at(neg, Status::SyntaxError, "'~' cannot apply to an '!=' literal");
    return Formula::negation(std::move(atom));
  }
  if (lex_.peek().kind == Tok::LParen)
    lex_.fail_at(lex_.peek(), Status::SyntaxError,
                 "a cnf clause takes one pair of parentheses around all its literals");
  return atomic_formula(true);
}

// Builds the successful result and gathers what concerns the whole problem: each distinct object
// once, in order of first appearance, and whether any conjecture is present. It runs after
// filtering, so formulas left out of an include contribute nothing.
ReadResult finish(std::vector<AnnotatedFormula> formulas) {
  ReadResult r;
  r.problem.formulas = std::move(formulas);
  std::vector<std::string>& objects = r.problem.distinct_objects;
  // A lambda cannot name itself, so it receives itself as self. The explicit void return type is
  // needed because a deduced one would not be known yet at the recursive call.
  auto visit_term = [&](auto& self, const Term& t) -> void {
    if (t.kind == Term::Kind::DistinctObject &&
        std::find(objects.begin(), objects.end(), t.name) == objects.end())
      objects.push_back(t.name);
    for (const Term& a : t.args) self(self, a);
  };
  auto visit = [&](auto& self, const Formula& f) -> void {
    for (const Term& a : f.args) visit_term(visit_term, a);
    for (const Formula& c : f.children) self(self, c);
  };
  for (const AnnotatedFormula& f : r.problem.formulas) {
    visit(visit, f.formula);
    if (f.role == Role::Conjecture) r.problem.has_conjecture = true;
  }
  return r;
}

ReadResult failed(Error e) {
  ReadResult r;
  // The status must be copied out before e is moved into the result.
  r.status = e.status;
  r.error = std::move(e);
  return r;
}

}  // namespace
}  // namespace detail

ReadResult read_problem_text(std::string_view text, const std::string& file_name,
                             const ReadOptions& options) {
  // Each call has its own Reader, so the include stack starts empty and the TPTP variable is
  // looked up anew unless the options give a root.
  detail::Reader reader(options);
  std::vector<AnnotatedFormula> formulas;
  try {
    // The name is used for messages, for finding relative includes and, as an identity, for
    // detecting a file that includes itself. The text itself comes from the caller, so no file of
    // that name has to exist.
    reader.read_text(text, file_name,
                     file_name.empty() ? std::string() : detail::file_identity(file_name), 0,
                     formulas);
  } catch (detail::ReadFailure& f) {
    // Formulas read before the failure are dropped; the result carries the error alone.
    return detail::failed(std::move(f.error));
  }
  return detail::finish(std::move(formulas));
}

ReadResult read_problem_file(const std::string& path, const ReadOptions& options) {
  std::string text;
  if (std::string why = detail::load_file(path, text); !why.empty()) {
    Error e;
    e.status = Status::InputError;
    e.file = path;
    e.message = "the problem file '" + path + "' " + why;
    return detail::failed(std::move(e));
  }
  return read_problem_text(text, path, options);
}

}  // namespace tolvar::tptp
