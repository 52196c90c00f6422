// The proofs of the superposition strategy are checked step by step by the
// independent checker: superposition, equality resolution and factoring,
// ordered resolution and factoring, rewriting and unit deletion are each
// recomputed from the named parents and positions.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "proofs/proof_checker.h"
#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

struct Job {
  const char* name;
  std::string text;
};

std::string with_options(const std::string& options, const std::string& lists) {
  return "set(superposition).\n" + options + lists;
}

const std::string kGroup =
    "list(sos).\n"
    "f(e,x) = x.\n"
    "f(i(x),x) = e.\n"
    "f(f(x,y),z) = f(x,f(y,z)).\n"
    "f(x,x) = e.\n"
    "f(a,b) != f(b,a).\n"
    "end_of_list.\n";

// Non-Horn: one of two equations holds, each leads to a contradiction.
const std::string kNonHorn =
    "list(sos).\n"
    "g(x) = a | g(x) = b.\n"
    "p(a).\n"
    "p(b).\n"
    "-p(g(c)) | q(c).\n"
    "-q(c) | f(a) = c.\n"
    "f(a) != c | f(b) != c.\n"
    "-q(c) | f(b) = c.\n"
    "end_of_list.\n";

// Equality factoring is needed: x is a or b, and a, b, c are distinct.
const std::string kFactoring =
    "list(sos).\n"
    "x = a | x = b.\n"
    "a != b.\n"
    "c != a.\n"
    "c != b.\n"
    "end_of_list.\n";

const std::string kPredicates =
    "list(sos).\n"
    "-r(x,y) | -r(y,z) | r(x,z).\n"
    "r(a,f(a)).\n"
    "r(f(x),f(f(x))).\n"
    "f(f(a)) = b.\n"
    "-r(a,b).\n"
    "end_of_list.\n";

