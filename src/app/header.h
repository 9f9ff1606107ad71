// The database header record NAME.hdr: the contact manager's settings for one
// database. It is read once at start-up and stays in memory; only the fields
// below mean anything to the calendar generator, every other byte belongs to
// the contact manager and is kept as read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "dates/serial.h"

inline constexpr std::size_t hdrsize = 9422;
inline constexpr std::uint16_t hdrmagicvalue = 0x340B;
inline constexpr int hdrspecialcount = 34;

// Byte offsets of the fields used here.
namespace hdroff {
inline constexpr std::size_t magic = 0;
inline constexpr std::size_t soundon = 60;
inline constexpr std::size_t colourscheme = 61;
inline constexpr std::size_t lineend = 62;  // 5 bytes
inline constexpr std::size_t snowcheck = 69;
inline constexpr std::size_t graphchars = 71;
inline constexpr std::size_t mouseon = 7083;
inline constexpr std::size_t mousehratio = 7084;
inline constexpr std::size_t mousevratio = 7086;
inline constexpr std::size_t tallreports = 7088;
inline constexpr std::size_t specialdays = 7105;  // 34 entries of 15 bytes
inline constexpr std::size_t prnport = 7680;
inline constexpr std::size_t prnstrings = 7681;
inline constexpr std::size_t prninit = 7682;   // 31 bytes
inline constexpr std::size_t prnreset = 7713;  // 31 bytes
inline constexpr std::size_t pagelen = 7744;
inline constexpr std::size_t leftmargin = 7745;
}  // namespace hdroff

// One named range of days from the special-day table.
struct SpecialDay {
  std::string_view sdname;  // at most 10 characters
  DaySerial sdfirst = 0;
  DaySerial sdlast = 0;
};

// The record as bytes, with readers for its fields. Texts stop at their NUL
// or at the end of their field, whichever comes first, so a header without
// terminators is never read past its fields.
struct HeaderRecord {
  std::array<std::uint8_t, hdrsize> bytes{};

  std::uint16_t magic() const;
  std::uint8_t soundon() const { return bytes[hdroff::soundon]; }
  std::uint8_t colourscheme() const { return bytes[hdroff::colourscheme]; }
  std::string_view lineend() const { return text(hdroff::lineend, 5); }
  std::uint8_t snowcheck() const { return bytes[hdroff::snowcheck]; }
  std::uint8_t graphchars() const { return bytes[hdroff::graphchars]; }
  std::uint8_t mouseon() const { return bytes[hdroff::mouseon]; }
  std::uint16_t mousehratio() const;
  std::uint16_t mousevratio() const;
  std::uint8_t tallreports() const { return bytes[hdroff::tallreports]; }
  SpecialDay specialday(int entry) const;  // entry 0 .. 33
  std::uint8_t prnport() const { return bytes[hdroff::prnport]; }
  std::uint8_t prnstrings() const { return bytes[hdroff::prnstrings]; }
  std::string_view prninit() const { return text(hdroff::prninit, 30); }
  std::string_view prnreset() const { return text(hdroff::prnreset, 30); }
  std::int8_t pagelen() const { return static_cast<std::int8_t>(bytes[hdroff::pagelen]); }
  std::int8_t leftmargin() const { return static_cast<std::int8_t>(bytes[hdroff::leftmargin]); }

  // The special-day name of a day: the first entry whose range holds it,
  // or an empty text.
  std::string_view specialname(DaySerial day) const;

 private:
  std::string_view text(std::size_t offset, std::size_t width) const;
};

// The header of the database in use.
extern HeaderRecord hdrrec;

// Reads NAME.hdr into hdrrec, checks it and hands its settings to the
// terminal, mouse and report layers. Returns 1, or -1 after writing the
// reason ("can't open %s", "Cannot read %s", "Wrong version %s") to `out`
// (standard output at start-up); the caller ends the program.
int hdrload(std::string_view name, std::FILE* out = stdout);

// Hands the settings of hdrrec on, in the order the layers need them.
void hdrhandon();

// Zeroes hdrrec.
void hdrreset();
