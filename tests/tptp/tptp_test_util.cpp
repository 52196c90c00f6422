/*
 * Writes terms and formulas as prefix strings by recursing over the parsed tree, and runs the
 * reader on text held in memory. The formula dump passes terms and atoms on to the term dump, so
 * both print names the same way. dump_single joins the two halves: it reads first and dumps only a
 * successful result. TempDir stands apart and ties a folder on disk to the lifetime of an object.
 */
#include "tptp/tptp_test_util.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tolvar::tptp::testing {

std::string dump(const Term& t) {
  switch (t.kind) {
    case Term::Kind::Variable: return t.name;
    case Term::Kind::Number: return "#" + t.name;
    case Term::Kind::DistinctObject: return "\"" + t.name + "\"";
    case Term::Kind::Function: break;
  }
  std::string s = t.name;
  if (t.args.empty()) return s;
  s += '(';
  for (std::size_t i = 0; i < t.args.size(); ++i) s += (i ? "," : "") + dump(t.args[i]);
  return s + ')';
}

std::string dump(const Formula& f) {
  using K = Formula::Kind;
  // Takes any number of children, so an And of three prints as (and p q r) without nesting.
  auto node = [&](const char* op) {
    std::string s = std::string("(") + op;
    for (const Formula& c : f.children) s += " " + dump(c);
    return s + ")";
  };
  switch (f.kind) {
    case K::True: return "true";
    case K::False: return "false";
    case K::Atom: return dump(Term::function(f.name, f.args));
    // at() throws if an argument is missing, so a malformed equation fails the test instead of
    // reading past the end.
    case K::Equal: return "(= " + dump(f.args.at(0)) + " " + dump(f.args.at(1)) + ")";
    case K::NotEqual: return "(!= " + dump(f.args.at(0)) + " " + dump(f.args.at(1)) + ")";
    case K::Not: return node("not");
    case K::And: return node("and");
    case K::Or: return node("or");
    case K::Implies: return node("=>");
    case K::ImpliedBy: return node("<=");
    case K::Iff: return node("<=>");
    case K::Xor: return node("<~>");
    case K::Nor: return node("~|");
    case K::Nand: return node("~&");
    case K::Forall:
    case K::Exists: {
      std::string vars;
      for (const std::string& v : f.variables) vars += (vars.empty() ? "" : ",") + v;
      return std::string(f.kind == K::Forall ? "(all [" : "(ex [") + vars + "] " +
             dump(f.children.at(0)) + ")";
    }
  }
  return "?";
}

ReadResult read(std::string_view text) {
  ReadOptions options;
  options.tptp_root = "";
  return read_problem_text(text, "test.p", options);
}

std::string dump_single(std::string_view text) {
  const ReadResult r = read(text);
  if (!r.ok()) return r.error.describe();
  // Two formulas give "formulas: 2", which cannot be mistaken for a tree.
  if (r.problem.formulas.size() != 1) return "formulas: " + std::to_string(r.problem.formulas.size());
  return dump(r.problem.formulas[0].formula);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvar_tptp_XXXXXX").string();
  // mkdtemp overwrites the six X in place, so it needs a writable buffer, and pattern holds the
  // real path only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failures without throwing, as a destructor must not throw.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, std::string_view text) const {
  const std::filesystem::path p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  // Binary mode keeps line ends exactly as given. The stream closes on return, so the caller finds
  // the file complete.
  std::ofstream out(p, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return p;
}

}  // namespace tolvar::tptp::testing
