/*
 * Turns the public result codes into fixed English phrases and answers run requests with a code
 * from the same set, so a host can pass what run_ex returns straight to code_meaning.
 */
#include "run/run_ex.h"

namespace tolvar {

// The phrases are string literals: they stay valid for the whole program and the caller must not
// free them.
const char* code_meaning(int code) {
  switch (code) {
    case TOLVAR_CANNOT_OPEN_JOB: return "the job file cannot be opened";
    case TOLVAR_CANNOT_WRITE_REPORT: return "the report cannot be written";
    case TOLVAR_BUSY: return "a job is already running on this thread";
    case TOLVAR_BAD_REQUEST: return "the job request is not valid";
    case TOLVAR_INPUT_ERRORS: return "input errors were found";
    case TOLVAR_ABNORMAL_END: return "abnormal end";
    case TOLVAR_MAX_PROOFS: return "proof(s) found, search stopped by max_proofs";
    case TOLVAR_SOS_EMPTY: return "search stopped because sos is empty";
    case TOLVAR_MAX_GIVEN: return "search stopped by max_given";
    case TOLVAR_MAX_SECONDS: return "search stopped by max_seconds";
    case TOLVAR_MAX_GEN: return "search stopped by max_gen";
    case TOLVAR_MAX_KEPT: return "search stopped by max_kept";
    case TOLVAR_MAX_MEM: return "search stopped by max_mem";
    case TOLVAR_OUT_OF_MEMORY: return "out of memory";
    case TOLVAR_STOPPED: return "search stopped on request";
    case TOLVAR_DP_TRANSFORM: return "model-finder input written, no search";
    // An unlisted value still yields text, so the result is never null.
    default: return "unknown code";
  }
}

// NOT YET WORKING: the first version of the header comes with this stub so
// that hosts can build against it; it refuses every request.
int run_ex(const TolvarRunOptions*, TolvarResult* result) {
  // The caller must set size beforehand; a null or smaller result is left untouched, and the
  // return value alone carries the code.
  if (result && result->size >= sizeof(TolvarResult)) {
    result->code = TOLVAR_BAD_REQUEST;
  }
  return TOLVAR_BAD_REQUEST;
}

}  // namespace tolvar
