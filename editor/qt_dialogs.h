// The Dialogs of the running program: Qt message boxes, file and font
// dialogs, the override cursor and QProcess.
#pragma once

#include <memory>

#include "dialogs.h"

class QFileDialog;
class QMessageBox;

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

// The unsaved-changes question box (Yes, No, Cancel; Yes is the default,
// Esc is Cancel) as question() shows it.
std::unique_ptr<QMessageBox> question_box(QWidget* parent, const QString& caption, const QString& text);

// The open or save dialog as open_file_name() and save_file_name() show it.
std::unique_ptr<QFileDialog> file_dialog(QWidget* parent, const FileDialogSettings& settings, bool save);

// A text as a message box shows it: the boxes' texts keep the Windows line
// break "\r\n", which a Qt label does not know; it becomes "\n".
QString box_text(const QString& text);

}  // namespace tolvar::editor
