/*
 * Builds the editor's windows and settings forms and carries a job from the typed text to the
 * displayed report. pust_tolvar writes the job to a temporary file and starts a JobRun; job_ended
 * takes the run apart, tells the result and opens the report through V1Click. The windows share
 * one Editor, which owns them and holds the state they read: file name, working folder and viewer
 * choice. Actions that would replace or drop the job text first ask settle_changes. The settings
 * forms write to the shared state on OK, and their values are read at the next use.
 */
#include "forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "error_panel.h"
#include "find_bar.h"
#include "job_highlighter.h"
#include "library_box.h"
#include "temp_files.h"
#include "text_view.h"
#include "texts.h"
#include "tolvar/tolvar.h"

namespace tolvar::editor {

namespace {

// The font comes in by value, so the caller's copy keeps its size. A pixel size, unlike a point
// size, does not grow with the screen's resolution setting.
QFont sized(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

// The first of `families` that the system has.
std::optional<QFont> designed_font(const QStringList& families, int pixels) {
  // QFont accepts a family the system lacks and quietly substitutes another, so the list of
  // installed families is searched first. The order of `families` is the order of preference, and
  // no match gives nullopt for the caller to fall back on.
  const QStringList available = QFontDatabase::families();
  for (const QString& family : families)
    if (available.contains(family, Qt::CaseInsensitive)) return sized(QFont(family), pixels);
  return std::nullopt;
}

QFont general_font(const QStringList& families, int pixels) {
  if (auto font = designed_font(families, pixels)) return *font;
  return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), pixels);
}

// The memos need a fixed-pitch font: the designed one, the system's fixed
// font, a common monospace family, or any fixed-pitch family there is.
QFont fixed_font(const QStringList& families, int pixels) {
  if (auto font = designed_font(families, pixels)) return *font;
  QFont font = sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), pixels);
  // QFontInfo describes the font that was really matched, while QFont would just repeat what was
  // requested.
  if (QFontInfo(font).fixedPitch()) return font;
  const QStringList available = QFontDatabase::families();
  for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Courier"})
    if (available.contains(QString::fromLatin1(family)))
      return sized(QFont(QString::fromLatin1(family)), pixels);
  for (const QString& family : available)
    if (QFontDatabase::isFixedPitch(family)) return sized(QFont(family), pixels);
  // No fixed-pitch family exists here, so the system's choice is used even though its columns may
  // not line up.
  return font;
}

void center_on_screen(QWidget* widget) {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen there is nothing to centre on, and the widget stays where it is.
  if (!screen) return;
  QRect frame = widget->frameGeometry();
  // moveCenter keeps the size. The available geometry leaves out areas such as a task bar, so the
  // window is centred in the usable part of the screen.
  frame.moveCenter(screen->availableGeometry().center());
  widget->move(frame.topLeft());
}

// A client-filling memo without a border, with both scroll bars and no
// word wrap.
template <typename Memo = QPlainTextEdit>
Memo* make_memo(QWidget* parent, bool read_only) {
  auto* memo = new Memo(parent);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setReadOnly(read_only);
  memo->setFont(memo_font());
  return memo;
}

void make_text_black(QPlainTextEdit* memo) {
  // Works on a copy of the palette and changes one role, so the background and selection colours
  // stay those of the style.
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Text, Qt::black);
  memo->setPalette(palette);
}

// The memo's text as lines joined by "\n", every character kept (the
// document's plain-text view would turn non-breaking spaces into spaces).
QString memo_text(const QPlainTextEdit* memo) {
  QString text = memo->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// Qt reads "[*]" in a window title as the place of the modified mark and
// drops it.  Titles here hold file names, which may contain those three
// characters, so every "[*]" is doubled: Qt shows a doubled one as itself.
void set_title(QWidget* window, const QString& title) {
  QString literal = title;
  literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  window->setWindowTitle(literal);
}

QAction* add_item(QMenu* menu, const char* caption, const char* name, QKeySequence shortcut = {}) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromUtf8(name));
  // An empty sequence means the item has no shortcut of its own.
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// The text view with its find bar under it, as one central widget.
QWidget* with_find_bar(QWidget* window, TextView* view, FindBar*& bar) {
  auto* central = new QWidget(window);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The view was created as a child of the window; it moves under the central widget so that the
  // column can lay it out together with the bar.
  view->setParent(central);
  column->addWidget(view, 1);
  // The bar hides itself in its constructor, so at first the view fills the whole column.
  bar = new FindBar(view, central);
  column->addWidget(bar);
  return central;
}

