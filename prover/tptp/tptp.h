// Reader for problems in TPTP syntax (cnf and fof), into an AST of its own.
//
// The reader depends on the C++ standard library only.  It turns a problem
// file, with its includes, into a Problem: the annotated formulas in input
// order, each with its name, role, language (cnf or fof), formula AST and
// source position.  Errors come back as a value, never as an exception
// (short of running out of memory), and nothing in the input can crash or
// hang the reader: a status that tells a syntax error from other input
// errors and from typed-logic input, and the file, line and column of the
// offending token.
//
// The AST is plain values (vectors of children), so walking it is a switch
// on `kind` and a loop over the children:
//
//   Term     Variable        name = "X"
//            Function        name = "f" (without quotes), args = arguments
//                            (a constant has no arguments)
//            Number          name = the number's text ("12", "-1/2", "1.5e3")
//            DistinctObject  name = the text between the double quotes,
//                            escapes removed ("a\"b" gives a"b)
//
//   Formula  True, False     $true, $false
//            Atom            name = predicate, args = its arguments
//            Equal, NotEqual args = the two sides
//            Not             children = {operand}
//            And, Or         children = two or more operands: a chain
//                            `a & b & c` is one node with three children;
//                            `(a & b) & c` keeps its parentheses as an And
//                            inside an And
//            Implies (=>), ImpliedBy (<=), Iff (<=>), Xor (<~>),
//            Nor (~|), Nand (~&)
//                            children = {left, right}
//            Forall, Exists  variables = the bound variables in order,
//                            children = {body}
//
// A cnf clause is a single literal or an Or whose children are literals; a
// literal is an Atom, Equal, NotEqual, True or False, or a Not of an Atom,
// Equal, True or False.  clause_literals() lists them.  The variables of a
// clause are implicitly universal; a fof formula is always closed.
//
// TPTP binding rules: ~ and the quantifiers take the smallest formula that
// follows (`! [X] : p(X) & q` is `(! [X] : p(X)) & q`); & and | chain, but
// not with each other; the other binary connectives neither chain nor mix,
// so `a => b => c` and `a & b | c` are syntax errors.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::tptp {

struct Term {
  enum class Kind { Variable, Function, Number, DistinctObject };
  Kind kind = Kind::Function;
  std::string name;
  std::vector<Term> args;

  static Term variable(std::string name);
  static Term function(std::string name, std::vector<Term> args = {});
  static Term number(std::string text);
  static Term distinct_object(std::string text);

  bool operator==(const Term&) const = default;
};

struct Formula {
  enum class Kind {
    True, False, Atom, Equal, NotEqual,
    Not, And, Or, Implies, ImpliedBy, Iff, Xor, Nor, Nand,
    Forall, Exists
  };
  Kind kind = Kind::True;
  std::string name;                    // Atom: the predicate
  std::vector<Term> args;              // Atom: arguments; Equal, NotEqual: the sides
  std::vector<std::string> variables;  // Forall, Exists
  std::vector<Formula> children;       // connectives and quantifiers

  static Formula truth(bool value);
  static Formula atom(std::string predicate, std::vector<Term> args = {});
  static Formula equal(Term left, Term right);
  static Formula not_equal(Term left, Term right);
  static Formula negation(Formula operand);
  // And, Or (two or more operands) and the binary connectives (exactly two).
  static Formula connective(Kind kind, std::vector<Formula> operands);
  static Formula quantified(Kind kind, std::vector<std::string> variables, Formula body);

  bool operator==(const Formula&) const = default;
};

enum class Language { Cnf, Fof };

// Axiom stands for every role that states something assumed: axiom,
// hypothesis, definition, assumption, lemma, theorem, corollary, plain.
enum class Role { Axiom, Conjecture, NegatedConjecture };

