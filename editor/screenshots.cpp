// tolvared_screenshots OUT_DIR: shows TolvarEd's forms one after another on
// the current X display and saves a screenshot of each as a PNG file in
// OUT_DIR (main window with a highlighted job, the find bar, the
// unsaved-changes question, the save dialog, the result message, the
// report of a real run at its start and at its proof, that proof as a
// graph, a running job with its counters in the status bar, the message
// of a stopped job, the error panel after a job with two errors, the help
// window and both settings forms).  The temporary files of
// the run go to OUT_DIR as well.  Run it under Xvfb through
// scripts/editor_screenshots.sh.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <cstdio>

#include "find_bar.h"
#include "forms.h"
#include "qt_dialogs.h"
#include "texts.h"
#include "translations.h"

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

// Runs the event loop until the job of the main window has ended.
void finish_job(const Tvstup* window) {
  while (window->job_running()) QApplication::processEvents(QEventLoop::AllEvents, 50);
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

// A job that runs until it is stopped.
const char* const ENDLESS_JOB =
    "% Tato úloha nikdy neskončí sama: zastavte ji klávesou Esc.\n"
    "set(binary_res).\n"
    "list(usable).\n"
    "-p(x) | p(f(x)).\n"
    "-p(x) | p(g(x)).\n"
    "end_of_list.\n"
    "\n"
    "list(sos).\n"
    "p(a).\n"
    "end_of_list.";

// Two input errors, on lines 4 and 6.
const char* const TWO_ERRORS_JOB =
    "% Úloha se dvěma chybami.\n"
    "set(binary_res).\n"
    "list(sos).\n"
    "p(a)) .\n"
    "q(b).\n"
    "r(c | .\n"
    "end_of_list.";

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  install_czech_translations();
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
  main_window->update_variable_style();
  main_window->vstup_soubor->go_to(7, 10);
  main_window->setWindowTitle(opened_title(file("zvirata.IN")));
  ok &= shoot(main_window, file("editor_main.png"));

  // The find bar with a match selected.
  main_window->show();
  main_window->Hledat->trigger();
  main_window->find_bar->field->setText(QStringLiteral("savec"));
  main_window->vstup_soubor->go_to(1, 1);
  main_window->find_bar->find_next();
  main_window->find_bar->find_next();
  ok &= shoot(main_window, file("editor_find.png"));
  main_window->find_bar->hide();

  // The unsaved-changes question, with Qt's standard buttons in Czech.
  {
    const auto question = question_box(main_window, question_caption(), question_text());
    ok &= shoot(question.get(), file("editor_question.png"));
  }
  // Qt's own save dialog, in Czech as well.
  {
    const auto dialog = file_dialog(main_window, job_save_dialog(), true);
    dialog->setDirectory(out);
    dialog->resize(760, 460);
    ok &= shoot(dialog.get(), file("editor_save_dialog.png"));
  }

  // A real run through the library: its message and its report.
  main_window->show();
  main_window->pust_tolvar();
  finish_job(main_window);
  editor.vystup()->hide();
  main_window->hide();
  QMessageBox box(QMessageBox::Information, dialogs.last_caption, box_text(dialogs.last_text),
                  QMessageBox::Ok);
  ok &= shoot(&box, file("editor_result_message.png"));
  ok &= shoot(editor.vystup(), file("editor_report_viewer.png"));
  // The same report at its proof.
  {
    ReportView* report = editor.vystup()->vystup_soubor;
    const QTextBlock proof = report->document()->find(QStringLiteral("---------------- PROOF")).block();
    report->go_to(proof.blockNumber() + 1, 1);
    report->verticalScrollBar()->setValue(std::max(0, proof.blockNumber() - 3));
    ok &= shoot(editor.vystup(), file("editor_report_proof.png"));
  }
  // The same proof as a graph, a derived step clicked (needs Graphviz).
  main_window->Dukaz1Click();
  if (ProofView* view = main_window->proof_view()) {
    const auto& nodes = view->nodes();
    if (nodes.size() >= 2) view->click_at(nodes[nodes.size() - 2].bounds.center());
    editor.vystup()->hide();
    view->resize(900, 700);
    ok &= shoot(view, file("editor_proof_view.png"));
  } else {
    std::printf("FAILED proof view: %s\n", qPrintable(dialogs.last_text));
    ok = false;
  }
  ok &= shoot(editor.napoveda(), file("editor_help.png"));

  // A running job: the status bar counts, "Zastavit" is enabled.
  main_window->setWindowTitle(opened_title(file("nekonecna.IN")));
  main_window->vstup_soubor->setPlainText(QString::fromUtf8(ENDLESS_JOB));
  main_window->show();
  main_window->pust_tolvar();
  settle(1500);
  ok &= shoot(main_window, file("editor_running.png"));
  // Stopped: the message for code 111.
  main_window->Zastavit1Click();
  finish_job(main_window);
  editor.vystup()->hide();
  {
    QMessageBox stopped(QMessageBox::Information, dialogs.last_caption, box_text(dialogs.last_text),
                        QMessageBox::Ok);
    ok &= shoot(&stopped, file("editor_stop_message.png"));
  }
  // Input errors: the panel under the text, the second entry chosen.
  main_window->setWindowTitle(opened_title(file("chyby.IN")));
  main_window->vstup_soubor->setPlainText(QString::fromUtf8(TWO_ERRORS_JOB));
  main_window->show();
  main_window->pust_tolvar();
  finish_job(main_window);
  editor.vystup()->hide();
  main_window->chyby->setCurrentItem(main_window->chyby->topLevelItem(1));
  main_window->chyby->jump_to(1);
  ok &= shoot(main_window, file("editor_errors.png"));

  main_window->Vsledky1Click();
  ok &= shoot(editor.FNastav1(), file("editor_viewer_choice.png"));
  main_window->Pracovnadres1Click();
  ok &= shoot(editor.FNastav2(), file("editor_working_dir.png"));
  return ok ? 0 : 1;
}
