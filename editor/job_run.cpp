/*
 * Runs the library on a worker thread and brings what it reports back to the owner. start launches
 * work, which blocks inside run_ex_ or run_. Progress, proofs and the end are posted as queued
 * calls, while diagnostics go into a vector under a mutex and can be read during the run. finish
 * and wait both join the thread; delivered_ makes sure that whichever comes second neither joins
 * again nor calls back.
 */
#include "job_run.h"

#include <QFile>
#include <QMetaObject>
#include <atomic>
#include <cstring>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace tolvar::editor {

JobRun::JobRun(const Prover& prover, QByteArray job, QByteArray report, QObject* parent)
    : QObject(parent), run_(prover.run), run_ex_(prover.run_ex), job_(std::move(job)), report_(std::move(report)) {}

// work uses the members through `this`, so the thread has to be joined before they go. run_ is
// given no stop flag, so with it the destructor waits for the job's full length.
JobRun::~JobRun() {
  if (!running()) return;
  request_stop();
  thread_.join();
}

// Meant for one run per object: assigning to a thread that is still joinable ends the program, and
// after a finished run delivered_ stays true and would suppress the callbacks.
void JobRun::start() {
  thread_ = std::thread([this] { work(); });
}

void JobRun::request_stop() { std::atomic_ref<sig_atomic_t>(stop_).store(1); }

bool JobRun::stop_requested() const {
  return std::atomic_ref<sig_atomic_t>(const_cast<sig_atomic_t&>(stop_)).load() != 0;
}

int JobRun::wait() {
  // A thread stays joinable after its function has returned, so running() is true until finish or
  // wait has joined it.
  if (running()) thread_.join();
  delivered_ = true;  // the queued end, if still pending, is dropped
  return code_;
}

std::vector<JobDiagnostic> JobRun::diagnostics() const {
  std::lock_guard lock(diagnostics_mutex_);
  return diagnostics_;
}

void JobRun::work() {
#if defined(__linux__)
  // Named so that it can be told apart from Qt's own threads.
  pthread_setname_np(pthread_self(), "tolvar job");
#endif
  int code;
  if (run_ex_) {
    TolvarRunOptions options;
    // Fields not set below reach the library as zero or null.
    std::memset(&options, 0, sizeof options);
    options.size = sizeof options;
    options.job_format = TOLVAR_FORMAT_JOB;
    options.job_path = job_.constData();
    options.report_path = report_.constData();
    options.stop = &stop_;
    options.progress = &JobRun::progress_hook;
    options.progress_user = this;
    options.progress_interval_ms = PROGRESS_INTERVAL_MS;
    options.diagnostic = &JobRun::diagnostic_hook;
    options.diagnostic_user = this;
    options.proof_dot = &JobRun::proof_dot_hook;
    options.proof_dot_user = this;
    TolvarResult result;
    std::memset(&result, 0, sizeof result);
    result.size = sizeof result;
    code = run_ex_(&options, &result);
  } else {
    code = run_(job_.constData(), report_.constData());
  }
  // Written without a lock: it is read only after the join, which makes the value visible to the
  // owner's thread.
  code_ = code;
  // Runs on the owner's thread; dropped if the JobRun is gone by then.
  QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
}

void JobRun::finish() {
  if (delivered_) return;
  thread_.join();
  delivered_ = true;
  if (on_finished) on_finished(code_);
}

void JobRun::progress_hook(const TolvarProgress* progress, void* user) {
  auto* run = static_cast<JobRun*>(user);
  JobProgress shown{progress->given, progress->kept, progress->generated, progress->elapsed_ms};
  QMetaObject::invokeMethod(
      run, [run, shown] { if (!run->delivered_ && run->on_progress) run->on_progress(shown); },
      Qt::QueuedConnection);
}

size_t JobRun::proof_dot_hook(const char* data, size_t len, void* user) {
  auto* run = static_cast<JobRun*>(user);
  QByteArray dot(data, qsizetype(len));
  // The lambda holds its own copy of the bytes, so it does not depend on `data` after the hook
  // returns.
  QMetaObject::invokeMethod(
      run, [run, dot] { if (!run->delivered_ && run->on_proof_dot) run->on_proof_dot(dot); },
      Qt::QueuedConnection);
  return len;
}

void JobRun::diagnostic_hook(const TolvarDiagnostic* diagnostic, void* user) {
  auto* run = static_cast<JobRun*>(user);
  JobDiagnostic entry;
  QString message = QString::fromUtf8(diagnostic->message ? diagnostic->message : "");
  if (diagnostic->severity == TOLVAR_WARNING) message = QString::fromUtf8("Varování: ") + message;
  // Only places in the job text itself can be shown in it; a place in an
  // included file is named in the message instead.
  if (!diagnostic->file || run->job_ == diagnostic->file) {
    entry.line = diagnostic->line;
    entry.column = diagnostic->column;
    entry.message = message;
  } else {
    entry.message = QStringLiteral("%1:%2:%3: %4")
                        .arg(QFile::decodeName(diagnostic->file))
                        .arg(diagnostic->line)
                        .arg(diagnostic->column)
                        .arg(message);
  }
  std::lock_guard lock(run->diagnostics_mutex_);
  run->diagnostics_.push_back(std::move(entry));
}

// The decimal comma is put into the number alone, before it is inserted: 12345 ms is shown as
// "12,3 s".
QString progress_text(const JobProgress& progress) {
  return QString::fromUtf8("Vybráno: %1   Ponecháno: %2   Vygenerováno: %3   Čas: %4 s")
      .arg(progress.given)
      .arg(progress.kept)
      .arg(progress.generated)
      .arg(QString::number(double(progress.elapsed_ms) / 1000.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
}

}  // namespace tolvar::editor
