// The editor's model: result messages, temporary-file paths, the path
// limit of the library, dialog settings and the memo file format.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTest>
#include <climits>

#include "model.h"
#include "qt_dialogs.h"
#include "texts.h"

using namespace tolvar::editor;

// Checks the editor's model functions mostly as tables: a slot ending in _data fills rows, and Qt
// Test runs the slot of the same name once per row, which fetches its columns by name. The slots
// share no state, and those that write files do so in a temporary directory of their own, so no
// slot relies on another having run. Nearly all compare returned strings, bytes or paths exactly,
// so a changed text or rule must be changed here too. Only the message box slot opens a window and
// needs a running event loop.
class ModelTest : public QObject {
  Q_OBJECT

 private slots:
  void result_message_for_code_data();
  void result_message_for_code();
  void result_table_layout();

  void prefix_data();
  void prefix();
  void temporary_paths_data();
  void temporary_paths();
  void library_path_limit_data();
  void library_path_limit();

  void dialog_settings();
  void name_filters_data();
  void name_filters();

  void reading_text_data();
  void reading_text();
  void writing_text_data();
  void writing_text();
  void file_round_trip();
  void file_errors();

  void viewer_command_keeps_path_whole();
  void fixed_texts();
  void message_box_shows_text_as_written_data();
  void message_box_shows_text_as_written();
};

void ModelTest::result_message_for_code_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("message");
  // Expected for each code without a text of its own. The Czech texts are compared letter by
  // letter, spelling and the space before the exclamation mark included.
  const QString unknown = QString::fromUtf8("CHYBA: Neznámý navratový kód !");
  auto row = [](const char* name, int code, const char* text) {
    QTest::newRow(name) << code << QString::fromUtf8(text);
  };
  row("-1", -1, "CHYBA: Nelze otevřít vstupní soubor !");
  row("-2", -2, "CHYBA: Nelze zapisovat do výstupního souboru !");
  row("101", 101, "CHYBA: Chyba/chyby ve vstupním souboru !");
  row("102", 102, "CHYBA: Nenormalní ukončení TOLVARu (chyba na straně TOLVARu) !");
  row("103", 103, "Důkaz(y) nalezen(y), hledání ukončeno díky parametru max_proofs.");
  row("104", 104, "Hledání ukončeno - seznam SOS byl vyprázdněn.");
  row("105", 105, "Hledání ukončeno díky parametru max_given.");
  row("106", 106, "Hledání ukončeno díky parametru max_seconds.");
  row("107", 107, "Hledání ukončeno díky parametru max_gen.");
  row("108", 108, "Hledání ukončeno díky parametru max_kept.");
  row("109", 109, "Hledání ukončeno díky parametru max_mem.");
  row("110", 110, "CHYBA: Operační systém neposkytl TOLVARu dostatek paměti !");
  row("111", 111, "TOLVAR byl interaktivně ukončen.");
  row("112", 112, "CHYBA: Chyba při práci s pamětí (chyba na straně TOLVARu) !");
  // These codes sit where index arithmetic could slip. With the slot rule code - 98, 98 would give
  // 0, the caption; 100 would give 2, the text of -2; and 113 would give 15, one past the end.
  // INT_MIN would overflow in that subtraction, so the range has to be checked first.
  for (int code : {0, 100, -10000, -3, 1, 2, 98, 113, 300, INT_MIN, INT_MAX})
    QTest::newRow(qPrintable(QStringLiteral("unknown %1").arg(code))) << code << unknown;
}

void ModelTest::result_message_for_code() {
  QFETCH(int, code);
  QFETCH(QString, message);
  QCOMPARE(result_message(code), message);
  // The caption takes no code, so it is the same for errors and for normal endings.
  QCOMPARE(result_caption(), QStringLiteral("TOLVAR..."));
}

