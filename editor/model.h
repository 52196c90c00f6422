// TolvarEd's model: the program state, the paths of the temporary files,
// the result messages of a run and the plain-text file format of the memos.
// Nothing here touches a widget, so every rule can be tested directly.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QString>
#include <QStringList>

namespace tolvar::editor {

// The three values the program keeps in memory (never stored on disk).
struct EditorState {
  QString current_file_name;       // file the memo was last opened from or saved to
  QString working_dir;             // directory of the temporary files; empty = current
  bool use_internal_viewer = true; // false: the report opens in the system's text viewer
};

// The longest path, in bytes, that the prover library accepts.
inline constexpr int MAX_PATH_BYTES = 255;

inline const QString JOB_FILE_NAME = QStringLiteral("tolvar_i.tmp");
inline const QString REPORT_FILE_NAME = QStringLiteral("tolvar_o.tmp");

// `working_dir` with the directory separator appended when it is not empty
// and does not already end in one; empty stays empty.  On Windows a final
// '/' also counts as a separator, because the system accepts both.
QString working_dir_prefix(const QString& working_dir, QChar separator = QDir::separator());
QString job_file_path(const EditorState& state);
QString report_file_path(const EditorState& state);

// A path as the zero-terminated byte string handed to the library.  Returns
// false (and leaves `bytes` empty) when the path cannot be passed unchanged:
// longer than MAX_PATH_BYTES bytes in the file-name encoding, or holding a
// NUL character that would cut it short.
bool library_path(const QString& path, QByteArray& bytes);

// The result-message table: entry 0 is the caption, entries 1 and 2 serve
// the codes -1 and -2, entries 3 to 14 the codes 101 to 112; every other
// code gets UNKNOWN_CODE_TEXT.
inline constexpr int RESULT_TEXT_COUNT = 15;
extern const char* const RESULT_TEXTS[RESULT_TEXT_COUNT];
extern const char* const UNKNOWN_CODE_TEXT;
// Index into RESULT_TEXTS for a code, or -1 when the code is not in the table.
int result_text_index(int code);
QString result_caption();
QString result_message(int code);

// How a run was refused before the library was called.
QString long_path_message(const QString& path);
QString bad_path_message(const QString& path);

// A file dialog's fixed settings; `filter` is in the "text|pattern|..." form
// of the dialogs' definitions.
struct FileDialogSettings {
  QString title;
  QString default_suffix;
  QString filter;
};
const FileDialogSettings& job_save_dialog();
const FileDialogSettings& job_open_dialog();
const FileDialogSettings& report_save_dialog();
// "text|pattern|text|pattern" as Qt name filters: each text, with
// " (pattern)" added when the text does not already show the pattern.
QStringList qt_name_filters(const QString& filter);

// The system program that shows the report when the internal viewer is not
// chosen: Notepad on Windows, the desktop's default text viewer elsewhere.
// The report path is one argument of its own; no shell is involved.
struct ViewerCommand {
  QString program;
  QStringList arguments;
};
ViewerCommand viewer_command(const QString& report_path);

// Memo text <-> text file, line by line: reading splits at CR LF, LF or CR
// and drops the line break after the last line; writing ends every line
// with the platform's line break.  Files are UTF-8; a file that is not
// valid UTF-8 is read as Latin-1 so that no byte is lost or replaced.
bool read_text_file(const QString& path, QString& text, QString& error);
bool write_text_file(const QString& path, const QString& text, QString& error);
QString text_from_bytes(const QByteArray& bytes);
QByteArray bytes_from_text(const QString& text);  // with "\n" line breaks
QString read_error_message(const QString& path, const QString& reason);
QString write_error_message(const QString& path, const QString& reason);
QString viewer_start_error_message(const QString& program);

}  // namespace tolvar::editor
