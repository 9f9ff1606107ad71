// The shipped help file against the program's topic table and the file's source.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "ui/helptopics.h"

namespace {

// Binary mode keeps positions in the string equal to file offsets and leaves any '\r' for the
// tests to see. A file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The source's topics: "== NAME OFFSET" starts one, its lines follow
// (trailing empty lines dropped).
std::map<std::string, std::pair<std::uint32_t, std::vector<std::string>>> sourcetopics(
    const std::string& text) {
  std::map<std::string, std::pair<std::uint32_t, std::vector<std::string>>> topics;
  std::istringstream in(text);
  std::string line, current;
  while (std::getline(in, line)) {
    // Lines before the first heading are dropped, because `current` is still empty then. For "==
    // ONE 11" the name is ONE and the offset 11.
    if (line.rfind("== ", 0) == 0) {
      std::istringstream head(line.substr(3));
      std::uint32_t offset = 0;
      head >> current >> offset;
      topics[current].first = offset;
    } else if (!current.empty()) {
      topics[current].second.push_back(line);
    }
  }
  for (auto& [name, topic] : topics)
    while (!topic.second.empty() && topic.second.back().empty()) topic.second.pop_back();
  return topics;
}

// A topic as the viewer reads it: lines from the offset up to "@@".
std::vector<std::string> filetopic(const std::string& file, std::uint32_t offset) {
  std::vector<std::string> lines;
  std::size_t at = offset;
  while (at < file.size()) {
    const std::size_t end = file.find('\n', at);
    const std::string line = file.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("@@", 0) == 0) break;
    lines.push_back(line);
    // A last line without a newline is still kept; there is nothing after it to read.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

const std::string data = std::string(CALGEN_SOURCE_DIR) + "/data/";

TEST(HelpFile, EveryTopicStartsAtItsOffsetAndFitsTheWindow) {
  const std::string file = slurp(data + "orrery.hlp");
  const auto source = sourcetopics(slurp(data + "orrery.txt"));
  ASSERT_FALSE(file.empty());
  // Equal sizes, with each table name found below, mean the source has no topic the table lacks.
  // This relies on the table's names being unique, which the last test checks.
  EXPECT_EQ(source.size(), helptopics.size());
  for (const HelpTopic& t : helptopics) {
    SCOPED_TRACE(t.name);
    // Offset 0 must stop the test here, since the next check but one reads the byte before the
    // offset.
    ASSERT_GT(t.offset, 0u);
    ASSERT_LT(t.offset, file.size());
    EXPECT_EQ(file[t.offset - 1], '\n');  // the topic starts a line
    const auto it = source.find(t.name);
    ASSERT_NE(it, source.end());
    EXPECT_EQ(it->second.first, t.offset);
    const std::vector<std::string> lines = filetopic(file, t.offset);
    EXPECT_EQ(lines, it->second.second);
    ASSERT_FALSE(lines.empty());
    // The topic ends with its own "@@" line, not by running into the next one.
    std::size_t length = 0;
    // The added 1 is each line's newline: lines "ab" and "" take 3 + 1 = 4 bytes, so "@@" is
    // expected 4 bytes past the offset.
    for (const std::string& line : lines) length += line.size() + 1;
    EXPECT_EQ(file.compare(t.offset + length, 3, "@@\n"), 0);
    for (const std::string& line : lines) {
      // Quote marks do not count towards the width: a line of 57 characters with one quoted word
      // shows 55 and passes.
      std::string shown;
      for (char c : line)
        if (c != '"') shown += c;
      EXPECT_LE(shown.size(), 55u) << line;
      // An even count means that no quoted stretch runs on into the next line.
      EXPECT_EQ(std::count(line.begin(), line.end(), '"') % 2, 0) << line;
      EXPECT_EQ(line.find_first_of("\r\t"), std::string::npos) << line;
    }
  }
}

TEST(HelpFile, BuiltFileIsUpToDateWithItsSource) {
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  const std::string top = CALGEN_SOURCE_DIR;
  const std::string check = "python3 " + top + "/tools/helpbuild.py --check " + data +
                            "orrery.txt " + data + "orrery.hlp";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST(HelpFile, BuildRefusesATopicTooLongForItsRoom) {
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  const TempDir tmp("helpbuild");
  const std::string dir = tmp.path();
  const std::string source = dir + "/t.txt";
  // ONE has 40 - 11 = 29 bytes before TWO must start, but its text needs 41 with the newline. The
  // stream is a temporary, so the file is closed before the build command reads it.
  std::ofstream(source) << "== ONE 11\n" << std::string(40, 'x') << "\n== TWO 40\nshort\n";
  const std::string build = "python3 " + std::string(CALGEN_SOURCE_DIR) + "/tools/helpbuild.py " +
                            source + " " + dir + "/t.hlp 2>/dev/null";
  EXPECT_NE(std::system(build.c_str()), 0);
}

TEST(HelpFile, TableIsInOffsetOrderWithoutDuplicates) {
  for (std::size_t i = 1; i < helptopics.size(); ++i) {
    // Strictly less, so two topics cannot share an offset either.
    EXPECT_LT(helptopics[i - 1].offset, helptopics[i].offset) << helptopics[i].name;
    // Each name is compared with all earlier ones, since the table is ordered by offset and equal
    // names need not be neighbours.
    for (std::size_t j = 0; j < i; ++j) EXPECT_STRNE(helptopics[i].name, helptopics[j].name);
  }
}

}  // namespace
