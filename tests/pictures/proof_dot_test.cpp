// Proof graphs: the DOT graph of a proof against the proof block of the
// same run's report, DOT's own reading of it (Graphviz), the command line's
// --proof=dot and --proof-picture, and the message when Graphviz is
// missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "proofs/proof_dot.h"
#include "support/job_fixture.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

// ---- what the report says ----------------------------------------------

struct ProofGraph {
  std::set<std::string> nodes;                         // "cN"
  std::multiset<std::pair<std::string, std::string>> edges;  // parent -> child
  std::set<std::string> inputs;                        // nodes without history
  std::map<std::string, std::string> alias;           // clause number -> node
};

// The proof graphs of a report: one per proof block.  A line "N [H] C." is
// the node cN; "M,N [H] C." (a demodulator copy M sharing the line of N) is
// the node cN, and references to M lead to it.  Every number in H (the
// entries between commas, positions ".n" cut off) is a parent reference.
std::vector<ProofGraph> report_graphs(const std::string& report) {
  std::vector<ProofGraph> graphs;
  const std::string head = "---------------- PROOF ----------------\n";
  const std::string tail = "------------ end of proof -------------";
  for (size_t at = report.find(head); at != std::string::npos; at = report.find(head, at + 1)) {
    const size_t end = report.find(tail, at);
    std::istringstream block(report.substr(at + head.size(), end - at - head.size()));
    ProofGraph g;
    std::vector<std::pair<std::string, std::vector<int>>> refs;
    static const std::regex line_re(R"(^(\d+)(,(\d+))? \[([^\]]*)\] )");
    for (std::string line; std::getline(block, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, line_re)) continue;
      const std::string id = m[3].matched ? m[3].str() : m[1].str();
      const std::string node = "c" + id;
      g.nodes.insert(node);
      g.alias[id] = node;
      if (m[3].matched) g.alias[m[1].str()] = node;
      const std::string history = m[4].str();
      if (history.empty()) g.inputs.insert(node);
      std::vector<int> parents;
      std::stringstream entries(history);
      for (std::string e; std::getline(entries, e, ',');) {
        const std::string entry = e.substr(0, e.find('.'));
        if (!entry.empty() && entry.find_first_not_of("0123456789") == std::string::npos)
          parents.push_back(std::stoi(entry));
      }
      refs.emplace_back(node, parents);
    }
    for (const auto& [child, parents] : refs)
      for (int p : parents) g.edges.insert({g.alias.at(std::to_string(p)), child});
    graphs.push_back(g);
  }
  return graphs;
}

// ---- what the DOT says ---------------------------------------------------

struct DotGraph {
  std::set<std::string> nodes;
  std::multiset<std::pair<std::string, std::string>> edges;
  std::map<std::string, std::string> cls;      // node -> its class
  std::map<std::string, std::string> label;    // node -> its label, unescaped
  std::map<std::string, std::string> tooltip;  // node -> its tooltip, unescaped
};

std::string unescaped(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      o += s[i] == 'n' ? '\n' : s[i];
    } else {
      o += s[i];
    }
  }
  return o;
}

// The value of a quoted attribute in a node statement.
std::string attribute(const std::string& stmt, const std::string& name) {
  const std::regex re(name + R"(=\"((?:[^\"\\]|\\.)*)\")");
  std::smatch m;
  return std::regex_search(stmt, m, re) ? unescaped(m[1].str()) : "";
}

DotGraph parse_dot(const std::string& dot) {
  DotGraph g;
  std::istringstream in(dot);
  static const std::regex node_re(R"(^\s*(c\d+) \[(.*)\];$)");
  static const std::regex edge_re(R"(^\s*(c\d+) -> (c\d+);$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, edge_re)) {
      g.edges.insert({m[1].str(), m[2].str()});
    } else if (std::regex_match(line, m, node_re)) {
      const std::string n = m[1].str();
      g.nodes.insert(n);
      g.cls[n] = attribute(m[2].str(), "class");
      g.label[n] = attribute(m[2].str(), "label");
      g.tooltip[n] = attribute(m[2].str(), "tooltip");
    }
  }
  return g;
}

