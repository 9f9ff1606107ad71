// tickler gathering: for a month or for today, the ticklers of every
// selected database, found through the shared reminder file C.rem and read
// from the contact records of NAME.dt, in one list sorted by date, time and
// database. The calendar grid takes its per-day counts, kept when gathering
// ends; the report prints and releases the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/answers.h"
#include "dates/serial.h"
#include "dates/timestamp.h"

// A contact's address and phones, kept only when the report asks for them.
struct tkdetails {
  char addr1[31];
  char addr2[31];
  char cityline[51];
  char phone1[21];
  char phone2[21];
  char phone3[21];
};

// A contact's texts whole, as its record holds them: its ticklers that keep
// whole texts share one.
struct tkcontactwhole {
  char name[100];     // "%s %s" of the two name fields, or the company
  char company[47];
  char cityline[74];  // "%s, %s %s" of city, state and zip; empty when all are blank
};

// A contact's and a tickler's texts whole, kept only when the report asks
// for them and one of them is longer than the entry's own field.
struct tkwhole {
  const tkcontactwhole* contact;
  char note2[32];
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
  tkwhole* whole;
  tickler* next;
};

extern tickler* tickhead;
extern tickler* ticktail;
// Entries of the list: the program's own count, bounded only by memory.
extern std::uint32_t tickcount;
// Ticklers that passed the filter but could not be kept (no memory).
extern std::uint32_t tickdropped;

// Where gathering says how it goes; gathering itself never draws. The
// interactive program shows both on the message line, a run without the
// screen writes the errors to standard error.
struct GatherSink {
  // "%-8s %04d %s (%s)": the database, the reminder's number in the walk
  // and its two texts, for each reminder read.
  std::function<void(const std::string& line)> progress;
  // Each distinct error line, once, when it first happens.
  std::function<void(const std::string& line)> error;
  // A fatal condition as it happens, its line without the line ends; null
  // when the caller only says the message it ends with.
  std::function<void(const std::string& line)> fatal;
  // The reminder file found damaged: the walk has ended early and the
  // report will be short. Null: said as an error line.
  std::function<void(const std::string& line)> damage;
  // Whether the next progress line is wanted; null: every one.
  std::function<bool()> progressdue;
};

// A contact file that cannot be opened or sought is fatal: the interactive
// program ends with its message (exit code 1). Gathering goes on without
// that file's reminders, so that a run without the screen can still write
// what was gathered.
enum class GatherStatus { done, fatal };

struct GatherOutcome {
  GatherStatus status = GatherStatus::done;
  // With status fatal, the first fatal message as it is written on
  // standard error: "\nERROR: Could not open NAME.dt for reading\n" or
  // "\nERROR: Could not seek on NAME.dt\n".
  std::string fatal;
  // The distinct error lines (the fatal ones without their line ends), in
  // the order they came.
  std::vector<std::string> errors;
  // The record manager failed to step through the reminder file's index
  // (a damaged node, a bad child pointer, a loop): the walk ended early.
  bool damaged = false;
  // Reminders skipped because their contact record could not be read in
  // full (they pass in silence on the screen).
  std::uint32_t unreadable = 0;

  // What went wrong, for the report's last message line: the error lines
  // joined by "; "; empty when nothing did.
  std::string faults() const;
  // Another gathering's outcome taken into this one, as one: the errors in
  // the order they came, each once, and the first fatal message.
  void add(const GatherOutcome& more);
};

// The error line of a reminder file whose index is damaged.
inline constexpr const char* damagedtext = "ERROR: the reminder file C.REM is damaged - some ticklers may be missing";

// The reminder record as read here (at most 84 bytes).
inline constexpr int remlen = 84;
// Contact records of NAME.dt and their tickler slots.
inline constexpr int contactlen = 1932;
inline constexpr int tkslots = 15;
inline constexpr int tkslotlen = 52;

// The day serial of the 1st of month/year (0 when there is no such date).
DaySerial firstofmonth(int month, int year);

// Builds the list for the answers' databases: the month of the answers, or
// today in today mode.
GatherOutcome gatherticklers(const ReportAnswers& answers, const GatherSink& sink);
// Gathers the ticklers of first..last of the answers' databases into the
// list, in one walk of the reminder file, and puts the list in order.
GatherOutcome gatherdbs(const ReportAnswers& answers, DaySerial first, DaySerial last, const GatherSink& sink);
// Entries of the gathered list on that day of the answers' month (counted
// when the list was put in order, so printing and releasing entries does
// not change it); 0 for any other day.
int dayticklers(DaySerial day);
// Adds an entry to those gathered since the list was emptied; tickorder
// makes them the list.
void tickinsert(tickler* entry);
// The gathered entries become the list, sorted by when, then db, and among
// equals the one gathered later first; tickcount and the per-day counts
// follow; the per-day counts are those of month/year.
void tickorder(int month, int year);
// Empties the list (tickcount 0) and releases every entry gathered since it
// was last emptied, with their details and whole texts, also those no longer
// in the list. Entries added by tickinsert from elsewhere stay their owner's.
void tickfreeall();

// Empty list, no contact file open (tests).
void gatherreset();
