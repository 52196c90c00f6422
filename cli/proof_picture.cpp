/*
 * Turns proof graphs kept in memory into an SVG or PNG picture. attach() hooks a ProofGraphs into
 * the run options, and the callback then adds one string per call. After the run,
 * draw_proof_picture() takes the first string and render_dot() pipes it into a dot child process,
 * which writes the file itself. Failures come back as text in *error and end as a message and
 * kPictureExit.
 */
#include "proof_picture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace tolvar::cli {

namespace {

size_t keep_graph(const char* data, size_t len, void* user) {
  static_cast<ProofGraphs*>(user)->graphs.emplace_back(data, len);
  return len;
}

// Writes all of text to fd; false on a write error (dot ended early).
bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  // write may take only part of the text, so the loop goes on from done; an interrupting signal
  // costs no more than a retry.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void ProofGraphs::attach(TolvarRunOptions* o) {
  o->proof_dot = keep_graph;
  // The options keep a bare pointer, so this object must stay at its address for as long as they
  // are in use.
  o->proof_dot_user = this;
}

std::string picture_format(const std::string& file) {
  const size_t dot = file.rfind('.');
  // A slash after the last dot means the dot belongs to a directory: "v1.2/proof" has no
  // extension.
  if (dot == std::string::npos || file.find('/', dot) != std::string::npos) return "";
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "svg" || ext == "png" ? ext : "";
}

bool render_dot(const std::string& dot_text, const std::string& file, std::string* error) {
  const std::string format = picture_format(file);
  if (format.empty()) {
    *error = "the picture file \"" + file + "\" must end in .svg or .png";
    return false;
  }
  int in[2];
  // Close-on-exec keeps the write end out of the child; with a copy of it open, dot would never
  // see the end of its input.
  if (::pipe2(in, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  const std::string type = "-T" + format;
  std::vector<char*> argv = {const_cast<char*>("dot"), const_cast<char*>(type.c_str()),
                             const_cast<char*>("-o"), const_cast<char*>(file.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "dot", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  if (spawned != 0) {
    ::close(in[1]);
    *error = spawned == ENOENT
        ? "Graphviz is not installed: the program \"dot\" is not on PATH "
          "(Debian: apt-get install graphviz)"
        : std::string("cannot run Graphviz's dot: ") + std::strerror(spawned);
    return false;
  }
  // A dot that ends before reading everything must not kill us by SIGPIPE.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);
  const bool written = write_all(in[1], dot_text);
  ::close(in[1]);
  // The change is process-wide, so the old handling is put back right after the write.
  sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  // The write end is closed by now, so dot sees the end of its input and can finish; waiting
  // earlier could hang.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !written) {
    *error = "Graphviz's dot could not draw \"" + file + "\"" +
             (WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")" : "");
    return false;
  }
  return true;
}

int draw_proof_picture(const ProofGraphs& graphs, const std::string& file) {
  if (graphs.graphs.empty()) {
    std::fprintf(stderr, "tolvar: no proof to draw in \"%s\"\n", file.c_str());
    return kPictureExit;
  }
  std::string error;
  if (!render_dot(graphs.graphs.front(), file, &error)) {
    std::fprintf(stderr, "tolvar: cannot draw the proof picture: %s\n", error.c_str());
    return kPictureExit;
  }
  return 0;
}

}  // namespace tolvar::cli
