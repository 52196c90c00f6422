// Runs of the real prover from the editor: the job runs on its own thread
// while the window keeps working, it can be stopped, it shows its progress,
// its input errors point at the text, and no thread outlives the window.
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <memory>

#include "error_panel.h"
#include "fake_dialogs.h"
#include "forms.h"
#include "model.h"
#include "report_view.h"
#include "texts.h"

using namespace tolvar::editor;
using tolvar::editor::testing::FakeDialogs;
using tolvar::editor::testing::finish_run;

namespace {

// Never ends by itself: every given clause makes two new ones.
const char* const ENDLESS_JOB =
    "set(binary_res).\n"
    "list(usable).\n"
    "-p(x) | p(f(x)).\n"
    "-p(x) | p(g(x)).\n"
    "end_of_list.\n"
    "list(sos).\n"
    "p(a).\n"
    "end_of_list.\n";

// Two input errors: a stray ")" on line 3 (column 5) and a term that does
// not end on line 5.
const char* const TWO_ERRORS_JOB =
    "set(binary_res).\n"
    "list(sos).\n"
    "p(a)) .\n"
    "q(b).\n"
    "r(c | .\n"
    "end_of_list.\n";

// The job threads of this process (the editor names them "tolvar job").
int job_threads() {
  int count = 0;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile name(tasks.filePath(task + QStringLiteral("/comm")));
    if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "tolvar job") ++count;
  }
  return count;
}

}  // namespace

class RunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void runs_off_the_gui_thread_and_stops_data();
  void runs_off_the_gui_thread_and_stops();
  void progress_updates_the_status_bar();
  void input_errors_point_at_the_text();
  void closing_during_a_run();
  void destroying_during_a_run_leaves_no_thread();

 private:
  Tvstup* vstup() { return editor_->vstup(); }
  void start(const char* job);
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<FakeDialogs> dialogs_;
  std::unique_ptr<Editor> editor_;
};

void RunTest::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void RunTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  dialogs_ = std::make_unique<FakeDialogs>();
  editor_ = std::make_unique<Editor>(*dialogs_, library_prover(), dir_->filePath(QStringLiteral("settings.ini")));
  editor_->state.working_dir = dir_->path();
  vstup()->show();
  QVERIFY(QTest::qWaitForWindowExposed(vstup()));
}

void RunTest::cleanup() {
  if (dialogs_) QCOMPARE(dialogs_->unexpected, QStringList{});
  editor_.reset();
  dialogs_.reset();
  dir_.reset();
}

void RunTest::start(const char* job) {
  vstup()->vstup_soubor->setPlainText(QString::fromUtf8(job));
  vstup()->TOLVAR1->trigger();
}

void RunTest::runs_off_the_gui_thread_and_stops_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("menu") << QStringLiteral("menu");
  QTest::newRow("toolbar") << QStringLiteral("toolbar");
  QTest::newRow("Esc") << QStringLiteral("Esc");
}

