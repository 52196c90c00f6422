#include "temp_files.h"

#include <QFile>
#include <QtGlobal>
#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tolvar::editor {

namespace {

TempFileStatus refused(TempRefusal refusal) { return {refusal, 0}; }
TempFileStatus system_failure(int error) { return {TempRefusal::System, error}; }

#if defined(Q_OS_UNIX)

// O_NONBLOCK keeps an open of a planted pipe from waiting for a writer;
// the descriptor is made blocking again once it is known to be a file.
constexpr int OPEN_BASE = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// Why an open of `path` that did not follow links failed.
TempFileStatus classify_open_failure(const QByteArray& path, int error) {
  struct stat st;
  if (::lstat(path.constData(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return refused(TempRefusal::Link);
    if (!S_ISREG(st.st_mode)) return refused(TempRefusal::NotRegular);
  }
  if (error == ELOOP) return refused(TempRefusal::Link);
  if (error == EISDIR) return refused(TempRefusal::NotRegular);
  return system_failure(error);
}

// What an opened descriptor must be: a regular file of this user; for
// writing also with no other name (a hard link planted in a shared folder
// would otherwise lead the write to the linked file).
TempFileStatus check_descriptor(int fd, bool for_writing) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return system_failure(errno);
  if (!S_ISREG(st.st_mode)) return refused(TempRefusal::NotRegular);
  if (st.st_uid != ::geteuid()) return refused(TempRefusal::ForeignOwner);
  if (for_writing && st.st_nlink != 1) return refused(TempRefusal::HardLink);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) return system_failure(errno);
  return {};
}

// Opens `path` for `access` (O_RDONLY or O_WRONLY), creating it with
// O_EXCL when it is missing; `fd` is -1 unless the status is ok.
TempFileStatus open_temp(const QByteArray& path, int access, bool create, int& fd,
                         bool* created = nullptr) {
  fd = -1;
  if (created) *created = false;
  // A name that disappears between the two opens is tried again a few
  // times; each open on its own is safe.
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (create) {
      fd = ::open(path.constData(), access | O_CREAT | O_EXCL | OPEN_BASE, 0600);
      if (fd >= 0) {
        if (created) *created = true;
        break;
      }
      if (errno != EEXIST) return classify_open_failure(path, errno);
    }
    fd = ::open(path.constData(), access | OPEN_BASE);
    if (fd >= 0) break;
    if (!create || errno != ENOENT) return classify_open_failure(path, errno);
  }
  if (fd < 0) return system_failure(ENOENT);
  TempFileStatus status = check_descriptor(fd, access != O_RDONLY || create);
  if (!status.ok()) {
    ::close(fd);
    fd = -1;
  }
  return status;
}

TempFileStatus close_checked(int fd, TempFileStatus status) {
  if (::close(fd) != 0 && status.ok()) return system_failure(errno);
  return status;
}

#endif

}  // namespace

#if defined(Q_OS_UNIX)

TempFileStatus write_temp_file(const QString& path, const QByteArray& bytes) {
  int fd = -1;
  const QByteArray name = QFile::encodeName(path);
  TempFileStatus status = open_temp(name, O_WRONLY, true, fd);
  if (!status.ok()) return status;
  if (::ftruncate(fd, 0) != 0) return close_checked(fd, system_failure(errno));
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, size_t(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return close_checked(fd, system_failure(errno));
    }
    data += written;
    left -= written;
  }
  return close_checked(fd, {});
}

