// tickler gathering: for a month or for today, the ticklers of every
// selected database, found through the shared reminder file C.rem and read
// from the contact records of NAME.dt, in one list sorted by date, time and
// database. The calendar grid takes its per-day counts, kept when gathering
// ends; the report prints and releases the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dates/serial.h"
#include "dates/timestamp.h"

enum class GatherMode { month, today };

// A contact's address and phones, kept only when the report asks for them.
struct tkdetails {
  char addr1[31];
  char addr2[31];
  char cityline[51];
  char phone1[21];
  char phone2[21];
  char phone3[21];
};

// One gathered tickler. The texts are blank-padded to their widths.
struct tickler {
  TimeStamp when;
  char name[21];
  char company[21];
  char note1[11];
  char note2[21];
  std::uint8_t status;
  char db[9];
  std::uint32_t recno;  // the contact record and its tickler slot: who the reminder is
  std::uint8_t slot;
  tkdetails* details;
  tickler* next;
};

extern tickler* tickhead;
extern tickler* ticktail;
// Entries of the list: the program's own count, bounded only by memory.
extern std::uint32_t tickcount;
// Ticklers that passed the filter but could not be kept (no memory).
extern std::uint32_t tickdropped;
// 1, 2 or 3 keeps only ticklers of that status; 4 keeps all.
extern std::int16_t tkfilter;

// Where the error lines of gathering go when set: a run without the screen
// writes them to standard error. A contact file that cannot be opened or
// sought is then one of them, and its reminder is skipped instead of the
// program ending. Null (the default): the message line, as on the screen.
extern void (*gathererrors)(const char* line);

// The reminder record as read here (at most 84 bytes).
inline constexpr int remlen = 84;
// Contact records of NAME.dt and their tickler slots.
inline constexpr int contactlen = 1932;
inline constexpr int tkslots = 15;
inline constexpr int tkslotlen = 52;

// The day serial of the 1st of month/year (0 when there is no such date).
DaySerial firstofmonth(int month, int year);

// Builds the list for the selected databases.
void gatherticklers(GatherMode mode);
// Gathers the ticklers of first..last of the named databases into the list,
// in one walk of the reminder file, and puts the list in order.
void gatherdbs(const std::vector<std::string>& names, DaySerial first, DaySerial last);
// Entries of the gathered list on that day of calmonth/calyear (counted
// when the list was put in order, so printing and releasing entries does
// not change it); 0 for any other day.
int dayticklers(DaySerial day);
// Adds an entry to those gathered since the list was emptied; tickorder
// makes them the list.
void tickinsert(tickler* entry);
// The gathered entries become the list, sorted by when, then db, and among
// equals the one gathered later first; tickcount and the per-day counts
// follow.
void tickorder();
// What went wrong while gathering, for the report's last message line: the
// distinct error lines in the order they came, "; " between; empty when
// nothing did.
std::string gatherfaults();
// Releases one entry and its details.
void tickrelease(tickler* entry);
// Releases the whole list and empties it (tickcount 0).
void tickfreeall();

// Empty list, filter 4 (tests).
void gatherreset();
