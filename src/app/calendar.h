// The page header of the tickler report: either the month grid of the
// answers' month (day numbers, a star per gathered tickler, special-day
// names) or the one-line schedule title, then the two column headings. The
// grid is built in gridbuf and written through the report channel.
#pragma once

#include <array>
#include <cstdint>

#include "app/answers.h"
#include "dates/serial.h"

inline constexpr int gridrows = 30;
inline constexpr int gridcols = 81;

// Rows 1..30 by columns 1..81, stored 0-based; one character per cell.
extern std::array<std::array<std::uint16_t, gridcols>, gridrows> gridbuf;
// Grid rows written out: 24 for a month of five weeks, 28 for six.
extern std::int16_t gridlines;

inline constexpr const char* headingtext = "DAY TIME   DATABASE NAME                 DONE?  NOTES\n";
inline constexpr const char* headingrule =
    "--- ------ -------- -------------------  ------ -------------------------------\n";

// The page header of every tickler report page, for these answers.
void pageheader(const ReportAnswers& answers);
// Index of the first special-day entry whose range holds day, or -1.
int specialday(DaySerial day);
// The text centred in width columns (at most 80), in a static buffer; the
// text itself when it needs no blanks in front or is as wide as the field.
const char* centretext(int width, const char* text);
// The text into gridbuf from (row, col) rightwards, 1-based; frame
// characters become "|", "-" and "+" when the header has graphchars off.
void gridput(int row, int col, const char* text);

// Blank grid, 24 rows (tests).
void calendarreset();
