// One run of the prover on a thread of its own.  The job's thread only
// calls the library; its progress and its end reach the GUI thread as
// queued calls, so every callback below runs on the thread that made the
// JobRun.  Destroying a JobRun stops the job and waits for its thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "error_panel.h"

#include "tolvar/tolvar.h"

namespace tolvar::editor {

// The library calls the editor makes, bound at load time; the tests may
// replace them.  A job runs through run_ex when it is set (stop request,
// progress and diagnostics), otherwise through run.
struct Prover {
  using RunFn = int (*)(const char* job, const char* report);
  using RunExFn = int (*)(const TolvarRunOptions* options, TolvarResult* result);
  using VersionFn = int (*)();
  Prover(RunFn run_fn, VersionFn version_fn, RunExFn run_ex_fn = nullptr)
      : run(run_fn), version(version_fn), run_ex(run_ex_fn) {}
  RunFn run;
  VersionFn version;
  RunExFn run_ex;
};

// The counters shown in the status bar while a job runs.
struct JobProgress {
  long given = 0;
  long kept = 0;
  long generated = 0;
  long long elapsed_ms = 0;
};

class JobRun : public QObject {
 public:
  // `job` and `report` are the paths as handed to the library.
  JobRun(const Prover& prover, QByteArray job, QByteArray report, QObject* parent = nullptr);
  ~JobRun() override;
  JobRun(const JobRun&) = delete;
  JobRun& operator=(const JobRun&) = delete;

  // Called on the owner's thread: a few times a second while the job runs,
  // and once when it has ended (after its thread has been joined).
  std::function<void(const JobProgress&)> on_progress;
  std::function<void(int code)> on_finished;
  // Called on the owner's thread once per proof with the proof as DOT
  // text, before on_finished.
  std::function<void(const QByteArray& dot)> on_proof_dot;

  void start();
  // Asks the job to end its search; it then ends with code 111.
  void request_stop();
  bool stop_requested() const;
  // Waits for the job's thread without delivering on_finished; the code
  // the job ended with is returned.
  int wait();
  bool running() const { return thread_.joinable(); }
  // The input errors and warnings found in the job file so far; complete
  // once the job has ended.
  std::vector<JobDiagnostic> diagnostics() const;

  // How often the status bar hears of the job.
  static constexpr int PROGRESS_INTERVAL_MS = 250;

 private:
  void work();
  void finish();
  static void progress_hook(const TolvarProgress* progress, void* user);
  static void diagnostic_hook(const TolvarDiagnostic* diagnostic, void* user);
  static size_t proof_dot_hook(const char* data, size_t len, void* user);

  Prover::RunFn run_;
  Prover::RunExFn run_ex_;
  QByteArray job_;
  QByteArray report_;
  std::thread thread_;
  // Stored through std::atomic_ref from the GUI thread; the library reads
  // it at its check points.
  alignas(std::atomic_ref<sig_atomic_t>::required_alignment) sig_atomic_t stop_ = 0;
  int code_ = 0;
  bool delivered_ = false;
  mutable std::mutex diagnostics_mutex_;
  std::vector<JobDiagnostic> diagnostics_;
};

// The status-bar text for `progress`.
QString progress_text(const JobProgress& progress);

}  // namespace tolvar::editor
