// The editor's flows, driven through its menu with scripted dialogs: file
// handling and titles, the unsaved-changes question, runs of the prover
// (a stand-in and the real library), the report viewer, the settings
// forms and the font.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

#include "fake_dialogs.h"
#include "forms.h"
#include "texts.h"

using namespace tolvar::editor;
using tolvar::editor::testing::FakeDialogs;
using tolvar::editor::testing::finish_run;

// Lets an Answer be stored in a QVariant, which the data tables need for their Answer columns. The
// macro has to stand outside any namespace and before the first use of the type that way.
Q_DECLARE_METATYPE(tolvar::editor::Answer)

namespace {

// A stand-in for RunTOLVAR: records its call, writes a report, returns a
// chosen code.
struct FakeRun {
  // The record is static because the editor is handed run and version as plain functions, with no
  // object to keep it in. It outlives a test, so reset() has to bring it back to these values.
  static inline int code = 104;
  static inline int calls = 0;
  static inline QByteArray job, report;
  static inline QString job_text;
  static inline bool busy_during_run = false;
  static inline QString report_text = QStringLiteral("report line 1\nreport line 2");
  static inline bool write_report = true;
  // Not owned. It points to the dialogs of the current test, so that run() can see whether the
  // editor was marked busy.
  static inline FakeDialogs* dialogs = nullptr;
  static inline int version_calls = 0;

  // Reads the job file back at the moment of the call, so job_text is what the editor had written
  // by then. The editor calls this on the job's thread, and tests look at the recorded fields
  // after finish_run() has returned.
  static int run(const char* job_path, const char* report_path) {
    ++calls;
    job = job_path;
    report = report_path;
    QString error;
    read_text_file(QFile::decodeName(job), job_text, error);
    busy_during_run = dialogs && dialogs->busy;
    if (write_report) write_text_file(QFile::decodeName(report), report_text, error);
    return code;
  }
  static int version() {
    ++version_calls;
    return 300;
  }
  // Called from init(). A field added above must be reset here too, or its value leaks from one
  // test into the next.
  static void reset(FakeDialogs* d) {
    code = 104;
    calls = 0;
    job.clear();
    report.clear();
    job_text.clear();
    busy_during_run = false;
    report_text = QStringLiteral("report line 1\nreport line 2");
    write_report = true;
    dialogs = d;
    version_calls = 0;
  }
};

void type_text(QPlainTextEdit* memo, const QString& text) {
  // Without the move to the end, the text would go in where the cursor stands, which need not be
  // after the existing text.
  memo->moveCursor(QTextCursor::End);
  memo->insertPlainText(text);  // an edit: sets the modified mark
}

// The title the window system shows, after Qt has read the "[*]"
// placeholder of the modified mark in the window title.
QString shown_title(QWidget* window) {
  // A window has no handle until it has been created, and showing it makes sure of that. Otherwise
  // the branch for a missing handle would be taken.
  window->show();
  return window->windowHandle() ? window->windowHandle()->title() : QStringLiteral("<no window>");
}

QString file_text(const QString& path) {
  QString text, error;
  // The marker keeps a file that cannot be read apart from one that is empty, so a comparison with
  // an empty text cannot pass by accident.
  if (!read_text_file(path, text, error)) return QStringLiteral("<unreadable>");
  return text;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each of its data rows, so every
// row has its own directory, dialogs and editor. A test queues answers, triggers menu actions,
// waits with finish_run() if a job was started, and then compares what the dialogs recorded. A
// slot with the suffix _data fills the table for the slot of the same name.
class FlowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void start_up();
  void main_menu_data();
  void main_menu();
  void settings_forms_texts();

  void titles_after_open_save_as_save_new();
  void titles_show_file_names_whole_data();
  void titles_show_file_names_whole();
  void new_on_unmodified_memo_keeps_file_name();
  void unsaved_changes_data();
  void unsaved_changes();
  void close_flows_data();
  void close_flows();
  void file_errors_keep_the_text();

  void run_saves_job_and_shows_report();
  void run_shows_report_also_after_failure();
  void run_in_working_directory();
  void over_long_path_is_refused();
  void unwritable_job_file_is_reported();
  void external_viewer();

  void viewer_choice_form();
  void working_dir_form();
  void font_for_all_three_memos();
  void save_report();
  void help_and_about();
  void library_version_box();

  void end_to_end_data();
  void end_to_end();

 private:
  // Looks the window up on each call, so it stays right in tests that replace editor_. A pointer
  // saved before such a change would dangle.
  Tvstup* vstup() { return editor_->vstup(); }
  // The order matters for destruction, which runs from the last member to the first: the editor
  // goes before the dialogs it was built on, and the directory goes last.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<FakeDialogs> dialogs_;
  std::unique_ptr<Editor> editor_;
};

// Editors made without a settings file keep their recent files in the
// test-mode settings, never in the user's own.
void FlowTest::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void FlowTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  dialogs_ = std::make_unique<FakeDialogs>();
  // Comes after the dialogs are made, since the record keeps a pointer to them.
  FakeRun::reset(dialogs_.get());
  editor_ = std::make_unique<Editor>(*dialogs_, Prover{FakeRun::run, FakeRun::version},
                                     dir_->filePath(QStringLiteral("settings.ini")));
  // Jobs and reports are written to the working directory, so this keeps them inside the temporary
  // directory, which is removed after the test.
  editor_->state.working_dir = dir_->path();
}

void FlowTest::cleanup() {
  // Fails a test in which the editor asked something that had no scripted answer. Tests can
  // therefore leave a queue empty to state that no dialog may open. The guard covers an init()
  // that failed before the dialogs existed.
  if (dialogs_) QCOMPARE(dialogs_->unexpected, QStringList{});
  editor_.reset();
  dialogs_.reset();
  dir_.reset();
}

