// The temporary files of a run in a folder other users can write to: a
// symbolic link, a hard link, a directory, a pipe or another user's file
// planted at either name is refused (the file behind it stays as it was),
// both by the file functions and by a run from the editor's menu, with a
// Czech message that names the file and the reason.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "fake_dialogs.h"
#include "forms.h"
#include "temp_files.h"

using namespace tolvar::editor;
using tolvar::editor::testing::FakeDialogs;
using tolvar::editor::testing::finish_run;

// Makes the enum usable as a column type of the test tables, whose values QFETCH reads back
// through the metatype system. The macro must stand outside every namespace, hence the fully
// qualified name.
Q_DECLARE_METATYPE(tolvar::editor::TempRefusal)

namespace {

// What is planted at a temporary file's name before the editor uses it.
enum class Plant { Nothing, OwnFile, SymbolicLink, DanglingLink, Directory, HardLink, Pipe, ForeignFile };

// The text of the victim file and also of a foreign file, so one comparison shows whether either
// was written to.
const QByteArray TARGET_TEXT = "the victim's file\n";

// Opens through links like any ordinary reader. The marker returned on failure differs from
// TARGET_TEXT, so a victim file that has vanished fails the comparison too.
QByteArray file_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll();
}

// Sets up files with plain QFile, without the checks under test, and follows links. A short write
// counts as failure.
bool write_plain(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Plants `what` at `name` in `dir`; files a planted link would lead to are
// `victim` (existing) and `absent` (a name a dangling link points at).
bool plant(Plant what, const QString& name, const QString& victim, const QString& absent) {
  // The POSIX calls below need the name as bytes in the file system's encoding.
  const QByteArray at = QFile::encodeName(name);
  switch (what) {
    case Plant::Nothing: return true;
    // The old text is 50 bytes and the new one, "set(binary_res).\n", is 17. If the file were not
    // cut to length, the old tail would remain and the comparison of contents would fail.
    case Plant::OwnFile: return write_plain(name, "old contents of our own file, longer than the new\n");
    case Plant::SymbolicLink: return ::symlink(QFile::encodeName(victim).constData(), at.constData()) == 0;
    // Nothing exists at the link's end. An open that creates files and follows links would make
    // `absent`, which is why the tests check that it is still missing.
    case Plant::DanglingLink: return ::symlink(QFile::encodeName(absent).constData(), at.constData()) == 0;
    case Plant::Directory: return QDir().mkdir(name);
    // A second hard link is a regular file of the same owner. Only its link count, now 2, tells it
    // from an ordinary file.
    case Plant::HardLink: return ::link(QFile::encodeName(victim).constData(), at.constData()) == 0;
    // A plain open of a pipe for reading or writing waits for the other end, so code that opened
    // it without care would hang the test instead of failing it.
    case Plant::Pipe: return ::mkfifo(at.constData(), 0600) == 0;
    case Plant::ForeignFile:
      // Giving a file to another user needs root, so the tests skip this row for other users.
      return write_plain(name, TARGET_TEXT) && ::chown(at.constData(), 4242, 4242) == 0;
  }
  // Reached by no enumerator; it only gives the function a return value on the path after the
  // switch.
  return false;
}

bool is_root() { return ::geteuid() == 0; }

// A stand-in for the prover that writes its report through the name it is
// given, as the library does; `replace_with_link` plants a link at the
// report's name while it runs.
struct FakeProver {
  // The prover is passed as plain functions without an object, so what a test sets or counts has
  // to be static. init() resets both members, and the tests read the counter after finish_run().
  static inline int calls = 0;
  static inline QString link_target;
  static int run(const char*, const char* report) {
    ++calls;
    // With a target set, the report prepared for the run is removed and a link put in its place.
    // The fopen below follows that link, so the report text ends up in link_target.
    if (!link_target.isEmpty()) {
      ::unlink(report);
      if (::symlink(QFile::encodeName(link_target).constData(), report) != 0) return -2;
    }
    std::FILE* fp = std::fopen(report, "w");
    if (!fp) return -2;
    std::fputs("report of the fake prover\n", fp);
    std::fclose(fp);
    // The editor shows this code as the message that the SOS list was emptied, which the test of a
    // link planted during the run expects.
    return 104;
  }
  static int version() { return 300; }
};

}  // namespace

