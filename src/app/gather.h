// tickler gathering: for a month or for today, the ticklers of every
// selected database, found through the shared reminder file C.rem and read
// from the contact records of NAME.dt, in one list sorted by date, time and
// database. The calendar grid counts it per day; the report prints and
// releases it.
#pragma once

#include <cstdint>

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
extern std::uint16_t tickcount;
// 1, 2 or 3 keeps only ticklers of that status; 4 keeps all.
extern std::int16_t tkfilter;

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
// Gathers one database's ticklers of first..last into the list.
void gatherdb(const char* name, DaySerial first, DaySerial last);
// Entries of the list on that day.
int dayticklers(DaySerial day);
// Places an entry in the list by when, then db; among equals the later one first.
void tickinsert(tickler* entry);
// Releases one entry and its details.
void tickrelease(tickler* entry);
// Releases the whole list and empties it (tickcount 0).
void tickfreeall();

// Empty list, filter 4 (tests).
void gatherreset();
