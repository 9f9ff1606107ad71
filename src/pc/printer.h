// The printer ports LPT1..LPT3 behind int 17h and the DOS printer devices.
//
// Each port is an environment setting: a path (a device or a file, appended
// to) or "|command" (the bytes are piped into the command); "raw:" before
// either says the port wants the printer stream as it is, even when the
// command is the spooler. LPT1 unset with lp on the PATH is "|lp".
//
// Ports never block: a port that takes no byte within the printer time-out
// (a full pipe, a FIFO without a reader, a device that is off) reports the
// BIOS time-out status. A piped job runs until its end is asked for; what
// the command writes on its error output is kept, so that its complaint
// reaches the user. On the scripted host the ports are the test's.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "pc/scripted.h"

namespace pc {

enum class PortKind {
  none,     // no setting: the port reports time-out and I/O error
  path,     // a device or a file
  command,  // a command that takes the printer stream
  spooler,  // the spooler (lp), not marked raw: it takes documents
};
// Port 0..2 as the BIOS numbers them.
PortKind printerkind(int port);
// The command of a piped port as written, "raw:" and "|" taken off.
std::string printercommand(int port);
// Words given to the command of the port's next job (after its own).
void printerjobwords(int port, const std::string& words);

struct JobEnd {
  bool failed = false;   // the command complained or ended badly
  bool running = false;  // still running after the printer time-out
  std::string message;   // the first line it wrote on its error output, or why it failed
};
// Ends the port's piped job: the command is given the printer time-out to
// read what it has not read yet, as a port is to take a byte, then its input
// is closed and it is given the printer time-out to finish. `abandon` stops
// it instead (what it has read is no job), and so does a command that reads
// nothing of its job for the time-out: it failed. A command stopped is
// ended with all it started. A port without a job ends nothing.
JobEnd printerjobend(int port, bool abandon);
// The port's command quit before its job ended (it stopped reading) and
// complained: true with its message; the job is over.
bool printerjobfailed(int port, std::string& message);
// Commands whose jobs have ended but that are still running. One still
// running print_finish_limit after its job ended is stopped.
int printerbusy();
// How many commands were stopped for running past that limit.
int printerstopped();

inline constexpr auto printer_timeout = std::chrono::seconds(5);
inline constexpr auto print_finish_limit = std::chrono::seconds(60);
// How long a command being stopped is given to go before it is killed.
inline constexpr auto print_stop_grace = std::chrono::seconds(2);

}  // namespace pc

namespace pc::detail {

using Clock = std::chrono::steady_clock;

// Closes every port and reads the settings again (or takes the test's
// ports); registers the ports with the DOS printer devices.
void printerreset(bool scripted);
// The end of the program: every job's input is closed; commands still
// running are left to finish on their own.
void printerclose();
// The finishing limit instead of print_finish_limit, for tests.
void printerfinishlimit(Clock::duration limit);

// Status bytes of int 17h.
inline constexpr std::uint8_t prn_timeout = 0x01;
inline constexpr std::uint8_t prn_ioerror = 0x08;
inline constexpr std::uint8_t prn_selected = 0x10;
inline constexpr std::uint8_t prn_paperout = 0x20;
inline constexpr std::uint8_t prn_notbusy = 0x80;

std::uint8_t printerstatus(int port);
std::uint8_t printerput(int port, std::uint8_t c);
std::uint8_t printerinit(int port);

// The scripted ports (1..3).
void printerscript(int port, script::Printer state, std::size_t afterbytes);
std::string printerscripted(int port);

}  // namespace pc::detail
