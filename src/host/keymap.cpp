/*
 * Builds 16-bit BIOS key words with the scan code in the high byte and the character, or zero, in
 * the low one. Typed bytes get their scan code by position in four keyboard rows, apart from
 * control codes with a fixed word. Alt words reuse that lookup for letters, while keys such as
 * arrows come from a table indexed by key and modifier. Nothing here keeps state, so calls may
 * come in any order.
 */
#include "host/keymap.h"

#include <array>
#include <cctype>
#include <string_view>

namespace host {
namespace {

// Scan codes of the US layout, by the rows of the keyboard; shifted
// characters share the key of their unshifted one.
struct Row {
  std::uint8_t first;
  // Both strings must stay aligned, since an index into either is added to first: 'd' and 'D' are
  // at 2 in the row from 0x1E, giving 0x20.
  std::string_view plain, shifted;
};
constexpr std::array<Row, 4> rows{{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
}};

std::uint8_t scanof(std::uint8_t c) {
  if (c == ' ') return 0x39;
  for (const Row& row : rows) {
    auto at = row.plain.find(static_cast<char>(c));
    if (at == std::string_view::npos) at = row.shifted.find(static_cast<char>(c));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first + at);
  }
  return 0;
}

std::uint16_t word(std::uint8_t scan, std::uint8_t c) {
  return static_cast<std::uint16_t>(scan << 8 | c);
}

// Plain, Shift, Ctrl and Alt words of the keys without a character (the
// enhanced keyboard's codes).
struct Words {
  std::uint16_t plain, shift, ctrl, alt;
};
// Entries follow the order of Special, whose value is the index; reordering only one gives wrong
// words without an error.
constexpr std::array<Words, 26> specials{{
    {0x4800, 0x4800, 0x8D00, 0x9800}, {0x5000, 0x5000, 0x9100, 0xA000},
    {0x4B00, 0x4B00, 0x7300, 0x9B00}, {0x4D00, 0x4D00, 0x7400, 0x9D00},
    {0x4700, 0x4700, 0x7700, 0x9700}, {0x4F00, 0x4F00, 0x7500, 0x9F00},
    {0x4900, 0x4900, 0x8400, 0x9900}, {0x5100, 0x5100, 0x7600, 0xA100},
    {0x5200, 0x5200, 0x9200, 0xA200}, {0x5300, 0x5300, 0x9300, 0xA300},
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00},
    {0x0F09, 0x0F00, 0x9400, 0xA500}, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00}, {0x011B, 0x011B, 0x011B, 0x0100},
}};

}  // namespace

std::uint16_t asciiword(std::uint8_t c) {
  // These come before the letter rule, which would make Backspace 2308 (Ctrl-H) instead of 0E08.
  switch (c) {
    case 0x00: return 0x0300;  // Ctrl-@ (Ctrl-2)
    case 0x08: case 0x7F: return 0x0E08;
    case 0x09: return 0x0F09;
    case 0x0A: return 0x240A;
    case 0x0D: return 0x1C0D;
    case 0x1B: return 0x011B;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    default: break;
  }
  // Adding 0x60 turns a control code into its lowercase letter: 01 becomes 'a', scan 1E, so 1E01.
  if (c < 0x20) return word(scanof(static_cast<std::uint8_t>(c + 0x60)), c);
  if (c < 0x80) return word(scanof(c), c);
  return c;
}

std::uint16_t altword(std::uint8_t c) {
  if (std::isalpha(c) != 0) return word(scanof(static_cast<std::uint8_t>(std::tolower(c))), 0);
  // '1' to '9' run from 0x78 to 0x80, so Alt-3 is 7A00.
  if (c >= '1' && c <= '9') return word(static_cast<std::uint8_t>(0x78 + c - '1'), 0);
  if (c == '0') return 0x8100;
  return 0;
}

std::uint16_t specialword(Special key, unsigned modifiers) {
  const Words& w = specials[static_cast<std::size_t>(key)];
  // One modifier decides, Alt before Ctrl before Shift: Ctrl-Alt-F1 gives 6800, not 5E00.
  if ((modifiers & alt) != 0) return w.alt;
  if ((modifiers & ctrl) != 0) return w.ctrl;
  if ((modifiers & shift) != 0) return w.shift;
  return w.plain;
}

}  // namespace host