// ---- running a job ---------------------------------------------------

size_t append_text(const char* data, size_t len, void* user) {
  static_cast<std::string*>(user)->append(data, len);
  return len;
}
size_t keep_graph(const char* data, size_t len, void* user) {
  static_cast<std::vector<std::string>*>(user)->emplace_back(data, len);
  return len;
}

struct GraphRun {
  int code;
  std::string report;
  std::vector<std::string> graphs;
};

GraphRun run_job(const std::string& path, bool with_graphs) {
  GraphRun r{};
  TolvarRunOptions o = {};
  o.size = sizeof o;
  o.job_format = TOLVAR_FORMAT_JOB;
  o.job_path = path.c_str();
  o.report_path = "REPORT";
  o.report_write = append_text;
  o.report_user = &r.report;
  if (with_graphs) {
    o.proof_dot = keep_graph;
    o.proof_dot_user = &r.graphs;
  }
  r.code = TolvarRunEx(&o, nullptr);
  return r;
}

std::string example(const std::string& name) {
  return std::string(TOLVAR_SOURCE_DIR) + "/examples/" + name;
}

// The report's lines without the ones that hold times and dates.
std::string without_times(const std::string& report) {
  std::istringstream in(report);
  std::string o;
  static const std::regex timed(R"(sec|started|finished|time|Time|EMPTY CLAUSE|UNIT CONFLICT)");
  for (std::string line; std::getline(in, line);)
    if (!std::regex_search(line, timed)) o += line + "\n";
  return o;
}

// ---- the graph against the report ---------------------------------------

class ProofDotOfExample : public ::testing::TestWithParam<const char*> {};

TEST_P(ProofDotOfExample, NodesAreTheProofLinesAndEdgesTheParentReferences) {
  const GraphRun r = run_job(example(GetParam()), true);
  ASSERT_EQ(r.code, TOLVAR_MAX_PROOFS) << r.report;
  const std::vector<ProofGraph> expected = report_graphs(r.report);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(r.graphs.size(), expected.size()) << "one graph per proof";
  for (size_t k = 0; k < expected.size(); ++k) {
    const DotGraph g = parse_dot(r.graphs[k]);
    EXPECT_EQ(g.nodes, expected[k].nodes);
    EXPECT_EQ(g.edges, expected[k].edges);
    // The empty clause is the one node that no edge leaves.
    std::set<std::string> sinks = g.nodes;
    for (const auto& [from, to] : g.edges) sinks.erase(from);
    ASSERT_EQ(sinks.size(), 1u);
    for (const std::string& n : g.nodes) {
      const std::string want = sinks.count(n) ? "empty" : expected[k].inputs.count(n) ? "input" : "step";
      EXPECT_EQ(g.cls.at(n), want) << n;
      // The label starts with the clause's number; the tooltip is the
      // report's whole line for the clause.
      EXPECT_EQ(g.label.at(n).rfind(n.substr(1) + " ", 0) == 0 ||
                    g.label.at(n).find("," + n.substr(1) + " ") != std::string::npos,
                true)
          << g.label.at(n);
      EXPECT_NE(r.report.find("\n" + g.tooltip.at(n) + "\n"), std::string::npos) << g.tooltip.at(n);
    }
    EXPECT_EQ(r.graphs[k].rfind("digraph proof {\n", 0), 0u);
  }
}

// Binary resolution, hyperresolution, UR, paramodulation, demodulation and
// its copies, clausified formulas.
INSTANTIATE_TEST_SUITE_P(Examples, ProofDotOfExample,
                         ::testing::Values("knights.in", "formulas.in", "prove_puzzle.in",
                                           "hyper_ancestors.in", "hyper_ur.in", "para_group.in",
                                           "group.in", "prove_answer.in"));

