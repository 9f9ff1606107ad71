// Printer streams as the report writes them (a set-up string, pages of a
// box-drawn calendar and tickler lines ended by form feeds, the reset
// string), and the split of texts read back from the poppler tools.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/shell.h"

namespace exportfix {

inline constexpr int margin = 5;
inline constexpr int columns = 80 + margin;
inline constexpr int pagelen = 60;

// One page: a calendar of six weeks of seven day cells, then tickler lines
// with Latin-1 letters, a blank line between them.
inline std::string calendarpage(int page) {
  const std::string pad(margin, ' ');
  auto rule = [&](char left, char join, char right) {
    std::string s = pad + left;
    for (int d = 0; d < 7; ++d) s += std::string(10, '\xc4') + (d < 6 ? join : right);
    return s + "\r\n";
  };
  std::string s = pad + "                              DECEMBER 2026\r\n";
  s += rule('\xda', '\xc2', '\xbf');
  for (int w = 0; w < 6; ++w) {
    std::string cells = pad + '\xb3';
    for (int d = 0; d < 7; ++d) {
      char day[12];
      std::snprintf(day, sizeof day, "%2d%s", w * 7 + d + 1, d == 2 ? " *" : "  ");
      cells += std::string(day) + std::string(10 - 4, ' ') + '\xb3';
    }
    s += cells + "\r\n";
    s += w < 5 ? rule('\xc3', '\xc5', '\xb4') : rule('\xc0', '\xc1', '\xd9');
  }
  s += "\r\n";
  for (int i = 0; i < 8; ++i) {
    char line[120];
    std::snprintf(line, sizeof line, " %2d 09:30a CLIENTS  M\x81ller, J\x81rgen %-6d NO     Call       caf\x82, cr\x8ame; r\x82sum\x82",
                  i + 1, page);
    s += pad + line + "\r\n";
  }
  return s + "\f";
}

// The set-up string, `pages` pages and the reset string with its form feed.
inline std::string reportstream(int pages) {
  std::string s = "\x1b@\x1b" "C" "\x3c";
  for (int p = 1; p <= pages; ++p) s += calendarpage(p);
  return s + "\x1b@\f";
}

// A text cut at a separator.
inline std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace exportfix
