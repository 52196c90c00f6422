// The two temporary files of a run (the job and the report) live in a
// working folder that may be shared with other users.  Someone who can
// write there could plant a symbolic link, a hard link or a directory at
// either name, so that the editor (or the prover writing its report) would
// write into a file of their choosing.  Every access here opens the name
// itself, never what a link points to, and checks what it opened: a
// regular file with one name, owned by this user.  Anything else is
// refused with a reason the user is told.
#pragma once

#include <QByteArray>
#include <QString>

namespace tolvar::editor {

enum class TempRefusal {
  None,          // the file is fine
  Link,          // a symbolic link sits at the name
  NotRegular,    // a directory, a pipe, a device, ...
  ForeignOwner,  // a regular file of another user
  HardLink,      // a regular file that also has other names
  Replaced,      // the file was swapped for another one while the prover ran
  System,        // the system refused (see `error`)
};

struct TempFileStatus {
  TempRefusal refusal = TempRefusal::None;
  int error = 0;  // errno when refusal == System
  bool ok() const { return refusal == TempRefusal::None; }
};

// Writes `bytes` to the temporary file `path`: creates it (mode 0600) when
// it is missing, otherwise opens the existing file without following a
// link, checks it and replaces its contents.
TempFileStatus write_temp_file(const QString& path, const QByteArray& bytes);

// Reads the temporary file `path` without following a link; the file must
// be a regular file of this user.
TempFileStatus read_temp_file(const QString& path, QByteArray& bytes);

// Checks `path` as read_temp_file does, without reading it.
TempFileStatus check_temp_file(const QString& path);

// Holds the report file open across a run of the prover.  prepare()
// creates it (mode 0600) or checks the one there, so that the prover,
// which opens the name for writing, finds a regular file of this user and
// nothing it could be led through.  in_place() tells afterwards whether
// the name still leads to a regular file of this user alone.
class ReportFileGuard {
 public:
  ReportFileGuard() = default;
  ~ReportFileGuard();
  ReportFileGuard(const ReportFileGuard&) = delete;
  ReportFileGuard& operator=(const ReportFileGuard&) = delete;

  TempFileStatus prepare(const QString& path);
  TempFileStatus in_place() const;
  // Removes the file again when prepare() made it and it is still empty
  // and in place (the prover wrote nothing into it).
  void discard_if_unused();

 private:
  QByteArray path_;
  int fd_ = -1;
  bool created_ = false;
};

// The Czech message for a refused temporary file.  `running` says whether
// the refusal stopped a run of the prover (otherwise it stopped showing
// the report).
QString temp_refusal_message(const QString& path, const TempFileStatus& status, bool running);

// A system error number as a short Czech phrase ("přístup odepřen", ...).
QString system_error_text(int error);

}  // namespace tolvar::editor