TEST(ProofDot, AskingForTheGraphLeavesTheReportAsItWas) {
  const GraphRun plain = run_job(example("group.in"), false);
  const GraphRun graphs = run_job(example("group.in"), true);
  EXPECT_EQ(plain.code, graphs.code);
  EXPECT_EQ(without_times(plain.report), without_times(graphs.report));
  EXPECT_TRUE(plain.graphs.empty());
}

TEST(ProofDot, LongLabelsAreShortenedAndTheTooltipKeepsTheWhole) {
  const GraphRun r = run_job(example("prove_puzzle.in"), true);
  ASSERT_FALSE(r.graphs.empty());
  const DotGraph g = parse_dot(r.graphs.front());
  int shortened = 0;
  for (const auto& [node, label] : g.label) {
    std::istringstream lines(label);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), static_cast<size_t>(kDotLabelWidth) + 8) << line;
      if (line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0) {
        ++shortened;
        // What is left of a shortened line is the start of the tooltip's text.
        EXPECT_NE(g.tooltip.at(node).find(line.substr(0, line.size() - 3)), std::string::npos);
      }
    }
  }
  EXPECT_GT(shortened, 0) << "the puzzle has clauses longer than a label";
}

TEST(ProofDot, ShortenAndQuote) {
  struct Case {
    std::string text;
    int width;
    std::string shortened;
  };
  const Case cases[] = {
      {"p(a)", 10, "p(a)"},
      {"0123456789", 10, "0123456789"},
      {"0123456789A", 10, "0123456..."},
      // A UTF-8 sequence is never cut in two.
      {"abcdef\xc5\xbe\xc5\xbe", 9, "abcdef..."},
      {"abcde\xc5\xbe\xc5\xbe!", 9, "abcde..."},
      {"abcde\xc5\xbe\xc5\xbe!!", 10, "abcde\xc5\xbe..."},
  };
  for (const Case& c : cases) EXPECT_EQ(shorten_label(c.text, c.width), c.shortened) << c.text;
  EXPECT_EQ(dot_quoted("a \"b\" \\c\nd"), "a \\\"b\\\" \\\\c\\nd");
}

// ---- Graphviz and the command line ---------------------------------------

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

// Runs tolvar with `args`; env_prefix goes before the program (an env(1)
// setting such as PATH=...).
CliResult run_cli(const std::string& args, const std::string& env_prefix = "") {
  const std::string dir = temp_dir();
  const std::string o = dir + "/out", e = dir + "/err";
  const std::string cmd = env_prefix + " " + std::string(TOLVAR_CLI) + " " + args + " >" + o + " 2>" + e;
  const int rc = std::system(cmd.c_str());
  CliResult r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(o), read_file(e)};
  std::remove(o.c_str());
  std::remove(e.c_str());
  std::remove(dir.c_str());
  return r;
}

bool have_dot() { return std::system("command -v dot >/dev/null 2>&1") == 0; }

TEST(ProofDotCli, JobFileProofAsDotOnStandardOutput) {
  const CliResult r = run_cli("--proof=dot " + example("knights.in"));
  EXPECT_EQ(r.status, TOLVAR_MAX_PROOFS) << r.err;
  const GraphRun lib = run_job(example("knights.in"), true);
  std::string all;
  for (const std::string& g : lib.graphs) all += g;
  EXPECT_EQ(r.out, all);
}

TEST(ProofDotCli, TptpProblemProofAsDot) {
  const std::string dir = temp_dir();
  const std::string p = dir + "/syllogism.p";
  write_file(p,
             "fof(men_mortal, axiom, ![X]: (man(X) => mortal(X))).\n"
             "fof(socrates, axiom, man(socrates)).\n"
             "fof(goal, conjecture, mortal(socrates)).\n");
  const CliResult r = run_cli("--cores=1 --proof=dot " + p);
  std::remove(p.c_str());
  std::remove(dir.c_str());
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string status = "% SZS status Theorem for syllogism\n";
  ASSERT_EQ(r.out.rfind(status, 0), 0u) << r.out;
  const DotGraph g = parse_dot(r.out.substr(status.size()));
  EXPECT_GE(g.nodes.size(), 3u);
  EXPECT_GE(g.edges.size(), 2u);
}

