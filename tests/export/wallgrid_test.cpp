// The wall calendar as a text grid: every line within the width asked for,
// the box lines joined, every tickler in its day's cell or in the agenda
// below, "+ N more" counting what went there.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "export/wallgrid.h"
#include "wall_fixture.h"

namespace {

using namespace wallfix;

std::vector<std::string> linesof(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Columns of a UTF-8 line: every character the grid writes is one column wide.
std::size_t columns(const std::string& line) {
  std::size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(WallGrid, EveryLineKeepsWithinTheWidth) {
  for (int width : {80, 132, 200, 29, 10}) {
    std::vector<WallMonth> months;
    for (const Case& c : cases()) months.push_back(c.month);
    const std::string text = exports::wallgrid(months, width);
    std::size_t rules = 0;
    for (const std::string& line : linesof(text)) {
      EXPECT_LE(columns(line), static_cast<std::size_t>(std::max(width, exports::wallgridmin))) << width << ": " << line;
      if (line.rfind("├", 0) == 0) {
        ++rules;
        // Seven cells of equal width, the rule ending where the grid ends.
        EXPECT_EQ(columns(line), (static_cast<std::size_t>(std::max(width, exports::wallgridmin)) - 8) / 7 * 7 + 8);
      }
    }
    std::size_t weeks = 0;
    for (const Case& c : cases()) weeks += static_cast<std::size_t>(c.rows);  // a rule over each week
    EXPECT_EQ(rules, weeks) << width;
  }
}

// Per day of the month, the names in its cell; the names in the agenda; the
// counts of "+ N more".
struct Read {
  std::map<int, std::vector<std::string>> cells;
  std::map<int, int> more;
  std::vector<std::string> agenda;
};

Read readback(const WallMonth& m, const std::string& text, int width) {
  const std::size_t cw = static_cast<std::size_t>((width - 8) / 7);
  const std::regex name("T\\d{7}"), more("\\+ (\\d+) more");
  Read r;
  std::vector<std::string> lines = linesof(text);
  std::size_t i = 0;
  int week = -1;
  for (; i < lines.size() && lines[i].rfind("└", 0) != 0; ++i) {
    if (lines[i].rfind("├", 0) == 0) ++week;
    if (week < 0 || lines[i].rfind("│", 0) != 0) continue;
    // The cells of the line, by columns: "│" is three bytes, every other character one column.
    std::u32string wide;
    for (std::size_t k = 0; k < lines[i].size();) {
      const auto c = static_cast<unsigned char>(lines[i][k]);
      const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      wide += c < 0x80 ? static_cast<char32_t>(c) : U'?';
      k += len;
    }
    for (int col = 0; col < 7; ++col) {
      std::string cell;
      for (char32_t c : wide.substr(1 + static_cast<std::size_t>(col) * (cw + 1), cw)) cell += static_cast<char>(c);
      const int cellno = week * 7 + col;
      int day = cellno - cellofday(m, 1) + 1;
      if (day < 1 || day > static_cast<int>(m.days.size())) continue;
      for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it)
        r.cells[day].push_back(it->str());
      std::smatch s;
      if (std::regex_search(cell, s, more)) r.more[day] = std::stoi(s[1]);
    }
  }
  for (; i < lines.size(); ++i)
    for (auto it = std::sregex_iterator(lines[i].begin(), lines[i].end(), name); it != std::sregex_iterator(); ++it)
      r.agenda.push_back(it->str());
  return r;
}

TEST(WallGrid, EveryTicklerIsInItsCellOrTheAgenda) {
  for (int width : {80, 132, 200}) {
    for (const Case& c : cases()) {
      const Read r = readback(c.month, exports::wallgrid({c.month}, width), width);
      std::size_t agendas = 0;
      for (std::size_t d = 0; d < c.month.days.size(); ++d) {
        const int day = static_cast<int>(d + 1);
        const auto& ticklers = c.month.days[d].ticklers;
        const auto cell = r.cells.count(day) ? r.cells.at(day) : std::vector<std::string>{};
        const int more = r.more.count(day) ? r.more.at(day) : 0;
        EXPECT_EQ(cell.size() + static_cast<std::size_t>(more), ticklers.size()) << c.what << " day " << day;
        for (std::size_t k = 0; k < cell.size() && k < ticklers.size(); ++k)
          EXPECT_EQ(cell[k], tickname(c.month.year, c.month.month, day, static_cast<int>(k))) << c.what;  // the first ones, in order
        for (std::size_t k = cell.size(); k < ticklers.size(); ++k) {  // the rest, next in the agenda
          ASSERT_LT(agendas, r.agenda.size()) << c.what;
          EXPECT_EQ(r.agenda[agendas++], tickname(c.month.year, c.month.month, day, static_cast<int>(k))) << c.what;
        }
      }
      EXPECT_EQ(agendas, r.agenda.size()) << c.what << " " << width;
    }
  }
}

TEST(WallGrid, TodayFramedAndTextsDecoded) {
  const std::string text = exports::wallgrid({month(2026, 12, {}, {2026, 12, 9}), hostile()}, 132);
  EXPECT_NE(text.find("│[9]"), std::string::npos);
  EXPECT_EQ(text.find("[9]", text.find("DECEMBER", text.find("page 1 of 2"))), std::string::npos);  // not today
  for (const char* shown : {"<script>alert", "A & B \"q\" 'r'", "Çüéß■", "Databases: <i>DB</i>", "page 2 of 2"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  EXPECT_EQ(text.find("\x80\x81\x82"), std::string::npos);  // the bytes as read, undecoded
  EXPECT_EQ(exports::wallgrid({}, 80), "");
}

TEST(WallGrid, TwelveMonthsOneAfterAnother) {
  const std::vector<WallMonth> months = year(2026);
  const std::string text = exports::wallgrid(months, 132);
  std::size_t at = 0;
  for (int k = 1; k <= 12; ++k) {
    at = text.find(months[static_cast<std::size_t>(k - 1)].title, at);
    ASSERT_NE(at, std::string::npos) << k;
    at = text.find("page " + std::to_string(k) + " of 12", at);
    ASSERT_NE(at, std::string::npos) << k;
  }
}

}  // namespace
