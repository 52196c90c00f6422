// The editor's working aids: the line-number margin and the current-line
// mark, the find bar, the recent-files list and its menu, the error panel
// and the status bar; last, Qt's own texts in Czech.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <memory>

#include "error_panel.h"
#include "fake_dialogs.h"
#include "find_bar.h"
#include "forms.h"
#include "recent_files.h"
#include "text_view.h"
#include "translations.h"

using namespace tolvar::editor;
using tolvar::editor::testing::FakeDialogs;

namespace {

// A count of 0 gives an empty string, as the loop never runs. The join puts no newline after the
// last line, so a count of 3 gives exactly three text blocks and not a fourth, empty one.
QString numbered_lines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines << QStringLiteral("p(%1).").arg(i);
  return lines.join(QLatin1Char('\n'));
}

// Line and column (from 1) of a view's cursor.
QPair<int, int> place(const QPlainTextEdit* view) {
  // Qt counts blocks and positions in a block from 0, so each gets 1 added: a cursor before the
  // first character of the text reads as (1, 1).
  const QTextCursor cursor = view->textCursor();
  return {cursor.blockNumber() + 1, int(cursor.positionInBlock()) + 1};
}

// Where the text area starts, seen from the view's frame: the margin.
int text_left(const TextView& view) { return view.viewport()->x() - view.contentsRect().left(); }

// False when the file cannot be opened or the write comes up short. The QFile closes as it goes
// out of scope, so the bytes are on disk before a test opens the file.
bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// test and each data row, while a slot ending in _data supplies the rows for its namesake.
// czech_translations stands last because it changes the default locale of the whole process, which
// slots after it would inherit.
class WidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void margin_grows_with_line_count_data();
  void margin_grows_with_line_count();
  void margin_follows_the_font();
  void current_line_is_marked();
  void go_to_data();
  void go_to();

  void find_moves_the_cursor();
  void find_matches_case_when_asked();
  void find_reports_missing_text();
  void find_bar_from_the_window();

  void recent_list_order_and_limit();
  void recent_list_is_kept();
  void recent_menu_opens_files();
  void recent_menu_asks_about_changes();
  void recent_missing_file_leaves_the_list();

  void error_panel_jumps_data();
  void error_panel_jumps();
  void error_panel_in_the_main_window();

  void czech_translations();

 private:
  // The path lies in the test's own temporary directory, so each test begins without stored
  // settings. Two objects made from it within one test share the same store.
  QString settings() const { return dir_->filePath(QStringLiteral("settings.ini")); }
  // The members are destroyed in reverse order: the editor goes before the dialogs it calls, and
  // both before the directory that holds their files. Keep this order.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<FakeDialogs> dialogs_;
  std::unique_ptr<Editor> editor_;
};

// In test mode QStandardPaths sends the user's writable locations to separate test directories, so
// the run leaves the real ones alone. It has to be set before the first Editor is made.
void WidgetsTest::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

// The editor comes last because its constructor takes the dialogs by reference and the settings
// path from the directory.
void WidgetsTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  dialogs_ = std::make_unique<FakeDialogs>();
  editor_ = std::make_unique<Editor>(*dialogs_, library_prover(), settings());
}

void WidgetsTest::cleanup() {
  // Whatever the fake dialogs collected in unexpected fails the test here, so the single tests
  // need not look at it.
  QCOMPARE(dialogs_->unexpected, QStringList{});
  // The editor still refers to the dialogs, so it has to go first. A test that has already reset
  // it is fine, as resetting an empty pointer does nothing.
  editor_.reset();
  dialogs_.reset();
  dir_.reset();
}

