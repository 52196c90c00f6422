// Everything through which TolvarEd asks the user or the system: message
// boxes, the unsaved-changes question, the file and font dialogs, modal
// settings forms, the busy cursor and starting the external viewer.  The
// program uses QtDialogs; the tests put in a scripted implementation, so
// every flow of the editor runs headless.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

#include "model.h"

class QDialog;
class QWidget;

namespace tolvar::editor {

enum class Answer { Yes, No, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // An information box with an OK button.  `parent` may be null (a box of
  // the whole application).
  virtual void message(QWidget* parent, const QString& caption, const QString& text) = 0;
  // A question box with the buttons Yes, No and Cancel.
  virtual Answer question(QWidget* parent, const QString& caption, const QString& text) = 0;
  // The file dialogs, started with an empty file name; an empty result
  // means the user cancelled.
  virtual QString open_file_name(QWidget* parent, const FileDialogSettings& settings) = 0;
  virtual QString save_file_name(QWidget* parent, const FileDialogSettings& settings) = 0;
  // The font dialog preset with `initial`; nothing when cancelled.
  virtual std::optional<QFont> choose_font(QWidget* parent, const QFont& initial) = 0;
  // Shows a settings form modally; returns its QDialog result code.
  virtual int exec(QDialog& dialog) = 0;
  // Starts a program without waiting for it and without a shell.
  virtual bool start_detached(const QString& program, const QStringList& arguments) = 0;
  // The hourglass cursor while the prover runs.
  virtual void set_busy(bool busy) = 0;
};

}  // namespace tolvar::editor
