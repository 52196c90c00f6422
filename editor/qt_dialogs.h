// The Dialogs of the running program: Qt message boxes, file and font
// dialogs, the override cursor and QProcess.
#pragma once

#include "dialogs.h"

namespace tolvar::editor {

class QtDialogs : public Dialogs {
 public:
  void message(QWidget* parent, const QString& caption, const QString& text) override;
  Answer question(QWidget* parent, const QString& caption, const QString& text) override;
  QString open_file_name(QWidget* parent, const FileDialogSettings& settings) override;
  QString save_file_name(QWidget* parent, const FileDialogSettings& settings) override;
  std::optional<QFont> choose_font(QWidget* parent, const QFont& initial) override;
  int exec(QDialog& dialog) override;
  bool start_detached(const QString& program, const QStringList& arguments) override;
  void set_busy(bool busy) override;
};

// A text as a message box shows it: the boxes' texts keep the Windows line
// break "\r\n", which a Qt label does not know; it becomes "\n".
QString box_text(const QString& text);

}  // namespace tolvar::editor
