// The list of recently opened and saved job files shown in the Soubor
// menu.  It is the only thing TolvarEd keeps between launches (in its
// QSettings); the working directory and the viewer choice are not kept.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace tolvar::editor {

class RecentFiles {
 public:
  static constexpr int LIMIT = 8;

  // `settings_file` empty: the user's settings of TolvarEd; otherwise an
  // INI file at that path (used by the tests).
  explicit RecentFiles(const QString& settings_file = {});
  ~RecentFiles();

  // Newest first, at most LIMIT, each path once.
  const QStringList& paths() const { return paths_; }
  // Puts `path` first (moving it up if it is there already) and stores
  // the list.
  void add(const QString& path);
  void remove(const QString& path);

 private:
  void store();
  std::unique_ptr<QSettings> settings_;
  QStringList paths_;
};

}  // namespace tolvar::editor
