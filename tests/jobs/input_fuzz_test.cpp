// Random and truncated job files: thousands of seeded mutations of the
// example jobs and of the input test jobs go through the whole input phase
// and the release of the job's memory.  None may crash, hang or leave the
// job half-read: reading always reaches the end of the text, and the input
// phase ends with its closing line unless a recorded exit code ended it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "input/input.h"
#include "base/exit.h"
#include "control/job.h"
#include "control/run_job.h"
#include "support/job_fixture.h"
#include "support/report_text.h"
#include "base/pools.h"

namespace tolvar::testing {
namespace {

std::vector<std::string> seed_jobs() {
  std::vector<std::string> seeds;
  for (const char* dir : {TOLVAR_SOURCE_DIR "/examples", TOLVAR_TEST_DATA "/jobs/input"}) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (e.path().extension() == ".in") seeds.push_back(read_file(e.path().string()));
    }
  }
  return seeds;
}

// Characters that matter to the reader and the commands.
const char kAlphabet[] = "().,|-[]{}'\"%\n \t=xyzabf_$&->!#0123456789";

std::string mutate(std::string s, std::mt19937& rng) {
  auto pick = [&rng](std::size_t n) {
    return n == 0 ? std::size_t{0} : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  int edits = 1 + static_cast<int>(pick(4));
  for (int i = 0; i < edits; i++) {
    std::size_t at = pick(s.size() + 1);
    switch (pick(6)) {
      case 0:  // truncate
        s.resize(at);
        break;
      case 1:  // delete a span
        s.erase(at, pick(12));
        break;
      case 2:  // insert random characters
        for (std::size_t k = pick(6) + 1; k > 0; k--) s.insert(at, 1, kAlphabet[pick(sizeof kAlphabet - 1)]);
        break;
      case 3:  // replace one character
        if (at < s.size()) s[at] = kAlphabet[pick(sizeof kAlphabet - 1)];
        break;
      case 4: {  // duplicate a span elsewhere
        std::size_t from = pick(s.size() + 1);
        std::string span = s.substr(from, pick(40));
        s.insert(at, span);
        break;
      }
      default:  // swap two halves
        s = s.substr(at) + s.substr(0, at);
        break;
    }
  }
  return s;
}

struct Outcome {
  bool closed;  // the end-of-input line was written
  bool over;    // a recorded exit code ended the job
};

Outcome run_input_phase(const std::string& text) {
  TestJob tj;
  Job& j = tj.get();
  std::string buf = text;
  buf.push_back('\n');
  std::FILE* in = fmemopen(buf.data(), buf.size(), "r");
  EXPECT_NE(in, nullptr);
  if (!in) return {false, false};
  j.run.in = in;
  Outcome o{false, false};
  try {
    read_and_process_input();
    o.over = job_over();
    if (!o.over) free_all_mem();
  } catch (const JobEnded&) {
    o.over = true;  // a memory limit set by the job itself
  }
  std::fclose(in);
  j.run.in = nullptr;
  const std::string mark = kEndOfInput;
  std::string rep = tj.report();
  o.closed = rep.find(mark) != std::string::npos;
  return o;
}

TEST(InputFuzz, MutatedJobsNeverCrashAndAlwaysFinishTheInput) {
  std::vector<std::string> seeds = seed_jobs();
  ASSERT_GE(seeds.size(), 5u);
  std::mt19937 rng(std::getenv("FUZZ_SEED") ? std::strtoul(std::getenv("FUZZ_SEED"), nullptr, 10) : 20261221u);
  const int kRuns = std::getenv("FUZZ_RUNS") ? std::atoi(std::getenv("FUZZ_RUNS")) : 3000;
  int over = 0;
  for (int i = 0; i < kRuns; i++) {
    std::string text = mutate(seeds[i % seeds.size()], rng);
    ::testing::internal::CaptureStderr();
    Outcome o = run_input_phase(text);
    ::testing::internal::GetCapturedStderr();
    if (o.over) {
      over++;
    } else {
      EXPECT_TRUE(o.closed) << "run " << i << ":\n" << text;
    }
    if (::testing::Test::HasFailure()) break;
  }
  // Mutations rarely hit a condition that ends the run while reading.
  EXPECT_LT(over, kRuns / 2);
}

TEST(InputFuzz, UnmutatedSeedsReadToTheEnd) {
  for (const std::string& text : seed_jobs()) {
    ::testing::internal::CaptureStderr();
    Outcome o = run_input_phase(text);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(o.closed) << text;
  }
}

}  // namespace
}  // namespace tolvar::testing
