// Highlighting of a prover report in the viewer: the section lines
// ("=========== start of search ===========", ...), the proofs (from
// "---------------- PROOF ----------------" to the end-of-proof line), the
// given-clause lines, the statistics, times and memory blocks, the
// empty-clause and unit-conflict lines, errors and warnings.  Each line is
// decided by its own text and the state the previous line left (inside a
// proof, inside a statistics block), so loading a large report costs one
// short look at each line.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace tolvar::editor {

enum class ReportLine { Plain, Section, Proof, Given, Statistics, Found, Error, Warning };

class ReportHighlighter : public QSyntaxHighlighter {
 public:
  explicit ReportHighlighter(QTextDocument* document);

  static QTextCharFormat format(ReportLine kind);
  // The kind of `line`, the block state it leaves for the next line, from
  // the state the previous line left (-1 or 0: outside any block).
  static ReportLine classify(const QString& line, int previous_state, int& next_state);

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace tolvar::editor
