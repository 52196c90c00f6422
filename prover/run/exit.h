// Exit codes and the exit-code protocol: a part that must end the job
// records a code (directly or through abnormal_end) and returns normally;
// callers check `job_over()` after each step that can record one.
#pragma once

#include "tolvar/tolvar.h"

namespace tolvar {

// The codes are the public header's; these are their names inside.
inline constexpr int EXIT_CANNOT_OPEN_INPUT = TOLVAR_CANNOT_OPEN_JOB;
inline constexpr int EXIT_CANNOT_OPEN_OUTPUT = TOLVAR_CANNOT_WRITE_REPORT;
inline constexpr int EXIT_BUSY = TOLVAR_BUSY;
inline constexpr int EXIT_BAD_REQUEST = TOLVAR_BAD_REQUEST;
inline constexpr int EXIT_INPUT_ERRORS = TOLVAR_INPUT_ERRORS;
inline constexpr int EXIT_ABNORMAL_END = TOLVAR_ABNORMAL_END;
inline constexpr int EXIT_MAX_PROOFS = TOLVAR_MAX_PROOFS;
inline constexpr int EXIT_SOS_EMPTY = TOLVAR_SOS_EMPTY;
inline constexpr int EXIT_MAX_GIVEN = TOLVAR_MAX_GIVEN;
inline constexpr int EXIT_MAX_SECONDS = TOLVAR_MAX_SECONDS;
inline constexpr int EXIT_MAX_GEN = TOLVAR_MAX_GEN;
inline constexpr int EXIT_MAX_KEPT = TOLVAR_MAX_KEPT;
inline constexpr int EXIT_MAX_MEM = TOLVAR_MAX_MEM;
inline constexpr int EXIT_OUT_OF_MEMORY = TOLVAR_OUT_OF_MEMORY;
inline constexpr int EXIT_STOPPED = TOLVAR_STOPPED;
inline constexpr int EXIT_DP_TRANSFORM = TOLVAR_DP_TRANSFORM;

int set_exit_code(int code);
bool job_over();

// Writes the level-3 report and the abnormal-end block with `msg`, records
// 102 and returns.
void abnormal_end(const char* msg);

}  // namespace tolvar
