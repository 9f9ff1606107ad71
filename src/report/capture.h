// The capture file: a report written to a file, or to the DOS printer
// device when the name is "prn".
#pragma once

#include <cstdint>

extern char capname[41];  // the name as typed, at most 40 characters
extern int rptfd;         // the open capture file or device, -1 when none

// Opens capname for the report: 1 done, 0 failure (shown to the user).
// An existing file is replaced only after the user agrees.
std::int16_t capopen();
// Closes the capture file if one is open.
void capclose();
