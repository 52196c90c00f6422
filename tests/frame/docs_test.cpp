// The README and the manual page say what the header and the library say:
// the table of result codes is the header's enum with the library's
// meanings, the README's C example is the one the package tests build, and
// the manual page lists every code that is also an exit status.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/job_fixture.h"
#include "support/report_text.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

struct Code {
  std::string name;
  int value;
};

// The enumerators of enum TolvarCode, in the header's order, read from
// the header's text.
std::vector<Code> header_codes() {
  std::string header = read_file(std::string(TOLVAR_SOURCE_DIR) + "/include/tolvar/tolvar.h");
  size_t start = header.find("enum TolvarCode {");
  size_t end = header.find("};", start);
  EXPECT_NE(start, std::string::npos);
  std::string body = header.substr(start, end - start);
  std::vector<Code> codes;
  std::regex item(R"((TOLVAR_[A-Z_]+)\s*=\s*(-?[0-9]+))");
  for (std::sregex_iterator i(body.begin(), body.end(), item), e; i != e; ++i) {
    codes.push_back({(*i)[1].str(), std::stoi((*i)[2].str())});
  }
  return codes;
}

std::string readme() { return read_file(std::string(TOLVAR_SOURCE_DIR) + "/README.md"); }

// The enum itself: every code the README and the programs rely on.
TEST(Docs, HeaderEnumHoldsEveryCode) {
  std::vector<Code> codes = header_codes();
  std::vector<int> values;
  for (const Code& c : codes) values.push_back(c.value);
  std::vector<int> expected{-1, -2, -3, -4, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
                            -10000};
  EXPECT_EQ(values, expected);
  EXPECT_EQ(TOLVAR_STOPPED, 111);
  EXPECT_STREQ(TolvarCodeMeaning(12345), "unknown code");
}

// The README's table of codes lists the header's codes, in the header's
// order, each with its name and TolvarCodeMeaning's text.
TEST(Docs, ReadmeCodeTableIsTheHeaders) {
  std::vector<std::string> rows;
  bool in_table = false;
  for (const std::string& line : lines_of(readme())) {
    if (line == "| code | name | meaning |") {
      in_table = true;
    } else if (in_table && line.rfind("|---", 0) == 0) {
      continue;
    } else if (in_table && line.rfind("|", 0) == 0) {
      rows.push_back(line);
    } else if (in_table) {
      break;
    }
  }
  std::vector<std::string> expected;
  for (const Code& c : header_codes()) {
    expected.push_back("| " + std::to_string(c.value) + " | `" + c.name + "` | " +
                       TolvarCodeMeaning(c.value) + " |");
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(rows, expected);
}

// The C example in the README is the file the package tests compile and
// run against the installed library.
TEST(Docs, ReadmeCExampleIsTheTestedOne) {
  std::string text = readme();
  size_t start = text.find("```c\n");
  ASSERT_NE(start, std::string::npos);
  start += 5;
  size_t end = text.find("```\n", start);
  ASSERT_NE(end, std::string::npos);
  std::string example =
      read_file(std::string(TOLVAR_SOURCE_DIR) + "/tests/consumer/example.c");
  ASSERT_FALSE(example.empty());
  EXPECT_EQ(text.substr(start, end - start), example);
}

// The manual page's exit statuses: 0, 1 and 2, then every code from 101
// on with its meaning, in the header's order.
TEST(Docs, ManPageExitStatusesAreTheHeaders) {
  std::string page = read_file(std::string(TOLVAR_SOURCE_DIR) + "/docs/tolvar.1");
  std::string section = between(page, ".SH EXIT STATUS\n", "\n.SH ");
  ASSERT_FALSE(section.empty());
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::string> lines = lines_of(section);
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i] == ".TP" && lines[i + 1].rfind(".B ", 0) == 0) {
      entries.emplace_back(lines[i + 1].substr(3), lines[i + 2]);
    }
  }
  std::vector<std::string> statuses;
  for (const auto& e : entries) statuses.push_back(e.first);
  std::vector<std::string> expected{"0", "1", "2"};
  for (const Code& c : header_codes()) {
    if (c.value < 101) continue;
    expected.push_back(std::to_string(c.value));
    bool found = false;
    for (const auto& e : entries) {
      if (e.first == std::to_string(c.value)) {
        EXPECT_EQ(e.second, TolvarCodeMeaning(c.value)) << c.name;
        found = true;
      }
    }
    EXPECT_TRUE(found) << c.name;
  }
  EXPECT_EQ(statuses, expected);
}

}  // namespace
}  // namespace tolvar::testing
