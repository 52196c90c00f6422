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