// Ctrl+F, F3 and Shift+F3 of a window: shortcuts of the window itself,
// not items of its menus, which keep the items they were designed with.
void add_find_actions(QWidget* window, FindBar* bar, QAction*& find, QAction*& next, QAction*& previous) {
  find = new QAction(QString::fromUtf8("Hledat..."), window);
  find->setObjectName(QStringLiteral("Hledat"));
  find->setShortcut(QKeySequence::Find);
  next = new QAction(QString::fromUtf8("Hledat další"), window);
  next->setObjectName(QStringLiteral("HledatDalsi"));
  next->setShortcut(QKeySequence(Qt::Key_F3));
  previous = new QAction(QString::fromUtf8("Hledat předchozí"), window);
  previous->setObjectName(QStringLiteral("HledatPredchozi"));
  previous->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  for (QAction* action : {find, next, previous}) {
    action->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only once the action belongs to a widget. These three are in no
    // menu, so the window itself has to hold them.
    window->addAction(action);
  }
  QObject::connect(find, &QAction::triggered, bar, [bar] { bar->open(); });
  QObject::connect(next, &QAction::triggered, bar, [bar] {
    // With the bar hidden, F3 opens it instead of searching, so the user sees what text will be
    // looked for; the next F3 searches.
    if (bar->isHidden()) bar->open(); else bar->find_next();
  });
  QObject::connect(previous, &QAction::triggered, bar, [bar] {
    if (bar->isHidden()) bar->open(); else bar->find_previous();
  });
}

}  // namespace

// Gathers the library's run and version functions in one value. The windows reach the prover
// through the Prover given to Editor, so another set of functions can take its place.
Prover library_prover() { return Prover{RunTOLVAR, TOLVARver, TolvarRunEx}; }

QFont memo_font() {
  return fixed_font({QStringLiteral("Courier New CE"), QStringLiteral("Courier New")}, 13);
}

QFont form_font() { return general_font({QStringLiteral("System")}, 13); }

QFont dialog_font() { return general_font({QStringLiteral("MS Sans Serif")}, 11); }

// ---------------------------------------------------------------- vstup

