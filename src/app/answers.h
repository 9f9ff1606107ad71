// The answers of one tickler report: which month, which databases, which
// ticklers and which lines under each. The report dialog fills them for the
// interactive program (with the month of the month/year screen and the
// databases of the selection screen), the command line for a run without
// the screen; gathering, the page header and the tickler lines read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The main menu's "Monthly calendar" or "Today's ticklers".
enum class GatherMode { month, today };

// Which ticklers a report keeps; the values are the done states the
// contact manager writes in a tickler slot.
enum class StatusFilter : std::uint8_t { done = 1, notdone = 2, na = 3, all = 4 };

// True when a tickler of that done state passes the filter.
constexpr bool filterkeeps(StatusFilter filter, std::uint8_t status) {
  return filter == StatusFilter::all || status == static_cast<std::uint8_t>(filter);
}

// The filter as the report dialog lists it.
constexpr const char* filtername(StatusFilter filter) {
  switch (filter) {
    case StatusFilter::done: return "Done";
    case StatusFilter::notdone: return "Not Done";
    case StatusFilter::na: return "N/A";
    case StatusFilter::all: break;
  }
  return "All";
}

struct ReportAnswers {
  GatherMode mode = GatherMode::month;
  // The month of the page header and of the monthly calendar's range (in
  // today mode the range is today alone).
  int month = 1;  // 1 .. 12
  int year = 1900;
  StatusFilter filter = StatusFilter::all;
  bool company = false;   // a company line under each entry
  bool calendar = false;  // the month grid instead of the schedule title
  bool details = false;   // address and phone lines; gathering keeps them
  // Gathering keeps the texts whole too, not only as the report's columns
  // cut them (for calendar events, which carry them whole).
  bool wholetexts = false;
  // The databases to gather, in the order of the selection screen.
  std::vector<std::string> databases;
};
