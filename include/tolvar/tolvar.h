/* Tolvar prover library: the public interface.
 *
 * RunTOLVAR runs one job: it reads the job file, searches, writes the
 * report file and returns an exit code (see the README for the table).
 * TOLVARver shows the version box and returns 300.
 *
 * The version box is shown through a message-box handler.  A host program
 * with a user interface installs its own with TolvarSetMessageBox; without
 * one the caption and the text go to standard error.
 */
#ifndef TOLVAR_TOLVAR_H
#define TOLVAR_TOLVAR_H

#if defined(_WIN32)
#  if defined(TOLVAR_BUILDING_LIBRARY)
#    define TOLVAR_API __declspec(dllexport)
#  else
#    define TOLVAR_API __declspec(dllimport)
#  endif
#else
#  define TOLVAR_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the job in file `job`, writing the report to file `report`. */
TOLVAR_API int RunTOLVAR(const char* job, const char* report);

/* Shows the version box; returns 300 once it is closed. */
TOLVAR_API int TOLVARver(void);

/* A message box: shows `text` under `caption` and returns when closed. */
typedef void (*TolvarMessageBox)(const char* caption, const char* text);

/* Installs `box` as the message-box handler (NULL restores the default,
 * which writes to standard error). */
TOLVAR_API void TolvarSetMessageBox(TolvarMessageBox box);

#ifdef __cplusplus
}
#endif

#endif
