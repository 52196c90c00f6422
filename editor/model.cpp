/*
 * Holds the editor's rules that need no window: where the temporary files lie, whether the library
 * can take a path, which text belongs to a return code, and how memo text is turned into file
 * bytes and back. The functions keep no state between calls apart from constant tables and dialog
 * settings. File operations return false with a reason in `error`, which the message functions
 * then wrap into a full sentence.
 */
#include "model.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>

#include "temp_files.h"
#include "tolvar/tolvar.h"

namespace tolvar::editor {

namespace {

// Why a file operation failed, in Czech: from the system's error number
// when the failed call left one, otherwise from Qt's kind of error.
QString file_error_text(const QFileDevice& file, int error) {
  // Callers set errno to 0 before each operation; otherwise a value left by some earlier call
  // would be reported as the reason.
  if (error != 0) return system_error_text(error);
  switch (file.error()) {
    case QFileDevice::ReadError: return QString::fromUtf8("chyba při čtení");
    case QFileDevice::WriteError: return QString::fromUtf8("chyba při zápisu");
    case QFileDevice::ResourceError: return QString::fromUtf8("nedostatek místa nebo jiných prostředků");
    case QFileDevice::PermissionsError: return QString::fromUtf8("přístup odepřen");
    case QFileDevice::RenameError: return QString::fromUtf8("soubor nelze nahradit");
    case QFileDevice::AbortError: return QString::fromUtf8("zápis byl přerušen");
    default: return QString::fromUtf8("soubor nelze otevřít");
  }
}

}  // namespace

// With '/' as the separator "/tmp" becomes "/tmp/". An empty directory must stay empty: adding a
// separator would turn the current directory into the root.
QString working_dir_prefix(const QString& working_dir, QChar separator) {
  if (working_dir.isEmpty()) return working_dir;
  if (working_dir.endsWith(separator)) return working_dir;
  if (separator == QLatin1Char('\\') && working_dir.endsWith(QLatin1Char('/'))) return working_dir;
  return working_dir + separator;
}

QString job_file_path(const EditorState& state) {
  return working_dir_prefix(state.working_dir) + JOB_FILE_NAME;
}

QString report_file_path(const EditorState& state) {
  return working_dir_prefix(state.working_dir) + REPORT_FILE_NAME;
}

// The limit counts encoded bytes, not characters: in UTF-8 a name of 200 letters "č" takes 400
// bytes and is refused. Exactly 255 bytes pass, the closing zero not counted. The result does not
// tell which of the two reasons applied.
bool library_path(const QString& path, QByteArray& bytes) {
  bytes.clear();
  QByteArray encoded = QFile::encodeName(path);
  if (encoded.size() > MAX_PATH_BYTES || encoded.contains('\0')) return false;
  bytes = encoded;
  return true;
}

// The position of each text is its meaning, since result_text_index computes the index from the
// code. Inserting or moving an entry shifts the messages of all codes behind it.
const char* const RESULT_TEXTS[RESULT_TEXT_COUNT] = {
    "TOLVAR...",
    "CHYBA: Nelze otevřít vstupní soubor !",
    "CHYBA: Nelze zapisovat do výstupního souboru !",
    "CHYBA: Chyba/chyby ve vstupním souboru !",
    "CHYBA: Nenormalní ukončení TOLVARu (chyba na straně TOLVARu) !",
    "Důkaz(y) nalezen(y), hledání ukončeno díky parametru max_proofs.",
    "Hledání ukončeno - seznam SOS byl vyprázdněn.",
    "Hledání ukončeno díky parametru max_given.",
    "Hledání ukončeno díky parametru max_seconds.",
    "Hledání ukončeno díky parametru max_gen.",
    "Hledání ukončeno díky parametru max_kept.",
    "Hledání ukončeno díky parametru max_mem.",
    "CHYBA: Operační systém neposkytl TOLVARu dostatek paměti !",
    "TOLVAR byl interaktivně ukončen.",
    "CHYBA: Chyba při práci s pamětí (chyba na straně TOLVARu) !",
};

const char* const UNKNOWN_CODE_TEXT = "CHYBA: Neznámý navratový kód !";

// Entries 3 to 14 follow the library's codes from TOLVAR_INPUT_ERRORS on;
// the last one, 112, is a code the library no longer returns.
constexpr int FIRST_SEARCH_CODE = TOLVAR_INPUT_ERRORS;
// The first three entries are not search codes, so 12 remain: 101 + 12 - 1 = 112.
constexpr int LAST_TABLE_CODE = FIRST_SEARCH_CODE + (RESULT_TEXT_COUNT - 3) - 1;
// Ties the table to the library's constants: 111 - 101 + 3 = 13. If either code moves, the build
// fails instead of showing wrong messages.
static_assert(TOLVAR_STOPPED - FIRST_SEARCH_CODE + 3 == 13, "111 is \"interaktivně ukončen\"");

// Codes -1 and -2 are negated to entries 1 and 2. Code 106 gives 106 - 101 + 3 = 8, the
// max_seconds text. Codes such as 0 or 113 give -1, which must not be used as an index.
int result_text_index(int code) {
  if (code == TOLVAR_CANNOT_OPEN_JOB || code == TOLVAR_CANNOT_WRITE_REPORT) return -code;
  if (code >= FIRST_SEARCH_CODE && code <= LAST_TABLE_CODE) return code - FIRST_SEARCH_CODE + 3;
  return -1;
}

QString result_caption() { return QString::fromUtf8(RESULT_TEXTS[0]); }

QString result_message(int code) {
  int index = result_text_index(code);
  return QString::fromUtf8(index < 0 ? UNKNOWN_CODE_TEXT : RESULT_TEXTS[index]);
}

// The path is inserted last, so a "%1" inside it is not taken for a place marker.
QString long_path_message(const QString& path) {
  return QString::fromUtf8(
             "CHYBA: Cesta k dočasnému souboru je delší než %1 znaků, TOLVAR nebyl spuštěn !\n\n%2\n\n"
             "Zvolte kratší cestu k pracovnímu adresáři (Nastavit - Pracovní adresář...).")
      .arg(MAX_PATH_BYTES)
      .arg(path);
}

QString bad_path_message(const QString& path) {
  return QString::fromUtf8(
             "CHYBA: Cesta k dočasnému souboru obsahuje nepřípustný znak, TOLVAR nebyl spuštěn !\n\n%1")
      .arg(path);
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const FileDialogSettings& job_save_dialog() {
  static const FileDialogSettings settings{
      QString::fromUtf8("Uložení souboru..."), QStringLiteral("IN"),
      QString::fromUtf8("Vstupní soubory TOLVARu (*.IN)|*.IN|Všechny soubory (*.*)|*.*")};
  return settings;
}

const FileDialogSettings& job_open_dialog() {
  static const FileDialogSettings settings{
      QString::fromUtf8("Otevření souboru..."), QStringLiteral("IN"),
      QString::fromUtf8("Vstupní soubory TOLVARu (*.IN)|*.IN|Všechny soubory (*.*)|*.*")};
  return settings;
}

const FileDialogSettings& report_save_dialog() {
  static const FileDialogSettings settings{
      QString::fromUtf8("Uložení výsledku do souboru..."), QStringLiteral("OUT"),
      QString::fromUtf8("Výstupní soubory TOLVARu (*.OUT)|*.OUT|Všechny soubory (*.*)|*.*")};
  return settings;
}

// Takes the parts in pairs. "Text|*.a;*.b" becomes "Text (*.a *.b)", while "Text (*.a)|*.a" stays
// as it is. A last text without a pattern is kept alone, and a pair with both halves empty, as
// after a trailing "|", is skipped.
QStringList qt_name_filters(const QString& filter) {
  QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString text = parts[i].trimmed();
    QString pattern = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
    if (text.isEmpty() && pattern.isEmpty()) continue;
    QString shown = pattern;
    shown.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (!pattern.isEmpty() && !text.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
      text += QStringLiteral(" (") + shown + QLatin1Char(')');
    filters << text;
  }
  return filters;
}

ViewerCommand viewer_command(const QString& report_path) {
#if defined(Q_OS_WIN)
  return {QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(report_path)}};
#elif defined(Q_OS_MACOS)
  // With -t the file opens in the default text editor, whatever its suffix is bound to.
  return {QStringLiteral("open"), {QStringLiteral("-t"), report_path}};
#else
  return {QStringLiteral("xdg-open"), {report_path}};
#endif
}

QString text_from_bytes(const QByteArray& bytes) {
  // Stateless makes a character cut off at the end of the file count as an error, so that the
  // Latin-1 reading below is used.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // CR LF has to be replaced first; the other way round each such pair would become two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Only one break is dropped, so empty lines at the end survive: "a\n\n" is read as "a\n" and
  // bytes_from_text writes "a\n\n" again.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

QByteArray bytes_from_text(const QString& text) {
  // Empty text gives an empty file, not a file with one empty line.
  if (text.isEmpty()) return {};
  QByteArray bytes = text.toUtf8();
  bytes.append('\n');
  return bytes;
}

bool read_text_file(const QString& path, QString& text, QString& error) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    error = file_error_text(file, errno);
    return false;
  }
  // Reset again, because a successful open may also leave an error number behind. `text` is
  // assigned only after the whole read has succeeded.
  errno = 0;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    error = file_error_text(file, errno);
    return false;
  }
  text = text_from_bytes(bytes);
  return true;
}

