// The report viewer's text: a read-only TextView that highlights the
// report's section lines ("=========== start of search ===========", ...),
// its proofs (from "---------------- PROOF ----------------" to the
// end-of-proof line), the given-clause lines, the statistics, times and
// memory blocks, the empty-clause and unit-conflict lines, errors and
// warnings.
//
// A report can have hundreds of thousands of lines.  Loading one sorts
// its lines into kinds in one quick pass over the text; the formats are
// given to the lines only when they come into view, so a large report
// opens about as fast as plain text.
#pragma once

#include <QStringView>
#include <QTextCharFormat>
#include <vector>

#include "text_view.h"

namespace tolvar::editor {

enum class ReportLine : unsigned char { Plain, Section, Proof, Given, Statistics, Found, Error, Warning };

QTextCharFormat report_line_format(ReportLine kind);

// Sorts the lines of a report into kinds: each line by its own text and
// by whether an earlier line opened a proof or a statistics block.
class ReportLineSorter {
 public:
  ReportLine next(QStringView line);

 private:
  enum State { OUTSIDE, IN_PROOF, IN_STATISTICS };
  State state_ = OUTSIDE;
};

class ReportView : public TextView {
 public:
  explicit ReportView(QWidget* parent = nullptr);

  // Shows `text`, a whole report.
  void set_report(const QString& text);
  // The kind of line `line` (counted from 0) of the report shown.
  ReportLine line_kind(int line) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void format_visible_lines();
  std::vector<ReportLine> kinds_;
};

}  // namespace tolvar::editor
