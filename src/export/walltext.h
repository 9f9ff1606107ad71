// The texts of the wall calendar that every form writes the same: a
// tickler as its day cell shows it and as the agenda lists it, the marks
// for done and N/A, "+ N more", the legend and the foot. All in code page
// 437, as the model's texts are; the forms decode them as they write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/wallmodel.h"

namespace exports {

// The text without trailing blanks and NULs, with the control bytes
// 0x00-0x1F (which the PC shows as pictures) kept as they are.
std::string walltrim(std::string_view text);
// The text in at most `width` columns, its end replaced by "\xaf" (a
// guillemet) where it is cut. One byte is one column.
std::string wallcut(std::string_view text, std::size_t width);
// The text broken at blanks into lines of at most `width` columns (a word
// too long for a line is broken where the line ends), at most `lines` of
// them, the last one cut as wallcut cuts. An empty text is one empty line.
std::vector<std::string> wallwrap(std::string_view text, std::size_t width, std::size_t lines);
// "\xfb " (a check mark) for a done tickler, "N/A " for an N/A one, else "".
std::string wallmark(WallDone done);
// The mark, the time (if any), the name and the first note: "09:30a Smith, Ann \xfa Call".
std::string wallcelltext(const WallTickler& t);
// The name and the first note.
std::string wallnametext(const WallTickler& t);
// "+ 3 more".
std::string wallmore(int count);
// "Tuesday 3" (weekday named in full, the day's number).
std::string walldaylabel(int weekday, int day);
// What the marks and "+ N more" mean.
std::string walllegend();
// "Databases: ...   Ticklers: ...   Printed: ..." (the parts the model has).
std::string wallfoot(const WallMonth& month);
// "page 2 of 14".
std::string wallpageof(int page, int pages);
// "AGENDA - DECEMBER  2026" for the month's title.
std::string wallagendatitle(const WallMonth& month);
// The month's title, or the month's name and year where the model has none.
std::string walltitle(const WallMonth& month);

}  // namespace exports