void FlowTest::start_up() {
  // No settings path is given, so this checks the defaults of an editor without the settings file
  // that init() supplies.
  Editor fresh(*dialogs_, Prover{FakeRun::run, FakeRun::version});
  QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("TolvarEd"));
  QVERIFY(fresh.state.current_file_name.isEmpty());
  QVERIFY(fresh.state.working_dir.isEmpty());
  QVERIFY(fresh.state.use_internal_viewer);
  QVERIFY(!fresh.vstup()->modified());
  QVERIFY(fresh.vstup()->vstup_soubor->toPlainText().isEmpty());
  QCOMPARE(fresh.vstup()->windowTitle(), QStringLiteral("TolvarEd"));
  QCOMPARE(fresh.vystup()->windowTitle(), QString::fromUtf8("Výsledky..."));
  QCOMPARE(fresh.napoveda()->windowTitle(), QString::fromUtf8("Nápověda k programu TOLVAR..."));
  QCOMPARE(fresh.FNastav1()->windowTitle(), QString::fromUtf8("Zobrazení výsledků"));
  QCOMPARE(fresh.FNastav2()->windowTitle(), QString::fromUtf8("Pracovní adresář"));
  // Memos: the editor's is editable, the viewer's and the help's are not;
  // none wraps lines.
  QVERIFY(!fresh.vstup()->vstup_soubor->isReadOnly());
  QVERIFY(fresh.vystup()->vystup_soubor->isReadOnly());
  QVERIFY(fresh.napoveda()->Memo1->isReadOnly());
  for (QPlainTextEdit* memo : std::initializer_list<QPlainTextEdit*>{
           fresh.vstup()->vstup_soubor, fresh.vystup()->vystup_soubor, fresh.napoveda()->Memo1}) {
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(memo->font().pixelSize(), 13);
    // QFontInfo describes the font really in use after matching, while QFont holds the request.
    // The check therefore fails if a proportional font was substituted.
    QVERIFY(QFontInfo(memo->font()).fixedPitch());
  }
  QCOMPARE(fresh.FNastav1()->font().pixelSize(), 11);
  QCOMPARE(fresh.vstup()->font().pixelSize(), 13);
}

void FlowTest::main_menu_data() {
  QTest::addColumn<QString>("menu");    // caption of the menu-bar entry
  QTest::addColumn<QStringList>("items");  // "caption|shortcut", "-" for a separator
  QTest::newRow("Soubor") << QStringLiteral("&Soubor")
                          << QStringList{QString::fromUtf8("&Nový|Ctrl+N"), QStringLiteral("-"),
                                         QString::fromUtf8("&Otevřít...|Ctrl+O"),
                                         QString::fromUtf8("&Uložit|Ctrl+S"),
                                         QString::fromUtf8("Uložit &jako...|"),
                                         QString::fromUtf8("Nedávné soubo&ry|"), QStringLiteral("-"),
                                         QStringLiteral("&Konec|")};
  // An empty list stands for an entry that acts directly and opens no menu.
  QTest::newRow("TOLVAR") << QStringLiteral("&TOLVAR !") << QStringList{};
  QTest::newRow("Zastavit") << QStringLiteral("Za&stavit") << QStringList{};
  QTest::newRow("Zobrazit") << QStringLiteral("&Zobrazit")
                            << QStringList{QString::fromUtf8("&Výsledky|Ctrl+P"),
                                           QString::fromUtf8("&Důkaz|Ctrl+D"), QStringLiteral("-"),
                                           QStringLiteral("&Info o programu TOLVAR|"),
                                           QStringLiteral("Info o editoru|"), QStringLiteral("-"),
                                           QString::fromUtf8("&Nápovědu k TOLVARu|Ctrl+H")};
  QTest::newRow("Nastavit") << QStringLiteral("&Nastavit")
                            << QStringList{QString::fromUtf8("&Písmo...|"),
                                           QString::fromUtf8("Pracovní &adresář...|"),
                                           QString::fromUtf8("&Zobrazení výsledků...|")};
}

void FlowTest::main_menu() {
  QFETCH(QString, menu);
  QFETCH(QStringList, items);
  const QList<QAction*> bar = vstup()->menuBar()->actions();
  QStringList bar_texts;
  for (QAction* a : bar) bar_texts << a->text();
  // "Za&stavit" stops a running job and is the one entry added to the bar.
  QCOMPARE(bar_texts, (QStringList{QStringLiteral("&Soubor"), QStringLiteral("&TOLVAR !"),
                                   QStringLiteral("Za&stavit"), QStringLiteral("&Zobrazit"),
                                   QStringLiteral("&Nastavit")}));
  // The bar was compared as a whole first, so the caption is known to be there and the index is
  // valid.
  QAction* entry = bar.at(bar_texts.indexOf(menu));
  QStringList got;
  // An entry without a menu leaves the result empty, which matches the empty lists in the table.
  if (entry->menu()) {
    for (QAction* a : entry->menu()->actions())
      got << (a->isSeparator() ? QStringLiteral("-")
                               : a->text() + QLatin1Char('|') +
                                     a->shortcut().toString(QKeySequence::PortableText));
  }
  QCOMPARE(got, items);
}

