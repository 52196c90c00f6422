/*
 * Colours job text one line at a time as Qt asks for it. A single left-to-right scan splits the
 * line into comments, quoted names, words, brackets and symbol runs, and gives each recognised
 * token the format of its kind. Words are looked up in the command and option tables before the
 * variable rule is tried. That rule depends on one piece of state, the variable style, which a
 * caller can read from the whole text and then pass to the highlighter; changing it recolours the
 * document.
 */
#include "job_highlighter.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>

#include "option_names.h"

namespace tolvar::editor {

namespace {

// ASCII only: an accented letter is no name character, so it splits a word and stays uncoloured.
bool is_name_char(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// "%" is absent from the set, so a run such as "=%" stops before it and the scan still sees the
// comment.
bool is_symbol_char(QChar c) {
  static const QString symbols = QStringLiteral("+-*/\\^<>=`~:?@&!#;|");
  return symbols.contains(c);
}

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Flags and parameters share one set, built on the first call, because both get the same colour.
const QSet<QString>& option_names() {
  static const QSet<QString> names = [] {
    QSet<QString> set;
    for (const QString& name : flag_names()) set.insert(name);
    for (const QString& name : parameter_names()) set.insert(name);
    return set;
  }();
  return names;
}

// Names that read as operators: the word operators of the default table
// and the quantifiers of formulas.
bool is_word_operator(const QString& name) {
  return name == QLatin1String("all") || name == QLatin1String("exists") || name == QLatin1String("mod");
}

}  // namespace

bool is_option_name(const QString& name) { return option_names().contains(name); }

// A name added here also turns off variable colouring inside its brackets, not just its own
// colour.
const QSet<QString>& command_names() {
  static const QSet<QString> names = {
      QStringLiteral("set"),          QStringLiteral("clear"),
      QStringLiteral("assign"),       QStringLiteral("list"),
      QStringLiteral("end_of_list"),  QStringLiteral("formula_list"),
      QStringLiteral("weight_list"),  QStringLiteral("op"),
      QStringLiteral("include"),      QStringLiteral("lex"),
      QStringLiteral("skolem"),       QStringLiteral("lrpo_multiset_status"),
      QStringLiteral("special_unary"), QStringLiteral("overbeek_terms"),
      QStringLiteral("float_format"), QStringLiteral("make_evaluable")};
  return names;
}

// The base class attaches itself to the document, which becomes its owner as QObject parent.
JobHighlighter::JobHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QTextCharFormat JobHighlighter::format(JobToken kind) {
  QTextCharFormat f;
  switch (kind) {
    case JobToken::Comment:
      f.setForeground(QColor(0x6a, 0x73, 0x7d));
      f.setFontItalic(true);
      break;
    case JobToken::Command:
      f.setForeground(QColor(0x00, 0x3c, 0xb4));
      f.setFontWeight(QFont::Bold);
      break;
    case JobToken::Option:
      f.setForeground(QColor(0x8a, 0x3f, 0x00));
      break;
    case JobToken::Variable:
      f.setForeground(QColor(0x00, 0x7a, 0x33));
      break;
    case JobToken::Operator:
      f.setForeground(QColor(0xa0, 0x00, 0x60));
      f.setFontWeight(QFont::Bold);
      break;
    case JobToken::Quoted:
      f.setForeground(QColor(0xb0, 0x20, 0x20));
      break;
    case JobToken::Number:
      f.setForeground(QColor(0x00, 0x6a, 0x8a));
      break;
  }
  return f;
}

void JobHighlighter::set_prolog_style_variables(bool on) {
  // Without this return every call would recolour the whole document, even with the style
  // unchanged.
  if (on == prolog_style_) return;
  prolog_style_ = on;
  rehighlight();
}

// The last command wins: a set followed by a clear gives false, and text with neither gives false.
// A command split over two lines is not found.
bool JobHighlighter::text_sets_prolog_style(const QString& text) {
  // The command must start the line or follow a period, so "xset(...)" does not match.
  static const QRegularExpression command(
      QStringLiteral("(?:^|\\.)\\s*(set|clear)\\s*\\(\\s*prolog_style_variables\\s*\\)"),
      QRegularExpression::MultilineOption);
  bool on = false;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    // Quoted names may hold "%", which then starts no comment; commands
    // on such lines are rare enough to read the line up to the first "%".
    const QString line = raw.left(raw.indexOf(QLatin1Char('%')));
    if (!line.contains(QLatin1String("prolog_style_variables"))) continue;
    auto it = command.globalMatch(line);
    while (it.hasNext()) on = it.next().captured(1) == QLatin1String("set");
  }
  return on;
}

bool JobHighlighter::is_variable(const QString& name, bool applied) const {
  // A name with arguments is a function or predicate symbol. Otherwise the first letter decides:
  // "x1" is a variable in the default style and "X1" is not; in Prolog style it is the reverse.
  if (applied || name.isEmpty()) return false;
  const QChar first = name.front();
  if (prolog_style_) return first.isUpper() || first == QLatin1Char('_');
  return first >= QLatin1Char('u') && first <= QLatin1Char('z');
}

// No block state is kept, so each line is coloured alone and the bracket depth restarts at zero.
void JobHighlighter::highlightBlock(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  // Bracket depth inside the arguments of a command on this line: list
  // names, operator types and symbols there are names, not variables.
  int command_depth = 0;
  bool command_next = false;  // a command name was just read
  while (i < n) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('%')) {
      setFormat(int(i), int(n - i), format(JobToken::Comment));
      return;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // A quoted name runs to the same quote character; one left open is
      // marked to the end of the line.
      qsizetype end = text.indexOf(c, i + 1);
      // For a closed name, end lies one past the closing quote, so a "%" between the quotes is
      // skipped and starts no comment.
      end = end < 0 ? n : end + 1;
      setFormat(int(i), int(end - i), format(JobToken::Quoted));
      i = end;
      continue;
    }
    if (is_name_char(c)) {
      qsizetype end = i;
      while (end < n && is_name_char(text.at(end))) ++end;
      const QString name = text.mid(i, end - i);
      // A name applied to arguments has its bracket right after it.
      const bool applied = end < n && text.at(end) == QLatin1Char('(');
      bool all_digits = true;
      for (QChar d : name) all_digits = all_digits && is_digit(d);
      // The order of these tests matters: "12" is a number though it is made of name characters,
      // and an option keeps its colour inside a command's brackets.
      if (all_digits)
        setFormat(int(i), int(end - i), format(JobToken::Number));
      else if (command_names().contains(name) && command_depth == 0) {
        setFormat(int(i), int(end - i), format(JobToken::Command));
        // Only a bracket directly after the command opens its arguments. In "list(usable)" the
        // depth becomes 1, so "usable" is not taken for a variable despite its "u".
        command_next = applied;
      }
      else if (is_option_name(name))
        setFormat(int(i), int(end - i), format(JobToken::Option));
      else if (is_word_operator(name) && !applied)
        setFormat(int(i), int(end - i), format(JobToken::Operator));
      else if (command_depth == 0 && is_variable(name, applied))
        setFormat(int(i), int(end - i), format(JobToken::Variable));
      i = end;
      continue;
    }
    if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
      // Nested brackets count too, so the depth returns to zero only at the bracket closing the
      // command.
      if (command_next || command_depth > 0) ++command_depth;
      command_next = false;
    } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && command_depth > 0) {
      --command_depth;
    }
    if (is_symbol_char(c)) {
      qsizetype end = i;
      while (end < n && is_symbol_char(text.at(end))) ++end;
      setFormat(int(i), int(end - i), format(JobToken::Operator));
      i = end;
      continue;
    }
    ++i;
  }
}

}  // namespace tolvar::editor