// The first group calls the file functions directly, the second goes through an editor's menu, and
// the last checks the message texts alone. The tests with an editor build it themselves, after the
// FakeDialogs it uses, so that it is destroyed before them.
class TempFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();

  void write_refuses_what_is_planted_data();
  void write_refuses_what_is_planted();
  void read_refuses_what_is_planted_data();
  void read_refuses_what_is_planted();
  void new_file_is_private();

  void run_refuses_planted_names_data();
  void run_refuses_planted_names();
  void link_planted_during_the_run_is_reported();
  void showing_the_report_refuses_a_link();
  void external_viewer_is_not_started_on_a_link();
  void real_library_does_not_write_through_a_link();

  void messages_name_the_file_and_the_reason_data();
  void messages_name_the_file_and_the_reason();

 private:
  QString path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
  std::unique_ptr<QTemporaryDir> dir_;
  // victim_ exists with TARGET_TEXT from the start of each test; absent_ is only a name, and no
  // file may appear there.
  QString victim_, absent_;
};

void TempFilesTest::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// Runs before each row of a table as well, so a row never meets what an earlier one planted:
// assigning the new folder deletes the old one with its contents.
void TempFilesTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  victim_ = path("victim.txt");
  absent_ = path("absent.txt");
  QVERIFY(write_plain(victim_, TARGET_TEXT));
  FakeProver::calls = 0;
  FakeProver::link_target.clear();
}

// Only an empty name and the user's own ordinary file may be written. Both kinds of symbolic link
// give the same refusal, whether or not their target exists.
void TempFilesTest::write_refuses_what_is_planted_data() {
  QTest::addColumn<Plant>("planted");
  QTest::addColumn<TempRefusal>("refusal");
  QTest::newRow("nothing") << Plant::Nothing << TempRefusal::None;
  QTest::newRow("own file") << Plant::OwnFile << TempRefusal::None;
  QTest::newRow("symbolic link") << Plant::SymbolicLink << TempRefusal::Link;
  QTest::newRow("dangling link") << Plant::DanglingLink << TempRefusal::Link;
  QTest::newRow("directory") << Plant::Directory << TempRefusal::NotRegular;
  QTest::newRow("hard link") << Plant::HardLink << TempRefusal::HardLink;
  QTest::newRow("pipe") << Plant::Pipe << TempRefusal::NotRegular;
  QTest::newRow("another user's file") << Plant::ForeignFile << TempRefusal::ForeignOwner;
}

void TempFilesTest::write_refuses_what_is_planted() {
  QFETCH(Plant, planted);
  QFETCH(TempRefusal, refusal);
  // Skipped before planting, because the chown in plant() would fail and look like a failure of
  // the test.
  if (planted == Plant::ForeignFile && !is_root()) QSKIP("needs root to give a file to another user");
  const QString name = path("tolvar_i.tmp");
  QVERIFY(plant(planted, name, victim_, absent_));
  const TempFileStatus status = write_temp_file(name, "set(binary_res).\n");
  QCOMPARE(status.refusal, refusal);
  QCOMPARE(file_bytes(victim_), TARGET_TEXT);
  // The dangling link would have led a write here. QFile::exists follows links, so it reports on
  // the target itself.
  QVERIFY(!QFile::exists(absent_));
  if (refusal == TempRefusal::None) {
    QCOMPARE(file_bytes(name), QByteArray("set(binary_res).\n"));
  } else {
    QFileInfo info(name);
    // A refusal must leave the planted entry where it is and not replace it with a new file.
    // isSymLink looks at the entry itself, so it holds for the dangling link too.
    QVERIFY(info.isSymLink() || info.isDir() || planted == Plant::HardLink || planted == Plant::Pipe ||
            planted == Plant::ForeignFile);
    // This row runs as root, whom the file's permissions would not stop. The unchanged text shows
    // that the owner was checked before anything was written.
    if (planted == Plant::ForeignFile) QCOMPARE(file_bytes(name), TARGET_TEXT);
  }
}

void TempFilesTest::read_refuses_what_is_planted_data() {
  QTest::addColumn<Plant>("planted");
  QTest::addColumn<TempRefusal>("refusal");
  QTest::newRow("own file") << Plant::OwnFile << TempRefusal::None;
  QTest::newRow("symbolic link") << Plant::SymbolicLink << TempRefusal::Link;
  QTest::newRow("directory") << Plant::Directory << TempRefusal::NotRegular;
  QTest::newRow("pipe") << Plant::Pipe << TempRefusal::NotRegular;
  QTest::newRow("another user's file") << Plant::ForeignFile << TempRefusal::ForeignOwner;
  // A missing file is an error of the system when reading, whereas write_temp_file creates it and
  // reports no refusal.
  QTest::newRow("missing") << Plant::Nothing << TempRefusal::System;
}

