/*
 * Turns key and record bytes into printable text. Labels and key values both depend on the low
 * four bits of the type alone, so higher bits change neither.
 */
#include "text.h"

#include "btree/format.h"

using namespace bt::detail;

namespace rectool {

const char* typelabel(int type) {
  switch (type & 0x0F) {
    case 1: return "nocase";
    case 3: return "int16";
    case 4: return "unsigned";
    case 9: return "unsigned9";
    case 8: return "uint16";
    case 6: return "data";
    default: return "text";
  }
}

std::string keytext(const std::uint8_t* key, int keylen, int type, bool dups) {
  std::ostringstream out;
  switch (type & 0x0F) {
    // A key too short for its number shows as 0, so no byte past it is read.
    case 3: out << (keylen >= 2 ? le::gets16(key) : 0); break;
    case 4:
    case 9: out << (keylen >= 4 ? le::get32(key) : 0u); break;
    case 8: out << (keylen >= 2 ? le::get16(key) : 0); break;
    default:
      out << '"';
      // Text ends at the first zero byte or after keylen bytes.
      for (int i = 0; i < keylen && key[i] != 0; ++i) {
        const unsigned c = key[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
          out << static_cast<char>(c);
        } else {
          static const char digits[] = "0123456789abcdef";
          out << "\\x" << digits[c >> 4] << digits[c & 15];
        }
      }
      out << '"';
  }
  // The suffix lies right after the key, so keylen must not include it.
  if (dups) out << '#' << get24be(key + keylen);
  return out.str();
}

std::string hex(const std::uint8_t* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < count; ++i) {
    // Five bytes come out as "01020304 05".
    if (i > 0 && i % 4 == 0) s += ' ';
    s += digits[bytes[i] >> 4];
    s += digits[bytes[i] & 15];
  }
  return s;
}

}  // namespace rectool
