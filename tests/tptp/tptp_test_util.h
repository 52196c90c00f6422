// Shared helpers of the TPTP reader tests: a structural dump of the AST
// that does not go through the reader's own printer, reading shortcuts and
// temporary folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tptp/tptp.h"

namespace tolvar::tptp::testing {

// Prefix form: (and p q r), (all [X,Y] p(X)), (= X a), (not p), true.
// Functions and atoms are name(args) with the names as stored; numbers are
// #text, distinct objects "text" (content as stored).
std::string dump(const Term& t);
std::string dump(const Formula& f);

// Reads text as the file "test.p" (no TPTP root).
ReadResult read(std::string_view text);
// The dump of the formula of the only annotated formula in the text; the
// error's description when the text does not read.
std::string dump_single(std::string_view text);

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating its folders) and gives its path.
  std::filesystem::path write(const std::string& relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tolvar::tptp::testing