void FlowTest::settings_forms_texts() {
  TFNastav1* f1 = editor_->FNastav1();
  QCOMPARE(f1->group->title(), QString::fromUtf8("Výstup z programu TOLVAR bude zobrazen"));
  QCOMPARE(f1->interni->text(), QString::fromUtf8("&interním prohlížečem"));
  QCOMPARE(f1->notepad->text(), QString::fromUtf8("poznámkovým blokem (&Notepad)"));
  QCOMPARE(f1->budiz->text(), QStringLiteral("&OK"));
  QCOMPARE(f1->storno->text(), QStringLiteral("&Storno"));
  // The default button is the one that Enter presses, so Enter accepts the form.
  QVERIFY(f1->budiz->isDefault());
  QVERIFY(f1->interni->isChecked());
  TFNastav2* f2 = editor_->FNastav2();
  QCOMPARE(f2->label->text(),
           QString::fromUtf8("Zadejte cestu k pracovnímu adresáři (zde se budou vytvářet dočasné TMP soubory):"));
  QCOMPARE(f2->cesta->maxLength(), 255);
  QCOMPARE(f2->budiz->text(), QStringLiteral("&OK"));
  QCOMPARE(f2->storno->text(), QStringLiteral("&Storno"));
  QVERIFY(f2->budiz->isDefault());
  QCOMPARE(editor_->vystup()->Soubor1->title(), QStringLiteral("&Soubor"));
  QStringList viewer_items;
  for (QAction* a : editor_->vystup()->Soubor1->actions())
    viewer_items << (a->isSeparator() ? QStringLiteral("-") : a->text());
  QCOMPARE(viewer_items, (QStringList{QString::fromUtf8("&Uložit..."), QStringLiteral("-"),
                                      QStringLiteral("&Konec")}));
}

void FlowTest::titles_after_open_save_as_save_new() {
  const QString first = dir_->filePath(QStringLiteral("prvni.IN"));
  const QString second = dir_->filePath(QStringLiteral("druhy.IN"));
  QString error;
  QVERIFY(write_text_file(first, QStringLiteral("list(sos).\nend_of_list."), error));

  dialogs_->open_names = {first};
  vstup()->Otevt1->trigger();
  // The title begins differently after opening and after saving under a new name. Both forms are
  // expected and must not be merged.
  QCOMPARE(vstup()->windowTitle(), QStringLiteral("TolvarEd [") + first + QLatin1Char(']'));
  QCOMPARE(vstup()->vstup_soubor->toPlainText(), QStringLiteral("list(sos).\nend_of_list."));
  QVERIFY(!vstup()->modified());
  QCOMPARE(editor_->state.current_file_name, first);
  QCOMPARE(dialogs_->file_dialog_titles.back(), QString::fromUtf8("Otevření souboru..."));

  dialogs_->save_names = {second};
  vstup()->Uloitjako1->trigger();
  QCOMPARE(vstup()->windowTitle(), QStringLiteral("Editor for TOLVAR [") + second + QLatin1Char(']'));
  QCOMPARE(editor_->state.current_file_name, second);
  QCOMPARE(file_text(second), QStringLiteral("list(sos).\nend_of_list."));
  QCOMPARE(dialogs_->file_dialog_titles.back(), QString::fromUtf8("Uložení souboru..."));

  type_text(vstup()->vstup_soubor, QStringLiteral("\n% more"));
  QVERIFY(vstup()->modified());
  // The name is known from Save As, so no dialog may open. The queue of names is empty here, and a
  // dialog would be noted as unexpected.
  vstup()->Uloit1->trigger();
  QVERIFY(!vstup()->modified());
  QCOMPARE(vstup()->windowTitle(), QStringLiteral("Editor for TOLVAR [") + second + QLatin1Char(']'));
  QCOMPARE(file_text(second), QStringLiteral("list(sos).\nend_of_list.\n% more"));
  // After Save As the editor works on the second file, so the first one must not receive the later
  // edit.
  QCOMPARE(file_text(first), QStringLiteral("list(sos).\nend_of_list."));

  // The text was just saved, so New clears it without a question. The file name stays in the
  // title, and it is still the target of a later save.
  vstup()->Nov1->trigger();
  QVERIFY(dialogs_->questions.empty());
  QCOMPARE(vstup()->windowTitle(), QStringLiteral("Editor for TOLVAR [") + second + QLatin1Char(']'));
  QVERIFY(vstup()->vstup_soubor->toPlainText().isEmpty());
}

// File names may hold "[*]", which Qt takes as the place of the modified
// mark in a window title; the titles show the path as it is all the same.
void FlowTest::titles_show_file_names_whole_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("plain") << QStringLiteral("uloha.IN");
  QTest::newRow("mark inside") << QStringLiteral("a[*]b.IN");
  QTest::newRow("two marks") << QStringLiteral("[*][*].IN");
  // The title puts a closing bracket after the name, so konec[* would complete a placeholder that
  // is not in the name itself.
  QTest::newRow("mark with the closing bracket") << QStringLiteral("konec[*");
}

void FlowTest::titles_show_file_names_whole() {
  QFETCH(QString, name);
  const QString path = dir_->filePath(name);
  QString error;
  QVERIFY(write_text_file(path, QStringLiteral("p."), error));
  dialogs_->open_names = {path};
  vstup()->Otevt1->trigger();
  // Compared with the title of the native window, because windowTitle() returns the string before
  // Qt has dealt with the placeholder.
  QCOMPARE(shown_title(vstup()), QStringLiteral("TolvarEd [") + path + QLatin1Char(']'));
  dialogs_->save_names = {path};
  vstup()->Uloitjako1->trigger();
  QCOMPARE(shown_title(vstup()), QStringLiteral("Editor for TOLVAR [") + path + QLatin1Char(']'));
  vstup()->TOLVAR1->trigger();
  // The run has to finish first, because it is what fills and shows the report viewer whose title
  // is checked next.
  QVERIFY(finish_run(vstup()));
  dialogs_->save_names = {path + QStringLiteral(".OUT")};
  editor_->vystup()->Uloit1->trigger();
  QCOMPARE(shown_title(editor_->vystup()),
           QString::fromUtf8("Výsledky... [") + path + QStringLiteral(".OUT]"));
  QCOMPARE(dialogs_->messages.size(), size_t(1));  // only the run's result
}

