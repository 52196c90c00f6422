/*
 * Shows a whole report and colours its lines lazily. set_report() walks the text once and keeps
 * one kind per line in kinds_, indexed by block number. Before each paint, format_visible_lines()
 * formats the blocks in view that are not done yet. The user state of a block marks it as done, so
 * scrolling back costs no second formatting.
 */
#include "report_view.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace tolvar::editor {

namespace {

// A section line of the report: a title after a run of at least three
// "-" or "=" ("-------------- statistics -------------").
bool is_section_line(QStringView line) {
  // Seven marks are too few, while a bare line of eight passes: both runs then count the same
  // marks.
  if (line.size() < 8) return false;
  const QChar mark = line.front();
  if (mark != QLatin1Char('-') && mark != QLatin1Char('=')) return false;
  auto run = [&](qsizetype from, int step) {
    int count = 0;
    for (qsizetype i = from; i >= 0 && i < line.size() && line.at(i) == mark; i += step) ++count;
    return count;
  };
  return run(0, 1) >= 3 && (run(line.size() - 1, -1) >= 3 || line.contains(QLatin1Char(' ')));
}

bool starts_statistics(QStringView line) {
  return line.startsWith(QLatin1String("-------------- statistics")) ||
         line.startsWith(QLatin1String("----------- times (seconds)")) ||
         (line.startsWith(QLatin1String("-----")) && line.contains(QLatin1String("memory usage")));
}

// Blocks whose formats have been given carry this user state.
constexpr int FORMATTED = 1;

}  // namespace

// Plain gets a format with nothing set, which leaves the view's own colours and font in force.
QTextCharFormat report_line_format(ReportLine kind) {
  QTextCharFormat f;
  switch (kind) {
    case ReportLine::Plain:
      break;
    case ReportLine::Section:
      f.setForeground(QColor(0x00, 0x3c, 0xb4));
      f.setFontWeight(QFont::Bold);
      break;
    case ReportLine::Proof:
      f.setBackground(QColor(0xdc, 0xf5, 0xdc));
      f.setForeground(QColor(0x0b, 0x4f, 0x0b));
      break;
    case ReportLine::Given:
      f.setForeground(QColor(0x6b, 0x2a, 0x9b));
      f.setFontWeight(QFont::Bold);
      break;
    case ReportLine::Statistics:
      f.setBackground(QColor(0xe8, 0xee, 0xf7));
      break;
    case ReportLine::Found:
      f.setForeground(QColor(0x00, 0x66, 0x00));
      f.setFontWeight(QFont::Bold);
      break;
    case ReportLine::Error:
      f.setForeground(QColor(0xc0, 0x00, 0x00));
      f.setFontWeight(QFont::Bold);
      break;
    case ReportLine::Warning:
      f.setForeground(QColor(0xa0, 0x50, 0x00));
      break;
  }
  return f;
}

// The sorter remembers which block it is in, so the lines must be passed once each and in order
// from the top of the report.
ReportLine ReportLineSorter::next(QStringView line) {
  if (state_ == IN_PROOF) {
    if (line.startsWith(QLatin1String("------------ end of proof"))) {
      state_ = OUTSIDE;
      return ReportLine::Section;
    }
    return ReportLine::Proof;
  }
  if (line.startsWith(QLatin1String("---------------- PROOF ----------------"))) {
    state_ = IN_PROOF;
    return ReportLine::Section;
  }
  if (starts_statistics(line)) {
    state_ = IN_STATISTICS;
    return ReportLine::Section;
  }
  if (state_ == IN_STATISTICS) {
    if (line.trimmed().isEmpty()) {
      state_ = OUTSIDE;
      return ReportLine::Plain;
    }
    if (!is_section_line(line)) return ReportLine::Statistics;
    // The block ends here without a return, so that the line is still sorted by its own text: an
    // arrow line becomes Found, another title Section.
    state_ = OUTSIDE;
  }
  if (line.startsWith(QLatin1String("given clause #"))) return ReportLine::Given;
  if (line.startsWith(QLatin1String("-----> EMPTY CLAUSE")) || line.startsWith(QLatin1String("----> UNIT CONFLICT")))
    return ReportLine::Found;
  if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("----> ERROR")) ||
      line.startsWith(QLatin1String("********** ABNORMAL END")))
    return ReportLine::Error;
  if (line.startsWith(QLatin1String("WARNING"))) return ReportLine::Warning;
  if (is_section_line(line)) return ReportLine::Section;
  return ReportLine::Plain;
}

ReportView::ReportView(QWidget* parent) : TextView(parent) {}

void ReportView::set_report(const QString& text) {
  kinds_.clear();
  // A new sorter for each report: a proof left open at the end of the last one must not colour
  // this one.
  ReportLineSorter sorter;
  const QStringView all(text);
  qsizetype start = 0;
  for (;;) {
    const qsizetype end = all.indexOf(QLatin1Char('\n'), start);
    // "a\nb\n" gives three kinds, for "a", "b" and the empty rest, just as the document gets three
    // blocks. format_visible_lines() relies on this match.
    kinds_.push_back(sorter.next(all.mid(start, (end < 0 ? all.size() : end) - start)));
    if (end < 0) break;
    start = end + 1;
  }
  setPlainText(text);
}

ReportLine ReportView::line_kind(int line) const {
  // The sign is tested first, since a negative number would become a huge one as size_t.
  if (line < 0 || size_t(line) >= kinds_.size()) return ReportLine::Plain;
  return kinds_[size_t(line)];
}

void ReportView::format_visible_lines() {
  // Text put in by other means than set_report has no kinds.
  if (kinds_.size() != size_t(blockCount())) return;
  const int bottom = viewport()->height();
  int first_changed = -1, last_changed = -1;
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    // contentOffset() moves the block's place into viewport coordinates, where `bottom` is
    // measured; the first block that starts below it ends the work.
    if (blockBoundingGeometry(block).translated(contentOffset()).top() > bottom) break;
    if (block.userState() == FORMATTED) continue;
    // Marked before its kind is looked at, so that plain and empty lines are also passed over at
    // the next paint.
    block.setUserState(FORMATTED);
    const ReportLine kind = kinds_[size_t(block.blockNumber())];
    if (kind == ReportLine::Plain || block.length() <= 1) continue;
    QTextLayout::FormatRange range;
    range.start = 0;
    // length() counts the block separator: "ERROR" has length 6 and gets 5 characters formatted,
    // and a length of 1 is an empty line.
    range.length = block.length() - 1;
    range.format = report_line_format(kind);
    // The format goes to the block's layout and not into the document's character formats, so the
    // text itself is not edited.
    block.layout()->setFormats({range});
    if (first_changed < 0) first_changed = block.position();
    last_changed = block.position() + block.length();
  }
  // One call covers everything from the first to the last newly formatted line, so the document
  // layout takes up the formats once, not line by line.
  if (first_changed >= 0) document()->markContentsDirty(first_changed, last_changed - first_changed);
}

void ReportView::paintEvent(QPaintEvent* event) {
  // Must come before the base class paints, or lines new in view would be drawn without their
  // formats.
  format_visible_lines();
  TextView::paintEvent(event);
}

}  // namespace tolvar::editor