// One array of fifteen texts: the caption, then -1 and -2 at 1 and 2, then
// 101..112 at 3..14; every text is distinct, so no code shares a slot.
void ModelTest::result_table_layout() {
  QCOMPARE(RESULT_TEXT_COUNT, 15);
  QCOMPARE(QString::fromUtf8(RESULT_TEXTS[0]), QStringLiteral("TOLVAR..."));
  QCOMPARE(result_text_index(-1), 1);
  QCOMPARE(result_text_index(-2), 2);
  // 101 gives slot 3 and 112 gives slot 14, the last of the fifteen. Inserting a text in the
  // middle of the array would shift every later message to the wrong code.
  for (int code = 101; code <= 112; ++code) QCOMPARE(result_text_index(code), code - 98);
  QStringList seen;
  for (int code : {-1, -2, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}) {
    // Checked before the message is appended, otherwise each message would find itself in the
    // list.
    QVERIFY(!seen.contains(result_message(code)));
    seen << result_message(code);
  }
  // -1 means that a code has no slot. Code 0 must not give index 0, since that slot holds the
  // caption and not a message.
  QCOMPARE(result_text_index(0), -1);
  QCOMPARE(result_text_index(-10000), -1);
}

void ModelTest::prefix_data() {
  QTest::addColumn<QString>("dir");
  QTest::addColumn<QChar>("separator");
  QTest::addColumn<QString>("prefix");
  // The separator is an argument, so the rules for both kinds of path are checked on whichever
  // system runs the test.
  const QChar bs = QLatin1Char('\\'), sl = QLatin1Char('/');
  // An empty directory stays empty. Adding a separator would turn the current directory into the
  // root.
  QTest::newRow("empty, backslash") << QString() << bs << QString();
  QTest::newRow("empty, slash") << QString() << sl << QString();
  QTest::newRow("D:\\prace") << QStringLiteral("D:\\prace") << bs << QStringLiteral("D:\\prace\\");
  QTest::newRow("D:\\prace\\") << QStringLiteral("D:\\prace\\") << bs << QStringLiteral("D:\\prace\\");
  // Where the backslash separates, a final '/' also counts as a separator, so nothing is added and
  // the given slash is not converted.
  QTest::newRow("D:/prace/ on Windows") << QStringLiteral("D:/prace/") << bs << QStringLiteral("D:/prace/");
  QTest::newRow("/home/prace") << QStringLiteral("/home/prace") << sl << QStringLiteral("/home/prace/");
  QTest::newRow("/home/prace/") << QStringLiteral("/home/prace/") << sl << QStringLiteral("/home/prace/");
  // The root already ends in its separator; a second one would give "//".
  QTest::newRow("root") << QStringLiteral("/") << sl << QStringLiteral("/");
  QTest::newRow("relative") << QStringLiteral("prace") << sl << QStringLiteral("prace/");
  // A backslash is an ordinary file-name character where '/' separates.
  QTest::newRow("backslash on /") << QStringLiteral("/a\\") << sl << QStringLiteral("/a\\/");
  // Leading and trailing spaces can belong to a directory name, so the prefix is not trimmed.
  QTest::newRow("spaces kept") << QStringLiteral(" a b ") << sl << QStringLiteral(" a b /");
}

void ModelTest::prefix() {
  QFETCH(QString, dir);
  QFETCH(QChar, separator);
  QFETCH(QString, prefix);
  QCOMPARE(working_dir_prefix(dir, separator), prefix);
}

void ModelTest::temporary_paths_data() {
  QTest::addColumn<QString>("dir");
  QTest::addColumn<QString>("job");
  QTest::addColumn<QString>("report");
  // The path functions take only the state and no separator, so the expected paths are built with
  // the one of the running system.
  const QString sep = QDir::separator();
  const QString d = QStringLiteral("prace");
  QTest::newRow("current directory") << QString() << QStringLiteral("tolvar_i.tmp")
                                     << QStringLiteral("tolvar_o.tmp");
  QTest::newRow("without separator") << d << d + sep + QStringLiteral("tolvar_i.tmp")
                                     << d + sep + QStringLiteral("tolvar_o.tmp");
  QTest::newRow("with separator") << d + sep << d + sep + QStringLiteral("tolvar_i.tmp")
                                  << d + sep + QStringLiteral("tolvar_o.tmp");
}

void ModelTest::temporary_paths() {
  QFETCH(QString, dir);
  QFETCH(QString, job);
  QFETCH(QString, report);
  EditorState state;
  state.working_dir = dir;
  QCOMPARE(job_file_path(state), job);
  QCOMPARE(report_file_path(state), report);
}

