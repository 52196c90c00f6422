#include "forms.h"

#include <QApplication>
#include <QCloseEvent>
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
#include <QTextDocument>
#include <QVBoxLayout>

#include "library_box.h"
#include "texts.h"
#include "tolvar/tolvar.h"

namespace tolvar::editor {

namespace {

QFont sized(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

// The first of `families` that the system has.
std::optional<QFont> designed_font(const QStringList& families, int pixels) {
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
  if (QFontInfo(font).fixedPitch()) return font;
  const QStringList available = QFontDatabase::families();
  for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Courier"})
    if (available.contains(QString::fromLatin1(family)))
      return sized(QFont(QString::fromLatin1(family)), pixels);
  for (const QString& family : available)
    if (QFontDatabase::isFixedPitch(family)) return sized(QFont(family), pixels);
  return font;
}

void center_on_screen(QWidget* widget) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = widget->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  widget->move(frame.topLeft());
}

// A client-filling memo without a border, with both scroll bars and no
// word wrap.
QPlainTextEdit* make_memo(QWidget* parent, bool read_only) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setReadOnly(read_only);
  memo->setFont(memo_font());
  return memo;
}

void make_text_black(QPlainTextEdit* memo) {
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
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

}  // namespace

Prover library_prover() { return Prover{RunTOLVAR, TOLVARver}; }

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

  vstup_soubor = make_memo(this, false);
  vstup_soubor->setObjectName(QStringLiteral("vstup_soubor"));
  make_text_black(vstup_soubor);
  setCentralWidget(vstup_soubor);

  QMenuBar* bar = menuBar();
  Soubor1 = bar->addMenu(QString::fromUtf8("&Soubor"));
  Soubor1->setObjectName(QStringLiteral("Soubor1"));
  Nov1 = add_item(Soubor1, "&Nový", "Nov1", QKeySequence(Qt::CTRL | Qt::Key_N));
  Soubor1->addSeparator()->setObjectName(QStringLiteral("N1"));
  Otevt1 = add_item(Soubor1, "&Otevřít...", "Otevt1", QKeySequence(Qt::CTRL | Qt::Key_O));
  Uloit1 = add_item(Soubor1, "&Uložit", "Uloit1", QKeySequence(Qt::CTRL | Qt::Key_S));
  Uloitjako1 = add_item(Soubor1, "Uložit &jako...", "Uloitjako1");
  Soubor1->addSeparator()->setObjectName(QStringLiteral("N2"));
  Konec1 = add_item(Soubor1, "&Konec", "Konec1");

  TOLVAR1 = bar->addAction(QStringLiteral("&TOLVAR !"));
  TOLVAR1->setObjectName(QStringLiteral("TOLVAR1"));

  Zobraz1 = bar->addMenu(QStringLiteral("&Zobrazit"));
  Zobraz1->setObjectName(QStringLiteral("Zobraz1"));
  V1 = add_item(Zobraz1, "&Výsledky", "V1", QKeySequence(Qt::CTRL | Qt::Key_P));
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
  connect(V1, &QAction::triggered, this, [this] { V1Click(); });
  connect(N4, &QAction::triggered, this, [this] { N4Click(); });
  connect(Infooeditoru1, &QAction::triggered, this, [this] { Infooeditoru1Click(); });
  connect(N6, &QAction::triggered, this, [this] { N6Click(); });
  connect(Pismo1, &QAction::triggered, this, [this] { Pismo1Click(); });
  connect(Pracovnadres1, &QAction::triggered, this, [this] { Pracovnadres1Click(); });
  connect(Vsledky1, &QAction::triggered, this, [this] { Vsledky1Click(); });

  // FormCreate: no file and an unmodified memo.
  editor_.state.current_file_name.clear();
  vstup_soubor->document()->setModified(false);
  center_on_screen(this);
}

bool Tvstup::modified() const { return vstup_soubor->document()->isModified(); }

void Tvstup::pust_tolvar() {
  const QString job = job_file_path(editor_.state);
  const QString report = report_file_path(editor_.state);
  // The library takes the paths as they are; one it cannot take whole is
  // refused here rather than cut short.
  auto passable = [this](const QString& path, QByteArray& bytes) {
    if (library_path(path, bytes)) return true;
    const bool too_long = QFile::encodeName(path).size() > MAX_PATH_BYTES;
    editor_.dialogs.message(this, result_caption(),
                            too_long ? long_path_message(path) : bad_path_message(path));
    return false;
  };
  QByteArray job_bytes, report_bytes;
  if (!passable(job, job_bytes) || !passable(report, report_bytes)) return;

  editor_.dialogs.set_busy(true);
  QString error;
  if (!write_text_file(job, memo_text(vstup_soubor), error)) {
    editor_.dialogs.set_busy(false);
    editor_.dialogs.message(this, result_caption(), write_error_message(job, error));
    return;
  }
  const int code = editor_.prover.run(job_bytes.constData(), report_bytes.constData());
  editor_.dialogs.set_busy(false);
  editor_.dialogs.message(this, result_caption(), result_message(code));
  V1Click();
}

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
  if (!settle_changes()) return;
  const QString path = editor_.dialogs.open_file_name(this, job_open_dialog());
  if (path.isEmpty()) return;
  QString text, error;
  if (!read_text_file(path, text, error)) {
    editor_.dialogs.message(this, app_title(), read_error_message(path, error));
    return;
  }
  vstup_soubor->setPlainText(text);
  editor_.state.current_file_name = path;
  set_title(this, opened_title(path));
  vstup_soubor->document()->setModified(false);
}

