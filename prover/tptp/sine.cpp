/*
 * Selects the formulas worth keeping by spreading outward from the goals through shared symbols.
 * One pass gives symbols dense integer ids and collects each formula's set; later passes count
 * them over the axioms and index axioms by triggering symbol. A breadth-first search then marks
 * what the goals reach.
 */
#include "tptp/sine.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace tolvar::tptp {

namespace {

using Symbols = std::vector<int>;

struct SymbolTable {
  std::map<std::pair<std::string, int>, int> ids;
  int id(const std::string& name, int arity) {
    // The size is read before the insertion, so ids run 0, 1, 2 and can index vectors; a known key
    // keeps its id.
    auto [it, fresh] = ids.try_emplace({name, arity}, static_cast<int>(ids.size()));
    return it->second;
  }
};

void term_symbols(const Term& t, SymbolTable& table, Symbols& out) {
  if (t.kind != Term::Kind::Function) return;
  out.push_back(table.id(t.name, static_cast<int>(t.args.size())));
  for (const Term& a : t.args) term_symbols(a, table, out);
}

void formula_symbols(const Formula& f, SymbolTable& table, Symbols& out) {
  // The prefix keeps a predicate apart from a function of the same name and arity.
  if (f.kind == Formula::Kind::Atom) out.push_back(table.id("$p:" + f.name, static_cast<int>(f.args.size())));
  for (const Term& a : f.args) term_symbols(a, table, out);
  for (const Formula& c : f.children) formula_symbols(c, table, out);
}

bool is_goal(const AnnotatedFormula& af) {
  // Hypotheses carry Role::Axiom, so only the role name tells them apart.
  return af.role != Role::Axiom || af.role_name == "hypothesis";
}

}  // namespace

std::vector<bool> sine_select(const Problem& problem, const SineOptions& options) {
  const size_t n = problem.formulas.size();
  std::vector<bool> keep(n, false);
  SymbolTable table;
  std::vector<Symbols> syms(n);
  for (size_t i = 0; i < n; i++) {
    formula_symbols(problem.formulas[i].formula, table, syms[i]);
    std::sort(syms[i].begin(), syms[i].end());
    // Without duplicates, p(a,a) counts a once in occ.
    syms[i].erase(std::unique(syms[i].begin(), syms[i].end()), syms[i].end());
  }
  // Sized only now, when the table has every id.
  std::vector<long> occ(table.ids.size(), 0);
  bool any_goal = false;
  for (size_t i = 0; i < n; i++) {
    if (is_goal(problem.formulas[i])) {
      any_goal = true;
      continue;
    }
    for (int s : syms[i]) occ[s]++;
  }
  if (!any_goal) return std::vector<bool>(n, true);
  // The axioms each symbol triggers.
  std::vector<std::vector<size_t>> triggers(table.ids.size());
  for (size_t i = 0; i < n; i++) {
    if (is_goal(problem.formulas[i])) continue;
    if (syms[i].empty()) {
      keep[i] = true;
      continue;
    }
    long least = LONG_MAX;
    for (int s : syms[i]) least = std::min(least, occ[s]);
    // With counts 2, 3 and 5 and tolerance 1.5, the bound is 3, so the first two symbols trigger
    // the axiom.
    const double bound = options.tolerance * static_cast<double>(least);
    for (int s : syms[i])
      if (static_cast<double>(occ[s]) <= bound) triggers[s].push_back(i);
  }
  std::vector<bool> seen(table.ids.size(), false);
  std::vector<int> frontier;
  auto add_symbols = [&](size_t i) {
    for (int s : syms[i]) {
      // Each symbol is queued at most once, which ends the search when depth is 0.
      if (seen[s]) continue;
      seen[s] = true;
      frontier.push_back(s);
    }
  };
  for (size_t i = 0; i < n; i++) {
    if (!is_goal(problem.formulas[i])) continue;
    keep[i] = true;
    add_symbols(i);
  }
  for (int round = 1; !frontier.empty() && (options.depth <= 0 || round <= options.depth); round++) {
    std::vector<int> current;
    // Symbols found during this round wait in the emptied frontier for the next.
    current.swap(frontier);
    for (int s : current) {
      for (size_t i : triggers[s]) {
        if (keep[i]) continue;
        keep[i] = true;
        add_symbols(i);
      }
    }
  }
  return keep;
}

}  // namespace tolvar::tptp
