// The printer ports LPT1..LPT3 behind int 17h and the DOS printer devices.
//
// Each port is an environment setting: a path (a device or a file, appended
// to) or "|command" (the bytes are piped into the command). LPT1 unset with
// lp on the PATH is "|lp". A job piped to a command ends (the pipe is
// closed, so the spooler prints) after two seconds without output or when
// the program ends. On the scripted host the ports are the test's.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "pc/scripted.h"

namespace pc::detail {

using Clock = std::chrono::steady_clock;

// Closes every port and reads the settings again (or takes the test's
// ports); registers the ports with the DOS printer devices.
void printerreset(bool scripted);
// Ends every print job: the end of the program.
void printerclose();
// Ends the piped jobs that have had no output for two seconds by `now`.
void printeridle(Clock::time_point now);
// Milliseconds until the next piped job is due to end; -1 when none is open.
int printerwaitms(Clock::time_point now);

// Status bytes of int 17h.
inline constexpr std::uint8_t prn_timeout = 0x01;
inline constexpr std::uint8_t prn_ioerror = 0x08;
inline constexpr std::uint8_t prn_selected = 0x10;
inline constexpr std::uint8_t prn_paperout = 0x20;
inline constexpr std::uint8_t prn_notbusy = 0x80;

// Port 0..2 as the BIOS numbers them.
std::uint8_t printerstatus(int port);
std::uint8_t printerput(int port, std::uint8_t c);
std::uint8_t printerinit(int port);

// The scripted ports (1..3).
void printerscript(int port, script::Printer state);
std::string printerscripted(int port);

}  // namespace pc::detail
