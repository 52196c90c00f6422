// Proof graphs on the command line: the DOT graphs the library hands over
// after each proof (TolvarRunOptions::proof_dot), and their rendering to
// SVG or PNG by Graphviz's dot program.
#pragma once

#include <string>
#include <vector>

#include "tolvar/tolvar.h"

namespace tolvar::cli {

// The exit status when the proof picture cannot be drawn: dot is missing,
// fails, or the job found no proof.
inline constexpr int kPictureExit = 12;

// Collects the DOT graph of every proof of a run.
struct ProofGraphs {
  std::vector<std::string> graphs;
  // Asks the request for the graphs.
  void attach(TolvarRunOptions* o);
};

// The picture format for a file name: "svg" or "png" by its extension
// (any case); empty for any other name.
std::string picture_format(const std::string& file);

// Renders `dot_text` to `file` with `dot -T<format> -o file`, found on
// PATH and run without a shell.  Returns true on success; otherwise false
// with the reason in *error (naming Graphviz when dot is not installed).
bool render_dot(const std::string& dot_text, const std::string& file, std::string* error);

// After a run: writes the picture of the first proof to `file`, saying on
// standard error what went wrong.  Returns 0, or kPictureExit.
int draw_proof_picture(const ProofGraphs& graphs, const std::string& file);

}  // namespace tolvar::cli
