// Syntax highlighting of the prover's job language in the editor: comments
// ("%" to the end of the line), commands (set, assign, list, ...), the
// names of flags and parameters, variables, operators, quoted names and
// numbers.  It works line by line without looking ahead, as the reader's
// character classes split a line into tokens.
#pragma once

#include <QSet>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace tolvar::editor {

enum class JobToken { Comment, Command, Option, Variable, Operator, Quoted, Number };

class JobHighlighter : public QSyntaxHighlighter {
 public:
  explicit JobHighlighter(QTextDocument* document);

  // The format given to a kind of token.
  static QTextCharFormat format(JobToken kind);

  // With set(prolog_style_variables) variables are the names that begin
  // with an upper-case letter or "_" instead of u..z.  The editor looks at
  // its text and switches this; it highlights the document again.
  void set_prolog_style_variables(bool on);
  bool prolog_style_variables() const { return prolog_style_; }

  // Whether the text switches prolog-style variables on: the last
  // set(prolog_style_variables) or clear(prolog_style_variables) outside a
  // comment decides.
  static bool text_sets_prolog_style(const QString& text);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  bool is_variable(const QString& name, bool applied) const;
  bool prolog_style_ = false;
};

// Whether `name` is a flag or parameter name of the prover.
bool is_option_name(const QString& name);
// The commands of the job language that the highlighter marks.
const QSet<QString>& command_names();

}  // namespace tolvar::editor
