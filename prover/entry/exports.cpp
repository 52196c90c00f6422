// The library's exported entry points.
#include <cstdio>

#include "base/message_box.h"
#include "control/run_job.h"
#include "control/run_ex.h"
#include "options/option_table.h"
#include "options/super_options.h"
#include "tolvar/tolvar.h"

extern "C" {

TOLVAR_API int RunTOLVAR(const char* job, const char* report) {
  return tolvar::run_job(job, report);
}

TOLVAR_API int TolvarRunEx(const TolvarRunOptions* options, TolvarResult* result) {
  return tolvar::run_ex(options, result);
}

TOLVAR_API const char* TolvarCodeMeaning(int code) { return tolvar::code_meaning(code); }

TOLVAR_API int TolvarOptionCount(void) {
  return tolvar::kFlagDefaultCount + tolvar::kParmDefaultCount + tolvar::kSuperOptionCount;
}

// The index runs through three tables laid end to end: flags, then parameters, then superposition
// options. With 10 flags and 5 parameters, for example, index 12 would be parameter 2 and index 15
// superposition option 0. TolvarOptionCount adds up the same three counts, so a new table has to
// be added in both places.
TOLVAR_API int TolvarOptionInfo(int i, TolvarOption* out) {
  // The caller must set size before the call. A shorter record is refused outright, not partly
  // filled as fill_result does, and on -1 the record is left unchanged.
  if (out == nullptr || out->size < sizeof(TolvarOption)) return -1;
  if (i < 0 || i >= TolvarOptionCount()) return -1;
  TolvarOption o{};
  // The whole record is assigned at the end, so a larger size given by the caller is replaced by
  // this one.
  o.size = sizeof(TolvarOption);
  if (i < tolvar::kFlagDefaultCount) {
    const tolvar::FlagDefault& f = tolvar::kFlagDefaults[i];
    o.kind = TOLVAR_OPTION_FLAG;
    o.name = f.name;
    o.default_value = f.value;
    o.minimum = 0;
    o.maximum = 1;
    o.meaning = f.meaning;
  } else if (i >= tolvar::kFlagDefaultCount + tolvar::kParmDefaultCount) {
    const tolvar::SuperOptionInfo& s =
        tolvar::kSuperOptionTable[i - tolvar::kFlagDefaultCount - tolvar::kParmDefaultCount];
    o.kind = s.is_flag ? TOLVAR_OPTION_FLAG : TOLVAR_OPTION_PARAMETER;
    o.name = s.name;
    o.default_value = s.default_value;
    o.minimum = s.minimum;
    o.maximum = s.maximum;
    o.meaning = s.meaning;
  } else {
    const tolvar::ParmDefault& p = tolvar::kParmDefaults[i - tolvar::kFlagDefaultCount];
    o.kind = TOLVAR_OPTION_PARAMETER;
    o.name = p.name;
    o.default_value = p.value;
    o.minimum = p.min;
    o.maximum = p.max;
    o.meaning = p.meaning;
  }
  *out = o;
  return 0;
}

TOLVAR_API int TOLVARver(void) {
  // Asking for the number also shows the version box, before the return.
  tolvar::show_version_box();
  return 300;
}

TOLVAR_API void TolvarSetMessageBox(TolvarMessageBox box) { tolvar::set_message_box(box); }

}  // extern "C"