TEST(SuperProofs, EveryStepIsRecomputed) {
  std::vector<Job> jobs;
  for (const char* sel : {"0", "1", "2", "3"}) {
    const std::string opt = std::string("assign(selection, ") + sel + ").\n";
    jobs.push_back({"group", with_options(opt, kGroup)});
    jobs.push_back({"non_horn", with_options(opt, kNonHorn)});
    jobs.push_back({"factoring", with_options(opt, kFactoring)});
    jobs.push_back({"predicates", with_options(opt, kPredicates)});
  }
  jobs.push_back({"group_lrpo", with_options("assign(ordering, lrpo).\n", kGroup)});
  jobs.push_back({"group_zero_unary", with_options("set(kbo_zero_unary).\n", kGroup)});
  // lazy_rewrite: a passive clause is rewritten when it is picked; in the
  // last job f(a) = b comes after p(f(a)) | r(c,c,c,c) was kept, and the
  // proof goes through the copy rewritten when it is picked.
  for (const std::string* lists : {&kGroup, &kNonHorn, &kPredicates, &kFactoring})
    jobs.push_back({"lazy", with_options("set(lazy_rewrite).\nassign(selection, 1).\n", *lists)});
  // lazy_back_sub: subsumption waits for the pick.
  for (const std::string* lists : {&kGroup, &kNonHorn, &kPredicates, &kFactoring})
    jobs.push_back({"lazy_back_sub", with_options("set(lazy_rewrite).\nset(lazy_back_sub).\nassign(selection, 1).\n",
                                                  *lists)});
  // lazy_subsume: passive clauses of two or more literals subsume only
  // from their pick on.
  for (const std::string* lists : {&kGroup, &kNonHorn, &kPredicates, &kFactoring})
    jobs.push_back({"lazy_subsume", with_options("set(lazy_rewrite).\nset(lazy_subsume).\nassign(selection, 1).\n",
                                                 *lists)});
  // active_rules: a unit equation rewrites from its pick on.
  for (const std::string* lists : {&kGroup, &kNonHorn, &kPredicates, &kFactoring})
    jobs.push_back({"active_rules", with_options("set(lazy_rewrite).\nset(active_rules).\nassign(selection, 1).\n",
                                                 *lists)});
  jobs.push_back({"lazy_picked", with_options("set(lazy_rewrite).\nassign(selection, 1).\nassign(pick_given_ratio, -1).\n",
                                              "list(sos).\nq.\n-q | f(a) = b.\np(f(a)) | r(c,c,c,c).\n-p(b).\n"
                                              "-r(x,x,x,x).\nend_of_list.\n")});
  // Subsumption resolution, in both loops.
  for (const char* loop : {"otter", "discount"})
    jobs.push_back({"cut", with_options(std::string("set(subsumption_resolution).\nassign(super_loop, ") + loop + ").\n",
                                        "list(sos).\np(x) | q(x).\ns(a).\n-s(x) | -p(x) | q(x) | r(x).\n"
                                        "-q(a) | t.\n-r(a) | t.\n-t.\nend_of_list.\n")});
  // Destructive equality resolution and an unfolded definition.
  for (const char* loop : {"otter", "discount"})
    jobs.push_back({"definitions", with_options(std::string("set(destructive_er).\nset(kbo_unfold).\n") +
                                                    "assign(super_loop, " + loop + ").\n",
                                                "list(sos).\nd = g(a,b).\nx != f(y) | p(x,y).\n"
                                                "-p(f(a),a) | q(d).\n-q(g(a,b)) | r.\n-r.\nend_of_list.\n")});
  // Random ground equation sets whose goal follows from them.
  std::mt19937 rng(7);
  const char* leaves[] = {"a", "b", "c"};
  auto term = [&](int depth) {
    std::function<std::string(int)> t = [&](int d) -> std::string {
      const int k = static_cast<int>(rng() % (d > 0 ? 5 : 3));
      if (k < 3) return leaves[k];
      if (k == 3) return "f(" + t(d - 1) + ")";
      return "g(" + t(d - 1) + "," + t(d - 1) + ")";
    };
    return t(depth);
  };
  for (int n = 0; n < 12; n++) {
    std::string lists = "list(sos).\n";
    std::string l = term(2), r = term(1);
    lists += l + " = " + r + ".\n" + term(2) + " = " + term(1) + ".\n";
    // The goal: an instance of the first equation inside a context.
    lists += "g(" + l + ",a) != g(" + r + ",a).\nend_of_list.\n";
    jobs.push_back({"ground", with_options("assign(selection, 1).\n", lists)});
    jobs.push_back({"ground_lazy", with_options("assign(selection, 1).\nset(lazy_rewrite).\n", lists)});
  }
  int steps = 0;
  std::string proofs;
  for (const Job& j : jobs) {
    SCOPED_TRACE(std::string(j.name) + "\n" + j.text);
    JobRun r = run_job_text(j.text);
    ASSERT_EQ(r.code, 103) << r.report;
    ProofCheck check = check_report_proofs(j.text, r.report);
    EXPECT_EQ(check.proofs, 1);
    for (const std::string& e : check.errors) ADD_FAILURE() << e;
    for (const std::string& u : check.unchecked) ADD_FAILURE() << "unchecked: " << u;
    steps += check.steps;
    const size_t at = r.report.find("---------------- PROOF");
    if (at != std::string::npos) proofs += r.report.substr(at);
  }
  EXPECT_GT(steps, 50);
  // These rules and simplifications took part in some checked proof
  // (equality and ordered factoring are checked on fixed steps below).
  for (const char* word : {"[sup,", "[er,", "[ores,", ",rw,", "[rw,", "unit_del,", ",sres,"})
    EXPECT_NE(proofs.find(word), std::string::npos) << word;
}

