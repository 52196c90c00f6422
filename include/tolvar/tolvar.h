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

/* Runs the job in file `job`, writing the report to file `report`.
 *
 * The job file, and every file it includes, must be a regular file; the
 * job file is only ever read.  Otherwise (a directory, a FIFO, a device,
 * a missing file) the result is -1 and no report file is touched; such an
 * include is an input error shown in the report.
 *
 * The result is -2 when the report could not be written completely:
 *  - the report file cannot be opened: nothing is written;
 *  - the report path names the job file or a file the job includes (by
 *    any name: a hard link or a symbolic link counts as the same file):
 *    every file is left as it was (a report file the call created is
 *    removed again);
 *  - a write, flush or close of the report failed (a full disk, a file
 *    size limit, a device such as /dev/full): the search ends at the next
 *    given clause, and the file holds whatever part of the report reached
 *    it.  It is not a complete report and must not be read as one; the
 *    job's own outcome is lost.
 * The report of a regular file is written once the job file (with its
 * includes) has been read, and from then on flushed at every given-clause
 * line and, after a given clause, whenever the last flush is two seconds
 * old, so that the file of a run that is killed holds the report up to
 * about that point. */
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
