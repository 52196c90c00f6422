// Comment and blank lines, however many, leave a job as it is: the same
// proof, the same report, the same code as without them.
#include <gtest/gtest.h>

#include <string>

#include "base/exit.h"
#include "support/report_text.h"

namespace tolvar::testing {
namespace {

// Builds the whole text in one reserved buffer. n may be zero, which gives an empty string, but
// must not be negative: the cast would turn it into a huge size for reserve.
std::string repeated(const std::string& s, int n) {
  std::string r;
  r.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; i++) r += s;
  return r;
}

// The job with `gap` at the places marked '@'.
std::string job_with(const std::string& gap) {
  // Each of the eight marks stands at the start of a line, so a gap ending in a newline leaves the
  // next command on its own line. '@' must not occur in the job text itself.
  const std::string marked =
      "@set(binary_res).\n@"
      "assign(stats_level, 1).\n"
      "formula_list(usable).\n@all x (man(x) -> mortal(x)).\n@end_of_list.\n"
      "list(usable).\n-mortal(x) | dies(x).\n@-dies(x) | gone(x).\nend_of_list.\n@"
      "list(sos).\nman(socrates).\n@-gone(socrates).\nend_of_list.\n@";
  std::string job;
  for (char c : marked) {
    if (c == '@') {
      job += gap;
    } else {
      job += c;
    }
  }
  return job;
}

TEST(CommentLines, ManyCommentOrBlankLinesGiveTheSameReport) {
  const FixedRun plain = run_fixed_job(job_with(""));
  // Stops here unless the plain job finds its proof; otherwise two runs failing alike would
  // compare as equal.
  ASSERT_EQ(plain.code, EXIT_MAX_PROOFS) << plain.report;
  ASSERT_NE(plain.report.find(kProofHead), std::string::npos) << plain.report;
  struct Case {
    const char* name;
    std::string gap;
  };
  // With eight marks, 20000 repeated lines add 160000 lines to a job.
  const Case cases[] = {
      {"comment lines", repeated("% a comment line\n", 20000)},
      {"empty comments", repeated("%\n", 20000)},
      {"blank lines", repeated("\n", 20000)},
      {"blank lines with spaces and tabs", repeated(" \t \n", 20000)},
      {"comments after text on a line", " % a comment after the command\n" +
                                            repeated("   % indented comment\n", 20000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FixedRun r = run_fixed_job(job_with(c.gap));
    EXPECT_EQ(r.code, EXIT_MAX_PROOFS);
    expect_lines(r.report, plain.report);
  }
}

}  // namespace
}  // namespace tolvar::testing
