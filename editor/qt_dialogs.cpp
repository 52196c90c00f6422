/*
 * Puts the editor's questions to the user through Qt and turns each outcome into a plain value.
 * question() and the two file name methods take a ready-made box or dialog from a builder, run it
 * modally and read the result. The builders stand apart from that, so a dialog can also be shown
 * without waiting for the user. Cancelling gives Answer::Cancel, an empty path or an empty
 * optional.
 */
#include "qt_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QProcess>

namespace tolvar::editor {

QString box_text(const QString& text) {
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

namespace {

// A cancelled dialog and an empty selection give the same empty string, so that is the one case a
// caller has to test.
QString run_file_dialog(QWidget* parent, const FileDialogSettings& settings, bool save) {
  const std::unique_ptr<QFileDialog> dialog = file_dialog(parent, settings, save);
  if (dialog->exec() != QDialog::Accepted) return {};
  const QStringList files = dialog->selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

// The caller owns the dialog although it also has a Qt parent, and a parent deletes its children:
// release it before the parent goes.
std::unique_ptr<QFileDialog> file_dialog(QWidget* parent, const FileDialogSettings& settings, bool save) {
  auto dialog = std::make_unique<QFileDialog>(parent, settings.title);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets the user name a file that does not exist yet; opening accepts just an existing
  // one.
  dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setNameFilters(qt_name_filters(settings.filter));
  dialog->setDefaultSuffix(settings.default_suffix);
  dialog->selectFile(QString());
  return dialog;
}

void QtDialogs::message(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information, caption, box_text(text), QMessageBox::Ok, parent);
  // The texts name files, which may look like markup: shown as written.
  box.setTextFormat(Qt::PlainText);
  if (!parent) box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

std::unique_ptr<QMessageBox> question_box(QWidget* parent, const QString& caption, const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, caption, box_text(text),
                                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  box->setDefaultButton(QMessageBox::Yes);
  // Closing the box by its window frame counts as Cancel too.
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

Answer QtDialogs::question(QWidget* parent, const QString& caption, const QString& text) {
  const std::unique_ptr<QMessageBox> box = question_box(parent, caption, text);
  switch (box->exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

QString QtDialogs::open_file_name(QWidget* parent, const FileDialogSettings& settings) {
  return run_file_dialog(parent, settings, false);
}

QString QtDialogs::save_file_name(QWidget* parent, const FileDialogSettings& settings) {
  return run_file_dialog(parent, settings, true);
}

std::optional<QFont> QtDialogs::choose_font(QWidget* parent, const QFont& initial) {
  bool ok = false;
  // getFont() hands back `initial` on cancel, so only `ok` tells a cancel from choosing the same
  // font again.
  QFont font = QFontDialog::getFont(&ok, initial, parent);
  if (!ok) return std::nullopt;
  return font;
}

int QtDialogs::exec(QDialog& dialog) { return dialog.exec(); }

// True means that the program was started, not that it succeeded; it can outlive the editor.
bool QtDialogs::start_detached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

// Override cursors stack, so each true needs a later false, or the wait cursor stays. Clicks and
// keys are held back while events are processed, so they cannot start another command here.
void QtDialogs::set_busy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The prover blocks the event loop next: let the cursor reach the
    // screen first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace tolvar::editor