struct AnnotatedFormula {
  std::string name;              // without quotes
  bool name_is_integer = false;  // the name was written as an integer
  Language language = Language::Fof;
  std::string role_name;         // as written, e.g. "hypothesis"
  Role role = Role::Axiom;
  Formula formula;
  std::string annotations;       // source text of the annotations, "" if none
  std::string file;              // the file that holds it (as found)
  int line = 0;                  // of the cnf/fof keyword, 1-based
  int column = 0;
};

struct Problem {
  std::vector<AnnotatedFormula> formulas;    // input order, includes expanded
  std::vector<std::string> distinct_objects; // each once, in order of first occurrence
  bool has_conjecture = false;               // some formula has role Conjecture
};

enum class Status {
  Ok,
  SyntaxError,    // the text is not TPTP cnf/fof syntax
  InputError,     // well-formed but unusable: missing or unreadable file,
                  // include cycle, bad role, free variable, a selected
                  // name that is missing, nesting beyond ReadOptions' limits
  Inappropriate,  // tff, thf, tcf, tpi or typed-logic words such as $less
};

// The SZS status name of an outcome: "SyntaxError", "InputError",
// "Inappropriate"; "Ok" for Ok.
const char* status_name(Status status);

struct Error {
  Status status = Status::Ok;
  std::string file;   // the file where the offending token is
  int line = 0;       // 1-based; 0 when the error has no position (top file unreadable)
  int column = 0;     // 1-based, in characters, of the start of the offending token
  std::string message;
  // The include chain that led to `file`, innermost first, as "file:line:column".
  std::vector<std::string> included_from;

  // "file:line:column: SyntaxError: message" followed by one
  // "  included from ..." line per include.
  std::string describe() const;
};

struct ReadResult {
  Status status = Status::Ok;
  Problem problem;  // complete when status is Ok
  Error error;      // set when status is not Ok
  bool ok() const { return status == Status::Ok; }
};

struct ReadOptions {
  // Where includes are looked for after the including file's folder; unset:
  // the TPTP environment variable (if set and not empty).
  std::optional<std::string> tptp_root;
  // Nesting of parentheses, connectives, quantifiers and term arguments.
  int max_depth = 1000;
  // Files included inside included files.
  int max_include_depth = 64;
};

// Reads the problem in the file at `path`.  Includes are resolved against
// the folder of the including file, then against the TPTP root;
// `include('f', [a, b])` takes only the formulas named a and b of what
// 'f' brings in (a name it does not hold is an error).  The first error in
// reading order ends the reading.
ReadResult read_problem_file(const std::string& path, const ReadOptions& options = {});
// Reads a problem from text; `file_name` is used in positions and its
// folder for resolving includes (the current folder when it has none).
ReadResult read_problem_text(std::string_view text, const std::string& file_name,
                             const ReadOptions& options = {});

// The literals of a cnf clause (see the shapes above).
std::vector<const Formula*> clause_literals(const Formula& clause);
// The free variables of a formula, each once, in order of first occurrence.
std::vector<std::string> free_variables(const Formula& formula);

// The single formula that says the conjectures do not all hold:
// ~c for one, ~(c1 & ... & cn) for several.  A cnf conjecture stands for
// its universal closure.  Empty when the problem has no conjecture.
std::optional<Formula> negated_conjecture(const Problem& problem);
// The same for a list of closed formulas; `conjectures` must not be empty.
Formula negate_conjunction(std::vector<Formula> conjectures);

// TPTP text.  Names that are not lower words are single-quoted, with \ and '
// escaped; distinct objects are double-quoted with \ and " escaped.
// Parentheses are written where the binding rules need them, so the text
// reads back to the same AST.
std::string to_tptp(const Term& term);
std::string to_tptp(const Formula& formula);
// "fof(name, role, formula)." or "cnf(...).", the role as written, with the
// annotations' source text before the ")" when there is any.
std::string to_tptp(const AnnotatedFormula& formula);
// A name as TPTP writes it: bare when it is a lower word, else quoted.
std::string quote_name(std::string_view name);

}  // namespace tolvar::tptp
