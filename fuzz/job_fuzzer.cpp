// libFuzzer target: the input bytes are the text of a job file, run
// through RunTOLVAR under the harness's search limits (job_harness.h).
// Besides the sanitizers, the one check is that the job ends with one of
// the job results; anything else (-1, -2 or an unknown code) is a fault.
//
// Run it through scripts/fuzz.sh, which passes the dictionary, the corpus
// and absolute artefact paths: while a job runs, the working directory is
// the harness's private folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "job_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  int code = tolvar::fuzz::run_guarded_job(input);
  if (!tolvar::fuzz::is_job_result(code)) {
    std::fprintf(stderr, "job_fuzzer: RunTOLVAR returned %d, not a job result\n", code);
    std::abort();
  }
  return 0;
}
