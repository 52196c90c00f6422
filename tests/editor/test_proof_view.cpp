// The proof view: the graph of the last run's proof, drawn by dot, its
// nodes mapped back to the clauses' lines of the report.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>
#include <QSvgRenderer>
#include <QScrollArea>
#include <memory>

#include "fake_dialogs.h"
#include "forms.h"
#include "proof_view.h"

using namespace tolvar::editor;
using tolvar::editor::testing::FakeDialogs;
using tolvar::editor::testing::finish_run;

namespace {

// p(a), p(x) -> q(x) and -q(a): one resolution step, then a unit conflict.
const char* const PROOF_JOB =
    "set(binary_res).\n"
    "list(usable).\n"
    "-p(x) | q(x).\n"
    "-q(a).\n"
    "end_of_list.\n"
    "list(sos).\n"
    "p(a).\n"
    "end_of_list.\n";

// The search ends with sos empty: nothing to prove.
const char* const NO_PROOF_JOB =
    "set(binary_res).\n"
    "list(sos).\n"
    "p(a).\n"
    "end_of_list.\n";

// findExecutable searches the directories of PATH and returns an empty string when it finds
// nothing. The tests that need a drawn graph ask this first, so a machine without Graphviz skips
// them instead of failing.
bool have_dot() { return !QStandardPaths::findExecutable(QStringLiteral("dot")).isEmpty(); }

}  // namespace

// Each test starts with a new folder, dialog recorder and editor from init(). A typical test calls
// run() with a job, triggers Dukaz1 and then inspects proof_view() and the messages the dialogs
// recorded.
class ProofViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void init();
  void cleanup();

  void proof_line_lookup_data();
  void proof_line_lookup();
  void opens_after_a_proof_with_a_node_per_step();
  void refused_without_a_proof();
  void missing_dot_is_named();
  void click_on_a_node_selects_its_line();
  void zooms_with_keys_and_ctrl_wheel();

 private:
  // Dereferences editor_, so it can be used only between init() and cleanup().
  Tvstup* vstup() { return editor_->vstup(); }
  void run(const char* job);
  // The editor works with the dialogs and in the folder, so the three are declared in order of
  // dependence: members are destroyed in reverse, the editor first.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<FakeDialogs> dialogs_;
  std::unique_ptr<Editor> editor_;
};

void ProofViewTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  dialogs_ = std::make_unique<FakeDialogs>();
  editor_ = std::make_unique<Editor>(*dialogs_, library_prover(), dir_->filePath(QStringLiteral("settings.ini")));
  // The run's working files go to the test's own folder and disappear with it.
  editor_->state.working_dir = dir_->path();
  vstup()->show();
  QVERIFY(QTest::qWaitForWindowExposed(vstup()));
}

void ProofViewTest::cleanup() {
  // The null check covers an init() that stopped before the dialogs were made.
  if (dialogs_) QCOMPARE(dialogs_->unexpected, QStringList{});
  // The editor goes first because it was built on *dialogs_ and works inside dir_.
  editor_.reset();
  dialogs_.reset();
  dir_.reset();
}

// Puts the job into the input window, starts it from the menu and waits for its end. Clearing the
// messages lets a test compare the whole list afterwards and see only what its own later steps
// caused.
void ProofViewTest::run(const char* job) {
  vstup()->vstup_soubor->setPlainText(QString::fromUtf8(job));
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  dialogs_->messages.clear();  // the run's result message
}

void ProofViewTest::proof_line_lookup_data() {
  // Line numbers count from 0, and -1 stands for a clause that is not found.
  QTest::addColumn<int>("clause");
  QTest::addColumn<int>("line");
  // Lines: 0 "1 [] p(a).", 1 PROOF, 2 "1 [] p(a).", 3 "12 [binary,1.1,2.1] q(a).",
  // 4 "2 [] -p(x)|q(x).", 5 end, 6 PROOF, 7 "7 [] r.", 8 end.
  QTest::newRow("input clause of the proof, not the line before it") << 1 << 2;
  QTest::newRow("a number is not the prefix of a longer one") << 2 << 4;
  QTest::newRow("derived clause") << 12 << 3;
  QTest::newRow("only in the second proof") << 7 << -1;
  QTest::newRow("not in the report") << 99 << -1;
}

