// The option table through the public interface (TolvarOptionCount,
// TolvarOptionInfo) and `tolvar --list-options`, which prints it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "options/super_options.h"
#include "support/job_fixture.h"
#include "tolvar/tolvar.h"

namespace tolvar::testing {
namespace {

// Reads every entry by index, from 0 to one below the count. The size field must be filled in
// before each call, because a record that claims to be too small is refused. The entries keep the
// library's order, which the tests below index into.
std::vector<TolvarOption> all_options() {
  std::vector<TolvarOption> list;
  for (int i = 0; i < TolvarOptionCount(); ++i) {
    TolvarOption o{};
    o.size = sizeof o;
    EXPECT_EQ(TolvarOptionInfo(i, &o), 0) << i;
    list.push_back(o);
  }
  return list;
}

// Each entry of the flag and parameter tables comes out once, flags
// first, in table order, with its default, range and a meaning.
TEST(OptionInfo, ListsTheTableOnceInOrder) {
  // The loops below index the list by these counts, so a wrong total ends the test here. Flags
  // start at 0, parameters at kFlagDefaultCount, and the superposition options after both.
  ASSERT_EQ(TolvarOptionCount(), kFlagDefaultCount + kParmDefaultCount + kSuperOptionCount);
  const std::vector<TolvarOption> list = all_options();
  // One set serves all three loops, so a name that appears in two different tables is caught as
  // well as one repeated within a table.
  std::set<std::string> names;
  for (int i = 0; i < kFlagDefaultCount; ++i) {
    const TolvarOption& o = list[static_cast<size_t>(i)];
    EXPECT_EQ(o.size, sizeof(TolvarOption));
    EXPECT_EQ(o.kind, TOLVAR_OPTION_FLAG);
    EXPECT_STREQ(o.name, kFlagDefaults[i].name);
    EXPECT_EQ(o.default_value, kFlagDefaults[i].value);
    EXPECT_EQ(o.minimum, 0);
    EXPECT_EQ(o.maximum, 1);
    EXPECT_TRUE(names.insert(o.name).second) << o.name;
  }
  for (int i = 0; i < kParmDefaultCount; ++i) {
    const TolvarOption& o = list[static_cast<size_t>(kFlagDefaultCount + i)];
    EXPECT_EQ(o.kind, TOLVAR_OPTION_PARAMETER);
    EXPECT_STREQ(o.name, kParmDefaults[i].name);
    EXPECT_EQ(o.default_value, kParmDefaults[i].value);
    EXPECT_EQ(o.minimum, kParmDefaults[i].min);
    EXPECT_EQ(o.maximum, kParmDefaults[i].max);
    // These two checks are on the table itself: a default outside its own range would pass the
    // comparisons above.
    EXPECT_LE(o.minimum, o.default_value) << o.name;
    EXPECT_LE(o.default_value, o.maximum) << o.name;
    EXPECT_TRUE(names.insert(o.name).second) << o.name;
  }
  // Then the superposition strategy's own table.
  for (int i = 0; i < kSuperOptionCount; ++i) {
    const TolvarOption& o = list[static_cast<size_t>(kFlagDefaultCount + kParmDefaultCount + i)];
    // This table mixes flags and parameters, so the kind comes from each entry and not from its
    // position.
    const SuperOptionInfo& s = kSuperOptionTable[i];
    EXPECT_EQ(o.kind, s.is_flag ? TOLVAR_OPTION_FLAG : TOLVAR_OPTION_PARAMETER);
    EXPECT_STREQ(o.name, s.name);
    EXPECT_EQ(o.default_value, s.default_value);
    EXPECT_EQ(o.minimum, s.minimum);
    EXPECT_EQ(o.maximum, s.maximum);
    EXPECT_STREQ(o.meaning, s.meaning);
    EXPECT_TRUE(names.insert(o.name).second) << o.name;
  }
  for (const TolvarOption& o : list) {
    ASSERT_NE(o.meaning, nullptr) << o.name;
    // A meaning has to be more than a stub, and it must hold no line break because --list-options
    // prints one line per option.
    EXPECT_GT(std::strlen(o.meaning), 5u) << o.name;
    EXPECT_EQ(std::strchr(o.meaning, '\n'), nullptr) << o.name;
  }
}

// Values read off the option tables of the requirements by hand.
TEST(OptionInfo, KnownDefaultsAndRanges) {
  // The numbers are written out here because a comparison with the tables alone would accept a
  // wrong value that the tables and the interface share.
  struct Case {
    const char* name;
    int kind, value, min, max;
  };
  const int F = TOLVAR_OPTION_FLAG, P = TOLVAR_OPTION_PARAMETER;
  const Case cases[] = {
      {"sos_queue", F, 0, 0, 1},
      {"print_given", F, 1, 0, 1},
      {"auto", F, 0, 0, 1},
      {"index_for_back_demod", F, 1, 0, 1},
      {"dp_int_domain", F, 1, 0, 1},
      {"report", P, -1, -1, 2147483647},
      {"max_weight", P, 2147483647, -2147483647, 2147483647},
      {"fpa_literals", P, 8, 0, 100},
      {"demod_limit", P, 1000, -1, 2147483647},
      {"min_bit_width", P, 32, 1, 32},
      {"stats_level", P, 2, 0, 4},
      {"pretty_print_indent", P, 4, 0, 16},
      {"dynamic_heat_weight", P, -2147483647, -2147483647, 2147483647},
      {"new_symbol_lex_position", P, 1073741823, 1, 1073741823},
      // The superposition strategy's options.
      {"superposition", F, 0, 0, 1},
      {"kbo_zero_unary", F, 0, 0, 1},
      {"selection", P, 1, 0, 3},
      {"ordering", P, 0, 0, 1},
  };
  // Keyed by name, so the cases do not depend on where an option stands in the list. For example,
  // fpa_literals must be found as a parameter with default 8 and range 0 to 100.
  std::map<std::string, TolvarOption> by_name;
  for (const TolvarOption& o : all_options()) by_name[o.name] = o;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = by_name.find(c.name);
    ASSERT_NE(it, by_name.end());
    EXPECT_EQ(it->second.kind, c.kind);
    EXPECT_EQ(it->second.default_value, c.value);
    EXPECT_EQ(it->second.minimum, c.min);
    EXPECT_EQ(it->second.maximum, c.max);
  }
}

// Out of range, no record, or a record too small: -1 and nothing written.
TEST(OptionInfo, RefusesBadRequests) {
  TolvarOption o{};
  o.size = sizeof o;
  // The marker and the zeroed name show at the end whether a refused call wrote to the record.
  o.default_value = 12345;
  EXPECT_EQ(TolvarOptionInfo(-1, &o), -1);
  // The last valid index is one below the count, so the count itself is the first one out of
  // range.
  EXPECT_EQ(TolvarOptionInfo(TolvarOptionCount(), &o), -1);
  EXPECT_EQ(TolvarOptionInfo(0, nullptr), -1);
  // One byte short of the full record is the nearest size that must be refused. The index is valid
  // here, so only the size can be the reason.
  o.size = sizeof o - 1;
  EXPECT_EQ(TolvarOptionInfo(0, &o), -1);
  EXPECT_EQ(o.default_value, 12345);
  EXPECT_EQ(o.name, nullptr);
}

// Runs the program through the shell and returns what it wrote to standard output. The status is
// its exit code, or -1 when it did not exit normally.
std::string run_list_options(int* status) {
  const std::string dir = temp_dir();
  const std::string out = dir + "/out";
  const std::string cmd = std::string(TOLVAR_CLI) + " --list-options >" + out + " 2>/dev/null";
  // system returns a wait status, not the exit code, so it has to be unpacked before use.
  const int rc = std::system(cmd.c_str());
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::string text = read_file(out);
  std::remove(out.c_str());
  // remove also deletes a directory, but only an empty one, so the output file goes first.
  std::remove(dir.c_str());
  return text;
}

// The program prints a heading and one line per option, in aligned
// columns: kind, name, default, range, meaning.
TEST(ListOptions, PrintsEveryOptionOnceAligned) {
  int status = 0;
  const std::string text = run_list_options(&status);
  EXPECT_EQ(status, 0);
  std::istringstream in(text);
  std::string heading;
  ASSERT_TRUE(std::getline(in, heading));
  EXPECT_EQ(heading.rfind("kind", 0), 0u) << heading;
  // The column positions are taken from the heading, so the widths may change as long as every
  // line still agrees with the heading.
  const size_t name_col = heading.find("name");
  const size_t value_col = heading.find("default");
  const size_t range_col = heading.find("range");
  const size_t meaning_col = heading.find("meaning");
  ASSERT_NE(meaning_col, std::string::npos);
  std::map<std::string, std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The line must reach past the start of the meaning, or the indexing and substr calls below
    // could run beyond its end.
    ASSERT_GT(line.size(), meaning_col) << line;
    // A name runs from its column to the next blank.
    const std::string name = line.substr(name_col, line.find(' ', name_col) - name_col);
    EXPECT_TRUE(lines.emplace(name, line).second) << "twice: " << name;
    EXPECT_NE(line[meaning_col], ' ') << line;
    // A blank just before the column and text at it show that the meaning starts exactly under its
    // heading and that the range has not run into it.
    EXPECT_EQ(line[meaning_col - 1], ' ') << line;
  }
  const std::vector<TolvarOption> list = all_options();
  // With equal sizes, and every option found by name below, the program can have printed no extra
  // option.
  EXPECT_EQ(lines.size(), list.size());
  for (const TolvarOption& o : list) {
    auto it = lines.find(o.name);
    ASSERT_NE(it, lines.end()) << o.name;
    const std::string& l = it->second;
    // Flags are shown in the words of the commands: default 1 prints as "set" and 0 as "clear",
    // with the range always "set/clear". Parameters print their numbers, such as 0..3.
    const std::string value = o.kind == TOLVAR_OPTION_FLAG
                                  ? (o.default_value ? "set" : "clear")
                                  : std::to_string(o.default_value);
    const std::string range = o.kind == TOLVAR_OPTION_FLAG
                                  ? "set/clear"
                                  : std::to_string(o.minimum) + ".." + std::to_string(o.maximum);
    EXPECT_EQ(l.rfind(o.kind == TOLVAR_OPTION_FLAG ? "flag " : "parameter ", 0), 0u) << l;
    // The blank after the value is part of the comparison; without it an expected 1 would also
    // match a printed 1000.
    EXPECT_EQ(l.substr(value_col, value.size() + 1), value + " ") << l;
    EXPECT_EQ(l.substr(range_col, range.size() + 1), range + " ") << l;
    // Compared to the end of the line, so nothing may follow the meaning.
    EXPECT_EQ(l.substr(meaning_col), o.meaning) << l;
  }
  // Two lines checked by hand.
  EXPECT_NE(lines["max_weight"].find(" 2147483647 "), std::string::npos);
  // The blanks on both sides keep a longer number from matching.
  EXPECT_NE(lines["max_weight"].find(" -2147483647..2147483647 "), std::string::npos);
  EXPECT_NE(lines["print_given"].find(" set "), std::string::npos);
  EXPECT_EQ(lines["superposition"].rfind("flag ", 0), 0u);
  EXPECT_NE(lines["superposition"].find(" clear "), std::string::npos);
  EXPECT_EQ(lines["selection"].rfind("parameter ", 0), 0u);
  EXPECT_NE(lines["selection"].find(" 1 "), std::string::npos);
  EXPECT_NE(lines["selection"].find(" 0..3 "), std::string::npos);
  EXPECT_NE(lines["ordering"].find("kbo"), std::string::npos);
}

