// The list of problems found in a job (line, column, message).  Clicking
// an entry, or pressing Enter on it, puts the cursor of the job text at
// that place.  The main window keeps it in a dock that stays hidden until
// it has entries.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <vector>

namespace tolvar::editor {

class TextView;

struct JobDiagnostic {
  int line = 0;    // from 1; 0 when not known
  int column = 0;  // from 1; 0 when not known
  QString message;
};

class ErrorPanel : public QTreeWidget {
 public:
  ErrorPanel(TextView* target, QWidget* parent = nullptr);

  void set_diagnostics(const std::vector<JobDiagnostic>& diagnostics);
  const std::vector<JobDiagnostic>& diagnostics() const { return diagnostics_; }
  // Moves the job text's cursor to entry `index`.
  void jump_to(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TextView* target_;
  std::vector<JobDiagnostic> diagnostics_;
};

}  // namespace tolvar::editor
