// Cactus plots of batch results: `tolvar batch plot` on two small results
// files, its points read back from the SVG and the data file, and the
// table of solved counts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/job_fixture.h"

namespace tolvar::testing {
namespace {

const char* const kHeader = "problem,status,wall_s,cpu_s,max_rss_kb,strategy,proof_steps,ended\n";

// Strategy A solves four of six problems (one in no measurable time, one
// with a CounterSatisfiable answer); p2 first timed out, then (second row)
// was solved.  B solves two of four.
const std::string kResultsA = std::string(kHeader) +
                              "p1.p,Theorem,0.500,0.450,1000,,5,exit 0\n"
                              "p2.p,Timeout,60.000,59.900,1000,,0,exit 5\n"
                              "p3.p,Unsatisfiable,2.000,1.900,1000,,7,exit 0\n"
                              "p4.p,Theorem,0.001,0.000,1000,,2,exit 0\n"
                              "p5.p,CounterSatisfiable,10.000,9.000,1000,,0,exit 1\n"
                              "p6.p,GaveUp,3.000,3.000,1000,,0,exit 3\n"
                              "p2.p,Theorem,30.000,29.000,1000,,9,exit 0\n";
const std::string kResultsB = std::string(kHeader) +
                              "p1.p,Theorem,1.250,1.200,1000,,5,exit 0\n"
                              "p2.p,ResourceOut,4.000,4.000,1000,,0,exit 4\n"
                              "\"p,3.p\",Theorem,120.000,118.000,1000,,3,exit 0\n"
                              "p4.p,Error,0.100,0.100,1000,,0,exit 10\n";

struct Point {
  int solved;
  double seconds;
  double cx, cy;
};

double number(const std::string& element, const std::string& name) {
  const std::regex re(" " + name + "=\"([^\"]*)\"");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(element, m, re)) << name << " in " << element;
  return std::stod(m[1].str());
}

std::string text_of(const std::string& element, const std::string& name) {
  const std::regex re(" " + name + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(element, m, re) ? m[1].str() : "";
}

// The points of each curve, in document order.
std::map<std::string, std::vector<Point>> svg_points(const std::string& svg) {
  std::map<std::string, std::vector<Point>> curves;
  const std::regex circle(R"(<circle class="point"[^>]*/>)");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it) {
    const std::string e = it->str();
    curves[text_of(e, "data-curve")].push_back(
        {int(number(e, "data-solved")), number(e, "data-seconds"), number(e, "cx"), number(e, "cy")});
  }
  return curves;
}

struct Plot {
  int status;
  std::string out, err, svg, data;
};

struct Files {
  std::string dir = temp_dir();
  std::vector<std::string> made;
  std::string add(const std::string& name, const std::string& text) {
    const std::string p = dir + "/" + name;
    const size_t slash = p.rfind('/');
    std::system(("mkdir -p " + p.substr(0, slash)).c_str());
    write_file(p, text);
    made.push_back(p);
    return p;
  }
  ~Files() {
    for (const std::string& p : made) std::remove(p.c_str());
    std::system(("rm -rf " + dir).c_str());
  }
};

Plot plot(Files& f, const std::string& args) {
  const std::string svg = f.dir + "/cactus.svg", data = f.dir + "/cactus.tsv";
  const std::string o = f.dir + "/out", e = f.dir + "/err";
  const std::string cmd = std::string(TOLVAR_CLI) + " batch plot --out=" + svg + " --data=" + data +
                          " " + args + " >" + o + " 2>" + e;
  const int rc = std::system(cmd.c_str());
  Plot p{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, read_file(o), read_file(e), "", ""};
  if (p.status == 0) {
    p.svg = read_file(svg);
    p.data = read_file(data);
  }
  return p;
}

TEST(CactusPlot, PointsAreTheSolvedTimesInOrder) {
  Files f;
  // The batch's own layout names a curve after its directory.
  const std::string a = f.add("strategy-a/results.csv", kResultsA);
  const std::string b = f.add("b.csv", kResultsB);
  const Plot p = plot(f, a + " " + b);
  ASSERT_EQ(p.status, 0) << p.err;

  // Worked out by hand from the rows above: definite answers only, the
  // last row of a problem counts, times under 0.01 s drawn at 0.01 s.
  const std::map<std::string, std::vector<double>> expected = {
      {"strategy-a", {0.01, 0.5, 2.0, 10.0, 30.0}},
      {"b", {1.25, 120.0}},
  };
  const auto curves = svg_points(p.svg);
  ASSERT_EQ(curves.size(), expected.size());
  std::vector<Point> all;
  for (const auto& [name, times] : expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(curves.count(name), 1u);
    const std::vector<Point>& pts = curves.at(name);
    ASSERT_EQ(pts.size(), times.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_EQ(pts[i].solved, int(i + 1));
      EXPECT_DOUBLE_EQ(pts[i].seconds, times[i]);
      all.push_back(pts[i]);
    }
  }
  // The drawing: x grows with the count, y falls linearly with the
  // logarithm of the time (SVG's y axis points down), the same scale for
  // every curve.
  const Point& p0 = all.front();
  const Point& p1 = all.back();
  const double per_decade = (p0.cy - p1.cy) / (std::log10(p1.seconds) - std::log10(p0.seconds));
  ASSERT_GT(per_decade, 0);
  const double per_problem = (p1.cx - p0.cx) / (p1.solved - p0.solved);
  for (const Point& q : all) {
    EXPECT_NEAR(q.cy, p0.cy - per_decade * (std::log10(q.seconds) - std::log10(p0.seconds)), 0.02);
    if (p1.solved != p0.solved) {
      EXPECT_NEAR(q.cx, p0.cx + per_problem * (q.solved - p0.solved), 0.02);
    }
  }

  // The data file holds the same points.
  EXPECT_EQ(p.data,
            "curve\tsolved\tseconds\n"
            "strategy-a\t1\t0.010\nstrategy-a\t2\t0.500\nstrategy-a\t3\t2.000\n"
            "strategy-a\t4\t10.000\nstrategy-a\t5\t30.000\n"
            "b\t1\t1.250\nb\t2\t120.000\n");
  // The table: solved, problems, the sum of the solved times.
  EXPECT_EQ(p.out,
            "results     solved  problems  solved in s\n"
            "strategy-a       5         6        42.51\n"
            "b                2         4       121.25\n");
  // The legend names each curve with its count.
  EXPECT_NE(p.svg.find(">strategy-a (5/6)</text>"), std::string::npos);
  EXPECT_NE(p.svg.find(">b (2/4)</text>"), std::string::npos);
}

TEST(CactusPlot, CpuTimesAndPng) {
  Files f;
  const std::string a = f.add("a.csv", kResultsA);
  const std::string png = f.dir + "/cactus.png";
  const bool have_rsvg = std::system("command -v rsvg-convert >/dev/null 2>&1") == 0;
  const Plot p = plot(f, "--cpu " + (have_rsvg ? "--png=" + png + " " : std::string()) + a);
  ASSERT_EQ(p.status, 0) << p.err;
  std::vector<double> seconds;
  const auto curves = svg_points(p.svg);
  for (const Point& q : curves.at("a")) seconds.push_back(q.seconds);
  EXPECT_EQ(seconds, (std::vector<double>{0.01, 0.45, 1.9, 9.0, 29.0}));
  if (have_rsvg) {
    EXPECT_EQ(read_file(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    f.made.push_back(png);
  }
}

TEST(CactusPlot, RefusesWhatIsNotAResultsFile) {
  Files f;
  const std::string bad = f.add("bad.csv", "name,time\np1,3\n");
  const Plot wrong = plot(f, bad);
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("not a results file"), std::string::npos) << wrong.err;
  const Plot missing = plot(f, f.dir + "/none.csv");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  const Plot nothing = plot(f, "");
  EXPECT_EQ(nothing.status, 2);
  const Plot option = plot(f, "--bogus " + bad);
  EXPECT_EQ(option.status, 2);
}

TEST(CactusPlot, NothingSolvedStillDrawsTheAxes) {
  Files f;
  const std::string a = f.add("none.csv", std::string(kHeader) + "p1.p,Timeout,60.000,60.000,1,,0,exit 5\n");
  const Plot p = plot(f, a);
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_TRUE(svg_points(p.svg).empty());
  EXPECT_NE(p.svg.find(">none (0/1)</text>"), std::string::npos);
  EXPECT_NE(p.svg.find("</svg>"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
