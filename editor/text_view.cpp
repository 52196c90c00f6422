/*
 * Keeps a line-number strip and two background marks in step with a plain text editor. The strip
 * is a child widget that holds no state and hands its painting back to the view, which walks the
 * visible blocks. Signals connected in the constructor drive the rest: block count changes resize
 * the margin, update requests scroll or repaint the strip, and cursor moves rebuild the marks. The
 * cursor line and the marked place share one selection list, so mark_current_line() rebuilds both
 * from textCursor() and place_.
 */
#include "text_view.h"

#include <QPainter>
#include <QTextBlock>

namespace tolvar::editor {

namespace {

class LineNumberArea : public QWidget {
 public:
  explicit LineNumberArea(TextView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("line_numbers"));
  }
  QSize sizeHint() const override { return {view_->line_number_width(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { view_->paint_line_numbers(event); }

 private:
  TextView* view_;
};

// Counts decimal digits by dividing by ten: 1000 goes to 100, 10 and 1, giving 4. Anything below
// 10 counts as one digit.
int digit_count(int number) {
  int digits = 1;
  while (number >= 10) {
    number /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

TextView::TextView(QWidget* parent) : QPlainTextEdit(parent), numbers_(new LineNumberArea(this)) {
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { update_margin_width(); });
  connect(this, &QPlainTextEdit::updateRequest, this,
          [this](const QRect& rect, int dy) { update_margin(rect, dy); });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { mark_current_line(); });
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (place_.isNull()) return;
    // The place must be null before the marks are rebuilt, since mark_current_line() draws
    // whatever place_ still holds.
    place_ = QTextCursor();
    mark_current_line();
  });
  update_margin_width();
  mark_current_line();
}

int TextView::line_number_width() const {
  const int digits = std::max(3, digit_count(std::max(1, blockCount())));
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void TextView::update_margin_width() {
  const int digits = std::max(3, digit_count(std::max(1, blockCount())));
  if (digits == digits_) return;
  digits_ = digits;
  setViewportMargins(line_number_width(), 0, 0, 0);
  const QRect area = contentsRect();
  numbers_->setGeometry(QRect(area.left(), area.top(), line_number_width(), area.height()));
}

void TextView::update_margin(const QRect& rect, int dy) {
  if (dy)
    numbers_->scroll(0, dy);
  else
    numbers_->update(0, rect.y(), numbers_->width(), rect.height());
}

void TextView::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  numbers_->setGeometry(QRect(area.left(), area.top(), line_number_width(), area.height()));
}

void TextView::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  // A new font changes the width of the digits.
  if (event->type() == QEvent::FontChange) {
    // The digit count is the same under the new font, so without this reset update_margin_width()
    // would return early and keep the old width.
    digits_ = 0;
    update_margin_width();
  }
}

void TextView::mark_current_line() {
  QTextEdit::ExtraSelection line;
  line.format.setBackground(QColor(0xff, 0xf6, 0xd5));
  line.format.setProperty(QTextFormat::FullWidthSelection, true);
  line.cursor = textCursor();
  // Works on a copy of the cursor, so the user's own selection stays; without a selection the
  // full-width colour covers just the cursor's line.
  line.cursor.clearSelection();
  QList<QTextEdit::ExtraSelection> marks{line};
  if (!place_.isNull()) {
    QTextEdit::ExtraSelection place;
    place.format.setBackground(QColor(0xf4, 0xb4, 0xb4));
    place.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    place.format.setUnderlineColor(QColor(0xc0, 0x00, 0x00));
    place.cursor = place_;
    marks << place;
  }
  // This call replaces the whole list, so both marks have to be passed each time.
  setExtraSelections(marks);
  numbers_->update();
}

void TextView::go_to(int line, int column) {
  QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
  if (!block.isValid()) block = document()->lastBlock();
  QTextCursor cursor(block);
  // block.length() counts the block separator too. For "abc" it is 4, so column 10 is clamped to
  // offset 3, just after the c.
  const int offset = std::clamp(column - 1, 0, std::max(0, block.length() - 1));
  cursor.setPosition(block.position() + offset);
  setTextCursor(cursor);
  centerCursor();
  setFocus(Qt::OtherFocusReason);
}

void TextView::mark_place(int line, int column) {
  QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
  if (!block.isValid()) block = document()->lastBlock();
  const QString text = block.text();
  const int start = std::clamp(column - 1, 0, int(text.size()));
  // A name or number is marked whole, anything else as one character.
  auto word = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
  int end = start;
  while (end < text.size() && word(text[end])) ++end;
  // In "p(foo1)" column 3 marks "foo1", while column 2 marks just the parenthesis. At the end of a
  // line the selection stays empty, though place_ is no longer null.
  if (end == start) end = std::min(int(text.size()), start + 1);
  place_ = QTextCursor(block);
  place_.setPosition(block.position() + start);
  place_.setPosition(block.position() + end, QTextCursor::KeepAnchor);
  mark_current_line();
}

void TextView::paint_line_numbers(QPaintEvent* event) {
  QPainter painter(numbers_);
  painter.fillRect(event->rect(), QColor(0xee, 0xee, 0xee));
  painter.setFont(font());
  const int current = textCursor().blockNumber();
  QTextBlock block = firstVisibleBlock();
  // Converts the block's document position to viewport coordinates, which the strip shares
  // vertically. From here each block's bottom becomes the next one's top, so the walk can stop at
  // the first block below the repainted area.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + qRound(blockBoundingRect(block).height());
  const int width = numbers_->width() - 4;
  const int height = fontMetrics().height();
  while (block.isValid() && top <= event->rect().bottom()) {
    if (block.isVisible() && bottom >= event->rect().top()) {
      painter.setPen(block.blockNumber() == current ? QColor(0x20, 0x20, 0x20) : QColor(0x80, 0x80, 0x80));
      painter.drawText(0, top, width, height, Qt::AlignRight, QString::number(block.blockNumber() + 1));
    }
    block = block.next();
    top = bottom;
    bottom = top + qRound(blockBoundingRect(block).height());
  }
}

}  // namespace tolvar::editor
