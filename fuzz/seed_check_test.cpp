// The fuzz harness and its seed corpus, checked in the normal builds.
//
// The seeds must reach the search, not only the reader: every seed runs
// under the fuzzer's limits and ends with a job result, and the corpus as
// a whole ends with a proof (103), an empty sos (104) and the max_given
// limit (105) as well as with input errors (101).  The harness must hold
// every run to its limits whatever the input assigns, and must never let
// a job wait for a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "job_harness.h"
#include "options/option_table.h"
#include "tolvar/tolvar.h"

namespace tolvar::fuzz {
namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// An endless search: p(a), p(f(a)), p(f(f(a))), ... one new clause for
// every given clause.
const char kEndless[] =
    "set(binary_res).\n"
    "list(usable).\n-p(x) | p(f(x)).\nend_of_list.\n"
    "list(sos).\np(a).\nend_of_list.\n";

struct Rewrite {
  const char* input;
  const char* expected;  // what follows the limits line
};

class GuardedJobTest : public ::testing::TestWithParam<Rewrite> {};

TEST_P(GuardedJobTest, RenamesEveryLimitNameAfterTheLimitsLine) {
  const Rewrite& r = GetParam();
  std::string text = guarded_job(r.input);
  ASSERT_EQ(text.substr(0, std::string(kLimits).size()), kLimits);
  std::string rest = text.substr(std::string(kLimits).size());
  EXPECT_EQ(rest, r.expected);
  for (int i = 0; i < kLimitNameCount; i++) EXPECT_FALSE(contains(rest, kLimitNames[i])) << kLimitNames[i];
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GuardedJobTest,
    ::testing::Values(
        Rewrite{"", ""},
        Rewrite{"assign(max_given, -1).\n", "assign(interrupt_given, -1).\n"},
        Rewrite{"assign( max_seconds ,9).assign(max_mem,1).",
                "assign( interrupt_given ,9).assign(interrupt_given,1)."},
        Rewrite{"assign(max_gen, 5). assign(max_kept, 5). assign(max_weight, 5).",
                "assign(interrupt_given, 5). assign(interrupt_given, 5). assign(max_weight, 5)."},
        // Inside names, comments and quotes alike: the rename is textual.
        Rewrite{"p(max_kept) | max_gen_x. % max_given\n'max_mem'",
                "p(interrupt_given) | interrupt_given_x. % interrupt_given\n'interrupt_given'"},
        // Overlapping names: no rename may leave or build another limit name.
        Rewrite{"max_max_gengiven max_givenmax_given max_mem_seconds",
                "max_interrupt_givengiven interrupt_giveninterrupt_given interrupt_given_seconds"},
        Rewrite{"assign(demod_limit,0).", "assign(interrupt_given,0)."},
        Rewrite{"MAX_GIVEN max given", "MAX_GIVEN max given"}));

struct LiftAttempt {
  const char* name;
  std::string job;
};

class LimitsHoldTest : public ::testing::TestWithParam<LiftAttempt> {};

// Whatever the input assigns, the endless search stops at 100 given
// clauses, and the renamed assignments are still accepted (no input error).
TEST_P(LimitsHoldTest, EndlessSearchStopsAtTheGivenLimit) {
  std::string report;
  int code = run_guarded_job(GetParam().job, &report);
  EXPECT_EQ(code, 105) << report;
  EXPECT_TRUE(contains(report, "clauses given                100\n")) << report;
  EXPECT_FALSE(contains(report, "ERROR")) << report;
}

const char kLiftAll[] =
    "assign(max_given, -1). assign(max_gen, -1). assign(max_kept, -1).\n"
    "assign(max_seconds, -1). assign(max_mem, -1). assign(demod_limit, -1).\n";

INSTANTIATE_TEST_SUITE_P(
    Jobs, LimitsHoldTest,
    ::testing::Values(LiftAttempt{"LiftedFirst", std::string(kLiftAll) + kEndless},
                      LiftAttempt{"LiftedLast", std::string(kEndless) + kLiftAll},
                      LiftAttempt{"RaisedFar", std::string(kEndless) + "assign(max_given, 2147483647).\n"},
                      // auto lifts max_seconds through its dependent settings;
                      // the count limits still hold.  (Automatic mode takes
                      // no sos list: it moves the positive clauses there.)
                      LiftAttempt{"Auto", "set(auto).\nassign(stats_level, 2).\n"
                                          "list(usable).\n-p(x) | p(f(x)).\np(a).\nend_of_list.\n"}),
    [](const ::testing::TestParamInfo<LiftAttempt>& p) { return std::string(p.param.name); });

// The limits line alone is not enough: a later assignment in the job
// overrides it.  This is why the harness renames the limit names.
TEST(LimitsHold, WithoutTheRenameALaterAssignmentWins) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("tolvar-seed-check-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::path job = dir / "job.in", out = dir / "job.out";
  std::ofstream(job) << kLimits << kEndless << "assign(max_given, 150).\n";
  int code = RunTOLVAR(job.c_str(), out.c_str());
  std::string report = read_file(out);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(code, 105);
  EXPECT_TRUE(contains(report, "clauses given                150\n")) << report;
}

// interactive_given reads the scripted answers, never a terminal: "x" is
// refused, -1 shows sos, and 2 gives clause 2 first, although clause 3 is
// lighter and would be given first without the dialogue.
TEST(Harness, InteractiveGivenReadsTheScriptedAnswers) {
  std::string report;
  int code = run_guarded_job(
      "set(interactive_given).\nset(binary_res).\n"
      "list(usable).\n-p(x) | -q(x,x,x).\nend_of_list.\n"
      "list(sos).\nq(a,a,a).\np(a).\nend_of_list.\n",
      &report);
  EXPECT_EQ(code, 103) << report;
  EXPECT_TRUE(contains(report, "given clause #1: (wt=4) 2 [] q(a,a,a).\n")) << report;
}

struct IncludeCase {
  const char* name;
  const char* job;
  int code;
  const char* fragment;
};

class IncludeTest : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeTest, RelativeNamesResolveInThePrivateFolder) {
  const IncludeCase& c = GetParam();
  std::string report;
  EXPECT_EQ(run_guarded_job(c.job, &report), c.code) << report;
  EXPECT_TRUE(contains(report, c.fragment)) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Files, IncludeTest,
    ::testing::Values(
        IncludeCase{"SmallClauseList",
                    "set(binary_res).\ninclude('sub.in').\nlist(sos).\np(a).\n-q(f(a)).\nend_of_list.\n",
                    103, "------- start included file sub.in-------\n"},
        IncludeCase{"IncludesItself", "include('loop.in').\n", 101,
                    "ERROR, include files nested too deeply: "},
        IncludeCase{"Missing", "include(no_such_file).\n", 101,
                    "ERROR, cannot open file no_such_file.\n"}),
    [](const ::testing::TestParamInfo<IncludeCase>& p) { return std::string(p.param.name); });