Tvstup::Tvstup(Editor& editor) : editor_(editor) {
  setObjectName(QStringLiteral("vstup"));
  setWindowTitle(app_title());
  setFont(form_font());
  resize(720, 540);

  // The memo comes first because the highlighter, the find bar and the error panel are each built
  // on it.
  vstup_soubor = make_memo<TextView>(this, false);
  vstup_soubor->setObjectName(QStringLiteral("vstup_soubor"));
  make_text_black(vstup_soubor);
  highlighter = new JobHighlighter(vstup_soubor->document());
  setCentralWidget(with_find_bar(this, vstup_soubor, find_bar));
  add_find_actions(this, find_bar, Hledat, HledatDalsi, HledatPredchozi);

  // Problems found in the job, shown under the text when there are some.
  chyby = new ErrorPanel(vstup_soubor);
  chyby_dock = new QDockWidget(QString::fromUtf8("Chyby v úloze"), this);
  chyby_dock->setObjectName(QStringLiteral("chyby_dock"));
  // Closable only: the panel can be neither dragged to another side nor floated as a separate
  // window.
  chyby_dock->setFeatures(QDockWidget::DockWidgetClosable);
  chyby_dock->setWidget(chyby);
  addDockWidget(Qt::BottomDockWidgetArea, chyby_dock);
  chyby_dock->hide();

  job_progress = new QLabel(this);
  job_progress->setObjectName(QStringLiteral("job_progress"));
  // A normal status widget is covered while showMessage has a text up, unlike the permanent
  // cursor_place below. That is why pust_tolvar clears the message before a run shows its counters
  // here.
  statusBar()->addWidget(job_progress);
  cursor_place = new QLabel(this);
  cursor_place->setObjectName(QStringLiteral("cursor_place"));
  statusBar()->addPermanentWidget(cursor_place);
  connect(vstup_soubor, &QPlainTextEdit::cursorPositionChanged, this, [this] { show_cursor_place(); });
  // The signal reports changes only, so the first position has to be written by hand.
  show_cursor_place();

  auto* style_timer = new QTimer(this);
  // Looking for the variable style reads the whole text, so it waits for a pause. Each change
  // restarts the single-shot timer: with changes at 0, 100 and 250 ms the scan runs once, at about
  // 550 ms.
  style_timer->setSingleShot(true);
  style_timer->setInterval(300);
  connect(style_timer, &QTimer::timeout, this, [this] { update_variable_style(); });
  // start has an overload that takes an interval; qOverload<> picks the one without arguments,
  // which keeps the 300 ms set above.
  connect(vstup_soubor, &QPlainTextEdit::textChanged, style_timer, qOverload<>(&QTimer::start));

  QMenuBar* bar = menuBar();
  Soubor1 = bar->addMenu(QString::fromUtf8("&Soubor"));
  Soubor1->setObjectName(QStringLiteral("Soubor1"));
  Nov1 = add_item(Soubor1, "&Nový", "Nov1", QKeySequence(Qt::CTRL | Qt::Key_N));
  Soubor1->addSeparator()->setObjectName(QStringLiteral("N1"));
  Otevt1 = add_item(Soubor1, "&Otevřít...", "Otevt1", QKeySequence(Qt::CTRL | Qt::Key_O));
  Uloit1 = add_item(Soubor1, "&Uložit", "Uloit1", QKeySequence(Qt::CTRL | Qt::Key_S));
  Uloitjako1 = add_item(Soubor1, "Uložit &jako...", "Uloitjako1");
  Nedavne1 = Soubor1->addMenu(QString::fromUtf8("Nedávné soubo&ry"));
  Nedavne1->setObjectName(QStringLiteral("Nedavne1"));
  Soubor1->addSeparator()->setObjectName(QStringLiteral("N2"));
  Konec1 = add_item(Soubor1, "&Konec", "Konec1");

  TOLVAR1 = bar->addAction(QStringLiteral("&TOLVAR !"));
  TOLVAR1->setObjectName(QStringLiteral("TOLVAR1"));
  // Stops a running job; Esc works anywhere in the window while one runs
  // (the action is disabled otherwise, so Esc still closes the find bar).
  Zastavit1 = bar->addAction(QString::fromUtf8("Za&stavit"));
  Zastavit1->setObjectName(QStringLiteral("Zastavit1"));
  Zastavit1->setShortcut(QKeySequence(Qt::Key_Escape));
  Zastavit1->setShortcutContext(Qt::WindowShortcut);
  Zastavit1->setEnabled(false);

  Zobraz1 = bar->addMenu(QStringLiteral("&Zobrazit"));
  Zobraz1->setObjectName(QStringLiteral("Zobraz1"));
  V1 = add_item(Zobraz1, "&Výsledky", "V1", QKeySequence(Qt::CTRL | Qt::Key_P));
  Dukaz1 = add_item(Zobraz1, "&Důkaz", "Dukaz1", QKeySequence(Qt::CTRL | Qt::Key_D));
  Zobraz1->addSeparator()->setObjectName(QStringLiteral("N3"));
  N4 = add_item(Zobraz1, "&Info o programu TOLVAR", "N4");
  Infooeditoru1 = add_item(Zobraz1, "Info o editoru", "Infooeditoru1");
  Zobraz1->addSeparator()->setObjectName(QStringLiteral("N5"));
  N6 = add_item(Zobraz1, "&Nápovědu k TOLVARu", "N6", QKeySequence(Qt::CTRL | Qt::Key_H));

  Nastaven1 = bar->addMenu(QStringLiteral("&Nastavit"));
  Nastaven1->setObjectName(QStringLiteral("Nastaven1"));
  Pismo1 = add_item(Nastaven1, "&Písmo...", "Pismo1");
  Pracovnadres1 = add_item(Nastaven1, "Pracovní &adresář...", "Pracovnadres1");
  Vsledky1 = add_item(Nastaven1, "&Zobrazení výsledků...", "Vsledky1");

  connect(Nov1, &QAction::triggered, this, [this] { Nov1Click(); });
  connect(Otevt1, &QAction::triggered, this, [this] { Otevt1Click(); });
  connect(Uloit1, &QAction::triggered, this, [this] { UlozitClick(); });
  connect(Uloitjako1, &QAction::triggered, this, [this] { Uloitjako1Click(); });
  connect(Konec1, &QAction::triggered, this, [this] { Konec1Click(); });
  connect(TOLVAR1, &QAction::triggered, this, [this] { pust_tolvar(); });
  connect(Zastavit1, &QAction::triggered, this, [this] { Zastavit1Click(); });
  connect(V1, &QAction::triggered, this, [this] { V1Click(); });
  connect(Dukaz1, &QAction::triggered, this, [this] { Dukaz1Click(); });
  connect(N4, &QAction::triggered, this, [this] { N4Click(); });
  connect(Infooeditoru1, &QAction::triggered, this, [this] { Infooeditoru1Click(); });
  connect(N6, &QAction::triggered, this, [this] { N6Click(); });
  connect(Pismo1, &QAction::triggered, this, [this] { Pismo1Click(); });
  connect(Pracovnadres1, &QAction::triggered, this, [this] { Pracovnadres1Click(); });
  connect(Vsledky1, &QAction::triggered, this, [this] { Vsledky1Click(); });

  nastroje = addToolBar(QString::fromUtf8("Nástroje"));
  nastroje->setObjectName(QStringLiteral("nastroje"));
  nastroje->setMovable(false);
  nastroje->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The toolbar holds the same action objects as the menu bar, so enabling or disabling them in
  // set_running changes both places at once.
  nastroje->addAction(TOLVAR1);
  nastroje->addAction(Zastavit1);

  // FormCreate: no file and an unmodified memo.
  editor_.state.current_file_name.clear();
  vstup_soubor->document()->setModified(false);
  update_recent_menu();
  center_on_screen(this);
}

// The document keeps this flag itself and sets it on edits. Loading, saving and clearing must
// reset it, since settle_changes decides by it whether to ask.
bool Tvstup::modified() const { return vstup_soubor->document()->isModified(); }

void Tvstup::show_cursor_place() {
  const QTextCursor cursor = vstup_soubor->textCursor();
  cursor_place->setText(QString::fromUtf8("Řádek %1, sloupec %2")
                            .arg(cursor.blockNumber() + 1)
                            .arg(cursor.positionInBlock() + 1));
}

