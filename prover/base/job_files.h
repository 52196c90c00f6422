// The job's two files: the job file, which is only ever read, and the
// report, which is never opened on top of the job file or of a file the
// job includes, and whose every write, flush and close is checked.
//
// The report is held back while the job file is read.  Its file is opened
// without being truncated, and the report text goes to memory until every
// command of the job file (and so every include) has been read; only then
// is the file truncated and the text written to it.  A job whose report
// names the job file, or a file the job includes, so ends with -2 and
// leaves every file as it was.  A report that is not a regular file (a
// terminal, a pipe, a device) cannot be an input file, and it is written
// directly.
#pragma once

#include <sys/types.h>

#include <cstdio>

namespace tolvar {

class JobFiles {
 public:
  JobFiles() = default;
  ~JobFiles();
  JobFiles(const JobFiles&) = delete;
  JobFiles& operator=(const JobFiles&) = delete;

  // Opens both files: 0, -1 when the job file is not a regular file that
  // can be read, -2 when the report cannot be opened or is the job file.
  // Nothing is written or truncated here.
  int open(const char* job_path, const char* report_path);

  std::FILE* input() const { return in_; }
  // The stream the job writes its report to (memory while held back).
  std::FILE* report() const { return out_; }

  // Whether the open file `fd` is the report file.
  bool is_report(int fd) const;
  // The job has included the report file: the report is dropped and the
  // file left as it was.
  void refuse_report() { report_included_ = true; }

  // Ends the holding back: truncates the report file and writes the text
  // held so far.  False when that failed.
  bool release();

  // Flushes the report when the last flush is a few seconds old and checks
  // its stream.  False once a write or flush has failed.
  bool checkpoint();

  // Closes both files (releasing the report first if it is still held).
  // 0, or -2 when the report was refused or not written completely.
  int close();

 private:
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  int report_fd_ = -1;  // the report file while it is held back
  bool held_ = false;
  bool created_ = false;  // the report file did not exist before
  bool report_included_ = false;
  bool failed_ = false;
  dev_t report_dev_ = 0;
  ino_t report_ino_ = 0;
  char* held_text_ = nullptr;
  size_t held_len_ = 0;
  const char* report_path_ = nullptr;
  long long next_flush_ms_ = 0;

  void discard_held();
};

// Opens an included file for reading.  Null when it cannot be opened or is
// not a regular file (a directory, a FIFO, a device), and null with the
// job ended (-2) when it is the report file.
std::FILE* open_include_file(const char* name);

// Called once the job file has been read: the held report goes to its
// file.  A failure ends the job with -2.
void job_input_read();

// Cheap enough for every given clause: flushes the report every few
// seconds and ends the job with -2 once writing it has failed.
void report_checkpoint();

}  // namespace tolvar