void RunTest::runs_off_the_gui_thread_and_stops() {
  QFETCH(QString, how);
  QVERIFY(!vstup()->Zastavit1->isEnabled());
  start(ENDLESS_JOB);
  QVERIFY(vstup()->job_running());

  // While the job runs the event loop goes on: a timer keeps firing.
  int ticks = 0;
  QTimer timer;
  connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
  timer.start(20);
  QTest::qWait(500);
  QVERIFY2(ticks >= 10, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
  QVERIFY(vstup()->job_running());

  // No editing and no second run meanwhile.
  QVERIFY(vstup()->vstup_soubor->isReadOnly());
  QVERIFY(!vstup()->TOLVAR1->isEnabled());
  QVERIFY(!vstup()->Nov1->isEnabled());
  QVERIFY(!vstup()->Otevt1->isEnabled());
  QVERIFY(vstup()->Zastavit1->isEnabled());
  vstup()->pust_tolvar();
  QVERIFY(dialogs_->messages.empty());
  QCOMPARE(vstup()->Zastavit1->shortcut(), QKeySequence(Qt::Key_Escape));

  if (how == QLatin1String("menu")) {
    vstup()->Zastavit1->trigger();
  } else if (how == QLatin1String("toolbar")) {
    auto* button = qobject_cast<QToolButton*>(vstup()->nastroje->widgetForAction(vstup()->Zastavit1));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    vstup()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(vstup()));
    QTest::keyClick(vstup()->vstup_soubor, Qt::Key_Escape);
  }
  QVERIFY(finish_run(vstup()));

  // The message for 111, then the whole report: the end of the search,
  // the statistics and the last line.
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("TOLVAR..."));
  QCOMPARE(dialogs_->messages[0].text, QString::fromUtf8("TOLVAR byl interaktivně ukončen."));
  QVERIFY(editor_->vystup()->isVisible());
  const QString report = editor_->vystup()->vystup_soubor->toPlainText();
  QVERIFY(report.contains(QStringLiteral("\nSearch stopped on request.\n")));
  QVERIFY(report.contains(QStringLiteral("-------------- statistics -------------")));
  QVERIFY(report.section(QLatin1Char('\n'), -1).startsWith(QStringLiteral("The job finished")));
  QCOMPARE(dialogs_->busy_calls, (std::vector<bool>{true, false}));

  // Everything is back as before the run.
  QVERIFY(!vstup()->vstup_soubor->isReadOnly());
  QVERIFY(vstup()->TOLVAR1->isEnabled());
  QVERIFY(vstup()->Nov1->isEnabled());
  QVERIFY(!vstup()->Zastavit1->isEnabled());
  QVERIFY(vstup()->job_progress->text().isEmpty());
}

void RunTest::progress_updates_the_status_bar() {
  start(ENDLESS_JOB);
  QLabel* label = vstup()->job_progress;
  // The counters as the status bar shows them, and each part read back.
  const QRegularExpression shown(QString::fromUtf8(
      "^Vybráno: (\\d+)   Ponecháno: (\\d+)   Vygenerováno: (\\d+)   Čas: (\\d+),(\\d) s$"));
  QTRY_VERIFY_WITH_TIMEOUT(shown.match(label->text()).captured(1).toLong() > 0, 10000);
  const QRegularExpressionMatch first = shown.match(label->text());
  QVERIFY(first.hasMatch());
  // Every given clause here makes two kept ones: kept and generated run
  // ahead of given.
  QVERIFY(first.captured(2).toLong() >= first.captured(1).toLong());
  QVERIFY(first.captured(3).toLong() >= first.captured(2).toLong());
  // A later update shows more work done.
  QTRY_VERIFY_WITH_TIMEOUT(shown.match(label->text()).captured(1).toLong() > first.captured(1).toLong(), 10000);
  QVERIFY(vstup()->job_running());
  vstup()->Zastavit1->trigger();
  QVERIFY(finish_run(vstup()));
  QCOMPARE(dialogs_->message_texts(), QStringList{QString::fromUtf8("TOLVAR byl interaktivně ukončen.")});
}