TempFileStatus read_temp_file(const QString& path, QByteArray& bytes) {
  bytes.clear();
  int fd = -1;
  TempFileStatus status = open_temp(QFile::encodeName(path), O_RDONLY, false, fd);
  if (!status.ok()) return status;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(qsizetype(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return close_checked(fd, system_failure(errno));
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return close_checked(fd, {});
}

TempFileStatus check_temp_file(const QString& path) {
  int fd = -1;
  TempFileStatus status = open_temp(QFile::encodeName(path), O_RDONLY, false, fd);
  if (!status.ok()) return status;
  return close_checked(fd, {});
}

ReportFileGuard::~ReportFileGuard() {
  if (fd_ >= 0) ::close(fd_);
}

TempFileStatus ReportFileGuard::prepare(const QString& path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_ = QFile::encodeName(path);
  // Opened for reading only: the prover truncates the file itself, and a
  // report of an earlier run stays readable when this run cannot write.
  // Checked as for writing all the same, since the prover writes into it.
  return open_temp(path_, O_RDONLY, true, fd_, &created_);
}

void ReportFileGuard::discard_if_unused() {
  struct stat held, named;
  if (!created_ || fd_ < 0 || !in_place().ok() || ::fstat(fd_, &held) != 0 || held.st_size != 0) return;
  if (::lstat(path_.constData(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
    return;
  ::unlink(path_.constData());
}

TempFileStatus ReportFileGuard::in_place() const {
  // The prover may have replaced the file's contents or the file itself
  // (a writer that renames a new file over the old one); either is fine as
  // long as the name still leads to a regular file of this user alone.
  struct stat named;
  if (::lstat(path_.constData(), &named) != 0) return refused(TempRefusal::Replaced);
  if (!S_ISREG(named.st_mode) || named.st_uid != ::geteuid() || named.st_nlink != 1)
    return refused(TempRefusal::Replaced);
  return {};
}

#else

// Without POSIX links and owners to check, the files are used as they are.
TempFileStatus write_temp_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return system_failure(EACCES);
  if (file.write(bytes) != bytes.size()) return system_failure(EIO);
  return {};
}

TempFileStatus read_temp_file(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return system_failure(file.exists() ? EACCES : ENOENT);
  bytes = file.readAll();
  return {};
}

TempFileStatus check_temp_file(const QString& path) {
  return QFile::exists(path) ? TempFileStatus{} : system_failure(ENOENT);
}

ReportFileGuard::~ReportFileGuard() = default;
TempFileStatus ReportFileGuard::prepare(const QString& path) {
  path_ = QFile::encodeName(path);
  return {};
}
TempFileStatus ReportFileGuard::in_place() const { return {}; }
void ReportFileGuard::discard_if_unused() {}

#endif

QString system_error_text(int error) {
  switch (error) {
    case ENOENT: return QString::fromUtf8("soubor nebo adresář neexistuje");
    case EACCES:
    case EPERM: return QString::fromUtf8("přístup odepřen");
    case ENOTDIR: return QString::fromUtf8("část cesty není adresář");
    case EISDIR: return QString::fromUtf8("je to adresář");
    case ENOSPC: return QString::fromUtf8("na disku není místo");
#if defined(EDQUOT)
    case EDQUOT: return QString::fromUtf8("byla překročena disková kvóta");
#endif
    case EROFS: return QString::fromUtf8("systém souborů je jen pro čtení");
    case ENAMETOOLONG: return QString::fromUtf8("jméno souboru je příliš dlouhé");
    case ELOOP: return QString::fromUtf8("příliš mnoho symbolických odkazů");
    case EMFILE:
    case ENFILE: return QString::fromUtf8("je otevřeno příliš mnoho souborů");
    case EIO: return QString::fromUtf8("chyba vstupu/výstupu");
    case EBUSY: return QString::fromUtf8("soubor je používán");
    default: return QString::fromUtf8("chyba systému č. %1").arg(error);
  }
}

QString temp_refusal_message(const QString& path, const TempFileStatus& status, bool running) {
  const QString stopped = running ? QString::fromUtf8("TOLVAR nebyl spuštěn")
                                  : QString::fromUtf8("výsledky nebyly zobrazeny");
  const QString advice = QString::fromUtf8(
      "\n\nDo sdíleného adresáře jej mohl podstrčit jiný uživatel, aby se zapisovalo "
      "nebo četlo jinam. Odstraňte jej, nebo zvolte jiný pracovní adresář "
      "(Nastavit - Pracovní adresář...).");
  auto text = [&](const char* what) {
    return QString::fromUtf8("CHYBA: Dočasný soubor \"%1\" %2, %3 !").arg(path, QString::fromUtf8(what), stopped);
  };
  switch (status.refusal) {
    case TempRefusal::None: return {};
    case TempRefusal::Link: return text("je symbolický odkaz") + advice;
    case TempRefusal::NotRegular: return text("není obyčejný soubor (je to adresář nebo zařízení)") + advice;
    case TempRefusal::ForeignOwner: return text("patří jinému uživateli") + advice;
    case TempRefusal::HardLink: return text("má i jiná jména (pevný odkaz)") + advice;
    case TempRefusal::Replaced:
      return QString::fromUtf8(
                 "CHYBA: Dočasný soubor \"%1\" byl během běhu TOLVARu nahrazen jiným souborem, "
                 "výsledky nebyly zobrazeny !")
                 .arg(path) +
             advice;
    case TempRefusal::System:
      return QString::fromUtf8("CHYBA: Nelze pracovat s dočasným souborem \"%1\" (%2), %3 !")
          .arg(path, system_error_text(status.error), stopped);
  }
  return {};
}

}  // namespace tolvar::editor