void FlowTest::new_on_unmodified_memo_keeps_file_name() {
  const QString path = dir_->filePath(QStringLiteral("uloha.IN"));
  QString error;
  QVERIFY(write_text_file(path, QStringLiteral("old."), error));
  dialogs_->open_names = {path};
  vstup()->Otevt1->trigger();
  vstup()->Nov1->trigger();  // unmodified: no question
  QVERIFY(dialogs_->questions.empty());
  QVERIFY(vstup()->vstup_soubor->toPlainText().isEmpty());
  QVERIFY(!vstup()->modified());
  // New clears the text but not the name, so saving afterwards replaces the contents of the file
  // opened before.
  QCOMPARE(editor_->state.current_file_name, path);
  type_text(vstup()->vstup_soubor, QStringLiteral("new."));
  vstup()->Uloit1->trigger();  // overwrites the same file, no dialog
  // The one recorded dialog is the one that opened the file. Saving must not add another.
  QVERIFY(dialogs_->file_dialog_titles.size() == 1);
  QCOMPARE(file_text(path), QStringLiteral("new."));
}

// New, Open and closing a modified text: the question, then what each
// answer does.  Yes without a file name goes through Save As; a cancelled
// Save As keeps the text and stops the action.
void FlowTest::unsaved_changes_data() {
  QTest::addColumn<QString>("action");      // "new" or "open"
  QTest::addColumn<bool>("has_name");       // a file name is known
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<QString>("save_as_name");  // "" = Save As cancelled
  QTest::addColumn<bool>("went_on");        // the action happened
  QTest::addColumn<bool>("saved");          // the text reached a file
  // Five answers for each of two actions give ten rows. An empty save_as_name means a cancelled
  // dialog where no file name is known, and goes unused where one is known.
  for (const char* action : {"new", "open"}) {
    auto name = [&](const char* what) { return QByteArray(action) + ": " + what; };
    QTest::newRow(name("cancel")) << action << true << Answer::Cancel << QString() << false << false;
    QTest::newRow(name("no")) << action << true << Answer::No << QString() << true << false;
    QTest::newRow(name("yes, known file")) << action << true << Answer::Yes << QString() << true << true;
    QTest::newRow(name("yes, save as")) << action << false << Answer::Yes
                                        << QStringLiteral("novy.IN") << true << true;
    QTest::newRow(name("yes, save as cancelled")) << action << false << Answer::Yes << QString()
                                                  << false << false;
  }
}

void FlowTest::unsaved_changes() {
  QFETCH(QString, action);
  QFETCH(bool, has_name);
  QFETCH(Answer, answer);
  QFETCH(QString, save_as_name);
  QFETCH(bool, went_on);
  QFETCH(bool, saved);

  const QString known = dir_->filePath(QStringLiteral("znamy.IN"));
  const QString other = dir_->filePath(QStringLiteral("jiny.IN"));
  QString error;
  QVERIFY(write_text_file(known, QStringLiteral("stary."), error));
  QVERIFY(write_text_file(other, QStringLiteral("jiny."), error));
  if (has_name) {
    dialogs_->open_names = {known};
    vstup()->Otevt1->trigger();
  }
  type_text(vstup()->vstup_soubor, QStringLiteral("zmena."));
  // Taken from the memo and not from the typed piece, because an opened file contributes its own
  // text: the memo then holds stary.zmena.
  const QString edited = vstup()->vstup_soubor->toPlainText();

  dialogs_->answers = {answer};
  QString target = has_name ? known : QString();
  if (!has_name && answer == Answer::Yes) {
    // An empty name is how a cancelled file dialog reports itself.
    dialogs_->save_names = {save_as_name.isEmpty() ? QString() : dir_->filePath(save_as_name)};
    if (!save_as_name.isEmpty()) target = dir_->filePath(save_as_name);
  }
  // Queued just for rows that get as far as the open dialog. If the editor went on after Cancel,
  // the dialog would find no name and cleanup() would fail the row.
  if (action == QStringLiteral("open") && went_on) dialogs_->open_names = {other};

  if (action == QStringLiteral("new"))
    vstup()->Nov1->trigger();
  else
    vstup()->Otevt1->trigger();

  QCOMPARE(dialogs_->questions.size(), size_t(1));
  QCOMPARE(dialogs_->questions[0].caption, QStringLiteral("Dotaz..."));
  QCOMPARE(dialogs_->questions[0].text, question_text());
  if (saved) QCOMPARE(file_text(target), edited);
  // When the text was not saved, the known file must still have its old contents, after No as well
  // as after Cancel.
  if (has_name && !saved) QCOMPARE(file_text(known), QStringLiteral("stary."));
  if (!went_on) {
    QCOMPARE(vstup()->vstup_soubor->toPlainText(), edited);
    // A stopped action must keep the modified mark too, or the next action would drop the text
    // without asking.
    QVERIFY(vstup()->modified());
  } else if (action == QStringLiteral("new")) {
    QVERIFY(vstup()->vstup_soubor->toPlainText().isEmpty());
    QVERIFY(!vstup()->modified());
  } else {
    QCOMPARE(vstup()->vstup_soubor->toPlainText(), QStringLiteral("jiny."));
    QCOMPARE(vstup()->windowTitle(), QStringLiteral("TolvarEd [") + other + QLatin1Char(']'));
    QVERIFY(!vstup()->modified());
  }
}

void FlowTest::close_flows_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<bool>("has_name");
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<bool>("save_as_given");
  QTest::addColumn<bool>("closes");
  // The answer is not used in this row: an unmodified text closes without a question, and
  // close_flows() queues none.
  QTest::newRow("unmodified") << false << false << Answer::Cancel << false << true;
  QTest::newRow("cancel") << true << true << Answer::Cancel << false << false;
  QTest::newRow("no") << true << true << Answer::No << false << true;
  QTest::newRow("yes, known file") << true << true << Answer::Yes << false << true;
  QTest::newRow("yes, save as") << true << false << Answer::Yes << true << true;
  QTest::newRow("yes, save as cancelled") << true << false << Answer::Yes << false << false;
}

