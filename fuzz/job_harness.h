// Runs arbitrary job text through RunTOLVAR so that every run ends soon
// and reads or writes nothing outside a private folder.  The fuzz target
// and the seed check share it, so the seeds are checked under exactly the
// conditions the fuzzer runs them in.
#pragma once

#include <string>
#include <string_view>

namespace tolvar::fuzz {

// The search limits every job is held to, as the job text's first line.
extern const char kLimits[];

// The parameter names the input may not assign.  Every occurrence in the
// input is renamed to kNeutralParameter.
extern const char* const kLimitNames[];
extern const int kLimitNameCount;

// `interrupt_given` has the range of every limit above (-1 up to the
// largest int) and no effect on the search, so a renamed assignment is
// accepted or refused exactly as the original would be.
extern const char kNeutralParameter[];

// Files of the private folder that jobs may include by relative name:
// one with a small clause list, and one that includes itself.
extern const char kIncludeFile[];
extern const char kSelfIncludeFile[];

// The job text that is run for `input`: kLimits, then the input with every
// limit name renamed.
std::string guarded_job(std::string_view input);

// Runs guarded_job(input) as a job file in the private folder (the
// working directory during the run) and returns RunTOLVAR's result.  The
// report goes to /dev/null, or into *report when it is given.
int run_guarded_job(std::string_view input, std::string* report = nullptr);

// True for the results of a job whose files could be opened: 101 to 110
// and -10000 (model-finder input written).
bool is_job_result(int code);

}  // namespace tolvar::fuzz
