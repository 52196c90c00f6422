// tolvared_screenshots OUT_DIR: shows TolvarEd's forms one after another on
// the current X display and saves a screenshot of each as a PNG file in
// OUT_DIR (main window with a job, the result message, the report of a real
// run, the help window and both settings forms).  The temporary files of
// the run go to OUT_DIR as well.  Run it under Xvfb through
// scripts/editor_screenshots.sh.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <cstdio>

#include "forms.h"
#include "qt_dialogs.h"
#include "texts.h"

namespace {

using namespace tolvar::editor;

// Real dialogs, except that nothing waits for the user: message boxes are
// remembered instead of shown, and the settings forms are shown without a
// modal loop.
class ShotDialogs : public QtDialogs {
 public:
  QString last_caption, last_text;
  void message(QWidget*, const QString& caption, const QString& text) override {
    last_caption = caption;
    last_text = text;
  }
  int exec(QDialog& dialog) override {
    dialog.show();
    return QDialog::Rejected;
  }
  void set_busy(bool) override {}
};

void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool shoot(QWidget* window, const QString& path) {
  window->show();
  window->raise();
  window->activateWindow();
  settle(700);
  QScreen* screen = window->screen();
  const QRect frame = window->frameGeometry();
  const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  const bool ok = !shot.isNull() && shot.save(path, "PNG");
  std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
  window->hide();
  settle(200);
  return ok;
}

const char* const EXAMPLE_JOB =
    "% Alík je pes, každý pes je savec, každý savec je zvíře.\n"
    "set(prolog_style_variables).\n"
    "set(binary_res).\n"
    "assign(max_seconds, 60).\n"
    "\n"
    "formula_list(usable).\n"
    "all X (pes(X) -> savec(X)).\n"
    "all X (savec(X) -> zvire(X)).\n"
    "pes(alik).\n"
    "end_of_list.\n"
    "\n"
    "formula_list(sos).\n"
    "-zvire(alik).\n"
    "end_of_list.";

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tolvared_screenshots OUT_DIR\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  if (!QDir().mkpath(out)) {
    std::fprintf(stderr, "tolvared_screenshots: cannot create %s\n", argv[1]);
    return 1;
  }
  ShotDialogs dialogs;
  Editor editor(dialogs);
  editor.state.working_dir = out;
  auto file = [&](const char* name) { return QDir(out).filePath(QString::fromLatin1(name)); };
  bool ok = true;

  Tvstup* main_window = editor.vstup();
  main_window->vstup_soubor->setPlainText(QString::fromUtf8(EXAMPLE_JOB));
  main_window->setWindowTitle(opened_title(file("zvirata.IN")));
  ok &= shoot(main_window, file("editor_main.png"));

  // A real run through the library: its message and its report.
  main_window->show();
  main_window->pust_tolvar();
  editor.vystup()->hide();
  main_window->hide();
  QMessageBox box(QMessageBox::Information, dialogs.last_caption, box_text(dialogs.last_text),
                  QMessageBox::Ok);
  ok &= shoot(&box, file("editor_result_message.png"));
  ok &= shoot(editor.vystup(), file("editor_report_viewer.png"));
  ok &= shoot(editor.napoveda(), file("editor_help.png"));

  main_window->Vsledky1Click();
  ok &= shoot(editor.FNastav1(), file("editor_viewer_choice.png"));
  main_window->Pracovnadres1Click();
  ok &= shoot(editor.FNastav2(), file("editor_working_dir.png"));
  return ok ? 0 : 1;
}