void ModelTest::library_path_limit_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("passes");
  // The limit is 255 bytes for the whole path, name included: 242 + 13 = 255 still passes, 243 +
  // 13 = 256 does not.
  const QString name = QStringLiteral("/tolvar_i.tmp");  // 13 characters
  QTest::newRow("empty dir") << QStringLiteral("tolvar_i.tmp") << true;
  QTest::newRow("255 bytes") << QString(242, QLatin1Char('d')) + name << true;
  QTest::newRow("256 bytes") << QString(243, QLatin1Char('d')) + name << false;
  QTest::newRow("field full (255) + name") << QString(255, QLatin1Char('d')) + name << false;
  // 125 two-byte letters: 138 characters but 263 bytes.
  QTest::newRow("multibyte over") << QString(125, QChar(0x010D)) + name << false;
  // 100 letters of two bytes each and the 13 of the name make 213 bytes, so letters outside ASCII
  // are accepted as long as the encoded length fits.
  QTest::newRow("multibyte within") << QString(100, QChar(0x010D)) + name << true;
  // A C string ends at the first NUL, so the library would be handed the path "a" instead of the
  // one asked for.
  QTest::newRow("NUL inside") << QStringLiteral("a") + QChar(0) + name << false;
}

void ModelTest::library_path_limit() {
  QFETCH(QString, path);
  QFETCH(bool, passes);
  // Filled beforehand so that a refused path shows whether the function empties the buffer or just
  // leaves the old content in it.
  QByteArray bytes("stale");
  QCOMPARE(library_path(path, bytes), passes);
  if (passes) {
    QCOMPARE(QFile::decodeName(bytes), path);
    // The bytes are meant to be passed on as a C string, so the terminator has to stand right
    // after the last one.
    QCOMPARE(bytes.constData()[bytes.size()], '\0');
  } else {
    QVERIFY(bytes.isEmpty());
  }
}

void ModelTest::dialog_settings() {
  // The filter is a flat list of label and pattern in turn, divided by '|'; name_filters checks
  // how it is turned into Qt's form.
  const QString in_filter =
      QString::fromUtf8("Vstupní soubory TOLVARu (*.IN)|*.IN|Všechny soubory (*.*)|*.*");
  QCOMPARE(job_save_dialog().title, QString::fromUtf8("Uložení souboru..."));
  QCOMPARE(job_save_dialog().default_suffix, QStringLiteral("IN"));
  QCOMPARE(job_save_dialog().filter, in_filter);
  QCOMPARE(job_open_dialog().title, QString::fromUtf8("Otevření souboru..."));
  QCOMPARE(job_open_dialog().default_suffix, QStringLiteral("IN"));
  QCOMPARE(job_open_dialog().filter, in_filter);
  QCOMPARE(report_save_dialog().title, QString::fromUtf8("Uložení výsledku do souboru..."));
  QCOMPARE(report_save_dialog().default_suffix, QStringLiteral("OUT"));
  QCOMPARE(report_save_dialog().filter,
           QString::fromUtf8("Výstupní soubory TOLVARu (*.OUT)|*.OUT|Všechny soubory (*.*)|*.*"));
}

void ModelTest::name_filters_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("qt");
  // The label already shows its pattern in brackets, so it is taken over as it is and the pattern
  // is not added twice.
  QTest::newRow("job files") << QString::fromUtf8(
                                    "Vstupní soubory TOLVARu (*.IN)|*.IN|Všechny soubory (*.*)|*.*")
                             << QStringList{QString::fromUtf8("Vstupní soubory TOLVARu (*.IN)"),
                                            QString::fromUtf8("Všechny soubory (*.*)")};
  // Qt reads the patterns from the brackets of a filter, so a label without them gets them
  // appended, with the semicolons turned into spaces.
  QTest::newRow("pattern not shown") << QStringLiteral("Texty|*.txt;*.log")
                                     << QStringList{QStringLiteral("Texty (*.txt *.log)")};
  // No filter gives an empty list, not a list holding one empty entry.
  QTest::newRow("empty") << QString() << QStringList{};
}

void ModelTest::name_filters() {
  QFETCH(QString, filter);
  QFETCH(QStringList, qt);
  QCOMPARE(qt_name_filters(filter), qt);
}

