/*
 * Draws the results files of batch runs as a cactus plot in SVG. cactus_main() reads each file
 * into rows, cactus_curve() reduces the rows to the sorted times of solved problems, and those
 * curves feed the picture, the data file and the table alike. In the plot, the i-th fastest solved
 * problem stands at x = i and at the height of its own time, so a curve that reaches further right
 * solved more. A PNG is made from the finished SVG by an outside program.
 */
#include "runner/cactus.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "runner/args.h"
#include "runner/szs.h"

extern char** environ;

namespace tolvar::runner {

namespace fs = std::filesystem;

namespace {

// Plot area inside the picture, in pixels.
constexpr double kWidth = 760, kHeight = 480;
// These margins leave a plot area of 670 by 390 pixels: 760 - 70 - 20 across and 480 - 40 - 50
// down. Title and axis labels are placed inside them.
constexpr double kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;

const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                "#9467bd", "#8c564b", "#e377c2", "#17becf"};

std::string num(double x, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  return buf;
}

// A time as the data attributes and the table hold it: as in the CSV.
std::string seconds_text(double s) { return num(s, 3); }

// Serves text and attributes alike, as the attributes here are written in double quotes; a title
// or path holding & or < would otherwise break the XML.
std::string xml_escaped(const std::string& s) {
  std::string o;
  for (char c : s) {
    switch (c) {
      case '&': o += "&amp;"; break;
      case '<': o += "&lt;"; break;
      case '>': o += "&gt;"; break;
      case '"': o += "&quot;"; break;
      default: o += c;
    }
  }
  return o;
}

// A round step for an axis of n units: 1, 2 or 5 times a power of ten,
// giving at most about ten ticks.
int tick_step(int n) {
  // Integer division decides: for n = 37 the steps 1 and 2 give 37 and 18, and 5 gives 7, so ticks
  // stand at 0, 5 and so on up to 35. A quotient of 10 still passes, which makes eleven ticks with
  // the zero.
  for (int p = 1;; p *= 10) {
    for (int m : {1, 2, 5})
      if (n / (m * p) <= 10) return m * p;
  }
}

std::string read_file(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // An empty file sets the fail bit on s, not on in, so it counts as read and is turned away later
  // for its missing header.
  s << in.rdbuf();
  *ok = static_cast<bool>(in) || in.eof();
  if (!in.is_open()) *ok = false;
  return s.str();
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing before the test brings out errors, such as a full disk, that buffered output would
  // hide until the file closes.
  return static_cast<bool>(out.flush());
}

// Converts an SVG file to PNG with rsvg-convert, run without a shell.
bool svg_to_png(const std::string& svg, const std::string& png, std::string* error) {
  std::vector<char*> argv = {const_cast<char*>("rsvg-convert"), const_cast<char*>("--format=png"),
                             const_cast<char*>("--background-color=white"),
                             const_cast<char*>("--output"), const_cast<char*>(png.c_str()),
                             const_cast<char*>(svg.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error number instead of setting errno, so the message is made from
  // spawned.
  const int spawned = posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    *error = spawned == ENOENT ? "rsvg-convert is not installed (Debian: apt-get install librsvg2-bin)"
                               : std::string("cannot run rsvg-convert: ") + std::strerror(spawned);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = "rsvg-convert could not convert " + svg;
    return false;
  }
  return true;
}

void plot_usage(std::FILE* fp) {
  std::fprintf(fp,
               "usage: tolvar batch plot [--out=FILE.svg] [--png=FILE.png] [--data=FILE.tsv]\n"
               "                         [--cpu] [--title=TEXT] RESULTS.csv...\n"
               "Draws a cactus plot of the results files (problems solved against the time\n"
               "per problem, log scale; one curve per file) and prints the solved counts.\n"
               "The default picture is cactus.svg; times are wall seconds (--cpu: CPU seconds).\n");
}

}  // namespace

CactusCurve cactus_curve(const std::string& name, const std::vector<BatchRow>& rows, bool cpu) {
  // Later rows replace earlier ones for the same problem, so each problem counts once. The map
  // points into rows and must not outlive it.
  std::map<std::string, const BatchRow*> last;
  for (const BatchRow& r : rows) last[r.problem] = &r;
  CactusCurve c;
  c.name = name;
  // This counts unsolved problems too; it is the second number in the legend, as in 12/40.
  c.problems = static_cast<int>(last.size());
  for (const auto& [problem, r] : last) {
    if (!is_definite(r->status)) continue;
    // A recorded time of 0.000 has no place on a log axis, so short times are raised to
    // kCactusFloorSeconds.
    c.times.push_back(std::max(kCactusFloorSeconds, cpu ? r->cpu_s : r->wall_s));
  }
  // The position in this order becomes the x coordinate, and the drawing code relies on it.
  std::sort(c.times.begin(), c.times.end());
  return c;
}

// Batch output files share one name, so their directory tells the runs apart: "runs/a/results.csv"
// becomes "a", while "data/b.csv" becomes "b" and "notes.txt" keeps its name.
std::string cactus_label(const std::string& path) {
  fs::path p(path);
  if (p.filename() == "results.csv") {
    fs::path dir = p.parent_path();
    // A bare "results.csv" has no directory in its path, so the name comes from the current one.
    if (dir.filename().empty() || dir.filename() == ".") dir = fs::absolute(p).parent_path();
    if (!dir.filename().empty()) return dir.filename().string();
  }
  return p.extension() == ".csv" ? p.stem().string() : p.filename().string();
}

std::string cactus_svg(const std::vector<CactusCurve>& curves, const std::string& title) {
  // Starts at 1 because x_of() divides by it, even when nothing was solved.
  size_t most = 1;
  double lo = 1e300, hi = 0;
  for (const CactusCurve& c : curves) {
    most = std::max(most, c.times.size());
    for (double t : c.times) {
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
  }
  if (hi <= 0) lo = hi = 1;  // no point at all: an empty decade
  // Widens the range to whole decades: times from 0.3 to 45 have logarithms -0.52 and 1.65, so the
  // axis runs from 10^-1 to 10^2. The 1e-9 keeps a time at an exact power of ten from gaining a
  // further decade through rounding.
  int d_lo = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
  int d_hi = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
  // Equal ends, as when the times are all 1 s, would make y_of() divide by zero.
  if (d_hi <= d_lo) d_hi = d_lo + 1;
  const int n_max = static_cast<int>(most);
  const double plot_w = kWidth - kLeft - kRight, plot_h = kHeight - kTop - kBottom;
  auto x_of = [&](double i) { return kLeft + plot_w * i / n_max; };
  // SVG's y grows downwards, hence the 1.0 minus. On an axis from 0.1 to 100, a time of 1 s is a
  // third of the way up: 40 + 390 * 2 / 3 = 300.
  auto y_of = [&](double t) {
    return kTop + plot_h * (1.0 - (std::log10(t) - d_lo) / (d_hi - d_lo));
  };

  std::string o;
  o += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  o += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth, 0) + "\" height=\"" +
       num(kHeight, 0) + "\" viewBox=\"0 0 " + num(kWidth, 0) + " " + num(kHeight, 0) +
       "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  o += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  o += "<text x=\"" + num(kWidth / 2) + "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">" +
       xml_escaped(title) + "</text>\n";
  // The grid and the axes' ticks: every decade, and round counts.
  o += "<g class=\"grid\" stroke=\"#dddddd\">\n";
  for (int d = d_lo; d <= d_hi; ++d) {
    const double y = y_of(std::pow(10.0, d));
    o += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(y) + "\" x2=\"" + num(kLeft + plot_w) +
         "\" y2=\"" + num(y) + "\"/>\n";
  }
  const int step = tick_step(n_max);
  for (int i = 0; i <= n_max; i += step) {
    const double x = x_of(i);
    o += "<line x1=\"" + num(x) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(x) + "\" y2=\"" +
         num(kTop + plot_h) + "\"/>\n";
  }
  o += "</g>\n<g class=\"axes\">\n";
  o += "<rect x=\"" + num(kLeft) + "\" y=\"" + num(kTop) + "\" width=\"" + num(plot_w) +
       "\" height=\"" + num(plot_h) + "\" fill=\"none\" stroke=\"black\"/>\n";
  for (int d = d_lo; d <= d_hi; ++d) {
    const double v = std::pow(10.0, d);
    // Below one second the label needs as many decimals as the exponent says: 10^-2 is printed
    // with two, as 0.01.
    o += "<text x=\"" + num(kLeft - 6) + "\" y=\"" + num(y_of(v) + 4) + "\" text-anchor=\"end\">" +
         (d < 0 ? num(v, -d) : num(v, 0)) + "</text>\n";
  }
  for (int i = 0; i <= n_max; i += step) {
    o += "<text x=\"" + num(x_of(i)) + "\" y=\"" + num(kTop + plot_h + 18) +
         "\" text-anchor=\"middle\">" + std::to_string(i) + "</text>\n";
  }
  o += "<text x=\"" + num(kLeft + plot_w / 2) + "\" y=\"" + num(kHeight - 10) +
       "\" text-anchor=\"middle\">problems solved</text>\n";
  o += "<text transform=\"translate(18," + num(kTop + plot_h / 2) +
       ") rotate(-90)\" text-anchor=\"middle\">time per problem (s, log scale)</text>\n";
  o += "<text x=\"" + num(kLeft + plot_w) + "\" y=\"" + num(kHeight - 10) +
       "\" text-anchor=\"end\" font-size=\"10\" fill=\"#777777\">times under " +
       num(kCactusFloorSeconds) + " s are drawn at " + num(kCactusFloorSeconds) + " s</text>\n";
  o += "</g>\n";
  // The curves, each a polyline through its points, then the legend.
  for (size_t k = 0; k < curves.size(); ++k) {
    const CactusCurve& c = curves[k];
    // Colours repeat after eight curves; the legend below uses the same index, so both stay in
    // step.
    const char* colour = kColours[k % (sizeof kColours / sizeof *kColours)];
    const std::string name = xml_escaped(c.name);
    o += "<g class=\"curve\" data-curve=\"" + name + "\" data-solved=\"" +
         std::to_string(c.times.size()) + "\" data-problems=\"" + std::to_string(c.problems) +
         "\" stroke=\"" + colour + "\" fill=\"" + colour + "\">\n";
    std::string points;
    // Index 0 is the first solved problem, so x is i + 1; x = 0 means none solved and gets no
    // point.
    for (size_t i = 0; i < c.times.size(); ++i)
      points += (i ? " " : "") + num(x_of(double(i + 1))) + "," + num(y_of(c.times[i]));
    if (!points.empty())
      o += "<polyline fill=\"none\" stroke-width=\"2\" points=\"" + points + "\"/>\n";
    // The circles carry count and time as data attributes, and they make a curve with a single
    // point visible, for which the polyline has no segment to draw.
    for (size_t i = 0; i < c.times.size(); ++i) {
      o += "<circle class=\"point\" data-curve=\"" + name + "\" data-solved=\"" +
           std::to_string(i + 1) + "\" data-seconds=\"" + seconds_text(c.times[i]) + "\" cx=\"" +
           num(x_of(double(i + 1))) + "\" cy=\"" + num(y_of(c.times[i])) + "\" r=\"3\"/>\n";
    }
    o += "</g>\n";
  }
  o += "<g class=\"legend\">\n";
  for (size_t k = 0; k < curves.size(); ++k) {
    const char* colour = kColours[k % (sizeof kColours / sizeof *kColours)];
    const double y = kTop + 16 + 18 * double(k);
    o += "<line x1=\"" + num(kLeft + 12) + "\" y1=\"" + num(y - 4) + "\" x2=\"" + num(kLeft + 36) +
         "\" y2=\"" + num(y - 4) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
    o += "<text x=\"" + num(kLeft + 42) + "\" y=\"" + num(y) + "\">" + xml_escaped(curves[k].name) +
         " (" + std::to_string(curves[k].times.size()) + "/" + std::to_string(curves[k].problems) +
         ")</text>\n";
  }
  o += "</g>\n</svg>\n";
  return o;
}

// These are the plotted points, so times below the floor appear raised here too.
std::string cactus_data(const std::vector<CactusCurve>& curves) {
  std::string o = "curve\tsolved\tseconds\n";
  for (const CactusCurve& c : curves)
    for (size_t i = 0; i < c.times.size(); ++i)
      o += c.name + "\t" + std::to_string(i + 1) + "\t" + seconds_text(c.times[i]) + "\n";
  return o;
}

std::string cactus_table(const std::vector<CactusCurve>& curves) {
  // 7 is the length of the heading "results", the least width that keeps the columns in line.
  size_t w = 7;
  for (const CactusCurve& c : curves) w = std::max(w, c.name.size());
  std::string o;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%-*s %7s %9s %12s\n", int(w), "results", "solved", "problems",
                "solved in s");
  o += buf;
  for (const CactusCurve& c : curves) {
    double total = 0;
    for (double t : c.times) total += t;
    std::snprintf(buf, sizeof buf, "%-*s %7zu %9d %12.2f\n", int(w), c.name.c_str(), c.times.size(),
                  c.problems, total);
    o += buf;
  }
  return o;
}

