#include "app/argtext.h"

#include <cstdint>
#include <cstdio>

namespace {

std::string hexbyte(unsigned char c) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02x", c);
  return text;
}

std::string escaped(unsigned char c) {
  switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return hexbyte(c);
  }
}

// The length of the UTF-8 sequence of a printable character at the start
// of `s`, or 0 when it is none (a stray or overlong byte, a surrogate, a C1
// control).
std::size_t printablelength(std::string_view s) {
  const auto c = static_cast<unsigned char>(s[0]);
  const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (c >= 0xF5 || n == 0 || s.size() < n) return 0;
  std::uint32_t code = c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    code = code << 6 | (b & 0x3F);
  }
  const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF || code < 0xA0) return 0;
  return n;
}

// One character of the shown text, taken from the front of `s`.
std::string nextshown(std::string_view& s) {
  const auto c = static_cast<unsigned char>(s[0]);
  std::size_t n = c >= 0x20 && c < 0x7F ? 1 : c >= 0x80 ? printablelength(s) : 0;
  std::string piece = n != 0 ? std::string(s.substr(0, n)) : escaped(c);
  s.remove_prefix(n != 0 ? n : 1);
  return piece;
}

}  // namespace

std::string shownline(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) out += nextshown(bytes);
  return out;
}

std::string shownvalue(std::string_view bytes, std::size_t most) {
  std::string out;
  for (std::size_t shown = 0; !bytes.empty(); ++shown) {
    if (shown == most) return out + "...";
    out += nextshown(bytes);
  }
  return out;
}