void FlowTest::close_flows() {
  QFETCH(bool, modified);
  QFETCH(bool, has_name);
  QFETCH(Answer, answer);
  QFETCH(bool, save_as_given);
  QFETCH(bool, closes);
  const QString known = dir_->filePath(QStringLiteral("znamy.IN"));
  if (has_name) {
    QString error;
    QVERIFY(write_text_file(known, QStringLiteral("stary."), error));
    dialogs_->open_names = {known};
    vstup()->Otevt1->trigger();
  }
  if (modified) {
    type_text(vstup()->vstup_soubor, QStringLiteral("zmena."));
    // Queued for modified texts alone, so a question about an unmodified one would count as
    // unexpected.
    dialogs_->answers = {answer};
  }
  if (!has_name && answer == Answer::Yes)
    dialogs_->save_names = {save_as_given ? dir_->filePath(QStringLiteral("novy.IN")) : QString()};
  // The window has to be visible beforehand, since being hidden afterwards is the sign that it
  // closed.
  vstup()->show();
  vstup()->Konec1->trigger();
  QCOMPARE(dialogs_->questions.size(), size_t(modified ? 1 : 0));
  QCOMPARE(vstup()->isVisible(), !closes);
  if (!closes) QVERIFY(vstup()->vstup_soubor->toPlainText().contains(QStringLiteral("zmena.")));
  if (save_as_given) QVERIFY(file_text(dir_->filePath(QStringLiteral("novy.IN"))).contains(QStringLiteral("zmena.")));
}

void FlowTest::file_errors_keep_the_text() {
  type_text(vstup()->vstup_soubor, QStringLiteral("cenny text."));
  // Save As into a directory that does not exist.
  const QString bad = dir_->filePath(QStringLiteral("chybi/uloha.IN"));
  dialogs_->save_names = {bad};
  vstup()->Uloitjako1->trigger();
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QVERIFY(dialogs_->messages[0].text.startsWith(QStringLiteral("CHYBA: ")));
  QVERIFY(dialogs_->messages[0].text.contains(bad));
  QVERIFY(vstup()->modified());
  // A name is adopted after a successful save, not when it is chosen. Otherwise the next save
  // would go to the bad path without a dialog.
  QVERIFY(editor_->state.current_file_name.isEmpty());
  QCOMPARE(vstup()->windowTitle(), QStringLiteral("TolvarEd"));
  // New with Yes: the save fails, so the text stays.
  dialogs_->answers = {Answer::Yes};
  dialogs_->save_names = {bad};
  // No name is known, so Yes leads to Save As. That save fails, and New has to stop as it does
  // after a cancelled dialog.
  vstup()->Nov1->trigger();
  QCOMPARE(vstup()->vstup_soubor->toPlainText(), QStringLiteral("cenny text."));
  // Opening a file that cannot be read changes nothing.
  dialogs_->answers = {Answer::No};
  dialogs_->open_names = {dir_->filePath(QStringLiteral("none.IN"))};
  // The user has agreed to lose the text, yet it must survive. The editor may therefore not clear
  // the memo before the new file has been read.
  vstup()->Otevt1->trigger();
  QCOMPARE(vstup()->vstup_soubor->toPlainText(), QStringLiteral("cenny text."));
  QCOMPARE(vstup()->windowTitle(), QStringLiteral("TolvarEd"));
  // One message for each of the three failures: Save As, the save inside New, and Open.
  QCOMPARE(dialogs_->messages.size(), size_t(3));
}

void FlowTest::run_saves_job_and_shows_report() {
  const QString path = dir_->filePath(QStringLiteral("moje.IN"));
  dialogs_->save_names = {path};
  type_text(vstup()->vstup_soubor, QString::fromUtf8("list(sos).\n% žluťoučký\nend_of_list."));
  vstup()->Uloitjako1->trigger();
  // Leaves the memo ahead of the saved file, so the checks below can tell whether the job was made
  // from the memo or from the file.
  type_text(vstup()->vstup_soubor, QStringLiteral("\n% unsaved"));
  const QString title = vstup()->windowTitle();
  FakeRun::code = 104;

  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));

  QCOMPARE(FakeRun::calls, 1);
  // The job goes to a temporary file in the working directory and not to the user's file, which is
  // why running does not count as saving.
  QCOMPARE(QFile::decodeName(FakeRun::job), dir_->filePath(QStringLiteral("tolvar_i.tmp")));
  QCOMPARE(QFile::decodeName(FakeRun::report), dir_->filePath(QStringLiteral("tolvar_o.tmp")));
  QCOMPARE(FakeRun::job_text, QString::fromUtf8("list(sos).\n% žluťoučký\nend_of_list.\n% unsaved"));
  // Recorded inside run(), so it shows that the busy state was on during the call. The list of
  // calls adds that it was switched on once and off once.
  QVERIFY(FakeRun::busy_during_run);
  QCOMPARE(dialogs_->busy_calls, (std::vector<bool>{true, false}));
  // The run leaves the document alone.
  QVERIFY(vstup()->modified());
  QCOMPARE(vstup()->windowTitle(), title);
  QCOMPARE(editor_->state.current_file_name, path);
  QCOMPARE(file_text(path), QString::fromUtf8("list(sos).\n% žluťoučký\nend_of_list."));
  // The message, then the report in the internal viewer.
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("TOLVAR..."));
  // Code 104 stands for an emptied sos list, and code 103, used in the second run, for a stop by
  // max_proofs.
  QCOMPARE(dialogs_->messages[0].text, QString::fromUtf8("Hledání ukončeno - seznam SOS byl vyprázdněn."));
  QVERIFY(editor_->vystup()->isVisible());
  QCOMPARE(editor_->vystup()->vystup_soubor->toPlainText(), QStringLiteral("report line 1\nreport line 2"));

  // A second run replaces the viewer's text.
  FakeRun::report_text = QStringLiteral("second");
  FakeRun::code = 103;
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  QCOMPARE(dialogs_->messages.back().text,
           QString::fromUtf8("Důkaz(y) nalezen(y), hledání ukončeno díky parametru max_proofs."));
  QCOMPARE(editor_->vystup()->vystup_soubor->toPlainText(), QStringLiteral("second"));
  // Ctrl+P's item shows the same report again.
  editor_->vystup()->hide();
  // The viewer was hidden just before, so its being visible again is the work of this item. No new
  // run is needed for it.
  vstup()->V1->trigger();
  QVERIFY(editor_->vystup()->isVisible());
}

