// Exit codes and how a job ends.
//
// The ordinary stops (proofs found, the search limits, max_mem) record
// their code with set_exit_code; callers that run a sequence of steps that
// can record one check job_over() after each.  Abnormal ends and the
// memory endings of tp_alloc write their report and then throw JobEnded,
// which unwinds to the job's entry point: cleanup on the way is by scoped
// objects (clocks, retrieval cursors).
#pragma once

#include <cstdio>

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

// Thrown after the code that ends the job has been recorded and its report
// written; caught at the job's entry point.
struct JobEnded {
  int code;
};

int set_exit_code(int code);
bool job_over();

// The reports that end a job are written by the control layer, which
// installs them when a job starts: the statistics report for a level
// (abnormal end and out of memory write level 3) and the end-of-search
// block (a max_mem stop).
struct EndReports {
  void (*report)(std::FILE* fp, int level) = nullptr;
  void (*end_of_search)() = nullptr;
};
void install_end_reports(const EndReports& reports);
void write_report(std::FILE* fp, int level);
void write_end_of_search();

// Writes the level-3 report and the abnormal-end block with `msg`, records
// 102 and throws JobEnded.
[[noreturn]] void abnormal_end(const char* msg);

}  // namespace tolvar
