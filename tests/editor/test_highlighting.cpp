// Highlighting: the token kinds of a job in the editor, the variable style
// that follows set/clear(prolog_style_variables), the option names against
// the prover's own list, and the line kinds of a report in the viewer,
// also in a report of 5 MB loaded through the editor's menu.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "fake_dialogs.h"
#include "find_bar.h"
#include "forms.h"
#include "job_highlighter.h"
#include "option_names.h"
#include "report_view.h"
#include "tolvar/tolvar.h"

using namespace tolvar::editor;
using tolvar::editor::testing::FakeDialogs;

namespace {

QTextCharFormat format_at(const QTextDocument* document, int line, qsizetype column) {
  const QTextBlock block = document->findBlockByNumber(line - 1);
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (column >= range.start && column < range.start + range.length) return range.format;
  return {};
}

// The name of the job token kind whose format `format` is, or "plain".
QString job_kind(const QTextCharFormat& format) {
  const std::pair<JobToken, const char*> kinds[] = {
      {JobToken::Comment, "comment"},   {JobToken::Command, "command"},   {JobToken::Option, "option"},
      {JobToken::Variable, "variable"}, {JobToken::Operator, "operator"}, {JobToken::Quoted, "quoted"},
      {JobToken::Number, "number"}};
  if (!format.hasProperty(QTextFormat::ForegroundBrush)) return QStringLiteral("plain");
  for (const auto& [kind, name] : kinds)
    if (JobHighlighter::format(kind).foreground() == format.foreground() &&
        JobHighlighter::format(kind).fontWeight() == format.fontWeight())
      return QString::fromLatin1(name);
  return QStringLiteral("unknown");
}

const char* report_kind_name(ReportLine kind) {
  switch (kind) {
    case ReportLine::Plain: return "plain";
    case ReportLine::Section: return "section";
    case ReportLine::Proof: return "proof";
    case ReportLine::Given: return "given";
    case ReportLine::Statistics: return "statistics";
    case ReportLine::Found: return "found";
    case ReportLine::Error: return "error";
    case ReportLine::Warning: return "warning";
  }
  return "?";
}

QString report_kind(const QTextCharFormat& format) {
  const std::pair<ReportLine, const char*> kinds[] = {
      {ReportLine::Section, "section"},       {ReportLine::Proof, "proof"},   {ReportLine::Given, "given"},
      {ReportLine::Statistics, "statistics"}, {ReportLine::Found, "found"},   {ReportLine::Error, "error"},
      {ReportLine::Warning, "warning"}};
  if (format.properties().isEmpty()) return QStringLiteral("plain");
  for (const auto& [kind, name] : kinds)
    if (report_line_format(kind) == format) return QString::fromLatin1(name);
  return QStringLiteral("unknown");
}

const char* const SAMPLE_JOB =
    "% set(binary_res) x in a comment\n"                        // 1
    "set(binary_res).\n"                                        // 2
    "assign(max_seconds, 60).\n"                                // 3
    "list(usable).\n"                                           // 4
    "-p(x,f(y)) | q(u, 'a%b', \"s t\", 123) # label(v).\n"      // 5
    "end_of_list.\n"                                            // 6
    "formula_list(sos).\n"                                      // 7
    "all x (man(x) -> mortal(x)) & exists z -z(Xa).\n"          // 8
    "end_of_list.\n"                                            // 9
    "op(700, xfx, ===).  include('other.in').  % end\n"         // 10
    "weight_list(pick_given). weight(f($(2), a), 5). end_of_list.\n"  // 11
    "lex([a, v, f(w)]). p(v).\n";                                      // 12

}  // namespace

class HighlightingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void job_tokens_data();
  void job_tokens();
  void prolog_style_variables();
  void prolog_style_follows_the_text_data();
  void prolog_style_follows_the_text();
  void option_names_are_the_provers();

  void report_lines_data();
  void report_lines();
  void large_report_in_the_viewer();
};