void FlowTest::run_shows_report_also_after_failure() {
  // An earlier report stays in the report file when the library cannot
  // write a new one; the viewer shows it.
  QString error;
  QVERIFY(write_text_file(dir_->filePath(QStringLiteral("tolvar_o.tmp")), QStringLiteral("earlier"), error));
  FakeRun::write_report = false;
  // The code for an output file that cannot be written. The editor reports it and still opens
  // whatever report is there.
  FakeRun::code = -2;
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QCOMPARE(dialogs_->messages[0].text, QString::fromUtf8("CHYBA: Nelze zapisovat do výstupního souboru !"));
  QCOMPARE(editor_->vystup()->vystup_soubor->toPlainText(), QStringLiteral("earlier"));
  // Without any report file: the code's message, then a clear error.
  QVERIFY(QFile::remove(dir_->filePath(QStringLiteral("tolvar_o.tmp"))));
  FakeRun::code = 0;
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  // One message from the first run and two from the second: the unknown code 0, then the report
  // file that could not be read.
  QCOMPARE(dialogs_->messages.size(), size_t(3));
  QCOMPARE(dialogs_->messages[1].text, QString::fromUtf8("CHYBA: Neznámý navratový kód !"));
  QVERIFY(dialogs_->messages[2].text.startsWith(QStringLiteral("CHYBA: ")));
  QVERIFY(dialogs_->messages[2].text.contains(dir_->filePath(QStringLiteral("tolvar_o.tmp"))));
}

void FlowTest::run_in_working_directory() {
  // With and without the final separator the files are the same.
  for (const QString& dir : {dir_->path(), dir_->path() + QDir::separator()}) {
    editor_->state.working_dir = dir;
    vstup()->TOLVAR1->trigger();
    QVERIFY(finish_run(vstup()));
    QCOMPARE(QFile::decodeName(FakeRun::job), dir_->path() + QStringLiteral("/tolvar_i.tmp"));
    QCOMPARE(QFile::decodeName(FakeRun::report), dir_->path() + QStringLiteral("/tolvar_o.tmp"));
  }
  // Empty: the current directory.
  const QString cwd = QDir::currentPath();
  QVERIFY(QDir::setCurrent(dir_->path()));
  // With an empty directory the names are passed without a path, which is why the process
  // directory was moved to the temporary one: the files still end up there.
  editor_->state.working_dir.clear();
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  // Restored ahead of the comparisons, which leave the function when they fail and would otherwise
  // keep later tests in a directory that is removed.
  QDir::setCurrent(cwd);
  QCOMPARE(FakeRun::job, QByteArray("tolvar_i.tmp"));
  QCOMPARE(FakeRun::report, QByteArray("tolvar_o.tmp"));
  // Two runs in the loop and one here, each with its own result message.
  QCOMPARE(FakeRun::calls, 3);
  QCOMPARE(dialogs_->messages.size(), size_t(3));
}

void FlowTest::over_long_path_is_refused() {
  // The working-directory field holds 255 characters; with the file name
  // the path is longer than the library takes.
  const QString long_dir = dir_->path() + QLatin1Char('/') +
                           QString(255 - dir_->path().size() - 1, QLatin1Char('d'));
  // Fixes the length that the filler was computed for. A directory of 20 characters gets a slash
  // and 234 letters: 20 + 1 + 234 = 255.
  QCOMPARE(long_dir.size(), 255);
  editor_->state.working_dir = long_dir;
  type_text(vstup()->vstup_soubor, QStringLiteral("list(sos).\nend_of_list."));
  vstup()->TOLVAR1->trigger();
  // No job is started here, so the wait ends at once. It is kept so that a job started by mistake
  // would be finished before the checks.
  QVERIFY(finish_run(vstup()));
  QCOMPARE(FakeRun::calls, 0);
  // The path is refused before the busy state is set. This differs from a job file that cannot be
  // written, where the state goes on and off again.
  QVERIFY(dialogs_->busy_calls.empty());
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("TOLVAR..."));
  QCOMPARE(dialogs_->messages[0].text, long_path_message(long_dir + QStringLiteral("/tolvar_i.tmp")));
  QVERIFY(!editor_->vystup()->isVisible());
  // A short working directory runs.
  editor_->state.working_dir = dir_->path();
  // A refusal must leave the editor able to run, so the same text is tried again from a usable
  // directory.
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  QCOMPARE(FakeRun::calls, 1);
}

void FlowTest::unwritable_job_file_is_reported() {
  editor_->state.working_dir = dir_->filePath(QStringLiteral("neexistuje"));
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  QCOMPARE(FakeRun::calls, 0);
  // Writing the job file happens within the busy state, so a failure there has to clear it again
  // although the prover was not called.
  QCOMPARE(dialogs_->busy_calls, (std::vector<bool>{true, false}));
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QVERIFY(dialogs_->messages[0].text.startsWith(QStringLiteral("CHYBA: ")));
  QVERIFY(dialogs_->messages[0].text.contains(QStringLiteral("tolvar_i.tmp")));
}