void Tvstup::update_variable_style() {
  highlighter->set_prolog_style_variables(JobHighlighter::text_sets_prolog_style(memo_text(vstup_soubor)));
}

void Tvstup::show_diagnostics(const std::vector<JobDiagnostic>& diagnostics) {
  chyby->set_diagnostics(diagnostics);
  // Must be read before setVisible changes it. isHidden tells whether the dock itself was hidden,
  // so the answer does not depend on the main window being on screen yet.
  const bool was_hidden = chyby_dock->isHidden();
  chyby_dock->setVisible(!diagnostics.empty());
  // A few lines high when it appears, so the text keeps most of the room.
  if (was_hidden && !diagnostics.empty()) {
    // At most five entries are counted, plus two rows of allowance. Nine problems with a font
    // height of 16 give 5 + 2 = 7 rows and 7 * 16 + 24 = 136 pixels; longer lists scroll.
    const int rows = int(std::min<size_t>(diagnostics.size(), 5)) + 2;
    resizeDocks({chyby_dock}, {rows * fontMetrics().height() + 24}, Qt::Vertical);
  }
}

void Tvstup::update_recent_menu() {
  Nedavne1->clear();
  const QStringList& paths = editor_.recent.paths();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    // "&&" shows a "&" of the path instead of making it a mnemonic.
    QString shown = paths[i];
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path goes in last, so a "%1" inside a file name is not taken for a placeholder. The
    // first entry "/jobs/a&b" becomes "&1 /jobs/a&&b", with 1 as its mnemonic.
    QAction* item = Nedavne1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    // The lambda needs its own copy: the list behind `paths` changes when files are added or
    // removed, long before or while the item is used.
    const QString path = paths[i];
    connect(item, &QAction::triggered, this, [this, path] { open_recent(path); });
  }
  if (paths.isEmpty()) Nedavne1->addAction(QString::fromUtf8("(žádné)"))->setEnabled(false);
}

void Tvstup::open_recent(const QString& path) {
  // Asked before the file is read, because a successful load replaces the text. A refusal here
  // also leaves the recent list alone.
  if (!settle_changes()) return;
  if (!load(path)) {
    // A file that is gone or unreadable leaves the list.
    editor_.recent.remove(path);
    update_recent_menu();
  }
}

void Tvstup::pust_tolvar() {
  const QString job = job_file_path(editor_.state);
  const QString report = report_file_path(editor_.state);
  // The library takes the paths as they are; one it cannot take whole is
  // refused here rather than cut short.
  auto passable = [this](const QString& path, QByteArray& bytes) {
    if (library_path(path, bytes)) return true;
    // The limit counts bytes of the encoded name, not characters: where file names are UTF-8, one
    // "č" counts as 2. The test only selects which message explains the refusal.
    const bool too_long = QFile::encodeName(path).size() > MAX_PATH_BYTES;
    editor_.dialogs.message(this, result_caption(),
                            too_long ? long_path_message(path) : bad_path_message(path));
    return false;
  };
  QByteArray job_bytes, report_bytes;
  if (!passable(job, job_bytes) || !passable(report, report_bytes)) return;

  // One run at a time. The check stands before the temporary files are touched, since the running
  // job is using them.
  if (job_) return;
  editor_.dialogs.set_busy(true);
  // Neither temporary file is written through a link planted at its name:
  // the job is written by the editor, and the report file is made (or
  // checked) and held here until the job ends, so the prover finds this
  // user's own file.
  const TempFileStatus written = write_temp_file(job, bytes_from_text(memo_text(vstup_soubor)));
  auto report_file = std::make_unique<ReportFileGuard>();
  // The report file is prepared only after the job was written. If writing failed, `prepared` is
  // just a default value, which is why the message below looks at `written` first.
  const TempFileStatus prepared = written.ok() ? report_file->prepare(report) : TempFileStatus{};
  if (!written.ok() || !prepared.ok()) {
    editor_.dialogs.set_busy(false);
    editor_.dialogs.message(this, result_caption(),
                            written.ok() ? temp_refusal_message(report, prepared, true)
                                         : temp_refusal_message(job, written, true));
    return;
  }
  // From here on the run goes ahead, so the problems of the previous one are removed; a refusal
  // above leaves them in view.
  show_diagnostics({});
  // The guard moves into the window because it has to outlive this function: it is held until
  // job_ended takes it over.
  job_report_ = std::move(report_file);
  // The path is computed from the editor's state, which can change while the job runs. This copy
  // lets job_ended name the file that this run was given.
  job_report_path_ = report;
  job_ = std::make_unique<JobRun>(editor_.prover, job_bytes, report_bytes);
  // The callbacks are set before start(), so no progress, proof or end of the job can come before
  // there is someone to receive it.
  job_->on_progress = [this](const JobProgress& progress) { job_progress->setText(progress_text(progress)); };
  job_->on_finished = [this](int code) { job_ended(code, false); };
  proof_dot_.clear();
  job_->on_proof_dot = [this](const QByteArray& dot) {
    // The first proof with content is kept and later ones are ignored. Clearing the field above
    // keeps an earlier run's proof from being shown for this one.
    if (proof_dot_.isEmpty()) proof_dot_ = dot;
  };
  set_running(true);
  statusBar()->clearMessage();  // the last run's result would hide the counters
  job_->start();
}