void HighlightingTest::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void HighlightingTest::job_tokens_data() {
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("token");
  QTest::addColumn<int>("occurrence");  // which occurrence of the token on the line, from 0
  QTest::addColumn<QString>("kind");
  auto row = [](int line, const char* token, int occurrence, const char* kind) {
    QTest::newRow(qPrintable(QStringLiteral("%1: %2 #%3").arg(line).arg(QString::fromUtf8(token)).arg(occurrence)))
        << line << QString::fromUtf8(token) << occurrence << QString::fromLatin1(kind);
  };
  row(1, "%", 0, "comment");
  row(1, "set", 0, "comment");
  row(1, "binary_res", 0, "comment");
  row(1, "x", 0, "comment");
  row(2, "set", 0, "command");
  row(2, "(", 0, "plain");
  row(2, "binary_res", 0, "option");
  row(3, "assign", 0, "command");
  row(3, "max_seconds", 0, "option");
  row(3, "60", 0, "number");
  row(4, "list", 0, "command");
  row(4, "usable", 0, "plain");   // a list name, not a variable
  row(5, "-", 0, "operator");
  row(5, "p", 0, "plain");
  row(5, "x", 0, "variable");
  row(5, "f", 0, "plain");       // applied to arguments: a function symbol
  row(5, "y", 0, "variable");
  row(5, "|", 0, "operator");
  row(5, "q", 0, "plain");
  row(5, "u", 0, "variable");
  row(5, "'a%b'", 0, "quoted");  // "%" in a quoted name starts no comment
  row(5, "\"s t\"", 0, "quoted");
  row(5, "123", 0, "number");
  row(5, "#", 0, "operator");
  row(5, "label", 0, "plain");
  row(5, "v", 0, "variable");
  row(6, "end_of_list", 0, "command");
  row(7, "formula_list", 0, "command");
  row(8, "all", 0, "operator");
  row(8, "x", 0, "variable");    // "x (" is no application: the bracket does not follow at once
  row(8, "man", 0, "plain");
  row(8, "->", 0, "operator");
  row(8, "&", 0, "operator");
  row(8, "exists", 0, "operator");
  row(8, "z", 0, "variable");
  row(8, "z", 1, "plain");       // z(...) is a predicate
  row(8, "Xa", 0, "plain");      // upper case: a constant in the default style
  row(10, "op", 0, "command");
  row(10, "700", 0, "number");
  row(10, "xfx", 0, "plain");    // an operator type, not a variable
  row(10, "===", 0, "operator");
  row(10, "include", 0, "command");
  row(10, "'other.in'", 0, "quoted");
  row(10, "% end", 0, "comment");
  row(11, "weight_list", 0, "command");
  row(11, "pick_given", 0, "plain");
  row(11, "$", 0, "plain");
  row(11, "5", 0, "number");
  row(12, "v", 0, "plain");      // symbols in a command's arguments
  row(12, "w", 0, "plain");
  row(12, "v", 1, "variable");   // after the command: a variable again
}

void HighlightingTest::job_tokens() {
  QFETCH(int, line);
  QFETCH(QString, token);
  QFETCH(int, occurrence);
  QFETCH(QString, kind);
  QTextDocument document;
  document.documentLayout();  // without a layout a document reports no changes to highlight
  JobHighlighter highlighter(&document);
  document.setPlainText(QString::fromUtf8(SAMPLE_JOB));
  const QString text = document.findBlockByNumber(line - 1).text();
  qsizetype at = -1;
  for (int i = 0; i <= occurrence; ++i) {
    // Whole names only: "x" must not be found inside "xfx".
    static const QRegularExpression name_char(QStringLiteral("[A-Za-z0-9_$]"));
    const QString before = name_char.match(token.left(1)).hasMatch() ? QStringLiteral("(?<![A-Za-z0-9_$])") : QString();
    const QString after = name_char.match(token.right(1)).hasMatch() ? QStringLiteral("(?![A-Za-z0-9_$])") : QString();
    const QRegularExpression whole(before + QRegularExpression::escape(token) + after);
    at = text.indexOf(whole, at + 1);
    QVERIFY2(at >= 0, qPrintable(text));
  }
  for (qsizetype c = at; c < at + token.size(); ++c)
    QCOMPARE(job_kind(format_at(&document, line, c)), kind);
}

