// Cactus plots of batch results: for each results file, the problems it
// solved sorted by their time, the i-th fastest drawn at x = i with its
// time on a logarithmic y axis.  The further right and the lower a curve
// runs, the better.  Written as SVG directly; PNG through rsvg-convert.
#pragma once

#include <string>
#include <vector>

#include "runner/batch.h"

namespace tolvar::runner {

// The times below which a problem counts as taking this long, so that the
// log axis has a floor.
inline constexpr double kCactusFloorSeconds = 0.01;

struct CactusCurve {
  std::string name;           // the label in the legend
  int problems = 0;           // rows of the results file (one per problem)
  std::vector<double> times;  // the solved problems' times, ascending
};

// The curve of one results file: rows with a definite status, their wall
// (or, with cpu, CPU) seconds raised to the floor, ascending.  A problem
// with several rows counts by its last row.
CactusCurve cactus_curve(const std::string& name, const std::vector<BatchRow>& rows, bool cpu);

// The label of a results file: the name of its directory for the batch's
// own OUT/results.csv, else the file name without ".csv".
std::string cactus_label(const std::string& path);

// The plot as an SVG document.  Every point is a <circle> of class
// "point" with data-curve, data-solved (i) and data-seconds attributes.
std::string cactus_svg(const std::vector<CactusCurve>& curves, const std::string& title);

// The data points as tab-separated lines: curve, solved, seconds.
std::string cactus_data(const std::vector<CactusCurve>& curves);

// The table of solved counts, as printed on standard output.
std::string cactus_table(const std::vector<CactusCurve>& curves);

// `tolvar batch plot [--out=FILE.svg] [--png=FILE.png] [--data=FILE.tsv]
// [--cpu] [--title=TEXT] RESULTS.csv...`.  Returns 0, 1 on an unreadable
// file or a failed conversion, 2 for a bad command line.
int cactus_main(int argc, char** argv);

}  // namespace tolvar::runner