void Tvstup::Zastavit1Click() {
  if (!job_) return;
  // This asks and returns at once. The window stays in its running state until the job really ends
  // and job_ended puts it back.
  job_->request_stop();
  job_progress->setText(QString::fromUtf8("Zastavuji..."));
}

void Tvstup::set_running(bool running) {
  vstup_soubor->setReadOnly(running);
  // Actions that would replace the text or start a second job are off during a run. Saving stays
  // possible, as the text is read-only but still there.
  for (QAction* action : {TOLVAR1, Nov1, Otevt1}) action->setEnabled(!running);
  Nedavne1->setEnabled(!running);
  Zastavit1->setEnabled(running);
  if (running) job_progress->setText(progress_text({}));
}

void Tvstup::job_ended(int code, bool quiet) {
  // The job's thread has ended; whatever it found in the job file is
  // listed before the message, so the panel is there when the box closes.
  show_diagnostics(job_->diagnostics());
  // Comes after the diagnostics were copied into the panel, because they belong to the job. An
  // empty job_ is also what tells the other methods that nothing is running.
  job_.reset();
  // Guard and path move to locals before any message box opens. A box runs its own event loop with
  // the window already back in its idle state, so the members must be free for another run.
  std::unique_ptr<ReportFileGuard> report_file = std::move(job_report_);
  const QString report = job_report_path_;
  set_running(false);
  job_progress->clear();
  editor_.dialogs.set_busy(false);
  // The quiet form is for closing the window: the state is put back, but no message appears and no
  // viewer opens.
  if (quiet) return;
  statusBar()->showMessage(result_message(code), 10000);
  editor_.dialogs.message(this, result_caption(), result_message(code));
  // The file is checked before it is displayed; if the guard no longer finds its report in place,
  // the user is told why and V1Click is not reached.
  const TempFileStatus kept = report_file->in_place();
  if (!kept.ok()) {
    editor_.dialogs.message(this, result_caption(), temp_refusal_message(report, kept, false));
    return;
  }
  // A report file made for this run and left empty (the prover could not
  // start) is not left behind, as if it had never been made.
  report_file->discard_if_unused();
  V1Click();
}

// True means the caller may discard the text: it was unchanged, was saved, or the user gave it up
// with No. False means the caller must stop and leave everything as it is.
bool Tvstup::settle_changes() {
  if (!modified()) return true;
  switch (editor_.dialogs.question(this, question_caption(), question_text())) {
    case Answer::Cancel:
      return false;
    case Answer::No:
      return true;
    case Answer::Yes:
      UlozitClick();
      // A cancelled or failed save keeps the text and stops the caller.
      return !modified();
  }
  return false;
}

void Tvstup::Nov1Click() {
  if (!settle_changes()) return;
  vstup_soubor->clear();
  vstup_soubor->document()->setModified(false);
}

void Tvstup::Otevt1Click() {
  // Asked before the file dialog. Cancelling that dialog afterwards still leaves the text in the
  // memo.
  if (!settle_changes()) return;
  const QString path = editor_.dialogs.open_file_name(this, job_open_dialog());
  if (path.isEmpty()) return;
  load(path);
}

bool Tvstup::load(const QString& path) {
  QString text, error;
  // The file is read into locals first, so on failure the text, file name, title and recent list
  // stay as they were. The user has been told by the time false is returned.
  if (!read_text_file(path, text, error)) {
    editor_.dialogs.message(this, app_title(), read_error_message(path, error));
    return false;
  }
  vstup_soubor->setPlainText(text);
  // Done at once rather than after the timer's pause, so a newly opened job gets the right
  // variable style immediately.
  update_variable_style();
  show_diagnostics({});
  editor_.state.current_file_name = path;
  set_title(this, opened_title(path));
  // Has to follow setPlainText and the restyling, so that a freshly opened file counts as
  // unchanged.
  vstup_soubor->document()->setModified(false);
  editor_.recent.add(path);
  update_recent_menu();
  return true;
}

// Writes the text and reports a failure, but leaves the modified flag and the file name to the
// callers, which update them only on success.
bool Tvstup::save_to(const QString& path) {
  QString error;
  if (write_text_file(path, memo_text(vstup_soubor), error)) return true;
  editor_.dialogs.message(this, app_title(), write_error_message(path, error));
  return false;
}

void Tvstup::UlozitClick() {
  // A text without a file goes through the dialog. If that is cancelled the modified flag stays
  // set, which settle_changes reads as a reason to stop.
  if (editor_.state.current_file_name.isEmpty()) {
    Uloitjako1Click();
    return;
  }
  if (save_to(editor_.state.current_file_name)) vstup_soubor->document()->setModified(false);
}

