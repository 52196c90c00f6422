// Exit codes and the exit-code protocol: a part that must end the job
// records a code (directly or through abnormal_end) and returns normally;
// callers check `job_over()` after each step that can record one.
#pragma once

namespace tolvar {

inline constexpr int EXIT_CANNOT_OPEN_INPUT = -1;
inline constexpr int EXIT_CANNOT_OPEN_OUTPUT = -2;
inline constexpr int EXIT_INPUT_ERRORS = 101;
inline constexpr int EXIT_ABNORMAL_END = 102;
inline constexpr int EXIT_MAX_PROOFS = 103;
inline constexpr int EXIT_SOS_EMPTY = 104;
inline constexpr int EXIT_MAX_GIVEN = 105;
inline constexpr int EXIT_MAX_SECONDS = 106;
inline constexpr int EXIT_MAX_GEN = 107;
inline constexpr int EXIT_MAX_KEPT = 108;
inline constexpr int EXIT_MAX_MEM = 109;
inline constexpr int EXIT_OUT_OF_MEMORY = 110;
inline constexpr int EXIT_DP_TRANSFORM = -10000;

int set_exit_code(int code);
bool job_over();

// Writes the level-3 report and the abnormal-end block with `msg`, records
// 102 and returns.
void abnormal_end(const char* msg);

}  // namespace tolvar