// The defaults in the superposition table are the job's defaults, and the
// commands take their ranges and words from it: a job that sets every one
// of them to its default reports the same options line as the defaults,
// and values off the table are refused with the range or words it holds.
TEST(OptionInfo, SuperpositionOptionsFollowTheirTable) {
  // Builds one command per table entry. A flag with default 0 becomes clear(superposition). and a
  // parameter with words uses its default as an index into them, so ordering with default 0
  // becomes assign(ordering, kbo).
  std::string defaults;
  for (int i = 0; i < kSuperOptionCount; ++i) {
    const SuperOptionInfo& s = kSuperOptionTable[i];
    if (s.is_flag) {
      defaults += std::string(s.default_value ? "set(" : "clear(") + s.name + ").\n";
    } else {
      defaults += std::string("assign(") + s.name + ", " +
                  (s.words ? s.words[s.default_value] : std::to_string(s.default_value)) + ").\n";
    }
  }
  // The last two assignments are off the table: selection ends at 3, and rpo is not one of the
  // words for ordering.
  const std::string report = run_job_text("assign(stats_level, 4).\n" + defaults +
                                          "assign(selection, 4).\nassign(ordering, rpo).\n"
                                          "list(sos).\nend_of_list.\n")
                                 .report;
  // The line breaks at both ends make this the whole line, so the four options must appear in
  // table order with nothing else beside them.
  EXPECT_NE(report.find("\nclear(superposition). clear(kbo_zero_unary). assign(selection, 1). "
                        "assign(ordering, kbo).\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("assign(selection,4) integer must be in range [0,3]."), std::string::npos);
  // An option with words is refused with its list of words, where selection above is refused with
  // its numeric range.
  EXPECT_NE(report.find("assign(ordering,rpo) second argument must be kbo or lrpo."), std::string::npos);
}

// The page's source writes the hyphen as a backslash and a hyphen, so the search text contains
// that backslash.
TEST(ListOptions, ManPageMentionsIt) {
  EXPECT_NE(read_file(std::string(TOLVAR_SOURCE_DIR) + "/docs/tolvar.1").find("list\\-options"),
            std::string::npos);
}

}  // namespace
}  // namespace tolvar::testing
