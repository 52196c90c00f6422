// All mutable state of one job lives in one Job, made of one part per
// subsystem.  A Job is created when RunTOLVAR starts and destroyed when it
// returns, so every job starts from a fresh state.  `job()` is the running
// job of the calling thread; there is no other mutable job state, so jobs
// on different threads do not meet.
#pragma once

#include "extras/extras_state.h"
#include "formulas/formulas_state.h"
#include "index/index_state.h"
#include "infer/infer_state.h"
#include "io/io_state.h"
#include "options/options_state.h"
#include "process/process_state.h"
#include "proofs/proofs_state.h"
#include "run/run_state.h"
#include "run/stats_state.h"
#include "terms/pools.h"
#include "terms/terms_state.h"
#include "unify/unify_state.h"

namespace tolvar {

struct Job {
  RunState run;
  PoolState pools;
  StatsState stats;
  OptionsState options;
  TermsState terms;
  IoState io;
  FormulasState formulas;
  UnifyState unify;
  IndexState index;
  ProcessState process;
  InferState infer;
  ProofsState proofs;
  ExtrasState extras;
};

// The running job of this thread.  Only valid inside a JobScope.
Job& job();
bool job_active();

// Creates a fresh job for its lifetime and makes it the running job; at the
// end every memory block of the job goes back to the system.  RunTOLVAR
// uses one per call; tests use one per case.
class JobScope {
 public:
  JobScope();
  ~JobScope();
  JobScope(const JobScope&) = delete;
  JobScope& operator=(const JobScope&) = delete;
  Job& get() { return *job_; }

 private:
  Job* job_;
};

// Makes an existing job the running job of the calling thread for its
// lifetime, for work on a job handed to a helper thread while the job's
// own thread waits.  The thread must not be running a job of its own.
class JobBinding {
 public:
  explicit JobBinding(Job& j);
  ~JobBinding();
  JobBinding(const JobBinding&) = delete;
  JobBinding& operator=(const JobBinding&) = delete;
};

// Shorthands for the tables every part reads.
inline int& flag(int i) { return job().options.flags[i].val; }
inline int& parm(int i) { return job().options.parms[i].val; }
inline long& stat(int i) { return job().stats.counters[i]; }
inline std::FILE* out() { return job().run.out; }

}  // namespace tolvar
