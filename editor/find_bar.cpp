/*
 * Searches the text of a QPlainTextEdit from a small bar that starts hidden. Next and previous
 * both go through find, which searches from the view's cursor, wraps once and leaves the match
 * selected in the view. That selection is the state carried between searches: the following one
 * starts from it. show_found reports the outcome in the bar.
 */
#include "find_bar.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>

namespace tolvar::editor {

FindBar::FindBar(QPlainTextEdit* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName(QStringLiteral("find_bar"));
  auto* label = new QLabel(QString::fromUtf8("&Hledat:"), this);
  field = new QLineEdit(this);
  field->setObjectName(QStringLiteral("find_text"));
  field->setClearButtonEnabled(true);
  label->setBuddy(field);
  next = new QToolButton(this);
  next->setText(QString::fromUtf8("Další"));
  next->setToolTip(QString::fromUtf8("Najít další výskyt (Enter, F3)"));
  previous = new QToolButton(this);
  previous->setText(QString::fromUtf8("Předchozí"));
  previous->setToolTip(QString::fromUtf8("Najít předchozí výskyt (Shift+Enter, Shift+F3)"));
  match_case = new QCheckBox(QString::fromUtf8("&Rozlišovat velikost písmen"), this);
  state = new QLabel(this);
  close_button = new QToolButton(this);
  close_button->setText(QString::fromUtf8("Zavřít"));
  close_button->setToolTip(QString::fromUtf8("Zavřít hledání (Esc)"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(label);
  row->addWidget(field, 1);
  row->addWidget(next);
  row->addWidget(previous);
  row->addWidget(match_case);
  row->addWidget(state);
  row->addStretch();
  row->addWidget(close_button);

  connect(field, &QLineEdit::returnPressed, this, [this] {
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
      find_previous();
    else
      find_next();
  });
  // Editing the text takes back an earlier not-found mark; nothing is searched until Enter or a
  // button asks for it.
  connect(field, &QLineEdit::textChanged, this, [this] { show_found(true); });
  connect(next, &QToolButton::clicked, this, [this] { find_next(); });
  connect(previous, &QToolButton::clicked, this, [this] { find_previous(); });
  connect(close_button, &QToolButton::clicked, this, [this] {
    hide();
    view_->setFocus();
  });
  hide();
}

void FindBar::open() {
  const QString selected = view_->textCursor().selectedText();
  // selectedText marks line breaks with ParagraphSeparator. A selection over several lines is not
  // taken over, and the field then keeps its previous text.
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) field->setText(selected);
  show();
  field->setFocus();
  field->selectAll();
}

bool FindBar::find_next() { return find(false); }
bool FindBar::find_previous() { return find(true); }

bool FindBar::find(bool backward) {
  const QString text = field->text();
  if (text.isEmpty()) return false;
  QTextDocument::FindFlags flags;
  if (backward) flags |= QTextDocument::FindBackward;
  if (match_case->isChecked()) flags |= QTextDocument::FindCaseSensitively;
  QTextDocument* document = view_->document();
  // With a selection in the cursor, Qt searches forward from its end and backward from its start,
  // so repeated calls move on instead of finding the same match again.
  QTextCursor found = document->find(text, view_->textCursor(), flags);
  if (found.isNull()) {
    // Round the end (or the start) of the text once.
    QTextCursor from(document);
    // A new cursor stands at the start of the document, which suits a forward search; a backward
    // one has to begin at the end.
    if (backward) from.movePosition(QTextCursor::End);
    found = document->find(text, from, flags);
  }
  show_found(!found.isNull());
  if (found.isNull()) return false;
  // Reached with a match only, so a failed search leaves the view's cursor and selection as they
  // were.
  view_->setTextCursor(found);
  view_->centerCursor();
  return true;
}

void FindBar::show_found(bool found) {
  field->setStyleSheet(found ? QString() : QStringLiteral("QLineEdit { background: #ffd6d6; }"));
  state->setText(found ? QString() : QString::fromUtf8("Text nebyl nalezen."));
}

void FindBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    hide();
    view_->setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tolvar::editor
