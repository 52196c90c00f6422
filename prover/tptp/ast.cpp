// AST constructors and the helpers that walk it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tptp/tptp.h"

namespace tolvar::tptp {

Term Term::variable(std::string name) { return Term{Kind::Variable, std::move(name), {}}; }
Term Term::function(std::string name, std::vector<Term> args) {
  return Term{Kind::Function, std::move(name), std::move(args)};
}
Term Term::number(std::string text) { return Term{Kind::Number, std::move(text), {}}; }
Term Term::distinct_object(std::string text) {
  return Term{Kind::DistinctObject, std::move(text), {}};
}

Formula Formula::truth(bool value) {
  Formula f;
  f.kind = value ? Kind::True : Kind::False;
  return f;
}

Formula Formula::atom(std::string predicate, std::vector<Term> args) {
  Formula f;
  f.kind = Kind::Atom;
  f.name = std::move(predicate);
  f.args = std::move(args);
  return f;
}

// Stores the two sides in args, left first, while truth values and atoms differ only in kind and
// name. Code that reads an equation relies on exactly this order: args[0] = args[1].
Formula Formula::equal(Term left, Term right) {
  Formula f;
  f.kind = Kind::Equal;
  f.args.push_back(std::move(left));
  f.args.push_back(std::move(right));
  return f;
}

// An inequation has its own kind instead of a Not around an Equal. Building it through equal()
// keeps the argument layout of both kinds identical, so the printer can share one branch for them.
Formula Formula::not_equal(Term left, Term right) {
  Formula f = equal(std::move(left), std::move(right));
  f.kind = Kind::NotEqual;
  return f;
}

Formula Formula::negation(Formula operand) {
  Formula f;
  f.kind = Kind::Not;
  f.children.push_back(std::move(operand));
  return f;
}

// Neither the kind nor the number of operands is checked here; the caller must pass a connective
// kind with a matching operand list.
Formula Formula::connective(Kind kind, std::vector<Formula> operands) {
  Formula f;
  f.kind = kind;
  f.children = std::move(operands);
  return f;
}

Formula Formula::quantified(Kind kind, std::vector<std::string> variables, Formula body) {
  Formula f;
  f.kind = kind;
  f.variables = std::move(variables);
  f.children.push_back(std::move(body));
  return f;
}

const char* status_name(Status status) {
  switch (status) {
    case Status::Ok: return "Ok";
    case Status::SyntaxError: return "SyntaxError";
    case Status::InputError: return "InputError";
    case Status::Inappropriate: return "Inappropriate";
  }
  return "?";
}

// With a position the text reads like "a.p:3:7: SyntaxError: ..."; a line of 0 or less drops both
// numbers and gives "a.p: InputError: ...". Each entry of included_from adds an indented line in
// stored order.
std::string Error::describe() const {
  std::string s = file;
  if (line > 0) {
    s += ':';
    s += std::to_string(line);
    s += ':';
    s += std::to_string(column);
  }
  s += ": ";
  s += status_name(status);
  s += ": ";
  s += message;
  for (const std::string& from : included_from) s += "\n  included from " + from;
  return s;
}

// The pointers refer into the given clause, so it must outlive the result and stay unmodified. A
// formula that is not an Or counts as one literal, and an Or nested inside an Or is not flattened.
std::vector<const Formula*> clause_literals(const Formula& clause) {
  std::vector<const Formula*> literals;
  if (clause.kind == Formula::Kind::Or) {
    for (const Formula& l : clause.children) literals.push_back(&l);
  } else {
    literals.push_back(&clause);
  }
  return literals;
}

namespace {

void term_variables(const Term& t, const std::vector<std::string>& bound,
                    std::vector<std::string>& out) {
  if (t.kind == Term::Kind::Variable) {
    if (std::find(bound.begin(), bound.end(), t.name) == bound.end() &&
        std::find(out.begin(), out.end(), t.name) == out.end())
      out.push_back(t.name);
    return;
  }
  for (const Term& a : t.args) term_variables(a, bound, out);
}

// Uses bound as a stack of scopes: the variables of f are pushed for its children, then cut back
// to mark. For p(X) & ! [X] : q(X,Y) the result is X, Y, because the X of p is seen before the
// quantifier's scope opens.
void formula_variables(const Formula& f, std::vector<std::string>& bound,
                       std::vector<std::string>& out) {
  for (const Term& a : f.args) term_variables(a, bound, out);
  const std::size_t mark = bound.size();
  bound.insert(bound.end(), f.variables.begin(), f.variables.end());
  for (const Formula& c : f.children) formula_variables(c, bound, out);
  bound.resize(mark);
}

}  // namespace

std::vector<std::string> free_variables(const Formula& formula) {
  std::vector<std::string> bound, out;
  formula_variables(formula, bound, out);
  return out;
}

// Expects at least one conjecture. A single one is negated directly, so no And with one operand
// arises; c1 and c2 become ~ (c1 & c2).
Formula negate_conjunction(std::vector<Formula> conjectures) {
  if (conjectures.size() == 1) return Formula::negation(std::move(conjectures.front()));
  return Formula::negation(Formula::connective(Formula::Kind::And, std::move(conjectures)));
}

std::optional<Formula> negated_conjecture(const Problem& problem) {
  std::vector<Formula> conjectures;
  for (const AnnotatedFormula& f : problem.formulas) {
    if (f.role != Role::Conjecture) continue;
    // Free variables, as a cnf formula may have, must be closed before the negation. Refuting p(X)
    // needs ~ ! [X] : p(X); a bare ~ p(X), read as universally quantified, would claim that p
    // fails everywhere.
    std::vector<std::string> vars = free_variables(f.formula);
    if (vars.empty()) {
      conjectures.push_back(f.formula);
    } else {
      conjectures.push_back(
          Formula::quantified(Formula::Kind::Forall, std::move(vars), f.formula));
    }
  }
  if (conjectures.empty()) return std::nullopt;
  return negate_conjunction(std::move(conjectures));
}

}  // namespace tolvar::tptp
