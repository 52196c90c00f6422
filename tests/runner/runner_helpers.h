// Helpers for the runner's tests: a scratch directory, files, the fake
// worker, and a look at /proc for processes that outlived their test.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

namespace runner_test {

// A fresh directory under /tmp, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);

// The fake tolvar (tests/runner/fakes/fake_tolvar.sh).
std::string fake_tolvar();

// The pids listed in a file, one a line.
std::vector<pid_t> read_pids(const std::string& path);
// Waits until the file lists at least n pids (at most `seconds`).
bool wait_for_pids(const std::string& path, size_t n, double seconds);
// Whether a process with this pid exists (a zombie counts).
bool process_exists(pid_t pid);
// The processes whose process group is one of `groups`.
std::vector<pid_t> processes_in_groups(const std::set<pid_t>& groups);
// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent);

}  // namespace runner_test