void FlowTest::external_viewer() {
  editor_->state.use_internal_viewer = false;
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  QCOMPARE(dialogs_->started.size(), size_t(1));
  // Asks viewer_command() for the expected call, so the test does not repeat its program name.
  // What it checks is that the report's path is used and the command is started as given.
  const ViewerCommand expected = viewer_command(dir_->filePath(QStringLiteral("tolvar_o.tmp")));
  QCOMPARE(dialogs_->started[0].first, expected.program);
  QCOMPARE(dialogs_->started[0].second, expected.arguments);
  QVERIFY(!editor_->vystup()->isVisible());
  QCOMPARE(dialogs_->messages.size(), size_t(1));  // only the result
  // A viewer that cannot be started is reported.
  dialogs_->start_succeeds = false;
  // Opens the report again without a run, so the second message comes from the viewer alone.
  vstup()->V1->trigger();
  QCOMPARE(dialogs_->messages.size(), size_t(2));
  QCOMPARE(dialogs_->messages[1].text, viewer_start_error_message(expected.program));
}

void FlowTest::viewer_choice_form() {
  // OK after choosing Notepad stores the choice; the next opening shows it.
  dialogs_->on_exec = [](QDialog& d) {
    // The cast relies on the menu item opening this very form. The names compared at the end of
    // the test confirm it for the three openings.
    auto& f = static_cast<TFNastav1&>(d);
    QVERIFY(f.interni->isChecked());
    f.notepad->setChecked(true);
    f.budiz->click();
  };
  vstup()->Vsledky1->trigger();
  QVERIFY(!editor_->state.use_internal_viewer);
  // Storno leaves it, even after the radio buttons were changed.
  dialogs_->on_exec = [](QDialog& d) {
    auto& f = static_cast<TFNastav1&>(d);
    QVERIFY(f.notepad->isChecked());
    f.interni->setChecked(true);
    f.storno->click();
  };
  // Storno has to discard the changed button. The form object may be used again, so its buttons
  // must be set from the stored value at each opening, which the third round checks.
  vstup()->Vsledky1->trigger();
  QVERIFY(!editor_->state.use_internal_viewer);
  // Opening again shows the stored value, not the abandoned one.
  dialogs_->on_exec = [](QDialog& d) {
    auto& f = static_cast<TFNastav1&>(d);
    QVERIFY(f.notepad->isChecked());
    f.interni->setChecked(true);
    f.budiz->click();
  };
  vstup()->Vsledky1->trigger();
  QVERIFY(editor_->state.use_internal_viewer);
  // Three openings of the same form, recorded by object name, and no other form.
  QCOMPARE(dialogs_->executed, (std::vector<QString>(3, QStringLiteral("FNastav1"))));
}

void FlowTest::working_dir_form() {
  editor_->state.working_dir = QStringLiteral("/stary");
  // The blanks at both ends and inside the path show that nothing is trimmed on the way into the
  // state.
  const QString typed = QStringLiteral("  /nova cesta/ ");
  dialogs_->on_exec = [&](QDialog& d) {
    auto& f = static_cast<TFNastav2&>(d);
    QCOMPARE(f.cesta->text(), QStringLiteral("/stary"));
    f.cesta->setText(typed);
    f.budiz->click();
  };
  vstup()->Pracovnadres1->trigger();
  QCOMPARE(editor_->state.working_dir, typed);  // stored unchanged
  dialogs_->on_exec = [&](QDialog& d) {
    auto& f = static_cast<TFNastav2&>(d);
    QCOMPARE(f.cesta->text(), typed);
    f.cesta->setText(QStringLiteral("/jina"));
    f.storno->click();
  };
  vstup()->Pracovnadres1->trigger();
  // Storno keeps the earlier path although the field already held /jina.
  QCOMPARE(editor_->state.working_dir, typed);
  // The field takes no more than 255 characters.
  dialogs_->on_exec = [](QDialog& d) {
    auto& f = static_cast<TFNastav2&>(d);
    f.cesta->clear();
    // Typed key by key, as a user would do it. Of the 300 characters the first 255 are taken and
    // the rest are ignored by the field.
    QTest::keyClicks(f.cesta, QString(300, QLatin1Char('x')));
    f.budiz->click();
  };
  vstup()->Pracovnadres1->trigger();
  QCOMPARE(editor_->state.working_dir, QString(255, QLatin1Char('x')));
  QCOMPARE(dialogs_->executed, (std::vector<QString>(3, QStringLiteral("FNastav2"))));
}

void FlowTest::font_for_all_three_memos() {
  const QFont before = vstup()->vstup_soubor->font();
  QFont chosen(QStringLiteral("DejaVu Serif"));
  chosen.setPixelSize(21);
  chosen.setItalic(true);
  dialogs_->font_answer = chosen;
  vstup()->Pismo1->trigger();
  QCOMPARE(dialogs_->font_initials.size(), size_t(1));
  // The font dialog starts from the font of the editor's memo. The other two memos then follow the
  // choice, although they belong to other windows.
  QCOMPARE(dialogs_->font_initials[0], before);
  QCOMPARE(vstup()->vstup_soubor->font(), chosen);
  QCOMPARE(editor_->vystup()->vystup_soubor->font(), chosen);
  QCOMPARE(editor_->napoveda()->Memo1->font(), chosen);
  // Cancelled: nothing changes; the dialog starts from the memo's font.
  dialogs_->font_answer.reset();
  vstup()->Pismo1->trigger();
  QCOMPARE(dialogs_->font_initials[1], chosen);
  QCOMPARE(editor_->napoveda()->Memo1->font(), chosen);
}