TEST(ProofDotCli, DotAcceptsTheGraphAndDrawsEveryNode) {
  if (!have_dot()) GTEST_SKIP() << "Graphviz's dot is not installed";
  const std::string dir = temp_dir();
  const std::string svg = dir + "/proof.svg", png = dir + "/proof.png";
  for (const char* name : {"group.in", "prove_puzzle.in", "formulas.in"}) {
    SCOPED_TRACE(name);
    const CliResult r = run_cli("--proof-picture " + svg + " " + example(name) + " " + dir + "/report");
    EXPECT_EQ(r.status, TOLVAR_MAX_PROOFS) << r.err;
    const std::string text = read_file(svg);
    ASSERT_NE(text.find("<svg"), std::string::npos);
    const GraphRun lib = run_job(example(name), true);
    const DotGraph g = parse_dot(lib.graphs.front());
    // dot writes each node as a group titled with its name, each edge
    // as a group titled "A&#45;&gt;B".
    for (const std::string& n : g.nodes) EXPECT_NE(text.find("<title>" + n + "</title>"), std::string::npos) << n;
    size_t edges = 0;
    for (size_t at = text.find("class=\"edge\""); at != std::string::npos; at = text.find("class=\"edge\"", at + 1)) ++edges;
    EXPECT_EQ(edges, g.edges.size());
    EXPECT_NE(text.find("class=\"node empty\""), std::string::npos);
  }
  const CliResult r = run_cli("--proof-picture " + png + " " + example("knights.in") + " " + dir + "/report");
  EXPECT_EQ(r.status, TOLVAR_MAX_PROOFS) << r.err;
  EXPECT_EQ(read_file(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  for (const char* f : {"/proof.svg", "/proof.png", "/report"}) std::remove((dir + f).c_str());
  std::remove(dir.c_str());
}

TEST(ProofDotCli, MissingGraphvizSaysSoAndExitsTwelve) {
  const std::string dir = temp_dir();
  // A PATH with nothing on it: no dot to be found.
  const CliResult r = run_cli("--proof-picture " + dir + "/p.svg " + example("knights.in") + " " +
                                  dir + "/report",
                              "env PATH=" + dir);
  EXPECT_EQ(r.status, 12);
  EXPECT_NE(r.err.find("tolvar: cannot draw the proof picture: Graphviz is not installed: the "
                       "program \"dot\" is not on PATH"),
            std::string::npos)
      << r.err;
  // The report is written all the same.
  EXPECT_NE(read_file(dir + "/report").find("end of proof"), std::string::npos);
  std::remove((dir + "/report").c_str());
  std::remove(dir.c_str());
}

TEST(ProofDotCli, NoProofNoPictureAndBadNames) {
  const std::string dir = temp_dir();
  write_file(dir + "/sat.in", "list(sos).\np(a).\nend_of_list.\n");
  const CliResult none = run_cli("--proof-picture " + dir + "/p.svg " + dir + "/sat.in " + dir + "/report");
  EXPECT_EQ(none.status, 12);
  EXPECT_NE(none.err.find("no proof to draw"), std::string::npos) << none.err;
  const CliResult bad = run_cli("--proof-picture " + dir + "/p.pdf " + dir + "/sat.in");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find(".svg or .png"), std::string::npos) << bad.err;
  for (const char* f : {"/sat.in", "/report", "/p.svg"}) std::remove((dir + f).c_str());
  std::remove(dir.c_str());
}

}  // namespace
}  // namespace tolvar::testing
