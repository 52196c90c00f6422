/*
 * Ties a Job to the calling thread through a thread-local pointer and one binding per part.
 * JobScope creates the job, binds it through JobBinding, then installs the report and new-clause
 * callbacks.
 */
#include "control/job.h"

#include "control/report.h"
#include "process/keep.h"
#include "simplify/sink.h"

namespace tolvar {

namespace {
// The job running on this thread; set and cleared by JobScope.
thread_local Job* running_job = nullptr;
}  // namespace

// Outside a binding there is no job to return; job_active() tests for that.
Job& job() {
  assert(running_job != nullptr);
  return *running_job;
}

bool job_active() { return running_job != nullptr; }

struct JobBinding::Parts {
  explicit Parts(Job& j)
      : run(j.run), pools(j.pools), stats(j.stats), options(j.options),
        super_options(j.super_options), terms(j.terms), io(j.io), orderings(j.orderings),
        unify(j.unify), index(j.index), formulas(j.formulas), frontend(j.frontend),
        simplify(j.simplify), infer(j.infer), proofs(j.proofs), process(j.process),
        super(j.super) {}
  PartBinding<RunState> run;
  PartBinding<PoolState> pools;
  PartBinding<StatsState> stats;
  PartBinding<OptionsState> options;
  PartBinding<SuperOptions> super_options;
  PartBinding<TermsState> terms;
  PartBinding<IoState> io;
  PartBinding<OrderingsState> orderings;
  PartBinding<UnifyState> unify;
  PartBinding<IndexState> index;
  PartBinding<FormulasState> formulas;
  PartBinding<frontend::FrontendState> frontend;
  PartBinding<SimplifyState> simplify;
  PartBinding<InferState> infer;
  PartBinding<ProofsState> proofs;
  PartBinding<ProcessState> process;
  PartBinding<SuperPart> super;
};

// The pointer held before is saved, so bindings nest: the destructor puts back the outer job, or
// null if there was none.
JobBinding::JobBinding(Job& j) : parts_(new Parts(j)), previous_(running_job) { running_job = &j; }

JobBinding::~JobBinding() {
  running_job = previous_;
  delete parts_;
}

JobScope::JobScope() : job_(new Job()) {
  assert(running_job == nullptr && "one job at a time on a thread");
  binding_ = new JobBinding(*job_);
  install_end_reports(EndReports{print_report, end_of_search});
  install_new_clause_sink(process_new_clause);
}

// The order matters: the blocks are released while the pool state still exists, and the binding
// goes before the job whose parts it refers to.
JobScope::~JobScope() {
  release_all_blocks(job_->pools);
  delete binding_;
  delete job_;
}

}  // namespace tolvar
