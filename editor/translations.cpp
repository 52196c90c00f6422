#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tolvar::editor {

bool install_czech_translations() {
  // One translator for the whole run; installing it again changes nothing.
  static QTranslator* translator = nullptr;
  if (translator) return true;
  const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
  QLocale::setDefault(czech);
  auto* loaded = new QTranslator(QCoreApplication::instance());
  // "qt_cs" pulls in the translations of every Qt module installed.
  if (!loaded->load(czech, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(loaded)) {
    delete loaded;
    return false;
  }
  translator = loaded;
  return true;
}

}  // namespace tolvar::editor
