// The tickler report's options, asked anew before every report and read by
// gathering (details), the page header (calendar) and the tickler lines.
#pragma once

#include <cstdint>

extern std::int16_t optcompany;   // a company line under each entry
extern std::int16_t optcalendar;  // the month grid instead of the schedule title
extern std::int16_t optdetails;   // address and phone lines; gathering keeps them

// All three off (before each report's questions, and for tests).
void reportoptsreset();