void Tvstup::Uloitjako1Click() {
  const QString path = editor_.dialogs.save_file_name(this, job_save_dialog());
  if (path.isEmpty()) return;
  // A failed write returns before the new name is taken over, so the window still belongs to the
  // previous file.
  if (!save_to(path)) return;
  editor_.state.current_file_name = path;
  set_title(this, saved_as_title(path));
  vstup_soubor->document()->setModified(false);
  editor_.recent.add(path);
  update_recent_menu();
}

void Tvstup::Konec1Click() { close(); }

bool Tvstup::zavirame() { return settle_changes(); }

void Tvstup::closeEvent(QCloseEvent* event) {
  // A running job is stopped and waited for before the window may close;
  // no thread outlives it.
  if (job_) {
    if (editor_.dialogs.question(this, question_caption(), stop_question_text()) != Answer::Yes) {
      event->ignore();
      return;
    }
    job_->request_stop();
    job_ended(job_->wait(), true);
  }
  if (zavirame())
    event->accept();
  else
    event->ignore();
}

void Tvstup::Dukaz1Click() {
  // Holds the proof of the latest run. It is empty before the first run, after a run that
  // delivered none, and during a run until a proof arrives.
  if (proof_dot_.isEmpty()) {
    editor_.dialogs.message(this, result_caption(), no_proof_message());
    return;
  }
  const QString program = QStringLiteral("dot");
  const DotRendering drawn = render_dot(proof_dot_, program);
  // A missing program and a failed drawing are told apart, because the first calls for an
  // installation and the second carries the program's own error.
  if (drawn.status != DotRendering::Ok) {
    editor_.dialogs.message(this, result_caption(),
                            drawn.status == DotRendering::Missing ? dot_missing_message(program)
                                                                  : dot_failed_message(drawn.error));
    return;
  }
  // Created at the first drawing and reused afterwards, so a later proof replaces the picture in
  // the same window.
  if (!proof_view_) {
    proof_view_ = std::make_unique<ProofView>();
    proof_view_->setFont(form_font());
    proof_view_->on_clause = [this](int clause) { show_proof_clause(clause); };
  }
  if (!proof_view_->show_svg(drawn.svg)) {
    editor_.dialogs.message(this, result_caption(), dot_failed_message(QStringLiteral("SVG")));
    return;
  }
  proof_view_->show();
  proof_view_->raise();
}

void Tvstup::show_proof_clause(int clause) {
  if (!proof_view_) return;
  // The report as the viewer shows it, loaded first if it is not there.
  Tvystup* viewer = editor_.vystup();
  // Only the internal viewer can be filled this way; with the external one chosen, V1Click would
  // start a program instead. The viewer's text may then stay empty, and the clause is reported as
  // not found.
  if (viewer->vystup_soubor->document()->isEmpty() && editor_.state.use_internal_viewer) V1Click();
  const QString report = viewer->vystup_soubor->toPlainText();
  const int line = proof_line_of(report, clause);
  // Lines count from 0, as block numbers do. A negative line, or one past the end of the text,
  // gives an invalid block, and the status line then says so with -1.
  const QTextBlock block = line >= 0 ? viewer->vystup_soubor->document()->findBlockByNumber(line) : QTextBlock();
  proof_view_->show_status(clause_status_text(clause, block.isValid() ? line : -1, block.text()));
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  // The cursor starts at the beginning of the block, so moving to its end with the anchor kept
  // selects the whole line.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  viewer->vystup_soubor->setTextCursor(cursor);
  viewer->vystup_soubor->centerCursor();
  if (editor_.state.use_internal_viewer) viewer->show();
}

void Tvstup::V1Click() {
  const QString report = report_file_path(editor_.state);
  if (!editor_.state.use_internal_viewer) {
    // The system's viewer would follow a planted link: refused here.
    const TempFileStatus status = check_temp_file(report);
    // A plain system error does not stop the external viewer from starting; the other refusals do.
    // The internal path below reports both kinds, since it has to read the bytes itself.
    if (!status.ok() && status.refusal != TempRefusal::System) {
      editor_.dialogs.message(this, result_caption(), temp_refusal_message(report, status, false));
      return;
    }
    const ViewerCommand command = viewer_command(report);
    if (!editor_.dialogs.start_detached(command.program, command.arguments))
      editor_.dialogs.message(this, result_caption(), viewer_start_error_message(command.program));
    return;
  }
  QByteArray bytes;
  const TempFileStatus status = read_temp_file(report, bytes);
  if (!status.ok()) {
    editor_.dialogs.message(this, result_caption(),
                            status.refusal == TempRefusal::System
                                ? read_error_message(report, system_error_text(status.error))
                                : temp_refusal_message(report, status, false));
    return;
  }
  Tvystup* viewer = editor_.vystup();
  viewer->vystup_soubor->clear();
  viewer->show_report(text_from_bytes(bytes));
  // show alone would leave an already open viewer behind other windows, so it is also raised and
  // activated.
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
}

