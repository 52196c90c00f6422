// tolvar: runs one job file through the prover library.
//
//   tolvar JOB [REPORT]
//
// The report goes to REPORT, or to standard output when it is omitted.  The
// outcome's code and meaning are written to standard error, and the exit
// status is the job's code (101..110), 1 when a file cannot be opened, and
// 0 for the model-finder output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/batch.h"
#include "tolvar/tolvar.h"

namespace {

const char* outcome_text(int code) {
  switch (code) {
    case -1: return "the job file cannot be opened";
    case -2: return "the report file cannot be opened or written";
    case 101: return "input errors were found";
    case 102: return "abnormal end";
    case 103: return "proof(s) found, search stopped by max_proofs";
    case 104: return "search stopped because sos is empty";
    case 105: return "search stopped by max_given";
    case 106: return "search stopped by max_seconds";
    case 107: return "search stopped by max_gen";
    case 108: return "search stopped by max_kept";
    case 109: return "search stopped by max_mem";
    case 110: return "out of memory";
    case -10000: return "model-finder input written, no search";
    default: return "unknown result";
  }
}

void usage(std::FILE* fp) {
  std::fprintf(fp,
               "usage: tolvar JOB [REPORT]\n"
               "Runs the job file JOB and writes the report to REPORT (default: standard output).\n"
               "  --help     this text\n"
               "  --version  the prover's version\n");
}

// Copies a finished report file to standard output.
void copy_to_stdout(const std::string& path) {
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) std::fwrite(buf, 1, n, stdout);
  std::fclose(fp);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "batch") == 0) return tolvar::runner::batch_main(argc - 1, argv + 1);
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    usage(stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Tolvar 3.0.4, August 1995\n");
    return 0;
  }
  if (argc < 2 || argc > 3 || argv[1][0] == '-') {
    usage(stderr);
    return 2;
  }
  const char* job = argv[1];
  std::string report;
  bool to_stdout = argc == 2;
  if (to_stdout) {
    // The library writes a file; it is copied to standard output at the end.
    char tmpl[] = "/tmp/tolvar-report-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) {
      std::perror("tolvar: cannot create a temporary report file");
      return 1;
    }
    close(fd);
    report = tmpl;
  } else {
    report = argv[2];
  }
  int code = RunTOLVAR(job, report.c_str());
  if (to_stdout) {
    copy_to_stdout(report);
    std::remove(report.c_str());
  }
  if (code == -1) {
    std::fprintf(stderr, "tolvar: cannot open job file \"%s\"\n", job);
  } else if (code == -2) {
    std::fprintf(stderr, "tolvar: cannot write report file \"%s\"\n", report.c_str());
  }
  std::fprintf(stderr, "tolvar: exit code %d: %s\n", code, outcome_text(code));
  if (code == -1 || code == -2) return 1;
  if (code == -10000) return 0;
  if (code >= 0 && code <= 255) return code;
  return 1;
}
