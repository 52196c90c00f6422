// TolvarEd: the editor of prover jobs.  Creates the forms, shows the main
// window and runs until it is closed.
#include <QApplication>

#include "forms.h"
#include "qt_dialogs.h"
#include "texts.h"
#include "translations.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(tolvar::editor::app_title());
  tolvar::editor::install_czech_translations();
  tolvar::editor::QtDialogs dialogs;
  tolvar::editor::Editor editor(dialogs);
  editor.vstup()->show();
  return app.exec();
}