void HighlightingTest::prolog_style_variables() {
  QTextDocument document;
  document.documentLayout();  // without a layout a document reports no changes to highlight
  JobHighlighter highlighter(&document);
  document.setPlainText(QStringLiteral("p(X, _y, x, Fun(a))."));
  auto kind = [&](int column) { return job_kind(format_at(&document, 1, column)); };
  QCOMPARE(kind(2), QStringLiteral("plain"));     // X
  QCOMPARE(kind(9), QStringLiteral("variable"));  // x
  highlighter.set_prolog_style_variables(true);
  QCOMPARE(kind(2), QStringLiteral("variable"));  // X
  QCOMPARE(kind(5), QStringLiteral("variable"));  // _y
  QCOMPARE(kind(9), QStringLiteral("plain"));     // x
  QCOMPARE(kind(12), QStringLiteral("plain"));    // Fun(...)
}

void HighlightingTest::prolog_style_follows_the_text_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("on");
  QTest::newRow("none") << QStringLiteral("set(binary_res).") << false;
  QTest::newRow("set") << QStringLiteral("set(binary_res).\nset( prolog_style_variables ).") << true;
  QTest::newRow("two on a line") << QStringLiteral("set(auto). set(prolog_style_variables).") << true;
  QTest::newRow("in a comment") << QStringLiteral("% set(prolog_style_variables).") << false;
  QTest::newRow("cleared later") << QStringLiteral("set(prolog_style_variables).\nclear(prolog_style_variables).")
                                 << false;
  QTest::newRow("set again") << QStringLiteral(
                                    "clear(prolog_style_variables).\nset(prolog_style_variables). % on")
                             << true;
}

// The editor switches the style from its text.
void HighlightingTest::prolog_style_follows_the_text() {
  QFETCH(QString, text);
  QFETCH(bool, on);
  QCOMPARE(JobHighlighter::text_sets_prolog_style(text), on);
  FakeDialogs dialogs;
  QTemporaryDir dir;
  Editor editor(dialogs, library_prover(), dir.filePath(QStringLiteral("settings.ini")));
  editor.vstup()->vstup_soubor->setPlainText(text + QStringLiteral("\np(X)."));
  QTRY_COMPARE(editor.vstup()->highlighter->prolog_style_variables(), on);
}

// The editor's option names, read through TolvarOptionInfo, are the
// prover's: the options block
// of a report with stats_level 4 lists every flag and parameter.
void HighlightingTest::option_names_are_the_provers() {
  QTemporaryDir dir;
  const QString job = dir.filePath(QStringLiteral("job.in"));
  const QString report = dir.filePath(QStringLiteral("report.out"));
  {
    QFile file(job);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A superposition option (at its default) brings their lines into the
    // options block, and a weight percentage other than 100 the weights'.
    file.write("assign(stats_level, 4).\nassign(selection, 1).\nassign(max_pred_weight, 150).\nlist(sos).\nend_of_list.\n");
  }
  RunTOLVAR(QFile::encodeName(job).constData(), QFile::encodeName(report).constData());
  QFile file(report);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  const qsizetype start = text.indexOf(QStringLiteral("--------------- options ---------------"));
  QVERIFY(start >= 0);
  const qsizetype end = text.indexOf(QStringLiteral("\n---"), start + 1);  // the next section
  const QString block = text.mid(start, end - start);
  QStringList flags, parameters;
  static const QRegularExpression flag(QStringLiteral("(?:set|clear)\\(([a-z_]+)\\)\\."));
  static const QRegularExpression parameter(QStringLiteral("assign\\(([a-z_]+), (?:-?\\d+|[a-z]+)\\)\\."));
  for (auto it = flag.globalMatch(block); it.hasNext();) flags << it.next().captured(1);
  for (auto it = parameter.globalMatch(block); it.hasNext();) parameters << it.next().captured(1);
  const QStringList table_flags = flag_names();
  const QStringList table_parameters = parameter_names();
  QVERIFY(flags.size() > 50);
  QVERIFY(parameters.size() > 20);
  QCOMPARE(table_flags, flags);
  QCOMPARE(table_parameters, parameters);
}

