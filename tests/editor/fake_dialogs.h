// Scripted dialogs for the editor's tests: answers are queued up front,
// everything the editor shows or asks is recorded.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "dialogs.h"

namespace tolvar::editor::testing {

class FakeDialogs : public Dialogs {
 public:
  struct Box {
    QWidget* parent;
    QString caption;
    QString text;
  };

  // Scripted answers, used in order.  A question or file dialog without a
  // scripted answer is recorded in `unexpected` and answered Cancel.
  std::deque<Answer> answers;
  std::deque<QString> open_names;
  std::deque<QString> save_names;
  std::optional<QFont> font_answer;
  std::function<void(QDialog&)> on_exec;  // what the user does in a settings form
  bool start_succeeds = true;

  // What happened.
  std::vector<Box> messages;
  std::vector<Box> questions;
  std::vector<QString> file_dialog_titles;
  std::vector<FileDialogSettings> file_dialog_specs;
  std::vector<QFont> font_initials;
  std::vector<QString> executed;  // object names of the forms shown modally
  std::vector<std::pair<QString, QStringList>> started;
  std::vector<bool> busy_calls;
  bool busy = false;
  QStringList unexpected;

  void message(QWidget* parent, const QString& caption, const QString& text) override {
    messages.push_back({parent, caption, text});
  }
  Answer question(QWidget* parent, const QString& caption, const QString& text) override {
    questions.push_back({parent, caption, text});
    if (answers.empty()) {
      unexpected << QStringLiteral("question");
      return Answer::Cancel;
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  QString open_file_name(QWidget*, const FileDialogSettings& settings) override {
    return take(open_names, settings, QStringLiteral("open dialog"));
  }
  QString save_file_name(QWidget*, const FileDialogSettings& settings) override {
    return take(save_names, settings, QStringLiteral("save dialog"));
  }
  std::optional<QFont> choose_font(QWidget*, const QFont& initial) override {
    font_initials.push_back(initial);
    return font_answer;
  }
  int exec(QDialog& dialog) override {
    executed.push_back(dialog.objectName());
    dialog.show();
    if (on_exec) on_exec(dialog);
    else unexpected << QStringLiteral("settings form");
    dialog.hide();
    return dialog.result();
  }
  bool start_detached(const QString& program, const QStringList& arguments) override {
    started.emplace_back(program, arguments);
    return start_succeeds;
  }
  void set_busy(bool b) override {
    busy = b;
    busy_calls.push_back(b);
  }

  QStringList message_texts() const {
    QStringList texts;
    for (const Box& b : messages) texts << b.text;
    return texts;
  }

 private:
  QString take(std::deque<QString>& names, const FileDialogSettings& settings, const QString& what) {
    file_dialog_titles.push_back(settings.title);
    file_dialog_specs.push_back(settings);
    if (names.empty()) {
      unexpected << what;
      return {};
    }
    QString name = names.front();
    names.pop_front();
    return name;
  }
};

// Runs the event loop until the job that "TOLVAR !" started on its own
// thread has ended and its end has been shown; false after a minute.
template <typename Window>
bool finish_run(Window* window) {
  return QTest::qWaitFor([window] { return !window->job_running(); }, 60000);
}

}  // namespace tolvar::editor::testing