// The checker, given a one-step proof of `derived` from the input clauses
// `inputs` of `job`, checks the step (nothing left unchecked) and accepts
// it exactly when `ok`.
void expect_step_judged(const std::string& job, const std::string& inputs, const char* name,
                        const std::string& derived, bool ok) {
  SCOPED_TRACE(name);
  const std::string report = "Length of proof is 1.  Level of proof is 1.\n\n"
                             "---------------- PROOF ----------------\n\n" +
                             inputs + derived + "\n------------ end of proof -------------\n\n";
  ProofCheck check = check_report_proofs(job, report);
  EXPECT_TRUE(check.unchecked.empty()) << (check.unchecked.empty() ? "" : check.unchecked[0]);
  EXPECT_EQ(check.errors.empty(), ok) << (check.errors.empty() ? "" : check.errors[0]);
}

TEST(SuperProofs, WrongStepsAreRejected) {
  const std::string inputs =
      "1 [] f(a)=b.\n2 [] p(f(x))|q(x).\n3 [] x!=f(a)|p(x).\n4 [] g(x)=a|g(y)=b.\n5 [] q(x)|q(a)|p(x).\n";
  struct Case {
    const char* name;
    std::string derived;
    bool ok;
  };
  const Case cases[] = {
      {"ofactor", "6 [ofactor,5.1.2] q(a)|p(a).\n", true},
      {"ofactor_wrong", "6 [ofactor,5.1.3] q(a)|p(a).\n", false},
      {"sup", "5 [sup,1.1.1,2.1.1] p(b)|q(a).\n", true},
      {"sup_wrong_side", "5 [sup,1.1.2,2.1.1] p(b)|q(a).\n", false},
      {"sup_wrong_conclusion", "5 [sup,1.1.1,2.1.1] p(b)|q(b).\n", false},
      {"sup_into_variable", "5 [sup,1.1.1,2.1.1.1] p(f(b))|q(a).\n", false},
      {"er", "5 [er,3.1] p(f(a)).\n", true},
      {"er_wrong", "5 [er,3.1] p(a).\n", false},
      {"ef", "5 [ef,4.1.1.2.1] a!=b|g(x)=b.\n", true},
      {"ef_wrong", "5 [ef,4.1.1.2.1] a!=b.\n", false},
      {"rw", "5 [rw,3,1] x!=b|p(x).\n", true},
      {"rw_not_an_instance", "5 [rw,2,1] p(b)|q(x).\n", false},
  };
  const std::string job =
      "list(usable).\nf(a)=b.\np(f(x))|q(x).\nx!=f(a)|p(x).\ng(x)=a|g(y)=b.\nq(x)|q(a)|p(x).\nend_of_list.\n";
  for (const Case& c : cases) expect_step_judged(job, inputs, c.name, c.derived, c.ok);
}

// A subsumption resolution step holds only when the listed clause subsumes
// the clause with the cut literal negated (equations either way round).
TEST(SuperProofs, SubsumptionResolutionStepsAreChecked) {
  const std::string inputs = "1 [] q(x)|q(a)|p(x).\n2 [] -q(a)|p(a).\n3 [] f(a)=b|s(a).\n4 [] b!=f(a)|s(x)|s(a).\n";
  const std::string job =
      "list(usable).\nq(x)|q(a)|p(x).\n-q(a)|p(a).\nf(a)=b|s(a).\nb!=f(a)|s(x)|s(a).\nend_of_list.\n";
  struct Case {
    const char* name;
    const char* derived;
    bool ok;
  } cases[] = {
      {"cut", "5 [ofactor,1.1.2,sres,2] p(a).\n", true},
      {"wrong_literal", "5 [ofactor,1.1.2,sres,2] q(a).\n", false},
      {"not_a_subsumer", "5 [ofactor,1.1.2,sres,3] p(a).\n", false},
      // b != f(a) negated is f(a) = b the other way round.
      {"flipped_equation_cut", "5 [ofactor,4.2.3,sres,3] s(a).\n", true},
      {"flipped_equation_wrong_literal", "5 [ofactor,4.2.3,sres,3] b!=f(a).\n", false},
  };
  for (const Case& c : cases) expect_step_judged(job, inputs, c.name, c.derived, c.ok);
}

}  // namespace
}  // namespace tolvar::testing
