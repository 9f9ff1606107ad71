// The three kinds of record the contact manager writes and the calendar
// generator reads: the database header (NAME.hdr), the contact record of a
// NAME.dt data file and the reminder record of the shared C.rem. Each
// builder is a pure function from a plain description to the exact bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sampledb {

inline constexpr std::size_t headerlen = 9422;
inline constexpr std::size_t contactlen = 1932;
inline constexpr std::size_t reminderlen = 84;
inline constexpr int tickslots = 15;

using HeaderBytes = std::array<std::uint8_t, headerlen>;
using ContactBytes = std::array<std::uint8_t, contactlen>;
using ReminderBytes = std::array<std::uint8_t, reminderlen>;

struct Holiday {
  std::string name;  // at most 10 characters
  std::uint16_t first = 0;
  std::uint16_t last = 0;
};

struct HeaderSettings {
  std::uint16_t magic = 0x340B;
  std::uint8_t soundon = 1;
  std::uint8_t colourscheme = 2;
  std::string lineend = "\r\n";  // stored in 5 bytes; longer texts are cut at 5
  std::uint8_t snowcheck = 0;
  std::uint8_t graphchars = 1;
  std::uint8_t mouseon = 1;
  std::uint16_t mousehratio = 8;
  std::uint16_t mousevratio = 16;
  std::uint8_t tallreports = 0;
  std::vector<Holiday> specialdays;  // at most 34
  std::uint8_t prnport = 1;
  std::uint8_t prnstrings = 1;
  std::string prninit;   // at most 30 characters
  std::string prnreset;  // at most 30 characters
  std::int8_t pagelen = 66;
  std::int8_t leftmargin = 0;
};

// Status of a tickler slot.
enum class TickStatus : std::uint8_t { empty = 0, done = 1, notdone = 2, notapplicable = 3 };

struct Tickler {
  std::uint32_t when = 0;  // day serial << 16 | seconds / 2
  std::string note1;       // at most 10 characters
  std::string note2;       // at most 30 characters
  TickStatus status = TickStatus::empty;
};

struct Contact {
  std::string name;   // "-" first: a company without a person
  std::string name2;  // written before the name
  std::string company;
  std::string addr1, addr2, city, state, zip;
  std::string phone1, phone2, phone3;
  std::array<Tickler, tickslots> ticklers{};
};

struct Reminder {
  std::uint32_t when = 0;
  std::uint32_t recno = 0;  // contact record in NAME.dt, the header record being 1
  std::uint8_t slot = 0;
  std::string text1;  // at most 19 characters
  std::string text2;  // at most 10 characters
  std::string db;     // database name, at most 8 characters
};

HeaderBytes headerrecord(const HeaderSettings& settings);
ContactBytes contactrecord(const Contact& contact);
ReminderBytes reminderrecord(const Reminder& reminder);

// A time stamp from a day serial and a time of day; 0:00:00 is "no time".
std::uint32_t timestamp(std::uint16_t day, int hour, int minute);

}  // namespace sampledb