// A report with every kind of line, in the report's own texts; each line
// is paired with the kind it must show.
void HighlightingTest::report_lines_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("kinds");
  const QStringList lines = {
      QStringLiteral("----- Tolvar 3.0.4, August 1995 -----"),
      QStringLiteral("set(binary_res)."),
      QStringLiteral("ERROR, flag name not found:"),
      QStringLiteral("----> ERROR, already have pick weight list."),
      QStringLiteral("WARNING: no inference rules are set."),
      QStringLiteral("-------> usable clausifies to:"),
      QStringLiteral("------------> process sos:"),
      QStringLiteral("=========== start of search ==========="),
      QStringLiteral("given clause #1: (wt=3) 23 [] -wears(cid,pink)."),
      QStringLiteral("** KEPT (pick-wt=9): 24 [binary,23.1,3.4] wears(cid,red)."),
      QStringLiteral("-----> EMPTY CLAUSE at   0.01 sec ----> 81 [binary,80.1,1.2] $F."),
      QStringLiteral("----> UNIT CONFLICT at   0.00 sec ----> 5 [binary,4.1,3.1] $F."),
      QStringLiteral("Length of proof is 14.  Level of proof is 14."),
      QStringLiteral("---------------- PROOF ----------------"),
      QStringLiteral(""),
      QStringLiteral("1 [] wears(ann,red)|wears(ann,green)."),
      QStringLiteral("given clause #9 inside a proof stays a proof line"),
      QStringLiteral("81 [binary,80.1,1.2,unit_del,17,18,19] $F."),
      QStringLiteral("------------ end of proof -------------"),
      QStringLiteral(""),
      QStringLiteral("============ end of search ============"),
      QStringLiteral("-------------- statistics -------------"),
      QStringLiteral("clauses given                 31"),
      QStringLiteral("Kbytes malloced              127"),
      QStringLiteral(""),
      QStringLiteral("----------- times (seconds) -----------"),
      QStringLiteral("user CPU time          0.01          (0 hr, 0 min, 0 sec)"),
      QStringLiteral(""),
      QStringLiteral("------------- memory usage ------------"),
      QStringLiteral("type (bytes each)        gets      frees     in use      avail      bytes"),
      QStringLiteral(""),
      QStringLiteral("after the blocks"),
  };
  const QStringList kinds = {
      QStringLiteral("section"),    QStringLiteral("plain"),      QStringLiteral("error"),
      QStringLiteral("error"),      QStringLiteral("warning"),    QStringLiteral("section"),
      QStringLiteral("section"),    QStringLiteral("section"),    QStringLiteral("given"),
      QStringLiteral("plain"),      QStringLiteral("found"),      QStringLiteral("found"),
      QStringLiteral("plain"),      QStringLiteral("section"),    QStringLiteral("proof"),
      QStringLiteral("proof"),      QStringLiteral("proof"),      QStringLiteral("proof"),
      QStringLiteral("section"),    QStringLiteral("plain"),      QStringLiteral("section"),
      QStringLiteral("section"),    QStringLiteral("statistics"), QStringLiteral("statistics"),
      QStringLiteral("plain"),      QStringLiteral("section"),    QStringLiteral("statistics"),
      QStringLiteral("plain"),      QStringLiteral("section"),    QStringLiteral("statistics"),
      QStringLiteral("plain"),      QStringLiteral("plain"),
  };
  QTest::newRow("every kind") << lines << kinds;
}

// Every line gets its kind, and a line in view is shown with its kind's
// format over its whole length.
void HighlightingTest::report_lines() {
  QFETCH(QStringList, lines);
  QFETCH(QStringList, kinds);
  QCOMPARE(lines.size(), kinds.size());
  ReportView view;
  view.resize(900, 2000);  // every line in view
  view.set_report(lines.join(QLatin1Char('\n')));
  view.grab();  // paints, which formats the lines in view
  const QTextDocument* document = view.document();
  for (int i = 0; i < lines.size(); ++i) {
    QCOMPARE(QString::fromLatin1(report_kind_name(view.line_kind(i))), kinds[i]);
    if (lines[i].isEmpty()) continue;  // nothing to show a format on
    const QString shown = report_kind(format_at(document, i + 1, 0));
    QVERIFY2(shown == kinds[i], qPrintable(QStringLiteral("line %1 \"%2\": %3, expected %4")
                                               .arg(i + 1)
                                               .arg(lines[i], shown, kinds[i])));
    // The whole line has the kind, not only its start.
    QCOMPARE(report_kind(format_at(document, i + 1, lines[i].size() - 1)), shown);
  }
}