void ProofViewTest::proof_line_lookup() {
  QFETCH(int, clause);
  QFETCH(int, line);
  const QString report = QStringLiteral(
      "1 [] p(a).\n"
      "---------------- PROOF ----------------\n"
      "1 [] p(a).\n"
      "12 [binary,1.1,2.1] q(a).\n"
      "2 [] -p(x)|q(x).\n"
      "------------ end of proof -------------\n"
      "---------------- PROOF ----------------\n"
      "7 [] r.\n"
      "------------ end of proof -------------\n");
  QCOMPARE(proof_line_of(report, clause), line);
}

void ProofViewTest::opens_after_a_proof_with_a_node_per_step() {
  if (!have_dot()) QSKIP("Graphviz dot is not installed");
  run(PROOF_JOB);
  vstup()->Dukaz1->trigger();
  // run() emptied the list, so any entry here would come from opening the view.
  QCOMPARE(dialogs_->message_texts(), QStringList{});
  ProofView* view = vstup()->proof_view();
  QVERIFY(view);
  QVERIFY(view->isVisible());
  // The proof block of this job's report, read by hand:
  //   1 [] -p(x)|q(x).   2 [] -q(a).   3 [] p(a).
  //   4 [binary,3.1,1.1] q(a).   5 [binary,4.1,2.1] $F.
  QStringList names;
  for (const SvgNode& node : view->nodes()) {
    names << node.name;
    QVERIFY2(!node.bounds.isEmpty(), qPrintable(node.name));
  }
  // Sorting makes the comparison independent of the order in which the nodes are listed. Text
  // order equals clause order here because the numbers have one digit.
  names.sort();
  QCOMPARE(names, (QStringList{"c1", "c2", "c3", "c4", "c5"}));
  // The report agrees: one proof line per node.
  const QString report = editor_->vystup()->vystup_soubor->toPlainText();
  for (int clause = 1; clause <= 5; ++clause) QVERIFY(proof_line_of(report, clause) >= 0);
  // Clause 6 must be absent, so the proof has no step beyond the five nodes.
  QCOMPARE(proof_line_of(report, 6), -1);
}

void ProofViewTest::refused_without_a_proof() {
  // Before any run, and after a run that found no proof.
  vstup()->Dukaz1->trigger();
  QCOMPARE(dialogs_->message_texts(), QStringList{no_proof_message()});
  QVERIFY(no_proof_message().contains(QString::fromUtf8("žádný důkaz")));
  run(NO_PROOF_JOB);
  vstup()->Dukaz1->trigger();
  // One message again, not two: run() cleared the first refusal together with its own result
  // message.
  QCOMPARE(dialogs_->message_texts(), QStringList{no_proof_message()});
  QVERIFY(!vstup()->proof_view());
  // A proof found before does not outlive a run without one.
  if (!have_dot()) return;
  // The second run follows without the view being opened in between, so the refusal shows that the
  // run itself drops the earlier proof.
  run(PROOF_JOB);
  run(NO_PROOF_JOB);
  vstup()->Dukaz1->trigger();
  QCOMPARE(dialogs_->message_texts(), QStringList{no_proof_message()});
}

void ProofViewTest::missing_dot_is_named() {
  // A program path that does not exist must give the status Missing and no picture.
  const DotRendering drawn = render_dot("digraph g { a -> b }", dir_->filePath(QStringLiteral("no-such-dot")));
  QCOMPARE(drawn.status, DotRendering::Missing);
  QVERIFY(drawn.svg.isEmpty());
  // Through the menu: no dot on the search path.
  run(PROOF_JOB);
  const QByteArray path = qgetenv("PATH");
  // The test's folder holds no dot, so the lookup fails. PATH is changed only after the run and
  // restored before the next check, because a failing QCOMPARE returns at once and would leave the
  // changed PATH to the following tests.
  qputenv("PATH", dir_->path().toLocal8Bit());
  vstup()->Dukaz1->trigger();
  qputenv("PATH", path);
  QCOMPARE(dialogs_->message_texts(), QStringList{dot_missing_message(QStringLiteral("dot"))});
  QVERIFY(dot_missing_message(QStringLiteral("dot")).contains(QLatin1String("graphviz")));
  QVERIFY(!vstup()->proof_view());
}

