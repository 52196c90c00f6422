// TolvarEd's five forms and the program object that creates them.  The
// menu handlers carry the names of the editor's design; the decisions they
// make go through the Dialogs interface, so the tests drive them headless.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <memory>
#include <vector>

#include "dialogs.h"
#include "job_run.h"
#include "model.h"
#include "proof_view.h"
#include "recent_files.h"
#include "report_view.h"
#include "temp_files.h"
#include "text_view.h"

class QAction;
class QCloseEvent;
class QDockWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QToolBar;

namespace tolvar::editor {

class ErrorPanel;
class FindBar;
struct JobDiagnostic;
class JobHighlighter;

Prover library_prover();

class Editor;

// Main window: the job text and the main menu.
class Tvstup : public QMainWindow {
 public:
  explicit Tvstup(Editor& editor);

  // Menu handlers.
  void pust_tolvar();          // "&TOLVAR !": start the prover on its own thread
  void Zastavit1Click();       // "Za&stavit" (Esc): ask the running job to stop
  void Nov1Click();            // New
  void Otevt1Click();          // Open
  void UlozitClick();          // Save
  void Uloitjako1Click();      // Save As
  void Konec1Click();          // close the main window
  void V1Click();              // show the report
  void Dukaz1Click();          // show the last run's proof as a graph
  void N4Click();              // the prover's version box
  void Infooeditoru1Click();   // about the editor
  void N6Click();              // help window
  void Pismo1Click();          // font of the three memos
  void Pracovnadres1Click();   // working-directory form
  void Vsledky1Click();        // viewer-choice form
  // Whether the window may close (asks about unsaved changes).
  bool zavirame();

  bool modified() const;
  // Opens `path` as Open does after its dialog (used by the recent-files
  // menu); asks about unsaved changes first.
  void open_recent(const QString& path);
  // Fills the recent-files menu from the editor's list.
  void update_recent_menu();
  // Makes the highlighter follow set/clear(prolog_style_variables) in the
  // text; the text's edits call it after a short pause.
  void update_variable_style();
  // Whether a job started by pust_tolvar is still running.
  bool job_running() const { return job_ != nullptr; }
  // The proof view, once Dukaz1Click has made it.
  ProofView* proof_view() const { return proof_view_.get(); }
  // Selects the line of `clause` in the report viewer and names it in the
  // proof view's status line.
  void show_proof_clause(int clause);
  // Shows `diagnostics` in the error panel (hidden when there are none).
  void show_diagnostics(const std::vector<JobDiagnostic>& diagnostics);

  TextView* vstup_soubor;
  JobHighlighter* highlighter;
  FindBar* find_bar;
  ErrorPanel* chyby;
  QDockWidget* chyby_dock;
  QLabel* cursor_place;  // "Řádek 3, sloupec 7" in the status bar
  QLabel* job_progress;  // the running job's counters in the status bar
  QToolBar* nastroje;    // run and stop buttons
  QAction* Hledat;       // Ctrl+F, F3, Shift+F3: not in a menu
  QAction* HledatDalsi;
  QAction* HledatPredchozi;
  QMenu* Soubor1;
  QAction* Nov1;
  QAction* Otevt1;
  QAction* Uloit1;
  QAction* Uloitjako1;
  QMenu* Nedavne1;       // recently opened and saved files
  QAction* Konec1;
  QAction* TOLVAR1;
  QAction* Zastavit1;
  QMenu* Zobraz1;
  QAction* V1;
  QAction* Dukaz1;
  QAction* N4;
  QAction* Infooeditoru1;
  QAction* N6;
  QMenu* Nastaven1;
  QAction* Pismo1;
  QAction* Pracovnadres1;
  QAction* Vsledky1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Asks about unsaved changes; true when the caller may go on (the text
  // was not modified, the user said No, or Yes and the save succeeded).
  bool settle_changes();
  bool save_to(const QString& path);
  bool load(const QString& path);
  void show_cursor_place();
  // The end of a run on the GUI thread: the message for `code`, then the
  // report.  `quiet` (the window is closing) skips both.
  void job_ended(int code, bool quiet);
  // Locks the text and the actions that would change it while a job runs.
  void set_running(bool running);

  Editor& editor_;
  std::unique_ptr<JobRun> job_;
  std::unique_ptr<ReportFileGuard> job_report_;
  QString job_report_path_;
  // The last run's first proof as DOT text (empty: no proof).
  QByteArray proof_dot_;
  std::unique_ptr<ProofView> proof_view_;
};

// Read-only report viewer.
class Tvystup : public QMainWindow {
 public:
  explicit Tvystup(Editor& editor);
  void Uloit1Click();  // save the report
  void Konec1Click();  // close the viewer
  // Shows `text` (a whole report) with its highlighting.
  void show_report(const QString& text);

  ReportView* vystup_soubor;
  FindBar* find_bar;
  QLabel* line_count;  // in the status bar
  QAction* Hledat;
  QAction* HledatDalsi;
  QAction* HledatPredchozi;
  QMenu* Soubor1;
  QAction* Uloit1;
  QAction* Konec1;

 private:
  Editor& editor_;
};

// Help window.
class Tnapoveda : public QMainWindow {
 public:
  Tnapoveda();
  QPlainTextEdit* Memo1;
};

// Viewer choice.
class TFNastav1 : public QDialog {
 public:
  explicit TFNastav1(Editor& editor);
  void zaciname();     // on creation
  void aktivace();     // on each activation
  void budizClick();   // OK
  void stornoClick();  // Storno

  QGroupBox* group;
  QRadioButton* interni;
  QRadioButton* notepad;
  QPushButton* budiz;
  QPushButton* storno;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Editor& editor_;
};

// Working directory.
class TFNastav2 : public QDialog {
 public:
  explicit TFNastav2(Editor& editor);
  void zaciname();
  void aktivace();
  void budizClick();
  void stornoClick();

  QLabel* label;
  QLineEdit* cesta;
  QPushButton* budiz;
  QPushButton* storno;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Editor& editor_;
};

// The program: its state, the dialogs, the prover and the five forms,
// created in the order vstup, vystup, napoveda, FNastav1, FNastav2.  While
// it exists, the library's message boxes are shown through its dialogs.
// `settings_file` is where the recent-files list is kept (empty: the
// user's settings of TolvarEd).
class Editor {
 public:
  explicit Editor(Dialogs& dialogs, Prover prover = library_prover(),
                  const QString& settings_file = {});
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  EditorState state;
  Dialogs& dialogs;
  Prover prover;
  RecentFiles recent;

  Tvstup* vstup() const { return vstup_.get(); }
  Tvystup* vystup() const { return vystup_.get(); }
  Tnapoveda* napoveda() const { return napoveda_.get(); }
  TFNastav1* FNastav1() const { return fnastav1_.get(); }
  TFNastav2* FNastav2() const { return fnastav2_.get(); }

 private:
  std::unique_ptr<Tvstup> vstup_;
  std::unique_ptr<Tvystup> vystup_;
  std::unique_ptr<Tnapoveda> napoveda_;
  std::unique_ptr<TFNastav1> fnastav1_;
  std::unique_ptr<TFNastav2> fnastav2_;
};

// Fonts of the forms: the designed families where the system has them,
// otherwise the system's fixed-pitch font for the memos and its general
// font for the forms, at the designed pixel sizes.
QFont memo_font();
QFont form_font();
QFont dialog_font();

}  // namespace tolvar::editor