// The margin keeps room for at least three digits: 0, 9 and 999 lines all need the same width, and
// 1000 is the first count to widen it.
void WidgetsTest::margin_grows_with_line_count_data() {
  QTest::addColumn<int>("lines");
  QTest::addColumn<int>("digits");  // digits the margin has room for
  QTest::newRow("empty") << 0 << 3;
  QTest::newRow("9") << 9 << 3;
  QTest::newRow("999") << 999 << 3;
  QTest::newRow("1000") << 1000 << 4;
  QTest::newRow("12345") << 12345 << 5;
  QTest::newRow("100000") << 100000 << 6;
}

void WidgetsTest::margin_grows_with_line_count() {
  QFETCH(int, lines);
  QFETCH(int, digits);
  TextView view;
  view.resize(400, 300);
  view.show();
  const int digit = view.fontMetrics().horizontalAdvance(QLatin1Char('9'));
  // Measured while the view is still empty, so it is the smallest width, with room for three
  // digits. Comparing against it cancels the padding, whose size the test does not know: 12345
  // lines must add (5 - 3) digit widths.
  const int three = view.line_number_width();
  view.setPlainText(numbered_lines(lines));
  QCOMPARE(view.line_number_width() - three, (digits - 3) * digit);
  // The text starts after the margin, and the margin is as wide.
  QCOMPARE(text_left(view), view.line_number_width());
  QCOMPARE(view.line_number_area()->width(), view.line_number_width());
  // Strictly wider than the digits alone, so some padding has to remain beside them.
  QVERIFY(view.line_number_width() > digits * digit);
  // Removing lines narrows it again.
  view.setPlainText(QStringLiteral("a."));
  QCOMPARE(view.line_number_width(), three);
  QCOMPARE(text_left(view), three);
}

void WidgetsTest::margin_follows_the_font() {
  TextView view;
  // 1500 lines need four digits, so the margin is already beyond its smallest width when the font
  // changes.
  view.setPlainText(numbered_lines(1500));
  const int before = text_left(view);
  QFont bigger = view.font();
  // pixelSize() is -1 for a font whose size was set in points; such a font gets a fixed 30 pixels
  // instead of a doubled size.
  bigger.setPixelSize(view.font().pixelSize() > 0 ? view.font().pixelSize() * 2 : 30);
  view.setFont(bigger);
  QVERIFY(text_left(view) > before);
  // The text has not changed since the first measurement, so the font change alone must have
  // recomputed the width and moved the text area.
  QCOMPARE(text_left(view), view.line_number_width());
}

void WidgetsTest::current_line_is_marked() {
  TextView view;
  view.setPlainText(numbered_lines(5));
  view.go_to(4, 2);
  const QList<QTextEdit::ExtraSelection> marks = view.extraSelections();
  QCOMPARE(marks.size(), 1);
  QCOMPARE(marks[0].cursor.blockNumber(), 3);
  // With this property the mark spans the whole width of the view, also where the line's text ends
  // early.
  QVERIFY(marks[0].format.property(QTextFormat::FullWidthSelection).toBool());
  view.go_to(1, 1);
  QCOMPARE(view.extraSelections().at(0).cursor.blockNumber(), 0);
}

void WidgetsTest::go_to_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("to_line");
  QTest::addColumn<int>("to_column");
  QTest::newRow("inside") << 2 << 3 << 2 << 3;
  QTest::newRow("line start") << 3 << 1 << 3 << 1;
  QTest::newRow("past the line's end") << 1 << 99 << 1 << 6;  // "abcde" ends after column 5
  QTest::newRow("past the last line") << 40 << 2 << 3 << 2;
  QTest::newRow("no column") << 2 << 0 << 2 << 1;
}

void WidgetsTest::go_to() {
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(int, to_line);
  QFETCH(int, to_column);
  TextView view;
  // Three lines of five characters each, so the last valid column is 6, behind the fifth
  // character.
  view.setPlainText(QStringLiteral("abcde\nfghij\nklmno"));
  view.go_to(line, column);
  QCOMPARE(place(&view), qMakePair(to_line, to_column));
}