void ProofViewTest::click_on_a_node_selects_its_line() {
  if (!have_dot()) QSKIP("Graphviz dot is not installed");
  run(PROOF_JOB);
  vstup()->Dukaz1->trigger();
  ProofView* view = vstup()->proof_view();
  QVERIFY(view);
  QVERIFY(QTest::qWaitForWindowExposed(view));
  // The pointer is taken from the elements of nodes(), so it relies on the view keeping that list
  // while the test uses it.
  const SvgNode* node = nullptr;
  for (const SvgNode& n : view->nodes())
    if (n.name == QLatin1String("c4")) node = &n;
  QVERIFY(node);
  // The node's centre in the canvas's coordinates.
  QWidget* canvas = view->scroll->widget();
  const QPointF centre = node->bounds.center();
  // Node bounds are in the picture's own coordinates. They are converted to the canvas and rounded
  // to a whole pixel, since mouseClick takes a QPoint.
  const QPoint at = view->picture_to_canvas(centre).toPoint();
  view->scroll->ensureVisible(at.x(), at.y());
  QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
  ReportView* report = editor_->vystup()->vystup_soubor;
  QCOMPARE(report->textCursor().selectedText(), QStringLiteral("4 [binary,3.1,1.1] q(a)."));
  QVERIFY(editor_->vystup()->isVisible());
  // blockNumber counts from 0, and clause_status_text is given the number in that form.
  const int line = report->textCursor().blockNumber();
  QCOMPARE(view->status_text(), clause_status_text(4, line, QStringLiteral("4 [binary,3.1,1.1] q(a).")));
  // A click beside every node changes nothing.
  report->moveCursor(QTextCursor::Start);
  // moveCursor has just dropped the old selection, so a selection found after this click could
  // only come from the click.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(1, 1));
  QVERIFY(!report->textCursor().hasSelection());
}

void ProofViewTest::zooms_with_keys_and_ctrl_wheel() {
  if (!have_dot()) QSKIP("Graphviz dot is not installed");
  run(PROOF_JOB);
  vstup()->Dukaz1->trigger();
  ProofView* view = vstup()->proof_view();
  QVERIFY(view);
  QWidget* canvas = view->scroll->widget();
  const QSize natural = canvas->size();
  QVERIFY(!natural.isEmpty());
  view->Zvetsit->trigger();
  // One step multiplies or divides the scale by 1.25: 1.0 goes to 1.25, then two steps out give
  // 1.0 and 0.8.
  QCOMPARE(view->zoom(), 1.25);
  QVERIFY(canvas->width() > natural.width());
  view->Zmensit->trigger();
  view->Zmensit->trigger();
  QCOMPARE(view->zoom(), 0.8);
  QVERIFY(canvas->width() < natural.width());
  // Ctrl+wheel up zooms in; the wheel alone leaves the scale alone.
  const QPointF p(5, 5);
  // The angle delta of 120 is one notch of an ordinary wheel, and a positive y means turning away
  // from the user. From 0.8 one step in gives 0.8 * 1.25 = 1.0.
  QWheelEvent up(p, canvas->mapToGlobal(p), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &up);
  QCOMPARE(view->zoom(), 1.0);
  QWheelEvent plain(p, canvas->mapToGlobal(p), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &plain);
  QCOMPARE(view->zoom(), 1.0);
  // A node still maps to its clause at another scale.
  view->set_zoom(2.0);
  int clicked = 0;
  // Replacing the callback makes the click deliver its clause number here. The start value 0 is no
  // clause of this proof, so a click that hits nothing fails the last check.
  view->on_clause = [&](int clause) { clicked = clause; };
  for (const SvgNode& n : view->nodes())
    if (n.name == QLatin1String("c5"))
      QTest::mouseClick(canvas, Qt::LeftButton, {}, view->picture_to_canvas(n.bounds.center()).toPoint());
  QCOMPARE(clicked, 5);
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(ProofViewTest)
#include "test_proof_view.moc"
