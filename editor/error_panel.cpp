/*
 * Shows a job's problems as rows and sends the text view to the place of a chosen one.
 * set_diagnostics keeps a copy of the list and builds one row per entry in the same order, so a
 * row's index is also its index in diagnostics_. Mouse clicks, item activation and the Enter keys
 * meet in jump_to, which drives the target view.
 */
#include "error_panel.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "text_view.h"

namespace tolvar::editor {

ErrorPanel::ErrorPanel(TextView* target, QWidget* parent) : QTreeWidget(parent), target_(target) {
  setObjectName(QStringLiteral("chyby"));
  setColumnCount(3);
  setHeaderLabels({QString::fromUtf8("Řádek"), QString::fromUtf8("Sloupec"), QString::fromUtf8("Zpráva")});
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  header()->setStretchLastSection(true);
  connect(this, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { jump_to(indexOfTopLevelItem(item)); });
  connect(this, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { jump_to(indexOfTopLevelItem(item)); });
}

void ErrorPanel::set_diagnostics(const std::vector<JobDiagnostic>& diagnostics) {
  diagnostics_ = diagnostics;
  clear();
  for (const JobDiagnostic& d : diagnostics_) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, d.line > 0 ? QString::number(d.line) : QString());
    item->setText(1, d.column > 0 ? QString::number(d.column) : QString());
    item->setText(2, d.message);
    item->setTextAlignment(0, Qt::AlignRight);
    item->setTextAlignment(1, Qt::AlignRight);
  }
  resizeColumnToContents(0);
  resizeColumnToContents(1);
}

void ErrorPanel::jump_to(int index) {
  // indexOfTopLevelItem gives -1 for an item that is not a top-level row, so this check also
  // covers that answer.
  if (index < 0 || index >= int(diagnostics_.size())) return;
  const JobDiagnostic& d = diagnostics_[size_t(index)];
  if (d.line <= 0) return;
  // An unknown column (0) becomes 1, the start of the line.
  target_->go_to(d.line, std::max(1, d.column));
  target_->mark_place(d.line, std::max(1, d.column));
}

void ErrorPanel::keyPressEvent(QKeyEvent* event) {
  // Enter jumps on every platform (itemActivated follows the style).
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    jump_to(indexOfTopLevelItem(currentItem()));
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace tolvar::editor
