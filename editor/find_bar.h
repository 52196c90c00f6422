// The find bar under a text view (Ctrl+F): the text to find, next and
// previous, whether case matters.  Searching wraps around the end of the
// text; a text that is not there colours the field and says so.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace tolvar::editor {

class FindBar : public QWidget {
 public:
  FindBar(QPlainTextEdit* view, QWidget* parent);

  // Shows the bar with the view's selected text (if any) and focuses the
  // field.
  void open();
  // Finds the next (or previous) occurrence from the view's cursor and
  // selects it; false when the text is not in the view.
  bool find_next();
  bool find_previous();

  QLineEdit* field;
  QToolButton* next;
  QToolButton* previous;
  QCheckBox* match_case;
  QLabel* state;
  QToolButton* close_button;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool find(bool backward);
  void show_found(bool found);

  QPlainTextEdit* view_;
};

}  // namespace tolvar::editor
