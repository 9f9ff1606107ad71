// Start-up: which database, whether the contact manager started us, the
// checks that must pass before the terminal opens, and the calendar month.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr const char* progtitle = "CALENDAR GENERATOR";
inline constexpr const char* progversion = "3.1";

extern char dbname[9];          // base name of NAME.hdr and NAME.dt
extern std::int16_t standalone; // 1 started by hand, 0 by the contact manager
extern std::int16_t calmonth;   // 1 .. 12
extern std::int16_t calyear;    // four digits

// Runs every start-up step up to the main menu. Returns 0 when the program
// can go on, or the exit code (1) after writing the reason.
int startup(int argc, const char* const* argv);

// dbname: the name given, or with none (null) the first NAME.hdr of the
// current directory. 0, or 1 after saying why on standard error.
int dbchoose(const char* name);
// The database check of start-up, also run by a report without the screen:
// enough files can be open, today is fixed, NAME.hdr loads, NAME.dt exists,
// and calmonth/calyear are today's. 0, or 1 after writing the reason on
// `out` (standard output at start-up).
int dbcheck(std::FILE* out);

// Opens the device NUL up to 12 times and closes it again; the number of
// opens that succeeded.
int filescheck();

// Clears the start-up state.
void startupreset();
