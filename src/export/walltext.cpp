/*
 * Builds the calendar's strings from the model's fields, still in code page 437, where one byte is
 * one column; widths are therefore plain byte counts, and decoding must come after cutting and
 * wrapping. Fields go through walltrim first, so that a blank one counts as empty and takes its
 * label or separator with it.
 */
#include "export/walltext.h"

#include <algorithm>
#include <cctype>

#include "export/wallcal.h"

namespace exports {
namespace {

std::string capitalised(const char* upper) {
  std::string s(upper);
  // The cast keeps bytes above 0x7F from reaching tolower as negative values, which is undefined.
  for (std::size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

void addpart(std::string& out, const char* label, const std::string& value) {
  if (value.empty()) return;
  if (!out.empty()) out += "   ";
  out += label;
  out += value;
}

}  // namespace

std::string walltrim(std::string_view text) {
  // The length 2 is given because the NUL would otherwise end the set after the blank.
  const auto end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string wallcut(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width == 0) return "";
  return std::string(text.substr(0, width - 1)) + "\xaf";
}

std::vector<std::string> wallwrap(std::string_view text, std::size_t width, std::size_t lines) {
  std::vector<std::string> out;
  // With a width of at least 1 each pass removes a byte or more, so the loop ends.
  width = std::max<std::size_t>(width, 1);
  if (text.empty() && lines > 0) out.emplace_back();
  while (!text.empty() && out.size() < lines) {
    if (out.size() + 1 == lines || text.size() <= width) {
      out.push_back(wallcut(text, width));
      break;
    }
    // One column more than the width is searched, so a word that exactly fills the line stays
    // whole: "Smith Ann" at width 5 finds the blank at 5 and gives "Smith", then "Ann". A blank at
    // 0 would give an empty line, so the full width is taken instead.
    std::size_t cut = text.substr(0, width + 1).rfind(' ');
    if (cut == std::string_view::npos || cut == 0) cut = width;
    out.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return out;
}

std::string wallmark(WallDone done) {
  switch (done) {
    case WallDone::done: return "\xfb ";
    case WallDone::na: return "N/A ";
    case WallDone::open: break;
  }
  return "";
}

std::string wallnametext(const WallTickler& t) {
  std::string s = walltrim(t.name);
  const std::string note = walltrim(t.note);
  // A note without a name stands alone, with no dot before it.
  if (!note.empty()) s += (s.empty() ? "" : " \xfa ") + note;
  return s;
}

std::string wallcelltext(const WallTickler& t) {
  std::string s = wallmark(t.done);
  const std::string time = walltrim(t.time);
  if (!time.empty()) s += time + " ";
  return s + wallnametext(t);
}

std::string wallmore(int count) { return "+ " + std::to_string(count) + " more"; }

std::string walldaylabel(int weekday, int day) {
  return capitalised(wallweekdayname(weekday)) + " " + std::to_string(day);
}

std::string walllegend() {
  return "\xfb done   N/A not applicable   + N more: the day goes on in the agenda";
}

std::string wallfoot(const WallMonth& m) {
  std::string s;
  addpart(s, "Databases: ", walltrim(m.databases));
  addpart(s, "Ticklers: ", walltrim(m.filter));
  addpart(s, "Printed: ", walltrim(m.printed));
  return s;
}

std::string wallpageof(int page, int pages) {
  return "page " + std::to_string(page) + " of " + std::to_string(pages);
}

std::string walltitle(const WallMonth& m) {
  std::string t = walltrim(m.title);
  // A title of only blanks and NULs also falls back to the month's name and year.
  if (!t.empty()) return t;
  const WallCells c = wallcells(m);
  return std::string(wallmonthname(c.month)) + " " + std::to_string(c.year);
}

std::string wallagendatitle(const WallMonth& m) { return "AGENDA - " + walltitle(m); }

}  // namespace exports