// A 5 MB report, written to the report file and shown through the menu:
// the viewer holds it whole, and the proof at its end is highlighted.
void HighlightingTest::large_report_in_the_viewer() {
  QTemporaryDir dir;
  FakeDialogs dialogs;
  Editor editor(dialogs, library_prover(), dir.filePath(QStringLiteral("settings.ini")));
  editor.state.working_dir = dir.path();
  QByteArray report = "----- Tolvar 3.0.4, August 1995 -----\n\n=========== start of search ===========\n";
  int given = 0;
  while (report.size() < 5 * 1024 * 1024) {
    ++given;
    report += "\ngiven clause #" + QByteArray::number(given) + ": (wt=9) " + QByteArray::number(given + 30) +
              " [binary,24.1,16.1] wears(cid,green)|wears(cid,blue)| -wears(dan,red).\n";
    report += "** KEPT (pick-wt=9): " + QByteArray::number(given + 31) +
              " [binary,25.1,14.2] wears(cid,blue)| -wears(dan,red)| -wears(bob,red).\n";
  }
  report += "\n---------------- PROOF ----------------\n\n1 [] p(x).\n2 [] -p(a).\n3 [binary,2.1,1.1] $F.\n"
            "\n------------ end of proof -------------\n\n"
            "-------------- statistics -------------\nclauses given           " +
            QByteArray::number(given) + "\n";
  {
    QFile file(dir.filePath(QStringLiteral("tolvar_o.tmp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(report), report.size());
  }  // the window's first highlighting pass
  editor.vstup()->V1->trigger();
  QCOMPARE(dialogs.messages.size(), size_t(0));
  QPlainTextEdit* view = editor.vystup()->vystup_soubor;
  QVERIFY(editor.vystup()->isVisible());
  QCOMPARE(view->toPlainText().toUtf8() + '\n', report);
  const int lines = int(report.count('\n'));
  QCOMPARE(view->blockCount(), lines);
  QCOMPARE(editor.vystup()->line_count->text(), QString::fromUtf8("Řádků: %1").arg(lines));
  auto* report_view = editor.vystup()->vystup_soubor;
  const QTextDocument* document = view->document();
  // The kind of the line holding `text`, and the format it is shown with
  // once it is in view.
  auto kind_of_line = [&](const QString& text) {
    const QTextBlock block = document->find(text).block();
    report_view->go_to(block.blockNumber() + 1, 1);
    editor.vystup()->grab();
    const QString shown = report_kind(format_at(document, block.blockNumber() + 1, 0));
    const QString sorted = QString::fromLatin1(report_kind_name(report_view->line_kind(block.blockNumber())));
    return shown == sorted ? shown : shown + QStringLiteral(" but sorted as ") + sorted;
  };
  QCOMPARE(kind_of_line(QStringLiteral("given clause #1:")), QStringLiteral("given"));
  QCOMPARE(kind_of_line(QStringLiteral("given clause #%1:").arg(given)), QStringLiteral("given"));
  QCOMPARE(kind_of_line(QStringLiteral("** KEPT (pick-wt=9): 40")), QStringLiteral("plain"));
  QCOMPARE(kind_of_line(QStringLiteral("---------------- PROOF")), QStringLiteral("section"));
  QCOMPARE(kind_of_line(QStringLiteral("1 [] p(x).")), QStringLiteral("proof"));
  QCOMPARE(kind_of_line(QStringLiteral("3 [binary,2.1,1.1] $F.")), QStringLiteral("proof"));
  QCOMPARE(kind_of_line(QStringLiteral("clauses given")), QStringLiteral("statistics"));
  // Find works on the whole text: the last given clause is found from the top.
  editor.vystup()->Hledat->trigger();
  editor.vystup()->find_bar->field->setText(QStringLiteral("given clause #%1:").arg(given));
  QVERIFY(editor.vystup()->find_bar->find_next());
  QCOMPARE(view->textCursor().selectedText(), QStringLiteral("given clause #%1:").arg(given));
}

QTEST_MAIN(HighlightingTest)
#include "test_highlighting.moc"
