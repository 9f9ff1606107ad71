// The capture file: a report written to a file, or to the DOS printer
// device when the name is "prn".
#pragma once

#include <cstddef>
#include <cstdint>

extern char capname[41];  // the name as typed, at most 40 characters
extern int rptfd;         // the open capture file or device, -1 when none

// Opens capname for the report: 1 done, 0 failure (shown to the user).
// An existing file is replaced only after the user agrees.
std::int16_t capopen();
// Adds bytes to the capture file. They collect in a buffer that goes out
// when full: false when that write fell short (errno says why).
bool capput(const char* text, std::size_t count);
// Writes out what the buffer holds: false when the write fell short. The
// buffer is empty afterwards either way.
bool capflush();
// Closes the capture file if one is open, writing out what is left.
void capclose();
