// Includes: where included files are found (the including file's folder,
// then the TPTP root), name selection, nesting, and the errors of cycles,
// missing files, folders and FIFOs given as files, and errors inside an
// included file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tptp/tptp_test_util.h"

namespace tolvar::tptp::testing {
namespace {

namespace fs = std::filesystem;

// Keeps order and duplicates, so a comparison with its result checks where each include was
// spliced in as well as what was read.
std::vector<std::string> names(const ReadResult& r) {
  std::vector<std::string> out;
  for (const AnnotatedFormula& f : r.problem.formulas) out.push_back(f.name);
  return out;
}

// Only the root is set here; the include depth limit and the other options keep their defaults.
ReadOptions with_root(const fs::path& root) {
  ReadOptions o;
  o.tptp_root = root.string();
  return o;
}

// With these options an include can be found only from the folder of the file that names it. The
// missing-file test below expects the message to say so, with "no TPTP root is set".
ReadOptions without_root() { return with_root(""); }

class Includes : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so each test has its own folder, and
  // names such as main.p can be used again without clashing.
  TempDir dir;
};

TEST_F(Includes, ResolvedInTheIncludingFilesFolderFirst) {
  const fs::path main = dir.write("prob/main.p",
                                  "fof(m1, axiom, p).\n"
                                  "include('Axioms/ax.ax').\n"
                                  "fof(m2, conjecture, q).\n");
  dir.write("prob/Axioms/ax.ax", "fof(own, axiom, r).\n");
  dir.write("root/Axioms/ax.ax", "fof(from_root, axiom, r).\n");
  // Both prob/Axioms and root/Axioms hold an ax.ax, so this read can only pass if the including
  // file's folder is tried before the root.
  const ReadResult r = read_problem_file(main.string(), with_root(dir.path() / "root"));
  ASSERT_TRUE(r.ok()) << r.error.describe();
  EXPECT_EQ(names(r), (std::vector<std::string>{"m1", "own", "m2"}));
  // Each formula records the file it was read from and its line there, not the place of the
  // include. The recorded path is the including file's folder joined with the name in the include.
  EXPECT_EQ(r.problem.formulas[1].file, (dir.path() / "prob/Axioms/ax.ax").string());
  EXPECT_EQ(r.problem.formulas[1].line, 1);
  EXPECT_EQ(r.problem.formulas[2].file, main.string());
}

TEST_F(Includes, ThenUnderTheTptpRoot) {
  // Nothing is written to prob/Axioms, so the first lookup fails and the search has to go on to
  // the root.
  const fs::path main = dir.write("prob/main.p", "include('Axioms/ax.ax').\n");
  dir.write("root/Axioms/ax.ax", "fof(from_root, axiom, r).\n");
  const ReadResult r = read_problem_file(main.string(), with_root(dir.path() / "root"));
  ASSERT_TRUE(r.ok()) << r.error.describe();
  EXPECT_EQ(names(r), (std::vector<std::string>{"from_root"}));
  EXPECT_EQ(r.problem.formulas[0].file, (dir.path() / "root/Axioms/ax.ax").string());
}

TEST_F(Includes, TheRootComesFromTheTptpVariableByDefault) {
  const fs::path main = dir.write("prob/main.p", "include('Axioms/ax.ax').\n");
  dir.write("root/Axioms/ax.ax", "fof(from_env, axiom, r).\n");
  // The variable has to be set before the read, which is called without options so that the
  // default root is used. The final 1 lets setenv replace a value that is already there.
  ASSERT_EQ(setenv("TPTP", (dir.path() / "root").c_str(), 1), 0);
  const ReadResult r = read_problem_file(main.string());
  // Unset before the checks: a failing ASSERT_TRUE returns from the test at once and would leave
  // the variable set for later tests in the same process.
  unsetenv("TPTP");
  ASSERT_TRUE(r.ok()) << r.error.describe();
  EXPECT_EQ(names(r), (std::vector<std::string>{"from_env"}));
}

TEST_F(Includes, TextIncludesResolveAgainstTheFolderOfItsName) {
  dir.write("prob/ax.ax", "cnf(ax, axiom, p).\n");
  // x.p is never written. The text comes from memory, and the name serves only to give the folder
  // prob, where ax.ax is looked for.
  const ReadResult r = read_problem_text("include('ax.ax').", (dir.path() / "prob/x.p").string(),
                                         without_root());
  ASSERT_TRUE(r.ok()) << r.error.describe();
  EXPECT_EQ(names(r), (std::vector<std::string>{"ax"}));
}

TEST_F(Includes, NamesSelectFormulasInFileOrder) {
  // The list names 'c c' before b, but the result has b first: selection filters the included file
  // and does not reorder it. The quotes are not part of the name, which comes back as plain c c.
  const fs::path main = dir.write("main.p",
                                  "include('ax.ax', ['c c', b]).\n"
                                  "fof(after, axiom, p(\"x\")).\n");
  dir.write("ax.ax",
            "fof(a, axiom, p(\"only_in_a\")).\n"
            "fof(b, axiom, p).\n"
            "fof('c c', axiom, q).\n"
            "fof(d, conjecture, r).\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_TRUE(r.ok()) << r.error.describe();
  EXPECT_EQ(names(r), (std::vector<std::string>{"b", "c c", "after"}));
  // What was left out counts for nothing.
  EXPECT_EQ(r.problem.distinct_objects, (std::vector<std::string>{"x"}));
  EXPECT_FALSE(r.problem.has_conjecture);
}

TEST_F(Includes, SelectionAppliesToWhatNestedIncludesBringIn) {
  // The list on the outer include also filters what mid.ax brings in from deep.ax. So deep2 is
  // found two levels down, while deep1 and mid2 are dropped.
  const fs::path main = dir.write("main.p", "include('mid.ax', [deep2, mid1]).\n");
  dir.write("mid.ax", "fof(mid1, axiom, p).\ninclude('deep.ax').\nfof(mid2, axiom, p).\n");
  dir.write("deep.ax", "fof(deep1, axiom, p).\nfof(deep2, axiom, p).\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_TRUE(r.ok()) << r.error.describe();
  EXPECT_EQ(names(r), (std::vector<std::string>{"mid1", "deep2"}));
}

TEST_F(Includes, SelectingANameTheFileLacksIsAnError) {
  const fs::path main = dir.write("main.p", "fof(x, axiom, p).\ninclude('ax.ax', [a, zz]).\n");
  dir.write("ax.ax", "fof(a, axiom, p).\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_EQ(r.status, Status::InputError);
  EXPECT_EQ(r.error.file, main.string());
  EXPECT_EQ(r.error.line, 2);
  // The error points at the missing name itself, in the file with the include rather than in
  // ax.ax. In "include('ax.ax', [a, zz])" the bracket is column 18, a is 19 and zz starts at 22.
  EXPECT_EQ(r.error.column, 22);
  EXPECT_EQ(r.error.message, "the included file 'ax.ax' has no formula named 'zz'");
}

TEST_F(Includes, NestedIncludesResolveAgainstTheirOwnFolder) {
  const fs::path main = dir.write("main.p", "include('sub/b.p').\nfof(m, axiom, p).\n");
  dir.write("sub/b.p", "fof(b, axiom, p).\ninclude('c.p').\n");
  // By now the including file is sub/c.p, so '../d.p' leads back to the top folder. Resolving
  // against main.p's folder would already have failed at 'c.p', which exists only in sub.
  dir.write("sub/c.p", "fof(c, axiom, p).\ninclude('../d.p').\n");
  dir.write("d.p", "fof(d, axiom, p).\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_TRUE(r.ok()) << r.error.describe();
  // An include is expanded where it stands: c and d come after b, and m, which follows the include
  // in main.p, comes last.
  EXPECT_EQ(names(r), (std::vector<std::string>{"b", "c", "d", "m"}));
}

TEST_F(Includes, TheSameFileTwiceIsNoCycle) {
  const fs::path main = dir.write("main.p", "include('a.p').\ninclude('b.p').\n");
  dir.write("a.p", "include('common.ax').\n");
  dir.write("b.p", "include('common.ax').\n");
  dir.write("common.ax", "fof(c, axiom, p).\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_TRUE(r.ok()) << r.error.describe();
  // common.ax is reached by two separate branches and never includes a file that is still being
  // read. It is read both times, and its formula appears twice rather than being merged.
  EXPECT_EQ(names(r), (std::vector<std::string>{"c", "c"}));
}

TEST_F(Includes, CyclesAreErrorsAtTheIncludeThatClosesThem) {
  const fs::path main = dir.write("a.p", "fof(a, axiom, p).\ninclude('b.p').\n");
  const fs::path b = dir.write("b.p", "\n  include('./a.p').\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_EQ(r.status, Status::InputError);
  EXPECT_EQ(r.error.file, b.string());
  EXPECT_EQ(r.error.line, 2);
  EXPECT_EQ(r.error.column, 3);
  // The chain runs from the outermost file to the one that closes the cycle, whose path keeps the
  // "./" as written in the include.
  EXPECT_EQ(r.error.message, "include cycle: " + main.string() + " -> " + b.string() + " -> " +
                                 (dir.path() / "./a.p").string());
  // b.p is where the error lies, so it is not listed here; the list holds only the include in a.p
  // that led to it.
  EXPECT_EQ(r.error.included_from, (std::vector<std::string>{main.string() + ":2:1"}));

  // The shortest cycle, a file that includes itself.
  const fs::path self = dir.write("self.p", "include('self.p').\n");
  const ReadResult s = read_problem_file(self.string(), without_root());
  ASSERT_EQ(s.status, Status::InputError);
  EXPECT_EQ(s.error.line, 1);
  // rfind with position 0 can match only at the start of the string, so this tests for a prefix.
  EXPECT_EQ(s.error.message.rfind("include cycle: ", 0), 0u) << s.error.message;
}

TEST_F(Includes, MissingFileNamesThePathsAndTheInclude) {
  const fs::path main = dir.write("main.p", "fof(a, axiom, p).\n\n   include('Axioms/none.ax').\n");
  // The folder is never created. It only has to appear as the second place searched.
  const fs::path root = dir.path() / "root";
  const ReadResult r = read_problem_file(main.string(), with_root(root));
  ASSERT_EQ(r.status, Status::InputError);
  EXPECT_EQ(r.error.file, main.string());
  EXPECT_EQ(r.error.line, 3);
  EXPECT_EQ(r.error.column, 4);
  // The paths are listed in the order they are tried: the including file's folder, then the root.
  EXPECT_EQ(r.error.message, "cannot find the included file 'Axioms/none.ax' (looked for '" +
                                 (dir.path() / "Axioms/none.ax").string() + "' and '" +
                                 (root / "Axioms/none.ax").string() + "')");
  const ReadResult n = read_problem_file(main.string(), without_root());
  EXPECT_EQ(n.error.message, "cannot find the included file 'Axioms/none.ax' (looked for '" +
                                 (dir.path() / "Axioms/none.ax").string() +
                                 "'; no TPTP root is set)");
}

TEST_F(Includes, FoldersAndFifosAreNotReadAsFiles) {
  fs::create_directories(dir.path() / "folder.ax");
  // Opening a FIFO for reading normally blocks until a writer opens it. No writer exists here, so
  // the reader must look at the file type before it opens the file, or this test would hang.
  ASSERT_EQ(mkfifo((dir.path() / "pipe.ax").c_str(), 0600), 0);
  struct Case {
    const char* include;
    std::string why;
  };
  const Case cases[] = {
      {"folder.ax", "is a directory, not a file"},
      {"pipe.ax", "is not a regular file"},
  };
  for (const Case& c : cases) {
    // main.p is overwritten in each round, so both cases share one including file.
    const fs::path main = dir.write("main.p", std::string("include('") + c.include + "').");
    const ReadResult r = read_problem_file(main.string(), without_root());
    ASSERT_EQ(r.status, Status::InputError) << c.include;
    EXPECT_EQ(r.error.line, 1);
    EXPECT_EQ(r.error.column, 1);
    EXPECT_EQ(r.error.message,
              "the included file '" + (dir.path() / c.include).string() + "' " + c.why);
    // The same as the problem file itself.
    const ReadResult top = read_problem_file((dir.path() / c.include).string(), without_root());
    ASSERT_EQ(top.status, Status::InputError);
    EXPECT_EQ(top.error.line, 0);
    EXPECT_EQ(top.error.message,
              "the problem file '" + (dir.path() / c.include).string() + "' " + c.why);
  }
  const ReadResult missing = read_problem_file((dir.path() / "none.p").string());
  EXPECT_EQ(missing.status, Status::InputError);
  EXPECT_EQ(missing.error.message,
            "the problem file '" + (dir.path() / "none.p").string() + "' does not exist");
}

TEST_F(Includes, ErrorsInsideAnIncludedFileGiveItsPositionAndTheChain) {
  const fs::path main = dir.write("main.p", "fof(a, axiom, p).\n include('mid.ax').\n");
  const fs::path mid = dir.write("mid.ax", "include('bad.ax').\n");
  const fs::path bad = dir.write("bad.ax", "fof(ok, axiom, p).\n/* a\n comment */\ncnf(b, axiom, p(a b)).\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_EQ(r.status, Status::SyntaxError);
  EXPECT_EQ(r.error.file, bad.string());
  EXPECT_EQ(r.error.line, 4);
  // In "cnf(b, axiom, p(a b))" the p is at column 15, a at 17 and the unexpected b at 19.
  EXPECT_EQ(r.error.column, 19);
  EXPECT_EQ(r.error.message, "expected ')' after the arguments of 'p', found 'b'");
  // The innermost include comes first. The 2:2 for main.p comes from the space before its include.
  EXPECT_EQ(r.error.included_from,
            (std::vector<std::string>{mid.string() + ":1:1", main.string() + ":2:2"}));
  EXPECT_EQ(r.error.describe(),
            bad.string() + ":4:19: SyntaxError: expected ')' after the arguments of 'p', found "
                           "'b'\n  included from " +
                mid.string() + ":1:1\n  included from " + main.string() + ":2:2");
}

TEST_F(Includes, TypedFormulasInAnIncludedFileAreInappropriate) {
  const fs::path main = dir.write("main.p", "include('t.ax').\n");
  dir.write("t.ax", "fof(a, axiom, p).\nthf(b, type, p: $o).\n");
  const ReadResult r = read_problem_file(main.string(), without_root());
  ASSERT_EQ(r.status, Status::Inappropriate);
  EXPECT_EQ(r.error.line, 2);
}

TEST_F(Includes, NestingOfFilesIsLimited) {
  // Builds a chain in which f0.p to f4.p each include the next file and only f5.p holds a formula,
  // so reading f0.p takes five nested includes.
  for (int i = 0; i < 5; ++i)
    dir.write("f" + std::to_string(i) + ".p", "include('f" + std::to_string(i + 1) + ".p').\n");
  dir.write("f5.p", "fof(end, axiom, p).\n");
  ReadOptions o = without_root();
  // The file given by the caller does not count towards the limit: six files are open at the
  // deepest point, yet a limit of 5 is enough.
  o.max_include_depth = 5;
  EXPECT_TRUE(read_problem_file((dir.path() / "f0.p").string(), o).ok());
  o.max_include_depth = 4;
  const ReadResult r = read_problem_file((dir.path() / "f0.p").string(), o);
  ASSERT_EQ(r.status, Status::InputError);
  // With a limit of 4, f4.p may still be read as the fourth nested file; its own include would be
  // the fifth, so the error is placed there.
  EXPECT_EQ(r.error.file, (dir.path() / "f4.p").string());
  EXPECT_EQ(r.error.message, "includes nested deeper than 4 files");
}

}  // namespace
}  // namespace tolvar::tptp::testing
