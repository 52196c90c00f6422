// The library's entry points and the job frame: result codes for files
// that cannot be opened, fresh state for every job, the version box.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "support/job_fixture.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

TEST(EntryPoints, MissingJobFileGivesMinusOneAndLeavesReportUntouched) {
  std::string dir = temp_dir();
  std::string rep = dir + "/report.out";
  // No report file exists before: none may be created.
  EXPECT_EQ(RunTOLVAR((dir + "/no-such-job.in").c_str(), rep.c_str()), -1);
  // F_OK asks only whether the path exists, so a nonzero result shows that the failed job left not
  // even an empty report behind.
  EXPECT_NE(access(rep.c_str(), F_OK), 0);
  // An existing report file keeps its contents.
  write_file(rep, "keep me\n");
  EXPECT_EQ(RunTOLVAR((dir + "/no-such-job.in").c_str(), rep.c_str()), -1);
  EXPECT_EQ(read_file(rep), "keep me\n");
  // rmdir removes only an empty directory, so the report has to go first.
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

TEST(EntryPoints, UnwritableReportGivesMinusTwo) {
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  // The empty job file can be opened, which leaves the report, whose parent directory is missing,
  // as the one path that fails.
  write_file(job, "");
  EXPECT_EQ(RunTOLVAR(job.c_str(), (dir + "/no-such-dir/report.out").c_str()), -2);
  unlink(job.c_str());
  rmdir(dir.c_str());
}

TEST(EntryPoints, BannerNamesBothPathsAsPassed) {
  // The banner carries the wall-clock date, so the clock must be held before the run for the
  // literal date below to match.
  FixedClock clock;
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  std::string rep = dir + "/report.out";
  write_file(job, "");
  RunTOLVAR(job.c_str(), rep.c_str());
  std::string text = read_file(rep);
  std::string banner = "----- Tolvar 3.0.4, August 1995 -----\n"
                       "The job was started by WinUser on Windows32, Mon Dec 21 03:06:50 2026\n"
                       "Input file was \"" + job + "\", Output file was \"" + rep + "\".\n\n";
  // Only the start of the report is compared, so what the job writes after the blank line does not
  // matter. A report shorter than the banner gives a shorter substring and fails the comparison.
  EXPECT_EQ(text.substr(0, banner.size()), banner);
  unlink(job.c_str());
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

TEST(EntryPoints, TwoCallsGiveTheSameReportAndCode) {
  FixedClock clock;
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  // A job with a short proof: p(a) resolves with -p(x) | q(x) to q(a), which conflicts with -q(a).
  write_file(job,
             "set(binary_res).\n"
             "list(usable).\n-p(x) | q(x).\nend_of_list.\n"
             "list(sos).\np(a).\n-q(a).\nend_of_list.\n");
  std::string rep = dir + "/report.out";
  int first_code = RunTOLVAR(job.c_str(), rep.c_str());
  std::string first = read_file(rep);
  // The second run must use the same report path, because the banner quotes it and another name
  // would make the texts differ.
  int second_code = RunTOLVAR(job.c_str(), rep.c_str());
  EXPECT_EQ(first_code, second_code);
  EXPECT_EQ(first, read_file(rep));
  // Two runs that both stopped before the search could also agree, so the report must show that a
  // clause was given.
  EXPECT_NE(first.find("given clause #1"), std::string::npos) << first;
  unlink(job.c_str());
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

// A locale with a decimal comma and Czech day and month names, such as a
// host program may be running in; null when the system has none and none
// can be made.  `made_in` names the directory of a locale made here.
locale_t czech_locale(std::string* made_in) {
  // A locale can load and still lack the decimal comma this test depends on, so such a locale is
  // freed and counts as not found. A locale that is returned belongs to the caller.
  auto open = [](const char* name) -> locale_t {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (l && std::strcmp(nl_langinfo_l(RADIXCHAR, l), ",") != 0) {
      freelocale(l);
      l = static_cast<locale_t>(0);
    }
    return l;
  };
  // When an installed locale is found, made_in stays empty, which tells the caller that there is
  // no directory to remove.
  for (const char* name : {"cs_CZ.UTF-8", "cs_CZ.utf8"}) {
    if (locale_t l = open(name)) return l;
  }
  // From here on made_in is set even when localedef fails, so that the caller can remove the
  // directory either way.
  const std::string dir = temp_dir();
  // The slash in the output path makes localedef write a directory there instead of adding to the
  // system's locale archive.
  const std::string cmd = "localedef -i cs_CZ -f UTF-8 " + dir + "/cs_CZ.UTF-8 >/dev/null 2>&1";
  locale_t l = static_cast<locale_t>(0);
  if (std::system(cmd.c_str()) == 0) {
    // The C library looks for locales under LOCPATH. It is set just for this one lookup, and the
    // directory made above has the name being looked up.
    setenv("LOCPATH", dir.c_str(), 1);
    l = open("cs_CZ.UTF-8");
    unsetenv("LOCPATH");
  }
  *made_in = dir;
  return l;
}

TEST(EntryPoints, TheReportIsWrittenInTheCLocaleWhateverTheCallersLocale) {
  std::string made_in;
  locale_t czech = czech_locale(&made_in);
  if (!made_in.empty()) {
    // newlocale has already loaded the locale, so its files can go now, before the test can leave
    // through the skip below.
    std::system(("rm -rf '" + made_in + "'").c_str());
  }
  if (!czech) GTEST_SKIP() << "no Czech locale on this system";
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  std::string rep = dir + "/report.out";
  write_file(job,
             "set(binary_res).\nassign(stats_level, 1).\n"
             "list(usable).\n-p(x) | q(x).\nend_of_list.\n"
             "list(sos).\np(a).\n-q(a).\nend_of_list.\n");
  // uselocale changes the locale of the calling thread alone and returns the one it replaces, kept
  // here to be put back.
  locale_t callers = uselocale(czech);
  const int code = RunTOLVAR(job.c_str(), rep.c_str());
  // This one call both restores the old locale and returns the one in force after the run. The
  // czech locale must be out of use before it is freed.
  EXPECT_EQ(uselocale(callers), czech) << "the caller's locale is given back";
  freelocale(czech);
  EXPECT_EQ(code, 103);
  const std::string text = read_file(rep);
  // The clock is not held here, so the date is matched by its shape: English names and a day
  // padded with a blank, as in "Dec  5".
  const std::string date = "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) "
                           "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                           "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n";
  // Each number needs a decimal point, so a time written as 0,01 in the Czech manner would not
  // match.
  const std::regex lines[] = {
      std::regex("The job was started by WinUser on Windows32, " + date),
      std::regex("----> UNIT CONFLICT at +[0-9]+\\.[0-9]{2} sec ----> .*\n"),
      std::regex("user CPU time +[0-9]+\\.[0-9]{2} +\\(0 hr, 0 min, [0-9]+ sec\\)\n"),
      std::regex("binary_res time +[0-9]+\\.[0-9]{2}\n"),
      std::regex("The job finished +" + date),
  };
  for (const std::regex& line : lines) {
    EXPECT_TRUE(std::regex_search(text, line)) << text;
  }
  unlink(job.c_str());
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

// The handler below captures nothing, so what it receives is kept at namespace scope.
std::string box_caption, box_text;

TEST(EntryPoints, VersionBoxGoesThroughTheInstalledHandler) {
  TolvarSetMessageBox([](const char* caption, const char* text) {
    box_caption = caption;
    box_text = text;
  });
  EXPECT_EQ(TOLVARver(), 300);
  // The handler is taken out again so that later calls do not write to these strings.
  TolvarSetMessageBox(nullptr);
  EXPECT_EQ(box_caption, "TOLVAR");
  EXPECT_NE(box_text.find("Tolvar 3.0.4"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