void RunTest::input_errors_point_at_the_text() {
  start(TWO_ERRORS_JOB);
  QVERIFY(finish_run(vstup()));
  QCOMPARE(dialogs_->message_texts(), QStringList{QString::fromUtf8("CHYBA: Chyba/chyby ve vstupním souboru !")});
  // The report viewer still opens, with the report's own markers.
  QVERIFY(editor_->vystup()->isVisible());
  QVERIFY(editor_->vystup()->vystup_soubor->toPlainText().contains(QStringLiteral("p(a) ***HERE*** ) .")));

  ErrorPanel* panel = vstup()->chyby;
  QVERIFY(vstup()->chyby_dock->isVisible());
  const std::vector<JobDiagnostic>& found = panel->diagnostics();
  QCOMPARE(found.size(), size_t(2));
  QCOMPARE(found[0].line, 3);
  QCOMPARE(found[0].column, 5);
  QVERIFY(found[0].message.contains(QStringLiteral("text after term")));
  QCOMPARE(found[1].line, 5);
  QCOMPARE(found[1].column, 3);
  QCOMPARE(panel->topLevelItem(0)->text(0), QStringLiteral("3"));
  QCOMPARE(panel->topLevelItem(0)->text(1), QStringLiteral("5"));
  QCOMPARE(panel->topLevelItem(1)->text(0), QStringLiteral("5"));

  // A click on the second entry puts the cursor at line 5, column 3.
  QTextCursor cursor = vstup()->vstup_soubor->textCursor();
  QCOMPARE(cursor.blockNumber(), 0);
  const QRect second = panel->visualItemRect(panel->topLevelItem(1));
  QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, second.center());
  cursor = vstup()->vstup_soubor->textCursor();
  QCOMPARE(cursor.blockNumber() + 1, 5);
  QCOMPARE(cursor.positionInBlock() + 1, 3);
  QCOMPARE(vstup()->vstup_soubor->marked_place().selectedText(), QStringLiteral("c"));
  // Enter on the first entry: line 3, column 5 (the stray ")").
  panel->setFocus();
  panel->setCurrentItem(panel->topLevelItem(0));
  QTest::keyClick(panel, Qt::Key_Return);
  cursor = vstup()->vstup_soubor->textCursor();
  QCOMPARE(cursor.blockNumber() + 1, 3);
  QCOMPARE(cursor.positionInBlock() + 1, 5);
  QCOMPARE(cursor.block().text().at(cursor.positionInBlock()), QLatin1Char(')'));
  // The place is marked: the stray ")" alone.
  QCOMPARE(vstup()->vstup_soubor->marked_place().selectedText(), QStringLiteral(")"));
  QCOMPARE(vstup()->vstup_soubor->marked_place().blockNumber() + 1, 3);

  // Editing the text drops the mark.
  vstup()->vstup_soubor->insertPlainText(QStringLiteral(" "));
  QVERIFY(vstup()->vstup_soubor->marked_place().isNull());

  // A run without errors empties the panel again.
  vstup()->vstup_soubor->setPlainText(QStringLiteral("set(binary_res).\nlist(sos).\np(a).\nend_of_list.\n"));
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  QVERIFY(panel->diagnostics().empty());
  QVERIFY(!vstup()->chyby_dock->isVisible());
}

void RunTest::closing_during_a_run() {
  vstup()->vstup_soubor->setPlainText(QString::fromUtf8(ENDLESS_JOB));
  vstup()->vstup_soubor->insertPlainText(QStringLiteral("% not saved\n"));
  QVERIFY(vstup()->modified());
  vstup()->TOLVAR1->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!vstup()->job_progress->text().startsWith(QString::fromUtf8("Vybráno: 0 ")), 10000);
  QCOMPARE(job_threads(), 1);

  // "No": the window stays open and the job goes on.
  dialogs_->answers = {Answer::No};
  QVERIFY(!vstup()->close());
  QVERIFY(vstup()->isVisible());
  QVERIFY(vstup()->job_running());
  QCOMPARE(dialogs_->questions.size(), size_t(1));
  QCOMPARE(dialogs_->questions[0].caption, QString::fromUtf8("Dotaz..."));
  QCOMPARE(dialogs_->questions[0].text,
           QString::fromUtf8("TOLVAR ještě pracuje na úloze.\n\nPřejete si výpočet zastavit a editor zavřít ?"));

  // "Yes": the job is stopped and waited for; then the unsaved-changes
  // question comes as always (answered No: close without saving).
  dialogs_->answers = {Answer::Yes, Answer::No};
  QVERIFY(vstup()->close());
  QVERIFY(!vstup()->job_running());
  QCOMPARE(job_threads(), 0);
  QCOMPARE(dialogs_->questions.size(), size_t(3));
  QCOMPARE(dialogs_->questions[2].text, question_text());
  // No result box for a job stopped by closing; its report is complete.
  QTest::qWait(50);
  QVERIFY(dialogs_->messages.empty());
  QFile report(QDir(dir_->path()).filePath(QStringLiteral("tolvar_o.tmp")));
  QVERIFY(report.open(QIODevice::ReadOnly));
  const QByteArray bytes = report.readAll();
  QVERIFY(bytes.contains("\nSearch stopped on request.\n"));
  QVERIFY(bytes.contains("\nThe job finished"));
}

void RunTest::destroying_during_a_run_leaves_no_thread() {
  start(ENDLESS_JOB);
  QTest::qWait(200);
  QVERIFY(vstup()->job_running());
  QCOMPARE(job_threads(), 1);
  editor_.reset();
  QCOMPARE(job_threads(), 0);
  QTest::qWait(50);  // a queued end of the gone job is dropped, not run
  QVERIFY(dialogs_->messages.empty());
}

QTEST_MAIN(RunTest)
#include "test_runs.moc"