bool Tvstup::save_to(const QString& path) {
  QString error;
  if (write_text_file(path, memo_text(vstup_soubor), error)) return true;
  editor_.dialogs.message(this, app_title(), write_error_message(path, error));
  return false;
}

void Tvstup::UlozitClick() {
  if (editor_.state.current_file_name.isEmpty()) {
    Uloitjako1Click();
    return;
  }
  if (save_to(editor_.state.current_file_name)) vstup_soubor->document()->setModified(false);
}

void Tvstup::Uloitjako1Click() {
  const QString path = editor_.dialogs.save_file_name(this, job_save_dialog());
  if (path.isEmpty()) return;
  if (!save_to(path)) return;
  editor_.state.current_file_name = path;
  set_title(this, saved_as_title(path));
  vstup_soubor->document()->setModified(false);
}

void Tvstup::Konec1Click() { close(); }

bool Tvstup::zavirame() { return settle_changes(); }

void Tvstup::closeEvent(QCloseEvent* event) {
  if (zavirame())
    event->accept();
  else
    event->ignore();
}

void Tvstup::V1Click() {
  const QString report = report_file_path(editor_.state);
  if (!editor_.state.use_internal_viewer) {
    const ViewerCommand command = viewer_command(report);
    if (!editor_.dialogs.start_detached(command.program, command.arguments))
      editor_.dialogs.message(this, result_caption(), viewer_start_error_message(command.program));
    return;
  }
  QString text, error;
  if (!read_text_file(report, text, error)) {
    editor_.dialogs.message(this, result_caption(), read_error_message(report, error));
    return;
  }
  Tvystup* viewer = editor_.vystup();
  viewer->vystup_soubor->clear();
  viewer->vystup_soubor->setPlainText(text);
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
  const std::optional<QFont> font = editor_.dialogs.choose_font(this, vstup_soubor->font());
  if (!font) return;
  vstup_soubor->setFont(*font);
  editor_.vystup()->vystup_soubor->setFont(*font);
  editor_.napoveda()->Memo1->setFont(*font);
}

void Tvstup::Pracovnadres1Click() { editor_.dialogs.exec(*editor_.FNastav2()); }

void Tvstup::Vsledky1Click() { editor_.dialogs.exec(*editor_.FNastav1()); }

// --------------------------------------------------------------- vystup

Tvystup::Tvystup(Editor& editor) : editor_(editor) {
  setObjectName(QStringLiteral("vystup"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(viewer_title());
  setFont(form_font());
  resize(720, 540);

  vystup_soubor = make_memo(this, true);
  vystup_soubor->setObjectName(QStringLiteral("vystup_soubor"));
  make_text_black(vystup_soubor);
  setCentralWidget(vystup_soubor);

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
  if (!write_text_file(path, memo_text(vystup_soubor), error)) {
    editor_.dialogs.message(this, viewer_title(), write_error_message(path, error));
    return;
  }
  set_title(this, viewer_saved_title(path));
}

void Tvystup::Konec1Click() { close(); }

// ------------------------------------------------------------- napoveda

Tnapoveda::Tnapoveda() {
  setObjectName(QStringLiteral("napoveda"));
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(help_title());
  resize(720, 540);
  Memo1 = make_memo(this, true);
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
  dialog->setFont(dialog_font());
  dialog->setModal(true);
}

QHBoxLayout* button_row(QPushButton*& ok, QPushButton*& cancel, QWidget* parent) {
  ok = new QPushButton(QStringLiteral("&OK"), parent);
  ok->setObjectName(QStringLiteral("budiz"));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  cancel = new QPushButton(QStringLiteral("&Storno"), parent);
  cancel->setObjectName(QStringLiteral("storno"));
  cancel->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

void fix_size(QDialog* dialog) {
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

void TFNastav1::zaciname() { editor_.state.use_internal_viewer = true; }

void TFNastav1::aktivace() {
  if (editor_.state.use_internal_viewer)
    interni->setChecked(true);
  else
    notepad->setChecked(true);
  budiz->setFocus();
}

void TFNastav1::budizClick() {
  editor_.state.use_internal_viewer = interni->isChecked();
  accept();
}

void TFNastav1::stornoClick() { reject(); }

void TFNastav1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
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

void TFNastav2::zaciname() { editor_.state.working_dir.clear(); }

void TFNastav2::aktivace() {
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
  if (!event->spontaneous()) aktivace();
}

// --------------------------------------------------------------- Editor

Editor::Editor(Dialogs& dialogs_in, Prover prover_in) : dialogs(dialogs_in), prover(prover_in) {
  QCoreApplication::setApplicationName(app_title());
  install_library_box(&dialogs);
  vstup_ = std::make_unique<Tvstup>(*this);
  vystup_ = std::make_unique<Tvystup>(*this);
  napoveda_ = std::make_unique<Tnapoveda>();
  fnastav1_ = std::make_unique<TFNastav1>(*this);
  fnastav2_ = std::make_unique<TFNastav2>(*this);
}

Editor::~Editor() { install_library_box(nullptr); }

}  // namespace tolvar::editor
