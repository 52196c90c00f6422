/*
 * Gives tests a temporary directory, whole-file reads and writes, and a view of running processes.
 * Pid files pass through read_lines and read_pids, which wait_for_pids polls until enough are
 * listed. children_of and processes_in_groups each take a new walk of /proc from all_processes and
 * filter it, so their answer is a snapshot that processes may outdate at once.
 */
#include "runner_helpers.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace runner_test {

ScratchDir::ScratchDir() {
  char tmpl[] = "/tmp/tolvar-runner-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so the template must be a writable array and is
  // copied only afterwards.
  if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string fake_tolvar() { return std::string(TOLVAR_TEST_DATA) + "/runner/fakes/fake_tolvar.sh"; }

std::vector<pid_t> read_pids(const std::string& path) {
  std::vector<pid_t> pids;
  for (const std::string& line : read_lines(path))
    if (!line.empty()) pids.push_back(pid_t(std::atol(line.c_str())));
  return pids;
}

bool wait_for_pids(const std::string& path, size_t n, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (read_pids(path).size() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Signal 0 delivers nothing and only tests the pid; EPERM means it exists under another user. Zero
// and negative values are ruled out first because kill reads them as process groups.
bool process_exists(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

namespace {

// Every process with its parent and process group, from /proc.
struct ProcEntry {
  pid_t pid, ppid, pgrp;
};

std::vector<ProcEntry> all_processes() {
  std::vector<ProcEntry> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* e = readdir(proc)) {
    // Names that are not numbers, such as "self", convert to 0 and are skipped.
    pid_t pid = pid_t(std::atol(e->d_name));
    if (pid <= 0) continue;
    std::string stat = read_file(std::string("/proc/") + e->d_name + "/stat");
    // The command name stands in parentheses and may itself hold spaces or ')', so fields are
    // split after the last one: "12 (a) b) S 1 12" gives ppid 1 and pgrp 12.
    size_t close = stat.rfind(')');
    // A process that ended since readdir gives an empty string, which has no ')'.
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long ppid = 0, pgrp = 0;
    rest >> state >> ppid >> pgrp;
    found.push_back({pid, pid_t(ppid), pid_t(pgrp)});
  }
  closedir(proc);
  return found;
}

}  // namespace

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> found;
  for (const ProcEntry& p : all_processes())
    if (p.ppid == parent) found.push_back(p.pid);
  return found;
}

std::vector<pid_t> processes_in_groups(const std::set<pid_t>& groups) {
  std::vector<pid_t> found;
  for (const ProcEntry& p : all_processes())
    if (groups.count(p.pgrp)) found.push_back(p.pid);
  return found;
}

}  // namespace runner_test
