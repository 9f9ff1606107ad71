// Where a report goes: the destination list, opening and closing the
// destination for the report channel.
#pragma once

#include <cstdint>

using DestType = std::int16_t;
inline constexpr DestType dest_screen = 0;
inline constexpr DestType dest_printer = 1;
inline constexpr DestType dest_spooled = 2;  // refused
inline constexpr DestType dest_capture = 4;

extern DestType rptdest;  // the current destination, -1 before the first report

// Asks for the destination and opens it (screen lines in attr): 0 open,
// -1 the user left with ESC.
std::int16_t outdest(std::uint8_t attr);
// Opens a destination: 1 ready, 0 not.
std::int16_t rptopen(std::uint8_t attr, DestType type);
// The capture destination on a file the caller has opened (a run from the
// command line names its output itself): 1, ready as rptopen leaves it.
// The caller closes the file after rptfinish.
std::int16_t rptopenfile(std::uint8_t attr, int fd);
// Ends the previous destination: page end, reset string, file closed,
// channel disabled.
void rptclose();

namespace report::detail {

// The end of a report at its destination, shared by rptfinish and
// rptclose: the printer reset string, page number 0, capture file closed.
void destend();

}  // namespace report::detail
