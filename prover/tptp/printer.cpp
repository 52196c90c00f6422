// Writing the AST back as TPTP text.
#include <string>
#include <string_view>
#include <vector>

#include "tptp/tptp.h"

namespace tolvar::tptp {
namespace {

// Decides whether a name can be written bare: a lower-case ASCII letter followed by letters,
// digits or underscores. An empty name, Abc or a-b fails the test and is quoted by quote_name().
bool is_lower_word(std::string_view s) {
  if (s.empty() || s[0] < 'a' || s[0] > 'z') return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// Escapes the backslash and the given quote, the same two characters the lexer accepts after a
// backslash. With a single quote, it's becomes 'it\'s'; a double quote inside stays as it is.
std::string quoted(std::string_view s, char quote) {
  std::string out(1, quote);
  for (char c : s) {
    if (c == '\\' || c == quote) out += '\\';
    out += c;
  }
  out += quote;
  return out;
}

bool is_binary(const Formula& f) {
  switch (f.kind) {
    case Formula::Kind::And: case Formula::Kind::Or: case Formula::Kind::Implies:
    case Formula::Kind::ImpliedBy: case Formula::Kind::Iff: case Formula::Kind::Xor:
    case Formula::Kind::Nor: case Formula::Kind::Nand:
      return true;
    default:
      return false;
  }
}

bool is_quantified(const Formula& f) {
  return f.kind == Formula::Kind::Forall || f.kind == Formula::Kind::Exists;
}

// Call it for binary connectives only: every kind without a case of its own is written as " ~& ".
const char* connective_text(Formula::Kind k) {
  switch (k) {
    case Formula::Kind::And: return " & ";
    case Formula::Kind::Or: return " | ";
    case Formula::Kind::Implies: return " => ";
    case Formula::Kind::ImpliedBy: return " <= ";
    case Formula::Kind::Iff: return " <=> ";
    case Formula::Kind::Xor: return " <~> ";
    case Formula::Kind::Nor: return " ~| ";
    default: return " ~& ";
  }
}

void write_term(const Term& t, std::string& out);

// Serves both atoms and function terms. Without arguments the bare name is written, as the
// reader's grammar has no empty argument list: p, not p().
void write_application(const std::string& name, const std::vector<Term>& args, std::string& out) {
  out += quote_name(name);
  if (args.empty()) return;
  out += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ',';
    write_term(args[i], out);
  }
  out += ')';
}

void write_term(const Term& t, std::string& out) {
  switch (t.kind) {
    case Term::Kind::Variable:
    case Term::Kind::Number:
      // Variables and numbers are copied unquoted. Quoting X or 12 would turn it into a function
      // name when read back.
      out += t.name;
      return;
    case Term::Kind::DistinctObject:
      out += quoted(t.name, '"');
      return;
    case Term::Kind::Function:
      write_application(t.name, t.args, out);
      return;
  }
}

void write_formula(const Formula& f, std::string& out);

// An operand of a connective or quantifier: only a unit formula may stand
// there, so binary formulas get parentheses.  Quantified operands of binary
// connectives get them too, for the reader's eye.
void write_operand(const Formula& f, bool of_binary, std::string& out) {
  // The operand of a negation or the body of a quantifier needs parentheses only if it is binary:
  // ~ (p & q), but ! [X] : ? [Y] : r(X,Y). Under a connective a quantified formula gets them as
  // well: p & (! [X] : q(X)).
  const bool parens = is_binary(f) || (of_binary && is_quantified(f));
  if (parens) out += '(';
  write_formula(f, out);
  if (parens) out += ')';
}

void write_formula(const Formula& f, std::string& out) {
  switch (f.kind) {
    case Formula::Kind::True: out += "$true"; return;
    case Formula::Kind::False: out += "$false"; return;
    case Formula::Kind::Atom:
      write_application(f.name, f.args, out);
      return;
    case Formula::Kind::Equal:
    case Formula::Kind::NotEqual:
      // Access through at() makes an equation with fewer than two sides throw std::out_of_range
      // instead of reading past the vector. A negated equation is written ~ a = b, which the
      // reader takes as the negation of the whole equation.
      write_term(f.args.at(0), out);
      out += f.kind == Formula::Kind::Equal ? " = " : " != ";
      write_term(f.args.at(1), out);
      return;
    case Formula::Kind::Not:
      out += "~ ";
      write_operand(f.children.at(0), false, out);
      return;
    case Formula::Kind::Forall:
    case Formula::Kind::Exists:
      out += f.kind == Formula::Kind::Forall ? "! [" : "? [";
      for (std::size_t i = 0; i < f.variables.size(); ++i) {
        if (i) out += ',';
        out += f.variables[i];
      }
      out += "] : ";
      write_operand(f.children.at(0), false, out);
      return;
    default:
      // Operands are joined flat, so an And of three prints p & q & r. An And nested in an And
      // keeps its parentheses, which preserves the shape of the tree on reading back.
      for (std::size_t i = 0; i < f.children.size(); ++i) {
        if (i) out += connective_text(f.kind);
        write_operand(f.children[i], true, out);
      }
      return;
  }
}

}  // namespace

std::string quote_name(std::string_view name) {
  return is_lower_word(name) ? std::string(name) : quoted(name, '\'');
}

std::string to_tptp(const Term& term) {
  std::string out;
  write_term(term, out);
  return out;
}

std::string to_tptp(const Formula& formula) {
  std::string out;
  write_formula(formula, out);
  return out;
}

std::string to_tptp(const AnnotatedFormula& f) {
  // The role as written comes first, because several role names share Role::Axiom and a lemma
  // would otherwise print as an axiom. The enum supplies the text only for formulas without a role
  // name.
  std::string role = f.role_name;
  if (role.empty())
    role = f.role == Role::Conjecture          ? "conjecture"
           : f.role == Role::NegatedConjecture ? "negated_conjecture"
                                               : "axiom";
  std::string out = f.language == Language::Cnf ? "cnf(" : "fof(";
  // An integer name stays bare, since quote_name() would put quotes around the 12 of fof(12, ...).
  out += f.name_is_integer ? f.name : quote_name(f.name);
  out += ", " + role + ", ";
  write_formula(f.formula, out);
  if (!f.annotations.empty()) out += ", " + f.annotations;
  out += ").";
  return out;
}

}  // namespace tolvar::tptp
