// The Job: all mutable state of one job, one part per subsystem.  A Job is
// created when a job starts and destroyed when it ends, so every job
// starts from a fresh state.  While a JobScope lives, each part is bound
// for its thread (base/frame.h) and each subsystem reaches its own part
// through its own accessor.
#pragma once

#include "base/frame.h"
#include "base/pools.h"
#include "formulas/formulas_state.h"
#include "frontend/frontend_state.h"
#include "index/index_state.h"
#include "infer/infer_state.h"
#include "options/super_options.h"
#include "orderings/orderings_state.h"
#include "process/process_state.h"
#include "proofs/proofs_state.h"
#include "super/super_part.h"
#include "simplify/simplify_state.h"
#include "terms/io_state.h"
#include "terms/terms_state.h"
#include "unify/unify_state.h"

namespace tolvar {

struct Job {
  RunState run;
  PoolState pools;
  StatsState stats;
  OptionsState options;
  SuperOptions super_options;
  TermsState terms;
  IoState io;
  OrderingsState orderings;
  UnifyState unify;
  IndexState index;
  FormulasState formulas;
  frontend::FrontendState frontend;
  SimplifyState simplify;
  InferState infer;
  ProofsState proofs;
  ProcessState process;
  SuperPart super;
};

// The job running on this thread.  Only valid inside a JobScope.
Job& job();
bool job_active();

// Binds an existing job's parts for the calling thread while it lives, so
// that a job can be handed to another thread while its own thread waits
// (the tests run deep walks on a thread with a small stack).
class JobBinding {
 public:
  explicit JobBinding(Job& j);
  ~JobBinding();
  JobBinding(const JobBinding&) = delete;
  JobBinding& operator=(const JobBinding&) = delete;

 private:
  struct Parts;
  Parts* parts_;
  Job* previous_;
};

// Creates a fresh job for its lifetime, binds its parts for this thread
// and installs the control layer's end reports; at the end every memory
// block of the job goes back to the system.  RunTOLVAR uses one per call;
// tests use one per case.
class JobScope {
 public:
  JobScope();
  ~JobScope();
  JobScope(const JobScope&) = delete;
  JobScope& operator=(const JobScope&) = delete;
  Job& get() { return *job_; }

 private:
  Job* job_;
  JobBinding* binding_;
};

}  // namespace tolvar
