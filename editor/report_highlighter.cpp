/*
 * Colours a report line by line: highlightBlock() passes a line and the state of the block before
 * it to classify(), stores the state that comes back, and gives the whole line the format of its
 * kind. classify() keeps no memory of its own, so the same line and state give the same result.
 * When a stored state changes, Qt goes on to the following block, which carries an edit that opens
 * or closes a proof down the text.
 */
#include "report_highlighter.h"

#include <QColor>
#include <QFont>

namespace tolvar::editor {

namespace {

enum State { OUTSIDE = 0, IN_PROOF = 1, IN_STATISTICS = 2 };

// A section line of the report: a title between runs of at least three
// "-" or "=" ("-------------- statistics -------------").
bool is_section_line(const QString& line) {
  if (line.size() < 8) return false;
  const QChar mark = line.front();
  if (mark != QLatin1Char('-') && mark != QLatin1Char('=')) return false;
  auto run = [&](qsizetype from, int step) {
    int count = 0;
    // The lower bound stops the backward run, which would pass the start of a line made wholly of
    // marks.
    for (qsizetype i = from; i >= 0 && i < line.size() && line.at(i) == mark; i += step) ++count;
    return count;
  };
  // "=== abc ===" passes by its two runs, "-----> EMPTY CLAUSE" by its leading run and a space;
  // "---abcde" has neither and fails.
  return run(0, 1) >= 3 && (run(line.size() - 1, -1) >= 3 || line.contains(QLatin1Char(' ')));
}

bool starts_statistics(const QString& line) {
  return line.startsWith(QLatin1String("-------------- statistics")) ||
         line.startsWith(QLatin1String("----------- times (seconds)")) ||
         (line.startsWith(QLatin1String("-----")) && line.contains(QLatin1String("memory usage")));
}

}  // namespace

ReportHighlighter::ReportHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QTextCharFormat ReportHighlighter::format(ReportLine kind) {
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

ReportLine ReportHighlighter::classify(const QString& line, int previous_state, int& next_state) {
  // Qt reports -1 for the block before the first one and for a block without a state.
  const int state = previous_state < 0 ? OUTSIDE : previous_state;
  next_state = state;
  // Inside a proof only the end line is looked for, so even a line that starts with "ERROR" stays
  // Proof.
  if (state == IN_PROOF) {
    if (line.startsWith(QLatin1String("------------ end of proof"))) {
      next_state = OUTSIDE;
      return ReportLine::Section;
    }
    return ReportLine::Proof;
  }
  if (line.startsWith(QLatin1String("---------------- PROOF ----------------"))) {
    next_state = IN_PROOF;
    return ReportLine::Section;
  }
  // Tested before the statistics state, so a times block that directly follows a statistics block
  // opens a block again instead of closing the old one.
  if (starts_statistics(line)) {
    next_state = IN_STATISTICS;
    return ReportLine::Section;
  }
  if (state == IN_STATISTICS) {
    if (line.trimmed().isEmpty()) {
      next_state = OUTSIDE;
      return ReportLine::Plain;
    }
    if (!is_section_line(line)) return ReportLine::Statistics;
    // Another section line closes the block but still needs a kind of its own, so control goes on
    // to the tests below.
    next_state = OUTSIDE;
  }
  if (line.startsWith(QLatin1String("given clause #"))) return ReportLine::Given;
  // These arrow lines must be tested before is_section_line(): their leading dashes and a space
  // would make them Section.
  if (line.startsWith(QLatin1String("-----> EMPTY CLAUSE")) || line.startsWith(QLatin1String("----> UNIT CONFLICT")))
    return ReportLine::Found;
  if (line.startsWith(QLatin1String("ERROR")) || line.startsWith(QLatin1String("----> ERROR")) || line.startsWith(QLatin1String("********** ABNORMAL END")))
    return ReportLine::Error;
  if (line.startsWith(QLatin1String("WARNING"))) return ReportLine::Warning;
  if (is_section_line(line)) return ReportLine::Section;
  return ReportLine::Plain;
}

void ReportHighlighter::highlightBlock(const QString& text) {
  int next = OUTSIDE;
  const ReportLine kind = classify(text, previousBlockState(), next);
  setCurrentBlockState(next);
  if (kind != ReportLine::Plain && !text.isEmpty()) setFormat(0, int(text.size()), format(kind));
}

}  // namespace tolvar::editor
