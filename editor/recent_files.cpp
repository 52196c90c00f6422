/*
 * Keeps a list of absolute, cleaned paths in step with QSettings: the list is read once at
 * construction, and a change writes it back whole.
 */
#include "recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tolvar::editor {

namespace {

const QString KEY = QStringLiteral("recent_files");

// One path per file however it was reached (relative, with "..").
QString normal_path(const QString& path) {
  // Works on the text of the path: "/a/b/../c.IN" becomes "/a/c.IN", links stay unresolved and the
  // file need not exist.
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

RecentFiles::RecentFiles(const QString& settings_file)
    : settings_(settings_file.isEmpty()
                    ? std::make_unique<QSettings>(QStringLiteral("Tolvar"), QStringLiteral("TolvarEd"))
                    : std::make_unique<QSettings>(settings_file, QSettings::IniFormat)) {
  for (const QString& path : settings_->value(KEY).toStringList()) {
    if (path.isEmpty()) continue;
    const QString normal = normal_path(path);
    // The stored order is newest first, so the first of two equal paths stays and whatever comes
    // after the eighth is dropped.
    if (!paths_.contains(normal) && paths_.size() < LIMIT) paths_ << normal;
  }
}

RecentFiles::~RecentFiles() = default;

void RecentFiles::add(const QString& path) {
  const QString normal = normal_path(path);
  paths_.removeAll(normal);
  paths_.prepend(normal);
  while (paths_.size() > LIMIT) paths_.removeLast();
  store();
}

void RecentFiles::remove(const QString& path) {
  // A path that is not in the list removes nothing and causes no write.
  if (paths_.removeAll(normal_path(path))) store();
}

void RecentFiles::store() {
  settings_->setValue(KEY, paths_);
  settings_->sync();
}

}  // namespace tolvar::editor