void WidgetsTest::find_moves_the_cursor() {
  TextView view;
  view.setPlainText(QStringLiteral("Alpha beta\nalpha BETA\ngamma alpha"));
  // The bar works on the view through a pointer. Declared after it, the bar is destroyed first.
  FindBar bar(&view, nullptr);
  bar.field->setText(QStringLiteral("alpha"));
  // Next from the start, on to the end, then round to the first again.
  const QList<QPair<int, int>> forward = {{1, 6}, {2, 6}, {3, 12}, {1, 6}};
  for (const auto& expected : forward) {
    QVERIFY(bar.find_next());
    QCOMPARE(place(&view), expected);  // the cursor stands after the match
    QCOMPARE(view.textCursor().selectedText().toLower(), QStringLiteral("alpha"));
  }
  // Previous goes back, and round the start to the last.
  QVERIFY(bar.find_previous());
  QCOMPARE(place(&view), qMakePair(3, 12));
  QVERIFY(bar.find_previous());
  QCOMPARE(place(&view), qMakePair(2, 6));
  // Enter in the field finds the next one, Shift+Enter the previous one.
  QTest::keyClick(bar.field, Qt::Key_Return);
  QCOMPARE(place(&view), qMakePair(3, 12));
  QTest::keyClick(bar.field, Qt::Key_Return, Qt::ShiftModifier);
  QCOMPARE(place(&view), qMakePair(2, 6));
}

void WidgetsTest::find_matches_case_when_asked() {
  TextView view;
  // The four words start at positions 0, 5, 10 and 15, and only those at 5 and 15 are spelled like
  // the search text.
  view.setPlainText(QStringLiteral("BETA beta Beta beta"));
  FindBar bar(&view, nullptr);
  bar.field->setText(QStringLiteral("beta"));
  bar.match_case->setChecked(true);
  QVERIFY(bar.find_next());
  QCOMPARE(view.textCursor().selectionStart(), 5);
  QVERIFY(bar.find_next());
  QCOMPARE(view.textCursor().selectionStart(), 15);
  // Wrapping passes the "BETA" at position 0 and ends at 5 again, so the case rule holds after the
  // wrap too.
  QVERIFY(bar.find_next());
  QCOMPARE(view.textCursor().selectionStart(), 5);
  // The change takes effect with the next search, which goes on from the match at 5 and now
  // accepts "Beta" at 10.
  bar.match_case->setChecked(false);
  QVERIFY(bar.find_next());
  QCOMPARE(view.textCursor().selectionStart(), 10);
}

void WidgetsTest::find_reports_missing_text() {
  TextView view;
  view.setPlainText(QStringLiteral("p(a).\nq(b)."));
  // A place other than the start, so that a failed search that moved the cursor would show.
  view.go_to(2, 2);
  FindBar bar(&view, nullptr);
  // The open bracket is part of the text to find. As a regular expression "q(" below would be
  // invalid, so finding it shows that the field is taken literally.
  bar.field->setText(QStringLiteral("r("));
  QVERIFY(!bar.find_next());
  QCOMPARE(place(&view), qMakePair(2, 2));
  QCOMPARE(bar.state->text(), QString::fromUtf8("Text nebyl nalezen."));
  // The field's style sheet carries the mark for a failed search, so empty means unmarked.
  QVERIFY(!bar.field->styleSheet().isEmpty());
  // Typing again clears the mark; a text that is there is found.
  bar.field->setText(QStringLiteral("q("));
  QVERIFY(bar.state->text().isEmpty());
  QVERIFY(bar.find_next());
  QVERIFY(bar.state->text().isEmpty());
  QVERIFY(bar.field->styleSheet().isEmpty());
  // An empty field finds nothing and moves nothing.
  bar.field->clear();
  view.go_to(1, 1);
  QVERIFY(!bar.find_next());
  QCOMPARE(place(&view), qMakePair(1, 1));
}

