// The text areas of TolvarEd's windows: a QPlainTextEdit with the line
// numbers in a margin on the left and the line of the cursor marked.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

namespace tolvar::editor {

class TextView : public QPlainTextEdit {
 public:
  explicit TextView(QWidget* parent = nullptr);

  // Width of the line-number margin in pixels: room for the digits of the
  // highest line number (at least three) and a little space.
  int line_number_width() const;
  QWidget* line_number_area() const { return numbers_; }
  // Puts the cursor at `line` and `column` (both counted from 1; beyond
  // the end of the line or text it stops at the end), shows it and gives
  // the view the focus.
  void go_to(int line, int column);
  // Marks the place at `line` and `column` (the token that starts there,
  // or one character) until the text changes or another place is marked.
  void mark_place(int line, int column);
  // The marked place; a null cursor when nothing is marked.
  QTextCursor marked_place() const { return place_; }

  // Paints the margin; called by the margin widget.
  void paint_line_numbers(QPaintEvent* event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void update_margin_width();
  void update_margin(const QRect& rect, int dy);
  void mark_current_line();

  QWidget* numbers_;
  int digits_ = 0;
  QTextCursor place_;
};

}  // namespace tolvar::editor
