// The fixed texts of TolvarEd's user interface (UTF-8 in the source).
#pragma once

#include <QString>

namespace tolvar::editor {

// Window captions and title pieces.
QString app_title();            // "TolvarEd", also the main window's first title
QString opened_title(const QString& path);  // after Open
QString saved_as_title(const QString& path);  // after Save As
QString viewer_title();          // "Výsledky..."
QString viewer_saved_title(const QString& path);
QString help_title();
QString viewer_choice_title();
QString working_dir_title();

// The unsaved-changes question.
QString question_caption();
QString question_text();

// Asked when the main window closes while a job runs (caption: the
// unsaved-changes question's).
QString stop_question_text();

// The about box of the editor.
QString about_caption();
QString about_text();

// The quick reference shown in the help window.
QString help_text();

}  // namespace tolvar::editor