void FlowTest::save_report() {
  FakeRun::report_text = QStringLiteral("----- report -----\nline");
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  Tvystup* viewer = editor_->vystup();
  // A cancelled dialog must leave the viewer's title without a file name.
  dialogs_->save_names = {QString()};
  viewer->Uloit1->trigger();
  QCOMPARE(viewer->windowTitle(), QString::fromUtf8("Výsledky..."));
  const QString path = dir_->filePath(QStringLiteral("vysledek.OUT"));
  dialogs_->save_names = {path};
  viewer->Uloit1->trigger();
  QCOMPARE(dialogs_->file_dialog_specs.back().title, QString::fromUtf8("Uložení výsledku do souboru..."));
  // Files saved from the viewer get the ending OUT when the user types none.
  QCOMPARE(dialogs_->file_dialog_specs.back().default_suffix, QStringLiteral("OUT"));
  QCOMPARE(file_text(path), QStringLiteral("----- report -----\nline"));
  QCOMPARE(viewer->windowTitle(), QString::fromUtf8("Výsledky... [") + path + QLatin1Char(']'));
  viewer->Konec1->trigger();
  // The item closes the viewer window and not the editor.
  QVERIFY(!viewer->isVisible());
}

void FlowTest::help_and_about() {
  vstup()->N6->trigger();
  QVERIFY(editor_->napoveda()->isVisible());
  // The help must not block the editor, so that it can stay open while a job is written.
  QVERIFY(!editor_->napoveda()->isModal());
  const QString help = editor_->napoveda()->Memo1->toPlainText();
  for (const char* piece : {"Stručná nápověda k programu TOLVAR", "README", "<->", "exists",
                            "formula_list(usable).", "formula_list(sos).", "set(prolog_style_variables).",
                            "set(binary_res).", "assign(max_seconds, 60).", "print_kept", "max_proofs"})
    QVERIFY2(help.contains(QString::fromUtf8(piece)), piece);
  vstup()->Infooeditoru1->trigger();
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("Info o editoru"));
  QCOMPARE(dialogs_->messages[0].text, about_text());
  vstup()->N4->trigger();
  // The item calls the version function directly, without a job, so there is nothing to wait for.
  QCOMPARE(FakeRun::version_calls, 1);
}

// The library's version box comes through the editor's dialogs.
void FlowTest::library_version_box() {
  editor_.reset();
  // Without a prover argument the editor uses the real library. The old editor is released first,
  // so that two of them never exist on the same dialogs.
  editor_ = std::make_unique<Editor>(*dialogs_);
  editor_->vstup()->N4->trigger();
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  // The box comes from the library, which knows no editor window, so it is shown without a parent.
  QVERIFY(dialogs_->messages[0].parent == nullptr);
  QVERIFY(!dialogs_->messages[0].caption.isEmpty());
  QVERIFY(dialogs_->messages[0].text.contains(QStringLiteral("3.0.4")));
}

void FlowTest::end_to_end_data() {
  QTest::addColumn<QString>("job");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("report_lines");  // lines the report must hold
  QTest::newRow("sos empty") << QStringLiteral("list(sos).\nend_of_list.")
                             << QString::fromUtf8("Hledání ukončeno - seznam SOS byl vyprázdněn.")
                             << QStringList{QStringLiteral("----- Tolvar 3.0.4, August 1995 -----"),
                                            QStringLiteral("Search stopped because sos empty.")};
  // The clauses p and -p resolve to the empty clause, which is a proof, and the search then stops
  // at its limit on proofs.
  QTest::newRow("proof") << QStringLiteral(
                                "set(binary_res).\nlist(usable).\np.\nend_of_list.\nlist(sos).\n-p.\nend_of_list.")
                         << QString::fromUtf8("Důkaz(y) nalezen(y), hledání ukončeno díky parametru max_proofs.")
                         << QStringList{QStringLiteral("---------------- PROOF ----------------"),
                                        QStringLiteral("Search stopped by max_proofs option.")};
  // Two unknown flags show that reading goes on after the first error, since the report counts
  // both.
  QTest::newRow("input errors") << QStringLiteral("set(no_such_flag).\nset(no_such_flag_either).")
                                << QString::fromUtf8("CHYBA: Chyba/chyby ve vstupním souboru !")
                                << QStringList{QStringLiteral("2 input errors were found.")};
}

// A real job through the library: the message shown and the report text
// in the viewer.
void FlowTest::end_to_end() {
  QFETCH(QString, job);
  QFETCH(QString, message);
  QFETCH(QStringList, report_lines);
  editor_.reset();
  editor_ = std::make_unique<Editor>(*dialogs_);
  // The editor was replaced, so the working directory set in init() is gone and has to be set
  // again before the run.
  editor_->state.working_dir = dir_->path();
  type_text(vstup()->vstup_soubor, job);
  vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(vstup()));
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QCOMPARE(dialogs_->messages[0].caption, QStringLiteral("TOLVAR..."));
  QCOMPARE(dialogs_->messages[0].text, message);
  const QString shown = editor_->vystup()->vystup_soubor->toPlainText();
  // The viewer must show the report file unchanged, so the line checks below hold for the file as
  // well.
  QCOMPARE(shown, file_text(dir_->filePath(QStringLiteral("tolvar_o.tmp"))));
  const QStringList lines = shown.split(QLatin1Char('\n'));
  QCOMPARE(lines.first(), QStringLiteral("----- Tolvar 3.0.4, August 1995 -----"));
  // The third line repeats the two paths, which shows that the library received them exactly as
  // the editor built them.
  QCOMPARE(lines.at(2), QStringLiteral("Input file was \"") + dir_->filePath(QStringLiteral("tolvar_i.tmp")) +
                            QStringLiteral("\", Output file was \"") +
                            dir_->filePath(QStringLiteral("tolvar_o.tmp")) + QStringLiteral("\"."));
  for (const QString& line : report_lines) QVERIFY2(lines.contains(line), qPrintable(line));
}

// Supplies main() with an application object and runs the slots. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(FlowTest)
#include "test_flows.moc"