// Ctrl+F (and F3) in the main window and in the viewer open the bar,
// filled with the selected text; Esc closes it.
void WidgetsTest::find_bar_from_the_window() {
  Tvstup* main_window = editor_->vstup();
  QCOMPARE(main_window->Hledat->shortcut(), QKeySequence(QKeySequence::Find));
  QCOMPARE(main_window->HledatDalsi->shortcut(), QKeySequence(Qt::Key_F3));
  QCOMPARE(main_window->HledatPredchozi->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
  QCOMPARE(editor_->vystup()->Hledat->shortcut(), QKeySequence(QKeySequence::Find));
  // isVisible() is true only if the parents are visible as well, so the window must be shown
  // before the checks on the bar.
  main_window->show();
  main_window->vstup_soubor->setPlainText(QStringLiteral("set(binary_res).\nclear(binary_res)."));
  QTextCursor cursor = main_window->vstup_soubor->textCursor();
  // "set(" takes positions 0 to 3, so positions 4 to 14 select the ten characters of "binary_res".
  cursor.setPosition(4);
  cursor.setPosition(14, QTextCursor::KeepAnchor);
  main_window->vstup_soubor->setTextCursor(cursor);
  QVERIFY(main_window->find_bar->isHidden());
  main_window->Hledat->trigger();
  QVERIFY(main_window->find_bar->isVisible());
  QCOMPARE(main_window->find_bar->field->text(), QStringLiteral("binary_res"));
  main_window->HledatDalsi->trigger();
  QCOMPARE(place(main_window->vstup_soubor), qMakePair(2, 17));
  main_window->HledatPredchozi->trigger();
  QCOMPARE(place(main_window->vstup_soubor), qMakePair(1, 15));
  QTest::keyClick(main_window->find_bar->field, Qt::Key_Escape);
  QVERIFY(main_window->find_bar->isHidden());
  // F3 with the bar closed opens it again.
  main_window->HledatDalsi->trigger();
  QVERIFY(main_window->find_bar->isVisible());
  // None of this is in the menus, which stay as designed.
  for (QMenu* menu : {main_window->Soubor1, main_window->Zobraz1, main_window->Nastaven1})
    for (QAction* action : menu->actions()) QVERIFY(action != main_window->Hledat);
}

void WidgetsTest::recent_list_order_and_limit() {
  RecentFiles recent(settings());
  QVERIFY(recent.paths().isEmpty());
  // None of these files is ever created: the list takes paths without asking whether they exist.
  const QString a = dir_->filePath(QStringLiteral("a.IN"));
  const QString b = dir_->filePath(QStringLiteral("b.IN"));
  const QString c = dir_->filePath(QStringLiteral("c.IN"));
  recent.add(a);
  recent.add(b);
  recent.add(c);
  QCOMPARE(recent.paths(), (QStringList{c, b, a}));
  recent.add(a);  // moves up, not in twice
  QCOMPARE(recent.paths(), (QStringList{a, c, b}));
  // The directory "sub" does not exist either, so the path has to be tidied as text; asking the
  // file system for the real path would fail.
  recent.add(dir_->path() + QStringLiteral("/sub/../b.IN"));  // the same file by another path
  QCOMPARE(recent.paths(), (QStringList{b, a, c}));
  QStringList expected = {b, a, c};
  // Seven more make ten entries in all. Of more6 to more0, b, a, c the first eight stay, so a and
  // c drop out and b is the last one kept.
  for (int i = 0; i < 7; ++i) {
    const QString more = dir_->filePath(QStringLiteral("more%1.IN").arg(i));
    recent.add(more);
    expected.prepend(more);
  }
  QCOMPARE(RecentFiles::LIMIT, 8);
  QCOMPARE(recent.paths(), expected.mid(0, 8));
  QVERIFY(!recent.paths().contains(c));  // the oldest went first
  QVERIFY(!recent.paths().contains(a));
  recent.remove(b);
  // Removing b leaves seven entries; those dropped earlier do not come back to fill the gap.
  QCOMPARE(recent.paths(), expected.mid(0, 7));
}

// Only the recent list is kept between launches.
void WidgetsTest::recent_list_is_kept() {
  const QString job = dir_->filePath(QStringLiteral("uloha.IN"));
  QVERIFY(write_file(job, "list(sos).\nend_of_list.\n"));
  // Both values differ from what a new editor starts with, so the checks on the second editor
  // would notice if they had been stored.
  editor_->state.working_dir = QStringLiteral("/nekde");
  editor_->state.use_internal_viewer = false;
  // The fake dialogs answer the open dialog from open_names and the save dialog from save_names,
  // so no real window waits for the user.
  dialogs_->open_names = {job};
  editor_->vstup()->Otevt1->trigger();
  const QString saved = dir_->filePath(QStringLiteral("jina.IN"));
  dialogs_->save_names = {saved};
  editor_->vstup()->Uloitjako1->trigger();
  // The first editor is gone before the second one reads the same settings file, as between two
  // launches.
  editor_.reset();

  Editor again(*dialogs_, library_prover(), settings());
  // Saving under a new name counts as use too, and being the later of the two it stands on top.
  QCOMPARE(again.recent.paths(), (QStringList{saved, job}));
  QVERIFY(again.state.working_dir.isEmpty());
  QVERIFY(again.state.use_internal_viewer);
  QSettings stored(settings(), QSettings::IniFormat);
  // Comparing the whole key list makes the test fail as soon as any further setting is written to
  // the file.
  QCOMPARE(stored.allKeys(), QStringList{QStringLiteral("recent_files")});
}

void WidgetsTest::recent_menu_opens_files() {
  const QString first = dir_->filePath(QStringLiteral("prvni.IN"));
  // The ampersand in the name is there for the menu text, where it needs escaping.
  const QString second = dir_->filePath(QStringLiteral("druha & treti.IN"));
  QVERIFY(write_file(first, "% prvni\n"));
  QVERIFY(write_file(second, "% druha\n"));
  Tvstup* main_window = editor_->vstup();
  // Empty at first: one disabled entry.
  QCOMPARE(main_window->Nedavne1->actions().size(), 1);
  // The placeholder is disabled, so it cannot be triggered as if it were a file.
  QVERIFY(!main_window->Nedavne1->actions().at(0)->isEnabled());
  QCOMPARE(main_window->Nedavne1->actions().at(0)->text(), QString::fromUtf8("(žádné)"));
  // Each open dialog takes the next name, so the two triggers open the two files in turn.
  dialogs_->open_names = {first, second};
  main_window->Otevt1->trigger();
  main_window->Otevt1->trigger();
  QList<QAction*> items = main_window->Nedavne1->actions();
  QCOMPARE(items.size(), 2);
  // A single & in a menu text marks the shortcut letter and is not shown. The one before the digit
  // is meant that way; the one in the file name is doubled so that it appears as itself.
  QCOMPARE(items[0]->text(), QStringLiteral("&1 ") + dir_->filePath(QStringLiteral("druha && treti.IN")));
  QCOMPARE(items[1]->text(), QStringLiteral("&2 ") + first);
  items[1]->trigger();
  // The file ends with a newline that does not show up as an extra empty line in the editor.
  QCOMPARE(main_window->vstup_soubor->toPlainText(), QStringLiteral("% prvni"));
  QCOMPARE(main_window->windowTitle(), QStringLiteral("TolvarEd [") + first + QLatin1Char(']'));
  QCOMPARE(editor_->state.current_file_name, first);
  QVERIFY(!main_window->modified());
  // The file opened moves to the top.
  QCOMPARE(main_window->Nedavne1->actions().at(0)->text(), QStringLiteral("&1 ") + first);
  QVERIFY(dialogs_->messages.empty());
}

void WidgetsTest::recent_menu_asks_about_changes() {
  const QString job = dir_->filePath(QStringLiteral("uloha.IN"));
  QVERIFY(write_file(job, "p.\n"));
  editor_->recent.add(job);
  Tvstup* main_window = editor_->vstup();
  // The path was put straight into the list, so the menu is rebuilt here before its first entry is
  // used.
  main_window->update_recent_menu();
  main_window->vstup_soubor->setPlainText(QStringLiteral("neulozeno."));
  // setPlainText leaves the document unmodified, so the flag is set by hand; without unsaved
  // changes there would be no question.
  main_window->vstup_soubor->document()->setModified(true);
  dialogs_->answers = {Answer::Cancel};
  main_window->Nedavne1->actions().at(0)->trigger();
  // One question was asked, and after Cancel the text stays and the file is not opened.
  QCOMPARE(dialogs_->questions.size(), size_t(1));
  QCOMPARE(main_window->vstup_soubor->toPlainText(), QStringLiteral("neulozeno."));
  // No discards the changes without saving them, and the opening goes on.
  dialogs_->answers = {Answer::No};
  main_window->Nedavne1->actions().at(0)->trigger();
  QCOMPARE(main_window->vstup_soubor->toPlainText(), QStringLiteral("p."));
}

void WidgetsTest::recent_missing_file_leaves_the_list() {
  // The path is never written to disk, so opening it must fail.
  const QString gone = dir_->filePath(QStringLiteral("smazany.IN"));
  editor_->recent.add(gone);
  Tvstup* main_window = editor_->vstup();
  main_window->update_recent_menu();
  main_window->Nedavne1->actions().at(0)->trigger();
  QCOMPARE(dialogs_->messages.size(), size_t(1));
  QCOMPARE(dialogs_->messages[0].text,
           QString::fromUtf8("CHYBA: Nelze přečíst soubor \"%1\" (soubor nebo adresář neexistuje) !").arg(gone));
  QVERIFY(editor_->recent.paths().isEmpty());
  // With its only entry removed, the menu is back to the disabled placeholder without another call
  // from the test.
  QVERIFY(!main_window->Nedavne1->actions().at(0)->isEnabled());
  // A failed opening does not put the file's name in the title.
  QCOMPARE(main_window->windowTitle(), QStringLiteral("TolvarEd"));
}

// A hand-made list of problems: clicking an entry or pressing Enter on it
// puts the cursor at its place; an entry without a line does not move it.
void WidgetsTest::error_panel_jumps_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<bool>("by_key");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::newRow("click") << 0 << false << 3 << 5;
  QTest::newRow("enter") << 0 << true << 3 << 5;
  QTest::newRow("first line, click") << 1 << false << 1 << 1;
  // The expected place is the one error_panel_jumps sets before the jump, not one from the
  // diagnostic.
  QTest::newRow("no place, click") << 2 << false << 2 << 2;  // where the cursor was
  QTest::newRow("no place, enter") << 2 << true << 2 << 2;
  QTest::newRow("beyond the text, enter") << 3 << true << 4 << 5;  // after "p(4)", the last line
}