void TempFilesTest::read_refuses_what_is_planted() {
  QFETCH(Plant, planted);
  QFETCH(TempRefusal, refusal);
  if (planted == Plant::ForeignFile && !is_root()) QSKIP("needs root to give a file to another user");
  const QString name = path("tolvar_o.tmp");
  QVERIFY(plant(planted, name, victim_, absent_));
  // The buffer starts filled, so the check for emptiness below shows that a refused read clears it
  // and leaves no old text for the caller.
  QByteArray bytes = "left over";
  const TempFileStatus status = read_temp_file(name, bytes);
  QCOMPARE(status.refusal, refusal);
  // check_temp_file must come to the same verdict as the read, since it serves callers that do not
  // read the contents themselves.
  QCOMPARE(check_temp_file(name).refusal, refusal);
  if (refusal == TempRefusal::None)
    QCOMPARE(bytes, file_bytes(name));
  else
    QVERIFY(bytes.isEmpty());
}

void TempFilesTest::new_file_is_private() {
  const QString name = path("tolvar_i.tmp");
  QVERIFY(write_temp_file(name, "p.\n").ok());
  struct stat st;
  QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
  // The mask keeps the nine permission bits; 0600 lets the owner read and write and gives group
  // and others nothing.
  QCOMPARE(int(st.st_mode & 0777), 0600);
  // The report file made for a run is private as well.
  ReportFileGuard guard;
  // prepare() already creates the report file, before any prover has run, so its mode can be
  // checked at once.
  QVERIFY(guard.prepare(path("tolvar_o.tmp")).ok());
  QCOMPARE(::stat(QFile::encodeName(path("tolvar_o.tmp")).constData(), &st), 0);
  QCOMPARE(int(st.st_mode & 0777), 0600);
}

// "TOLVAR !" with something planted at the job's or the report's name:
// the prover is not called, nothing is written through the name, the user
// is told which file and why.
void TempFilesTest::run_refuses_planted_names_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<Plant>("planted");
  QTest::addColumn<QString>("reason");  // in the message
  // Two names with four plants each give eight rows, tagged for example "tolvar_i.tmp: hard link".
  // The job's and the report's name must be guarded alike.
  for (const char* name : {"tolvar_i.tmp", "tolvar_o.tmp"}) {
    auto row = [&](const char* what) { return QByteArray(name) + ": " + what; };
    QTest::newRow(row("link")) << QString::fromLatin1(name) << Plant::SymbolicLink
                               << QString::fromUtf8("je symbolický odkaz");
    QTest::newRow(row("dangling link")) << QString::fromLatin1(name) << Plant::DanglingLink
                                        << QString::fromUtf8("je symbolický odkaz");
    QTest::newRow(row("directory")) << QString::fromLatin1(name) << Plant::Directory
                                    << QString::fromUtf8("není obyčejný soubor");
    QTest::newRow(row("hard link")) << QString::fromLatin1(name) << Plant::HardLink
                                    << QString::fromUtf8("pevný odkaz");
  }
}

void TempFilesTest::run_refuses_planted_names() {
  QFETCH(QString, name);
  QFETCH(Plant, planted);
  QFETCH(QString, reason);
  FakeDialogs dialogs;
  Editor editor(dialogs, Prover{FakeProver::run, FakeProver::version}, path("settings.ini"));
  editor.state.working_dir = dir_->path();
  // Planted before the run starts, so the refusal has to come from the checks the editor makes
  // ahead of calling the prover.
  QVERIFY(plant(planted, dir_->filePath(name), victim_, absent_));
  editor.vstup()->vstup_soubor->setPlainText(QStringLiteral("list(sos).\nend_of_list."));
  editor.vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(editor.vstup()));

  QCOMPARE(FakeProver::calls, 0);
  QCOMPARE(file_bytes(victim_), TARGET_TEXT);
  QVERIFY(!QFile::exists(absent_));
  // A refused run must still end the busy state it began.
  QCOMPARE(dialogs.busy_calls, (std::vector<bool>{true, false}));
  QCOMPARE(dialogs.messages.size(), size_t(1));
  const QString text = dialogs.messages[0].text;
  QCOMPARE(dialogs.messages[0].caption, QStringLiteral("TOLVAR..."));
  // The message starts with the full path, so the user can find the file to remove.
  QVERIFY2(text.startsWith(QStringLiteral("CHYBA: Dočasný soubor \"") + dir_->filePath(name) + QLatin1Char('"')),
           qPrintable(text));
  QVERIFY2(text.contains(reason), qPrintable(text));
  QVERIFY2(text.contains(QString::fromUtf8("TOLVAR nebyl spuštěn !")), qPrintable(text));
  QVERIFY(!editor.vystup()->isVisible());
  QCOMPARE(dialogs.unexpected, QStringList{});
}