int cactus_main(int argc, char** argv) {
  std::string out = "cactus.svg", png, data, title = "Problems solved against time";
  bool cpu = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool missing = false;
    auto bad = [&](const char* what) {
      std::fprintf(stderr, "tolvar batch plot: %s: %s\n", what, arg.c_str());
      plot_usage(stderr);
      return 2;
    };
    if (arg == "--help") {
      plot_usage(stdout);
      return 0;
    }
    if (arg == "--cpu") {
      cpu = true;
    } else if (take_option("--out", argc, argv, &i, &value, &missing)) {
      if (missing || value.empty()) return bad("--out needs a file");
      out = value;
    } else if (take_option("--png", argc, argv, &i, &value, &missing)) {
      if (missing || value.empty()) return bad("--png needs a file");
      png = value;
    } else if (take_option("--data", argc, argv, &i, &value, &missing)) {
      if (missing || value.empty()) return bad("--data needs a file");
      data = value;
    } else if (take_option("--title", argc, argv, &i, &value, &missing)) {
      if (missing) return bad("--title needs a text");
      title = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return bad("unknown option");
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    plot_usage(stderr);
    return 2;
  }
  std::vector<CactusCurve> curves;
  // Counts how often each label came up; the first file with a label keeps the short form.
  std::map<std::string, int> seen;
  // All files are read and checked before anything is written, so a bad one leaves an existing
  // picture untouched.
  for (const std::string& f : files) {
    bool ok = false;
    const std::string text = read_file(f, &ok);
    std::vector<BatchRow> rows;
    if (!ok) {
      std::fprintf(stderr, "tolvar batch plot: cannot read %s\n", f.c_str());
      return 1;
    }
    if (!parse_results_csv(text, &rows)) {
      std::fprintf(stderr, "tolvar batch plot: %s: not a results file of tolvar batch\n", f.c_str());
      return 1;
    }
    std::string label = cactus_label(f);
    // Two files of the same name are told apart by their paths.
    if (seen[label]++) label = f;
    curves.push_back(cactus_curve(label, rows, cpu));
  }
  // The SVG has to be written first, since svg_to_png() reads it from disk. The PNG comes last, so
  // a missing converter still leaves the picture, the data and the table.
  if (!write_file(out, cactus_svg(curves, title))) {
    std::fprintf(stderr, "tolvar batch plot: cannot write %s\n", out.c_str());
    return 1;
  }
  if (!data.empty() && !write_file(data, cactus_data(curves))) {
    std::fprintf(stderr, "tolvar batch plot: cannot write %s\n", data.c_str());
    return 1;
  }
  std::fputs(cactus_table(curves).c_str(), stdout);
  if (!png.empty()) {
    std::string error;
    if (!svg_to_png(out, png, &error)) {
      std::fprintf(stderr, "tolvar batch plot: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tolvar::runner
