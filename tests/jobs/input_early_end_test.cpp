// Jobs that end during the input phase (a proof among the input clauses, an
// abnormal end while reading): the job ends with its own code and its own
// report, and releasing the input clauses at the end adds nothing to it.
#include <gtest/gtest.h>

#include <string>

#include "base/exit.h"
#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

// Resumes the search one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// A text shorter than n comes back whole, since text.size() - n would wrap around and make substr
// throw.
std::string ending(const std::string& text, size_t n) {
  return text.size() < n ? text : text.substr(text.size() - n);
}

// A term longer than the reader's buffer of 10000 characters.
std::string overlong_term() {
  // The 6000 openings "f(" alone take 12000 characters, so the limit is passed before the
  // innermost a. The parentheses balance, which leaves length as the only thing wrong with the
  // term.
  std::string t = "p(";
  for (int i = 0; i < 6000; i++) t += "f(";
  t += "a";
  for (int i = 0; i < 6000; i++) t += ")";
  return t + ")";
}

class InputEarlyEndTest : public ::testing::Test {
 protected:
  // Constructed anew for each test and alive until its end, so it covers every job the test runs;
  // the finish line expected below holds a literal date and time.
  FixedClock clock_;
};

TEST_F(InputEarlyEndTest, ProofDuringInputProcessingEndsWithMaxProofs) {
  struct Case {
    const char* name;
    std::string job;
  };
  const std::string head = "set(process_input).\nassign(stats_level, 0).\n";
  // p(a) and -p(a) conflict in each job, while other clauses wait in sos or passive and still have
  // to be released when the job ends.
  const Case cases[] = {
      {"sos not yet processed",
       head + "list(usable).\np(a).\n-p(a).\nend_of_list.\nlist(sos).\nq(b).\nr(c).\nend_of_list.\n"},
      {"conflict inside sos",
       head + "list(usable).\ns(d).\nend_of_list.\nlist(sos).\np(a).\n-p(a).\nq(b).\nend_of_list.\n"},
      {"with passive clauses",
       head + "list(passive).\nt(e).\nend_of_list.\nlist(usable).\np(a).\n-p(a).\nend_of_list.\n"
              "list(sos).\nq(b).\nend_of_list.\n"},
  };
  const std::string finish = "\nThe job finished        Mon Dec 21 03:06:50 2026\n";
  for (const Case& c : cases) {
    JobRun r = run_job_text(c.job);
    EXPECT_EQ(r.code, EXIT_MAX_PROOFS) << c.name;
    EXPECT_EQ(count_of(r.report, "ABNORMAL END"), 0) << c.name << "\n" << r.report;
    EXPECT_EQ(count_of(r.report, "\nSearch stopped by max_proofs option.\n"), 1) << c.name;
    // Comparing the very end of the report shows that nothing was written after the finish line.
    EXPECT_EQ(ending(r.report, finish.size()), finish) << c.name << "\n" << r.report;
  }
}

TEST_F(InputEarlyEndTest, AbnormalEndWhileReadingWritesOneBlock) {
  struct Case {
    const char* name;
    std::string job;
  };
  const std::string overlong = overlong_term();
  // The overlong term comes last or inside an open list, so clauses have already been read when
  // the job ends.
  const Case cases[] = {
      {"after whole lists",
       "list(usable).\nq(a).\nend_of_list.\nlist(sos).\np(a).\nend_of_list.\n"
       "list(passive).\nr(a).\nend_of_list.\nset(" + overlong + ").\n"},
      {"inside a list", "list(sos).\np(a).\n" + overlong + ".\nend_of_list.\n"},
      {"with process_input",
       "set(process_input).\nlist(sos).\np(a).\nend_of_list.\nset(" + overlong + ").\n"},
  };
  const std::string last =
      "\n********** ABNORMAL END **********\n\n"
      "********** read_buf, input string has more than 10000 characters, increase MAX_BUF\n";
  for (const Case& c : cases) {
    JobRun r = run_job_text(c.job);
    EXPECT_EQ(r.code, EXIT_ABNORMAL_END) << c.name;
    // A second block, written while the clauses are released, would raise this count to 2.
    EXPECT_EQ(count_of(r.report, "ABNORMAL END"), 1) << c.name << "\n" << r.report;
    EXPECT_EQ(ending(r.report, last.size()), last) << c.name;
  }
}

}  // namespace
}  // namespace tolvar::testing