// A link that appears at the report's name while the prover runs cannot
// be undone, but the user is told and the viewer shows nothing through it.
void TempFilesTest::link_planted_during_the_run_is_reported() {
  FakeDialogs dialogs;
  Editor editor(dialogs, Prover{FakeProver::run, FakeProver::version}, path("settings.ini"));
  editor.state.working_dir = dir_->path();
  // Set after init() cleared it, and before the run starts, since the fake prover reads it during
  // its call.
  FakeProver::link_target = path("elsewhere.txt");
  editor.vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(editor.vstup()));
  QCOMPARE(FakeProver::calls, 1);
  // The prover did finish, so its result message comes first and the notice about the replaced
  // report second.
  QCOMPARE(dialogs.messages.size(), size_t(2));
  QCOMPARE(dialogs.messages[0].text, QString::fromUtf8("Hledání ukončeno - seznam SOS byl vyprázdněn."));
  QVERIFY2(dialogs.messages[1].text.contains(QString::fromUtf8("byl během běhu TOLVARu nahrazen")),
           qPrintable(dialogs.messages[1].text));
  QVERIFY(!editor.vystup()->isVisible());
  QVERIFY(editor.vystup()->vystup_soubor->toPlainText().isEmpty());
}

void TempFilesTest::showing_the_report_refuses_a_link() {
  FakeDialogs dialogs;
  Editor editor(dialogs, Prover{FakeProver::run, FakeProver::version}, path("settings.ini"));
  editor.state.working_dir = dir_->path();
  QVERIFY(plant(Plant::SymbolicLink, path("tolvar_o.tmp"), victim_, absent_));
  // V1 shows the report without starting a run, so the name has to be checked on this path
  // separately.
  editor.vstup()->V1->trigger();
  QCOMPARE(dialogs.messages.size(), size_t(1));
  QVERIFY(dialogs.messages[0].text.contains(QString::fromUtf8("je symbolický odkaz, výsledky nebyly zobrazeny !")));
  QVERIFY(editor.vystup()->vystup_soubor->toPlainText().isEmpty());
  QVERIFY(!editor.vystup()->isVisible());
}

void TempFilesTest::external_viewer_is_not_started_on_a_link() {
  FakeDialogs dialogs;
  Editor editor(dialogs, Prover{FakeProver::run, FakeProver::version}, path("settings.ini"));
  editor.state.working_dir = dir_->path();
  // Turns V1 to the external program, which would open the name by itself. The editor therefore
  // has to refuse before starting it.
  editor.state.use_internal_viewer = false;
  QVERIFY(plant(Plant::SymbolicLink, path("tolvar_o.tmp"), victim_, absent_));
  editor.vstup()->V1->trigger();
  QVERIFY(dialogs.started.empty());
  QCOMPARE(dialogs.messages.size(), size_t(1));
  QVERIFY(dialogs.messages[0].text.contains(QString::fromUtf8("je symbolický odkaz")));
  // The report file of a run is a plain file again: the viewer starts.
  QVERIFY(QFile::remove(path("tolvar_o.tmp")));
  QVERIFY(write_plain(path("tolvar_o.tmp"), "report\n"));
  editor.vstup()->V1->trigger();
  QCOMPARE(dialogs.started.size(), size_t(1));
}

