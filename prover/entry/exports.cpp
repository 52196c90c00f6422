// The library's exported entry points.
#include <cstdio>

#include "base/message_box.h"
#include "control/run_job.h"
#include "control/run_ex.h"
#include "tolvar/tolvar.h"

extern "C" {

TOLVAR_API int RunTOLVAR(const char* job, const char* report) {
  return tolvar::run_job(job, report);
}

TOLVAR_API int TolvarRunEx(const TolvarRunOptions* options, TolvarResult* result) {
  return tolvar::run_ex(options, result);
}

TOLVAR_API const char* TolvarCodeMeaning(int code) { return tolvar::code_meaning(code); }

TOLVAR_API int TOLVARver(void) {
  tolvar::show_version_box();
  return 300;
}

TOLVAR_API void TolvarSetMessageBox(TolvarMessageBox box) { tolvar::set_message_box(box); }

}  // extern "C"
