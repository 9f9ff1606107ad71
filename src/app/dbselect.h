// The database selection: every NAME.dt of the directory in columns, each
// with a yes/no flag, and "<All>" to take them all at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int dbmax = 80;  // "<All>" and at most 79 databases

// Entry texts "RRCCNAME     ": row and column of the entry on the screen,
// then the name blank-padded to 8 and a blank. Entry 0 is "<All>".
extern char dblist[dbmax][14];
// Entries in use; -1 when the directory held no database.
extern std::int16_t dbcount;
// One flag per entry, kept for the whole run; flag 0 belongs to "<All>".
extern std::uint8_t dbselected[dbmax];

// Builds the list from the NAME.dt files of the directory (dbcount -1 when
// there are none); the flags stay as they are.
void dblistbuild();
// The screen, from the main menu; 1 when a flag was answered.
int dbselect();
// Selected databases, "<All>" not counted.
int dbselcount();
// Their names, in list order: the databases of the report's answers.
std::vector<std::string> dbselectednames();
// The name of entry i (1 .. dbcount - 1): the text after its four digits
// without the trailing blanks.
std::string dbentryname(int entry);

// Empty list, nothing selected (tests).
void dbselectreset();