// The same through the prover library itself: its report never reaches
// the file a link planted at the report's name points to.
void TempFilesTest::real_library_does_not_write_through_a_link() {
  FakeDialogs dialogs;
  Editor editor(dialogs, library_prover(), path("settings.ini"));
  editor.state.working_dir = dir_->path();
  QVERIFY(plant(Plant::SymbolicLink, path("tolvar_o.tmp"), victim_, absent_));
  editor.vstup()->vstup_soubor->setPlainText(QStringLiteral("list(sos).\nend_of_list."));
  editor.vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(editor.vstup()));
  QCOMPARE(file_bytes(victim_), TARGET_TEXT);
  // One message means that the refusal replaced the result of a run.
  QCOMPARE(dialogs.messages.size(), size_t(1));
  QVERIFY(dialogs.messages[0].text.contains(QString::fromUtf8("je symbolický odkaz")));
  // With the link gone the same job runs and writes its report.
  QVERIFY(QFile::remove(path("tolvar_o.tmp")));
  editor.vstup()->TOLVAR1->trigger();
  QVERIFY(finish_run(editor.vstup()));
  // The messages were not cleared between the two runs, so the second run's result stands at index
  // 1.
  QCOMPARE(dialogs.messages.size(), size_t(2));
  QCOMPARE(dialogs.messages[1].text, QString::fromUtf8("Hledání ukončeno - seznam SOS byl vyprázdněn."));
  QVERIFY(editor.vystup()->vystup_soubor->toPlainText().startsWith(
      QStringLiteral("----- Tolvar 3.0.4, August 1995 -----")));
  QCOMPARE(file_bytes(victim_), TARGET_TEXT);
}

void TempFilesTest::messages_name_the_file_and_the_reason_data() {
  QTest::addColumn<TempRefusal>("refusal");
  // Chooses the ending of the message: true says that TOLVAR was not started, false that the
  // results were not shown.
  QTest::addColumn<bool>("running");
  QTest::addColumn<QString>("message");
  // The advice ends every message of this table. The system error checked in the test function
  // comes without it.
  const QString advice = QString::fromUtf8(
      "\n\nDo sdíleného adresáře jej mohl podstrčit jiný uživatel, aby se zapisovalo nebo četlo jinam. "
      "Odstraňte jej, nebo zvolte jiný pracovní adresář (Nastavit - Pracovní adresář...).");
  QTest::newRow("link, run") << TempRefusal::Link << true
                             << QString::fromUtf8("CHYBA: Dočasný soubor \"/sdilene/tolvar_o.tmp\" je symbolický "
                                                  "odkaz, TOLVAR nebyl spuštěn !") + advice;
  QTest::newRow("directory, show") << TempRefusal::NotRegular << false
                                   << QString::fromUtf8("CHYBA: Dočasný soubor \"/sdilene/tolvar_o.tmp\" není "
                                                        "obyčejný soubor (je to adresář nebo zařízení), výsledky "
                                                        "nebyly zobrazeny !") + advice;
  QTest::newRow("foreign, run") << TempRefusal::ForeignOwner << true
                                << QString::fromUtf8("CHYBA: Dočasný soubor \"/sdilene/tolvar_o.tmp\" patří jinému "
                                                     "uživateli, TOLVAR nebyl spuštěn !") + advice;
  QTest::newRow("replaced") << TempRefusal::Replaced << false
                            << QString::fromUtf8("CHYBA: Dočasný soubor \"/sdilene/tolvar_o.tmp\" byl během běhu "
                                                 "TOLVARu nahrazen jiným souborem, výsledky nebyly zobrazeny !") +
                                   advice;
}

void TempFilesTest::messages_name_the_file_and_the_reason() {
  QFETCH(TempRefusal, refusal);
  QFETCH(bool, running);
  QFETCH(QString, message);
  // The second value of the status is the system's error number. It is 0 for the refusals here and
  // ENOENT in the case below, where it becomes the reason in brackets.
  QCOMPARE(temp_refusal_message(QStringLiteral("/sdilene/tolvar_o.tmp"), {refusal, 0}, running), message);
  // A system error names the system's reason in Czech.
  QCOMPARE(temp_refusal_message(QStringLiteral("/x/tolvar_i.tmp"), {TempRefusal::System, ENOENT}, true),
           QString::fromUtf8("CHYBA: Nelze pracovat s dočasným souborem \"/x/tolvar_i.tmp\" (soubor nebo adresář "
                             "neexistuje), TOLVAR nebyl spuštěn !"));
}

// Supplies main(), and the moc output below belongs to the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TempFilesTest)
#include "test_temp_files.moc"
