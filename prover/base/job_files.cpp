#include "base/job_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/exit.h"
#include "base/frame.h"
#include "base/timing.h"

namespace tolvar {

namespace {

// Between two flushes of the report during the search.
constexpr long long FLUSH_INTERVAL_MS = 2000;

// Opens `path` for reading as a regular file, or gives -1.  The open does
// not wait for a writer when the path is a FIFO, and the check is made on
// the opened file, so a path that changes in between cannot slip through.
int open_regular_for_reading(const char* path) {
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  const int fl = fcntl(fd, F_GETFL);
  if (fl == -1 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == -1) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::FILE* fd_stream(int fd, const char* mode) {
  std::FILE* fp = fdopen(fd, mode);
  if (!fp) ::close(fd);
  return fp;
}

// Opens the report for writing without truncating it; `created` tells
// whether the file is new.
int open_report_file(const char* path, bool* created) {
  *created = false;
  int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    *created = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  return ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

JobFiles* running_files() { return bound_part<RunState> ? bound_part<RunState>->files : nullptr; }

}  // namespace

JobFiles::~JobFiles() {
  if (in_ || out_ || report_fd_ >= 0) close();
}

int JobFiles::open(const char* job_path, const char* report_path) {
  report_path_ = report_path;
  const int in_fd = open_regular_for_reading(job_path);
  if (in_fd < 0) return EXIT_CANNOT_OPEN_INPUT;
  struct stat job_st;
  if (fstat(in_fd, &job_st) != 0) {
    ::close(in_fd);
    return EXIT_CANNOT_OPEN_INPUT;
  }
  in_ = fd_stream(in_fd, "r");
  if (!in_) return EXIT_CANNOT_OPEN_INPUT;

  // A report path that already names the job file is refused before it
  // is opened for writing at all; the check after the open below covers a
  // path that changes in between.
  struct stat st;
  if (stat(report_path, &st) == 0 && st.st_dev == job_st.st_dev && st.st_ino == job_st.st_ino) {
    std::fclose(in_);
    in_ = nullptr;
    return EXIT_CANNOT_OPEN_OUTPUT;
  }
  const int fd = open_report_file(report_path, &created_);
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) ::close(fd);
    std::fclose(in_);
    in_ = nullptr;
    return EXIT_CANNOT_OPEN_OUTPUT;
  }
  // Compared by device and inode, so that a hard link or a symbolic link
  // to the job file is refused as well as its own name.
  if (st.st_dev == job_st.st_dev && st.st_ino == job_st.st_ino) {
    ::close(fd);
    std::fclose(in_);
    in_ = nullptr;
    return EXIT_CANNOT_OPEN_OUTPUT;
  }
  if (S_ISREG(st.st_mode)) {
    report_dev_ = st.st_dev;
    report_ino_ = st.st_ino;
    out_ = open_memstream(&held_text_, &held_len_);
    if (!out_) {
      ::close(fd);
      std::fclose(in_);
      in_ = nullptr;
      return EXIT_CANNOT_OPEN_OUTPUT;
    }
    report_fd_ = fd;
    held_ = true;
  } else {
    out_ = fd_stream(fd, "w");
    if (!out_) {
      std::fclose(in_);
      in_ = nullptr;
      return EXIT_CANNOT_OPEN_OUTPUT;
    }
  }
  next_flush_ms_ = monotonic_ms() + FLUSH_INTERVAL_MS;
  return 0;
}

bool JobFiles::is_report(int fd) const {
  if (!held_) return false;
  struct stat st;
  return fstat(fd, &st) == 0 && st.st_dev == report_dev_ && st.st_ino == report_ino_;
}

void JobFiles::discard_held() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  std::free(held_text_);
  held_text_ = nullptr;
  held_len_ = 0;
  held_ = false;
}

bool JobFiles::release() {
  if (!held_ || report_included_) return !failed_;
  held_ = false;
  bool ok = !std::ferror(out_) && std::fflush(out_) == 0;
  ok = ok && ftruncate(report_fd_, 0) == 0;
  std::FILE* file = ok ? fdopen(report_fd_, "w") : nullptr;
  if (!file) {
    // The job ends with -2; what it still writes goes on into memory and
    // is dropped at the end.
    failed_ = true;
    return false;
  }
  report_fd_ = -1;
  ok = std::fwrite(held_text_, 1, held_len_, file) == held_len_ && std::fflush(file) == 0;
  discard_held();
  out_ = file;
  if (bound_part<RunState>) bound_part<RunState>->out = out_;
  if (!ok) failed_ = true;
  return ok;
}

bool JobFiles::checkpoint() {
  if (!out_) return !failed_;
  const long long now = monotonic_ms();
  if (now >= next_flush_ms_) {
    next_flush_ms_ = now + FLUSH_INTERVAL_MS;
    if (!held_ && std::fflush(out_) != 0) failed_ = true;
  }
  if (std::ferror(out_)) failed_ = true;
  return !failed_;
}

int JobFiles::close() {
  if (in_) std::fclose(in_);
  in_ = nullptr;
  if (report_included_) {
    discard_held();
    if (out_) std::fclose(out_);
    out_ = nullptr;
    if (report_fd_ >= 0) ::close(report_fd_);
    report_fd_ = -1;
    // The report file was made by this job: it goes again, so that the
    // disk is left as it was.
    if (created_ && report_path_) unlink(report_path_);
    return EXIT_CANNOT_OPEN_OUTPUT;
  }
  if (held_) release();
  bool ok = !failed_;
  if (out_) {
    ok = !std::ferror(out_) && ok;
    ok = std::fflush(out_) == 0 && ok;
    ok = std::fclose(out_) == 0 && ok;
  }
  out_ = nullptr;
  std::free(held_text_);  // the text of a report that could not be released
  held_text_ = nullptr;
  if (report_fd_ >= 0) ::close(report_fd_);
  report_fd_ = -1;
  return ok ? 0 : EXIT_CANNOT_OPEN_OUTPUT;
}

std::FILE* open_include_file(const char* name) {
  const int fd = open_regular_for_reading(name);
  if (fd < 0) return nullptr;
  JobFiles* files = running_files();
  if (files && files->is_report(fd)) {
    // An include that is the report ends the whole job with -2 rather than
    // being an input error: the report is still held back, so its file
    // (the user's included file) is left as it was, and the job fails in
    // the same way as one whose report names the job file.  As an input
    // error the job would go on to overwrite the very file it had read.
    ::close(fd);
    files->refuse_report();
    set_exit_code(EXIT_CANNOT_OPEN_OUTPUT);
    return nullptr;
  }
  return fd_stream(fd, "r");
}

void job_input_read() {
  JobFiles* files = running_files();
  if (!files || job_over()) return;
  if (!files->release()) set_exit_code(EXIT_CANNOT_OPEN_OUTPUT);
}

void report_checkpoint() {
  JobFiles* files = running_files();
  if (files && !files->checkpoint()) set_exit_code(EXIT_CANNOT_OPEN_OUTPUT);
}

}  // namespace tolvar
