// The proof block written for an empty clause whose derivation uses a
// demodulator copy: the copy shares the line of the clause it copies and
// is no step of the proof.
#include <string>

#include "infer/clause_text.h"
#include "base/option_index.h"
#include "proofs/proofs.h"
#include "control/job.h"
#include "support/job_fixture.h"
#include "terms/clauses.h"

namespace tolvar::testing {
namespace {

class WriteProof : public JobTest {
 protected:
  clause* add(const char* text, const std::vector<int>& history) {
    clause* c = make_clause(text);
    set_history(c, history);
    cl_integrate(c);
    return c;
  }
};

TEST_F(WriteProof, DemodulatorCopySharesTheLineOfItsClause) {
  add("EQ(f(a),b)", {});                       // 1
  add("EQ(f(a),b)", {-10, 1});                 // 2, new_demod copy of 1
  add("-P(b)", {});                            // 3
  add("P(f(a))", {});                          // 4
  add("P(b)", {-17, 4, -12, 2});               // 5, copy of 4 demodulated by 2
  clause* e = add("", {-1, 5, -1001, 1, 3, -1001, 1});  // 6
  for (int weight = 0; weight <= 1; weight++) {
    SCOPED_TRACE(weight);
    flag(PROOF_WEIGHT) = weight;
    std::string before = report();
    write_proof(out(), e);
    // Steps 5 and 6 (the copy is none): length 1; level of 6 is 2, the
    // copy having its parent's level 0.  Weight: 6 = 5 + 3 = (4 + 2) + 1,
    // and 2 weighs what 1 weighs.
    EXPECT_EQ(report().substr(before.size()),
              std::string("Length of proof is 1.  Level of proof is 1.") +
                  (weight ? "  Weight of proof is 3." : "") +
                  "\n\n---------------- PROOF ----------------\n\n"
                  "2,1 [] EQ(f(a),b).\n"
                  "3 [] -P(b).\n"
                  "4 [] P(f(a)).\n"
                  "5 [copy,4,demod,2] P(b).\n"
                  "6 [binary,5.1,3.1] $F.\n"
                  "\n------------ end of proof -------------\n\n");
  }
}

// A copy that does not directly follow its clause in the proof gets a line
// of its own.
TEST_F(WriteProof, CopyOfAnotherClauseIsWrittenOnItsOwn) {
  add("EQ(c,d)", {});        // 1
  add("EQ(f(a),b)", {});     // 2
  add("EQ(c,d)", {-10, 1});  // 3, copy of 1, not of 2
  clause* e = add("", {-1, 3, 2});
  write_proof(out(), e);
  EXPECT_EQ(report(),
            "Length of proof is 0.  Level of proof is 0.\n"
            "\n---------------- PROOF ----------------\n\n"
            "1 [] EQ(c,d).\n"
            "2 [] EQ(f(a),b).\n"
            "3 [new_demod,1] EQ(c,d).\n"
            "4 [binary,3,2] $F.\n"
            "\n------------ end of proof -------------\n\n");
}

}  // namespace
}  // namespace tolvar::testing