// Every seed ends with a job result, and the corpus reaches the search.
TEST(SeedCorpus, SeedsEndWithJobResultsAndReachTheSearch) {
  std::vector<std::filesystem::path> seeds;
  for (const auto& e : std::filesystem::directory_iterator(TOLVAR_FUZZ_CORPUS)) {
    if (e.is_regular_file()) seeds.push_back(e.path());
  }
  std::sort(seeds.begin(), seeds.end());
  ASSERT_FALSE(seeds.empty());

  std::map<int, std::vector<std::string>> by_code;
  for (const auto& seed : seeds) {
    std::string report;
    int code = run_guarded_job(read_file(seed), &report);
    EXPECT_TRUE(is_job_result(code)) << seed << " ended with " << code;
    by_code[code].push_back(seed.filename().string());
  }
  std::ostringstream summary;
  for (const auto& [code, names] : by_code) {
    summary << code << ":";
    for (const auto& n : names) summary << " " << n;
    summary << "\n";
  }
  std::printf("%s", summary.str().c_str());
  for (int code : {101, 103, 104, 105}) {
    EXPECT_TRUE(by_code.count(code)) << "no seed ends with " << code << "\n" << summary.str();
  }
}

// The dictionary names every flag and parameter of the option table, so a
// new option reaches the fuzzer as a word of its own.
TEST(Dictionary, HasEveryOptionName) {
  std::set<std::string> entries;
  std::istringstream dict(read_file(TOLVAR_FUZZ_DICT));
  for (std::string line; std::getline(dict, line);) {
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
      entries.insert(line.substr(1, line.size() - 2));
    }
  }
  for (int i = 0; i < kFlagDefaultCount; i++) {
    EXPECT_TRUE(entries.count(kFlagDefaults[i].name)) << kFlagDefaults[i].name;
  }
  for (int i = 0; i < kParmDefaultCount; i++) {
    EXPECT_TRUE(entries.count(kParmDefaults[i].name)) << kParmDefaults[i].name;
  }
}

}  // namespace
}  // namespace tolvar::fuzz