void WidgetsTest::error_panel_jumps() {
  QFETCH(int, entry);
  QFETCH(bool, by_key);
  QFETCH(int, line);
  QFETCH(int, column);
  TextView view;
  view.setPlainText(QStringLiteral("p(1).\np(2).\nsyntax error here.\np(4)"));
  // Starting at (2, 2), away from every place a diagnostic leads to, makes an unmoved cursor
  // distinguishable from one sent to (1, 1).
  view.go_to(2, 2);
  ErrorPanel panel(&view);
  panel.resize(500, 200);
  panel.set_diagnostics({{3, 5, QString::fromUtf8("chybí tečka")},
                         {1, 1, QString::fromUtf8("neznámý přepínač")},
                         {0, 0, QString::fromUtf8("bez místa")},
                         {40, 9, QString::fromUtf8("za koncem")}});
  panel.show();
  // The rows have their final geometry only once the window is on screen, and the click below aims
  // at a row's rectangle.
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QCOMPARE(panel.topLevelItemCount(), 4);
  QCOMPARE(panel.topLevelItem(0)->text(0), QStringLiteral("3"));
  QCOMPARE(panel.topLevelItem(0)->text(1), QStringLiteral("5"));
  QCOMPARE(panel.topLevelItem(0)->text(2), QString::fromUtf8("chybí tečka"));
  // A diagnostic without a place shows an empty cell, not the 0 it carries.
  QCOMPARE(panel.topLevelItem(2)->text(0), QString());
  QTreeWidgetItem* item = panel.topLevelItem(entry);
  if (by_key) {
    // Enter acts on the current item, so the row is made current before the key is sent.
    panel.setCurrentItem(item);
    QTest::keyClick(&panel, Qt::Key_Return);
  } else {
    // Item views take mouse events on their viewport, and visualItemRect() uses the viewport's
    // coordinates; a click sent to the panel itself would miss.
    QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.visualItemRect(item).center());
  }
  QCOMPARE(place(&view), qMakePair(line, column));
}

