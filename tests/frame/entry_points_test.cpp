// The library's entry points and the job frame: result codes for files
// that cannot be opened, fresh state for every job, the version box.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  EXPECT_NE(access(rep.c_str(), F_OK), 0);
  // An existing report file keeps its contents.
  write_file(rep, "keep me\n");
  EXPECT_EQ(RunTOLVAR((dir + "/no-such-job.in").c_str(), rep.c_str()), -1);
  EXPECT_EQ(read_file(rep), "keep me\n");
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

TEST(EntryPoints, UnwritableReportGivesMinusTwo) {
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  write_file(job, "");
  EXPECT_EQ(RunTOLVAR(job.c_str(), (dir + "/no-such-dir/report.out").c_str()), -2);
  unlink(job.c_str());
  rmdir(dir.c_str());
}

TEST(EntryPoints, BannerNamesBothPathsAsPassed) {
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
  EXPECT_EQ(text.substr(0, banner.size()), banner);
  unlink(job.c_str());
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

TEST(EntryPoints, TwoCallsGiveTheSameReportAndCode) {
  FixedClock clock;
  std::string dir = temp_dir();
  std::string job = dir + "/job.in";
  write_file(job,
             "set(binary_res).\n"
             "list(usable).\n-p(x) | q(x).\nend_of_list.\n"
             "list(sos).\np(a).\n-q(a).\nend_of_list.\n");
  std::string rep = dir + "/report.out";
  int first_code = RunTOLVAR(job.c_str(), rep.c_str());
  std::string first = read_file(rep);
  int second_code = RunTOLVAR(job.c_str(), rep.c_str());
  EXPECT_EQ(first_code, second_code);
  EXPECT_EQ(first, read_file(rep));
  EXPECT_NE(first.find("given clause #1"), std::string::npos) << first;
  unlink(job.c_str());
  unlink(rep.c_str());
  rmdir(dir.c_str());
}

std::string box_caption, box_text;

TEST(EntryPoints, VersionBoxGoesThroughTheInstalledHandler) {
  TolvarSetMessageBox([](const char* caption, const char* text) {
    box_caption = caption;
    box_text = text;
  });
  EXPECT_EQ(TOLVARver(), 300);
  TolvarSetMessageBox(nullptr);
  EXPECT_EQ(box_caption, "TOLVAR");
  EXPECT_NE(box_text.find("Tolvar 3.0.4"), std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
