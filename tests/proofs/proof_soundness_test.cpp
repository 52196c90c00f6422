// Every proof that our example and test jobs find is checked step by step
// by an independent checker; the checker itself is shown to reject wrong
// steps.
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "proofs/proof_checker.h"
#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

const char* const kJob =
    "list(usable).\n"
    "-R(x,y) | P(x,a) | P(b,y).\n"
    "-P(b,a) | $ANS(b).\n"
    "end_of_list.\n"
    "list(sos).\n"
    "R(u,v).\n"
    "Q(x) | Q(y).\n"
    "end_of_list.\n";

std::string proof(const std::string& lines) {
  return "Length of proof is 2.  Level of proof is 2.\n\n"
         "---------------- PROOF ----------------\n\n" +
         lines + "\n------------ end of proof -------------\n\n";
}

TEST(ProofChecker, AcceptsSoundStepsAndRejectsWrongOnes) {
  const std::string inputs =
      "1 [] -R(x,y)|P(x,a)|P(b,y).\n"
      "2 [] -P(b,a)|$ANS(b).\n"
      "3 [] R(u,v).\n"
      "5 [] Q(x)|Q(y).\n";
  struct Case {
    const char* name;
    std::string derived;
    int errors;
    int unchecked = 0;
  };
  const Case cases[] = {
      {"sound", "4 [binary,3.1,1.1] P(x,a)|P(b,y).\n6 [factor,4,1,2] P(b,a).\n"
                "7 [binary,6.1,2.1] $ANS(b).\n8 [copy,5,factor_simp] Q(x).\n", 0},
      {"sound without positions", "4 [binary,3,1] P(z,a)|P(b,u).\n6 [factor,4] P(b,a).\n", 0},
      {"wrong constant", "4 [binary,3.1,1.1] P(x,a)|P(a,y).\n", 1},
      {"literal lost", "4 [binary,3.1,1.1] P(x,a).\n", 1},
      {"wrong position", "4 [binary,3.1,1.2] P(x,a)|P(b,y).\n", 1},
      {"variables identified", "4 [binary,3.1,1.1] P(x,a)|P(b,x).\n", 1},
      {"factor that is no factor", "4 [binary,3.1,1.1] P(x,a)|P(b,y).\n6 [factor,4,1,2] P(a,b).\n", 1},
      {"answer not instantiated", "4 [binary,3.1,1.1] P(x,a)|P(b,y).\n6 [factor,4,1,2] P(b,a).\n"
                                  "7 [binary,6.1,2.1] $ANS(a).\n", 1},
      {"factor simplification that does not subsume", "8 [binary,3.1,1.1,factor_simp] P(b,a).\n", 1},
      {"unknown parent", "4 [binary,3.1,9.1] P(x,a)|P(b,y).\n", 1},
      {"made-up input clause", "4 [] P(c,c).\n", 1},
      // Paramodulation needs an equation in a parent.
      {"paramodulation without an equation", "4 [para_into,3,1] P(c,c).\n", 1},
      // A rule the checker does not know is neither accepted nor refuted.
      {"other rule", "4 [linked_ur,3,1] P(c,c).\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProofCheck r = check_report_proofs(kJob, proof(inputs + c.derived));
    EXPECT_EQ(r.proofs, 1);
    std::string found;
    for (const std::string& e : r.errors) found += "\n  " + e;
    EXPECT_EQ(static_cast<int>(r.errors.size()), c.errors) << found;
    EXPECT_EQ(static_cast<int>(r.unchecked.size()), c.unchecked);
    EXPECT_EQ(r.steps, static_cast<int>(std::count(c.derived.begin(), c.derived.end(), '\n')) -
                           (c.derived.find(" [] ") != std::string::npos));
  }
}

std::vector<std::string> job_files(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.rfind(prefix, 0) == 0 && n.size() > 3 && n.substr(n.size() - 3) == ".in")
        files.push_back(dir + "/" + n);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Our proving jobs: binary resolution and factoring only, so every step
// and every input clause is checked.
TEST(ProofSoundness, EveryProofOfTheCorpusChecks) {
  std::vector<std::string> files = job_files(std::string(TOLVAR_SOURCE_DIR) + "/examples", "prove_");
  std::vector<std::string> more = job_files(std::string(TOLVAR_TEST_DATA) + "/proofs/corpus", "");
  files.insert(files.end(), more.begin(), more.end());
  ASSERT_GE(files.size(), 9u);
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    JobRun run = run_job_file(f);
    ProofCheck r = check_report_proofs(read_file(f), run.report);
    // Every job of the corpus is written to prove its theorem.
    EXPECT_GE(r.proofs, 1);
    EXPECT_GE(r.steps, 1);
    for (const std::string& e : r.errors) ADD_FAILURE() << e;
    for (const std::string& e : r.unchecked) ADD_FAILURE() << e;
  }
}

// The other examples: whatever proofs they find must not contain a step
// that the checker can refute (steps of rules it does not know are left).
TEST(ProofSoundness, ProofsOfTheOtherExamplesHaveNoWrongStep) {
  std::vector<std::string> files = job_files(std::string(TOLVAR_SOURCE_DIR) + "/examples", "");
  for (const std::string& f : files) {
    if (f.find("/prove_") != std::string::npos) continue;
    SCOPED_TRACE(f);
    JobRun run = run_job_file(f);
    ProofCheck r = check_report_proofs(read_file(f), run.report);
    for (const std::string& e : r.errors) ADD_FAILURE() << e;
  }
}

}  // namespace
}  // namespace tolvar::testing