void WidgetsTest::error_panel_in_the_main_window() {
  Tvstup* main_window = editor_->vstup();
  main_window->show();
  QVERIFY(main_window->statusBar()->isVisible());
  // The panel stays out of the way until there is something to report.
  QVERIFY(main_window->chyby_dock->isHidden());
  main_window->vstup_soubor->setPlainText(QStringLiteral("set(binary_res).\nset(nic).\n"));
  main_window->show_diagnostics({{2, 5, QString::fromUtf8("neznámý přepínač nic")}});
  QVERIFY(main_window->chyby_dock->isVisible());
  // The index counts the diagnostics from 0, while the line and column it leads to count from 1.
  main_window->chyby->jump_to(0);
  QCOMPARE(place(main_window->vstup_soubor), qMakePair(2, 5));
  // The status bar follows a cursor moved by the panel just as one moved by hand.
  QCOMPARE(main_window->cursor_place->text(), QString::fromUtf8("Řádek 2, sloupec 5"));
  // An empty list closes the panel, so a run without problems also clears away the old ones.
  main_window->show_diagnostics({});
  QVERIFY(main_window->chyby_dock->isHidden());
}

// Qt's own texts: standard buttons, text-field menus and the file dialog.
void WidgetsTest::czech_translations() {
  QVERIFY(install_czech_translations());
  QVERIFY(install_czech_translations());  // once is enough; again is harmless
  QCOMPARE(QLocale().language(), QLocale::Czech);
  // The buttons get their texts when the box is made, so the translations must be installed before
  // this line. The box is never shown.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Dotaz..."), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ano"));
  QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Ne"));
  QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("Zrušit"));
  QMessageBox ok(QMessageBox::Information, QStringLiteral("TOLVAR..."), QStringLiteral("."), QMessageBox::Ok);
  QCOMPARE(ok.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
  QLineEdit field;
  // The caller owns the menu that createStandardContextMenu() returns. Declared after the field,
  // it is released before it.
  std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  // An action's text may carry its key after a tab; only the part before the tab is compared.
  // Separators have no text worth collecting.
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  // On failure the whole list of texts is printed, which tells an untranslated menu from one
  // worded differently.
  QVERIFY2(texts.contains(QString::fromUtf8("&Vložit")), qPrintable(texts.join(QLatin1Char(','))));
  QVERIFY2(!texts.contains(QStringLiteral("&Paste")), qPrintable(texts.join(QLatin1Char(','))));
  QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Open);
  QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QString::fromUtf8("Uložit"));
  QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QString::fromUtf8("Otevřít"));
}

// Writes main() with an application object and runs the slots. The moc output has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WidgetsTest)
#include "test_widgets.moc"
