// Axiom selection: which axioms the goals' symbols reach, round by round,
// with the tolerance, and what is always kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tptp/sine.h"
#include "tptp/tptp.h"

namespace tolvar::tptp::testing {
namespace {

// The names of the formulas kept.
std::string kept(const std::string& text, int depth, double tolerance = 1.0) {
  ReadResult r = read_problem_text(text, "sine.p");
  EXPECT_TRUE(r.ok()) << r.error.describe();
  const std::vector<bool> keep = sine_select(r.problem, {depth, tolerance});
  EXPECT_EQ(keep.size(), r.problem.formulas.size());
  std::string out;
  for (size_t i = 0; i < keep.size(); i++)
    if (keep[i]) out += (out.empty() ? "" : " ") + r.problem.formulas[i].name;
  return out;
}

// A chain p -> q -> r -> s: q and r occur in two axioms each, p and s in
// one, so a2 is triggered by q or r, a3 only by s (unless the tolerance
// lets r in), and u is reached by no goal symbol.
const char* kChain =
    "fof(a1, axiom, ! [X] : (p(X) => q(X))).\n"
    "fof(a2, axiom, ! [X] : (q(X) => r(X))).\n"
    "fof(a3, axiom, ! [X] : (r(X) => s(X))).\n"
    "fof(a4, axiom, ! [X] : (u(X) => u(f(X)))).\n"
    "fof(goal, conjecture, p(a) => r(a)).\n";

const char* kLadder =
    "fof(a1, axiom, ! [X] : (p(X) => q(X))).\nfof(a2, axiom, ! [X] : (q(X) => r(X))).\n"
    "fof(a3, axiom, ! [X] : (r(X) => t(X))).\nfof(a5, axiom, ! [X] : (t(X) | w(X))).\n"
    "fof(a6, axiom, ! [X] : (t(X) => w(X))).\nfof(goal, conjecture, p(a)).\n";

TEST(Sine, KeepsWhatTheGoalsReachRoundByRound) {
  struct Case {
    const char* text;
    int depth;
    double tolerance;
    const char* kept;
  } cases[] = {
      // The goal's p and r trigger a1 and a2 at once; s is never reached.
      {kChain, 1, 1.0, "a1 a2 goal"},
      {kChain, 0, 1.0, "a1 a2 goal"},
      // With tolerance 2, r (2 axioms) triggers a3 (least 1) as well.
      {kChain, 1, 2.0, "a1 a2 a3 goal"},
      // Without r in the goal: q comes in the first round, r in the second,
      // t in the third; w, only in a5 and a6 with the commoner t, never.
      {kLadder,
       1, 1.0, "a1 goal"},
      {kLadder,
       2, 1.0, "a1 a2 goal"},
      {kLadder,
       3, 1.0, "a1 a2 a3 goal"},
      // Hypotheses and negated conjectures are goals; an axiom without
      // symbols is always kept; functions count as symbols.
      {"cnf(h, hypothesis, q(c)).\ncnf(a1, axiom, ~q(X) | g(X) = c).\ncnf(a2, axiom, X = X).\n"
       "cnf(a3, axiom, k(d)).\ncnf(n, negated_conjecture, p(g(c))).\ncnf(a4, axiom, ~p(g(X)) | m).\n",
       1, 1.0, "h a1 a2 n a4"},
      // No goals: everything stays.
      {"fof(a1, axiom, p).\nfof(a2, axiom, q).\n", 1, 1.0, "a1 a2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " depth " + std::to_string(c.depth));
    EXPECT_EQ(kept(c.text, c.depth, c.tolerance), c.kept);
  }
}

}  // namespace
}  // namespace tolvar::tptp::testing