void Tvstup::N4Click() { editor_.prover.version(); }

void Tvstup::Infooeditoru1Click() { editor_.dialogs.message(this, about_caption(), about_text()); }

void Tvstup::N6Click() {
  Tnapoveda* help = editor_.napoveda();
  help->show();
  help->raise();
  help->activateWindow();
}

void Tvstup::Pismo1Click() {
  // The job memo's font is the preset, and the chosen font goes to the job, report and help texts
  // together, so the three stay alike.
  const std::optional<QFont> font = editor_.dialogs.choose_font(this, vstup_soubor->font());
  if (!font) return;
  vstup_soubor->setFont(*font);
  editor_.vystup()->vystup_soubor->setFont(*font);
  editor_.napoveda()->Memo1->setFont(*font);
}

// The dialog's result is not needed: the form writes to the editor's state itself on OK and leaves
// it alone on cancel.
void Tvstup::Pracovnadres1Click() { editor_.dialogs.exec(*editor_.FNastav2()); }

void Tvstup::Vsledky1Click() { editor_.dialogs.exec(*editor_.FNastav1()); }

// --------------------------------------------------------------- vystup

Tvystup::Tvystup(Editor& editor) : editor_(editor) {
  setObjectName(QStringLiteral("vystup"));
  // An open report window does not keep the application alive: Qt may quit once the main window is
  // closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(viewer_title());
  setFont(form_font());
  resize(720, 540);

  vystup_soubor = make_memo<ReportView>(this, true);
  vystup_soubor->setObjectName(QStringLiteral("vystup_soubor"));
  make_text_black(vystup_soubor);
  // Read-only, but the cursor shows where a find went.
  vystup_soubor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setCentralWidget(with_find_bar(this, vystup_soubor, find_bar));
  add_find_actions(this, find_bar, Hledat, HledatDalsi, HledatPredchozi);
  line_count = new QLabel(this);
  line_count->setObjectName(QStringLiteral("line_count"));
  statusBar()->addPermanentWidget(line_count);

  Soubor1 = menuBar()->addMenu(QStringLiteral("&Soubor"));
  Soubor1->setObjectName(QStringLiteral("Soubor1"));
  Uloit1 = add_item(Soubor1, "&Uložit...", "Uloit1");
  Soubor1->addSeparator();
  Konec1 = add_item(Soubor1, "&Konec", "Konec1");
  connect(Uloit1, &QAction::triggered, this, [this] { Uloit1Click(); });
  connect(Konec1, &QAction::triggered, this, [this] { Konec1Click(); });
  center_on_screen(this);
}

void Tvystup::Uloit1Click() {
  const QString path = editor_.dialogs.save_file_name(this, report_save_dialog());
  if (path.isEmpty()) return;
  QString error;
  // Saves the text shown in the window rather than copying the report file, so it works even when
  // that file has since changed.
  if (!write_text_file(path, memo_text(vystup_soubor), error)) {
    editor_.dialogs.message(this, viewer_title(), write_error_message(path, error));
    return;
  }
  // Only this window's title changes. The current file name in the shared state belongs to the job
  // and must not be replaced by the report's.
  set_title(this, viewer_saved_title(path));
}

void Tvystup::Konec1Click() { close(); }

void Tvystup::show_report(const QString& text) {
  vystup_soubor->set_report(text);
  // Read after set_report, since it counts the blocks of the new document. An empty document still
  // has one block.
  line_count->setText(QString::fromUtf8("Řádků: %1").arg(vystup_soubor->blockCount()));
}

// ------------------------------------------------------------- napoveda