bool write_text_file(const QString& path, const QString& text, QString& error) {
  // Written beside the target and renamed over it at the end, so a failed
  // write leaves the old file as it was.
  QSaveFile file(path);
  // Where no temporary file can be created beside the target, the target is written directly; the
  // protection described above does not cover that case.
  file.setDirectWriteFallback(true);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    error = file_error_text(file, errno);
    return false;
  }
  QByteArray bytes = bytes_from_text(text);
  errno = 0;
  // A short write skips commit, so the target is not replaced. The reason is taken before
  // cancelWriting, which can set an error of its own.
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    error = file_error_text(file, errno);
    file.cancelWriting();
    return false;
  }
  return true;
}

// Both values go in with one arg call, so a "%2" inside the path stays as it is.
QString read_error_message(const QString& path, const QString& reason) {
  return QString::fromUtf8("CHYBA: Nelze přečíst soubor \"%1\" (%2) !").arg(path, reason);
}

QString write_error_message(const QString& path, const QString& reason) {
  return QString::fromUtf8("CHYBA: Nelze zapisovat do souboru \"%1\" (%2) !").arg(path, reason);
}

QString viewer_start_error_message(const QString& program) {
  return QString::fromUtf8("CHYBA: Nelze spustit prohlížeč výsledků \"%1\" !").arg(program);
}

}  // namespace tolvar::editor