void ModelTest::reading_text_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << QByteArray() << QString();
  // The final line break ends the last line and is not part of the text; otherwise the memo would
  // show an extra empty line.
  QTest::newRow("LF lines") << QByteArray("a.\nb.\n") << QStringLiteral("a.\nb.");
  QTest::newRow("CR LF lines") << QByteArray("a.\r\nb.\r\n") << QStringLiteral("a.\nb.");
  QTest::newRow("CR lines") << QByteArray("a.\rb.") << QStringLiteral("a.\nb.");
  QTest::newRow("no final break") << QByteArray("a.\nb.") << QStringLiteral("a.\nb.");
  // Just one final break is dropped: of the two here, the first stays and stands for the empty
  // last line.
  QTest::newRow("empty last line kept") << QByteArray("a.\n\n") << QStringLiteral("a.\n");
  QTest::newRow("UTF-8") << QByteArray("% \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd\n")
                         << QString::fromUtf8("% žluťoučký");
  // The three bytes of the mark would otherwise become an invisible character in front of the
  // first clause.
  QTest::newRow("UTF-8 mark dropped") << QByteArray("\xef\xbb\xbfp.\n") << QStringLiteral("p.");
  // Not UTF-8 (a Windows-1250 "č"): read byte for byte, nothing replaced.
  QTest::newRow("not UTF-8") << QByteArray("% \xe8\n") << QString::fromLatin1("% \xe8");
}

void ModelTest::reading_text() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QCOMPARE(text_from_bytes(bytes), text);
}

void ModelTest::writing_text_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");
  // The exception to the closing line break: an empty memo gives an empty file, not a file with
  // one empty line.
  QTest::newRow("empty memo") << QString() << QByteArray();
  QTest::newRow("one line") << QStringLiteral("a.") << QByteArray("a.\n");
  QTest::newRow("two lines") << QStringLiteral("a.\nb.") << QByteArray("a.\nb.\n");
  // The closing break is added even when the text ends in one. Without it, reading would drop the
  // user's own break and the empty last line would be lost.
  QTest::newRow("empty last line") << QStringLiteral("a.\n") << QByteArray("a.\n\n");
  QTest::newRow("UTF-8") << QString::fromUtf8("č") << QByteArray("\xc4\x8d\n");
}

void ModelTest::writing_text() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QCOMPARE(bytes_from_text(text), bytes);
  // What is written reads back as the same memo text.
  QCOMPARE(text_from_bytes(bytes_from_text(text)), text);
}

void ModelTest::file_round_trip() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The file name has a letter outside ASCII, so the encoding of names is tested along with that
  // of the content.
  const QString path = dir.filePath(QStringLiteral("úloha.IN"));
  const QString text = QString::fromUtf8("set(binary_res).\nlist(sos).\n-p.  % cíl\nend_of_list.");
  QString error;
  QVERIFY(write_text_file(path, text, error));
  QString back;
  QVERIFY(read_text_file(path, back, error));
  QCOMPARE(back, text);
  // Overwriting replaces the whole file.
  QVERIFY(write_text_file(path, QStringLiteral("x."), error));
  QVERIFY(read_text_file(path, back, error));
  QCOMPARE(back, QStringLiteral("x."));
}

void ModelTest::file_errors() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // The subdirectory is never created, so opening the file for writing has to fail.
  const QString missing_dir = dir.filePath(QStringLiteral("chybi/tolvar_i.tmp"));
  // Holds a known value so that the last check can tell that a failed read leaves the caller's
  // text alone.
  QString error, text = QStringLiteral("unchanged");
  QVERIFY(!write_text_file(missing_dir, QStringLiteral("p."), error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!QFile::exists(missing_dir));
  // Emptied so that the next check sees the message of the failed read and not the one left from
  // writing.
  error.clear();
  QVERIFY(!read_text_file(dir.filePath(QStringLiteral("none.IN")), text, error));
  QVERIFY(!error.isEmpty());
  QCOMPARE(text, QStringLiteral("unchanged"));
}

void ModelTest::viewer_command_keeps_path_whole() {
  // The path holds spaces, a semicolon, quotes and $(), which a shell would split or expand. It
  // has to arrive as one single argument, unchanged but for the native separators.
  const QString path = QStringLiteral("/tmp/a b; rm -rf x $(y) 'z'/tolvar_o.tmp");
  const ViewerCommand command = viewer_command(path);
  QVERIFY(!command.program.isEmpty());
  QVERIFY(!command.arguments.isEmpty());
  QCOMPARE(command.arguments.last(), QDir::toNativeSeparators(path));
  QCOMPARE(command.arguments.count(QDir::toNativeSeparators(path)), 1);
#if defined(Q_OS_WIN)
  QCOMPARE(command.program, QStringLiteral("notepad.exe"));
#elif !defined(Q_OS_MACOS)
  QCOMPARE(command.program, QStringLiteral("xdg-open"));
  // Together with the check of the last argument, this means that the path is the sole argument.
  QCOMPARE(command.arguments.size(), 1);
#endif
}