Tnapoveda::Tnapoveda() {
  setObjectName(QStringLiteral("napoveda"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(help_title());
  resize(720, 540);
  Memo1 = make_memo<>(this, true);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setPlainText(help_text());
  setCentralWidget(Memo1);
  center_on_screen(this);
}

// ------------------------------------------------------------- FNastav1

namespace {

void setup_settings_dialog(QDialog* dialog, const char* name, const QString& title) {
  dialog->setObjectName(QString::fromUtf8(name));
  dialog->setAttribute(Qt::WA_QuitOnClose, false);
  dialog->setWindowTitle(title);
  // Set before the children are made; they inherit it, and fix_size later measures them with it.
  dialog->setFont(dialog_font());
  dialog->setModal(true);
}

QHBoxLayout* button_row(QPushButton*& ok, QPushButton*& cancel, QWidget* parent) {
  ok = new QPushButton(QStringLiteral("&OK"), parent);
  ok->setObjectName(QStringLiteral("budiz"));
  // Enter confirms the form. The cancel button has autoDefault off, so it does not become the
  // default when it gets the focus.
  ok->setDefault(true);
  ok->setAutoDefault(true);
  cancel = new QPushButton(QStringLiteral("&Storno"), parent);
  cancel->setObjectName(QStringLiteral("storno"));
  cancel->setAutoDefault(false);
  // Made without a parent; the form's addLayout takes ownership. The two buttons come back through
  // the reference parameters so that the form can connect them.
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

void fix_size(QDialog* dialog) {
  // Call this after the layout is complete, because the fixed size comes from the size hint of
  // what it holds. Centring follows, as it depends on that size.
  dialog->adjustSize();
  dialog->setFixedSize(dialog->sizeHint());
  center_on_screen(dialog);
}

}  // namespace

TFNastav1::TFNastav1(Editor& editor) : editor_(editor) {
  setup_settings_dialog(this, "FNastav1", viewer_choice_title());
  group = new QGroupBox(QString::fromUtf8("Výstup z programu TOLVAR bude zobrazen"), this);
  interni = new QRadioButton(QString::fromUtf8("&interním prohlížečem"), group);
  interni->setObjectName(QStringLiteral("interni"));
  notepad = new QRadioButton(QString::fromUtf8("poznámkovým blokem (&Notepad)"), group);
  notepad->setObjectName(QStringLiteral("notepad"));
  interni->setChecked(true);
  auto* radios = new QVBoxLayout(group);
  radios->addWidget(interni);
  radios->addWidget(notepad);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(button_row(budiz, storno, this));
  connect(budiz, &QPushButton::clicked, this, [this] { budizClick(); });
  connect(storno, &QPushButton::clicked, this, [this] { stornoClick(); });
  fix_size(this);
  zaciname();
}

// Sets the starting value in the shared state, not in the buttons; aktivace copies the state to
// them when the form opens.
void TFNastav1::zaciname() { editor_.state.use_internal_viewer = true; }

void TFNastav1::aktivace() {
  // Taking the choice from the state at each opening drops a selection that an earlier Storno left
  // in the buttons.
  if (editor_.state.use_internal_viewer)
    interni->setChecked(true);
  else
    notepad->setChecked(true);
  budiz->setFocus();
}

void TFNastav1::budizClick() {
  // The two buttons exclude each other, so an unchecked interni means that notepad was chosen.
  editor_.state.use_internal_viewer = interni->isChecked();
  accept();
}

void TFNastav1::stornoClick() { reject(); }

void TFNastav1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window
  // returns. Refilling the form then would throw away a choice not yet confirmed.
  if (!event->spontaneous()) aktivace();
}

// ------------------------------------------------------------- FNastav2

TFNastav2::TFNastav2(Editor& editor) : editor_(editor) {
  setup_settings_dialog(this, "FNastav2", working_dir_title());
  label = new QLabel(
      QString::fromUtf8(
          "Zadejte cestu k pracovnímu adresáři (zde se budou vytvářet dočasné TMP soubory):"),
      this);
  cesta = new QLineEdit(this);
  cesta->setObjectName(QStringLiteral("cesta"));
  // This bounds the number of characters while typing. The complete paths are measured in bytes
  // later, when pust_tolvar prepares a run.
  cesta->setMaxLength(MAX_PATH_BYTES);
  label->setBuddy(cesta);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(cesta);
  layout->addLayout(button_row(budiz, storno, this));
  connect(budiz, &QPushButton::clicked, this, [this] { budizClick(); });
  connect(storno, &QPushButton::clicked, this, [this] { stornoClick(); });
  fix_size(this);
  zaciname();
}

// Every start of the editor begins with an empty working folder, as the constructor calls this.
void TFNastav2::zaciname() { editor_.state.working_dir.clear(); }

void TFNastav2::aktivace() {
  // Replaces whatever an earlier cancelled visit left in the field with the folder in force.
  cesta->setText(editor_.state.working_dir);
  budiz->setFocus();
}

void TFNastav2::budizClick() {
  editor_.state.working_dir = cesta->text();
  accept();
}

void TFNastav2::stornoClick() { reject(); }

void TFNastav2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // As in FNastav1, only a show made by the program refills the field; a window restored by the
  // system keeps the text being typed.
  if (!event->spontaneous()) aktivace();
}

// --------------------------------------------------------------- Editor

Editor::Editor(Dialogs& dialogs_in, Prover prover_in, const QString& settings_file)
    : dialogs(dialogs_in), prover(prover_in), recent(settings_file) {
  QCoreApplication::setApplicationName(app_title());
  // The box works with the caller's Dialogs, which must therefore outlive this Editor.
  install_library_box(&dialogs);
  // The main window's constructor already uses the state and the recent list, so both have to be
  // initialised by now. The settings forms put their starting values into the state as they are
  // built.
  vstup_ = std::make_unique<Tvstup>(*this);
  vystup_ = std::make_unique<Tvystup>(*this);
  napoveda_ = std::make_unique<Tnapoveda>();
  fnastav1_ = std::make_unique<TFNastav1>(*this);
  fnastav2_ = std::make_unique<TFNastav2>(*this);
}

// Takes the Dialogs pointer back before the windows are destroyed, so the library box does not
// keep it beyond the Editor's life.
Editor::~Editor() { install_library_box(nullptr); }

}  // namespace tolvar::editor