void ModelTest::fixed_texts() {
  QCOMPARE(app_title(), QStringLiteral("TolvarEd"));
  QCOMPARE(opened_title(QStringLiteral("/a/b.IN")), QStringLiteral("TolvarEd [/a/b.IN]"));
  // The title after saving starts differently from the one after opening, and both forms are fixed
  // here.
  QCOMPARE(saved_as_title(QStringLiteral("/a/b.IN")), QStringLiteral("Editor for TOLVAR [/a/b.IN]"));
  QCOMPARE(viewer_title(), QString::fromUtf8("Výsledky..."));
  QCOMPARE(viewer_saved_title(QStringLiteral("/r.OUT")), QString::fromUtf8("Výsledky... [/r.OUT]"));
  QCOMPARE(help_title(), QString::fromUtf8("Nápověda k programu TOLVAR..."));
  QCOMPARE(viewer_choice_title(), QString::fromUtf8("Zobrazení výsledků"));
  QCOMPARE(working_dir_title(), QString::fromUtf8("Pracovní adresář"));
  QCOMPARE(question_caption(), QStringLiteral("Dotaz..."));
  // The line break is mixed, one CR LF and then a lone LF. It is compared as stored, before
  // box_text converts it.
  QCOMPARE(question_text(), QString::fromUtf8("V editovaném textu došlo k změnám.\r\n\n"
                                              "Přejete si tyto změny uložit do souboru ?"));
  // The box shows the Windows line break as a plain one: a blank line.
  QCOMPARE(box_text(question_text()), QString::fromUtf8("V editovaném textu došlo k změnám.\n\n"
                                                        "Přejete si tyto změny uložit do souboru ?"));
  // The refusal of an over-long path names the path and the limit and
  // reads like the table's error texts.
  const QString path(300, QLatin1Char('p'));
  // The path consists of the letter p alone, so the "255" looked for below can come only from the
  // message's own wording.
  const QString refusal = long_path_message(path);
  QVERIFY(refusal.startsWith(QStringLiteral("CHYBA: ")));
  QVERIFY(refusal.contains(QStringLiteral("255")));
  QVERIFY(refusal.contains(path));
}

// The boxes show file names, which may look like markup; they are shown
// as written, never read as rich text.
void ModelTest::message_box_shows_text_as_written_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("plain") << read_error_message(QStringLiteral("/tmp/uloha.IN"), QStringLiteral("No such file"));
  QTest::newRow("tags") << read_error_message(QStringLiteral("/tmp/<b>tucne</b>.IN"), QStringLiteral("No such file"));
  // Read as rich text, "&lt;" would be shown as "<" and the box would name a different file.
  QTest::newRow("entity") << write_error_message(QStringLiteral("/tmp/a&lt;b.IN"), QStringLiteral("Permission denied"));
}

void ModelTest::message_box_shows_text_as_written() {
  QFETCH(QString, text);
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  bool seen = false;
  // Reads the box once it is up, then closes it.
  QTimer::singleShot(0, [&] {
    // The box is created inside message() and no pointer to it comes out, so it is looked for
    // among the application's top-level windows.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      // This is the object name Qt itself gives to the text label of a message box.
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        seen = true;
        shown = label->text();
        format = label->textFormat();
      }
      // Stands outside the label check, so the box is closed even if no label was found; otherwise
      // message() would keep waiting for a click and the test would hang.
      box->done(QMessageBox::Ok);
    }
  });
  QtDialogs dialogs;
  // The timer has to be set before this call: it fires in the event loop that the open box runs,
  // and closing the box there lets the call return.
  dialogs.message(nullptr, QStringLiteral("TOLVAR..."), text);
  // If the box was never found, shown and format still hold their initial values and the checks
  // below would mean nothing.
  QVERIFY(seen);
  QCOMPARE(shown, text);
  // How the label renders its text.
  const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(shown));
  QVERIFY(!rich);
}

// Creates the application object before the slots run; the message box could not be built without
// it.
QTEST_MAIN(ModelTest)
#include "test_model.moc"
