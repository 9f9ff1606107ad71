/*
 * Turns command-line text into record bytes and index descriptors. putfield cuts a field into
 * offset, kind and value, looks the kind up in a table, encodes the value into a buffer of its own
 * and copies it only once it is known to fit, so a refused field leaves the record as it was.
 * parsedesc splits at colons and sets the descriptor only after all parts have passed. Both give
 * the reason for a refusal through error.
 */
#include "fields.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "text.h"

using namespace bt::detail;

namespace rectool {

namespace {

// Kinds with 0 bytes are handled by name in encode, which does not look at their low and high.
struct Kind {
  const char* name;
  int bytes;  // 0 = as long as the value
  long low;
  long high;
};

// The u32 limit does not fit a 32-bit long, so the table counts on a 64-bit one.
constexpr Kind kinds[] = {
    {"u8", 1, 0, 255},           {"u16", 2, 0, 65535},
    {"i16", 2, -32768, 32767},   {"u32", 4, 0, 4294967295L},
    {"i32", 4, -2147483648L, 2147483647L}, {"text", 0, 0, 0},
    {"hex", 0, 0, 0},
};

struct TypeName {
  const char* name;
  int type;
};

constexpr TypeName typenames[] = {
    {"text", 0}, {"nocase", 1}, {"int16", 3}, {"unsigned", 4}, {"uint32", 4}, {"uint16", 8}, {"unsigned9", 9},
};

// Empty parts are kept: "2::3" gives "2", "" and "3", and an empty text gives one empty part. A
// caller can therefore rely on the number of parts.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Blanks and underscores may group the digits: "12_34 ab" gives the bytes 12, 34 and AB. On false,
// out may already hold some bytes.
bool hexbytes(const std::string& text, std::vector<std::uint8_t>& out) {
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != '_') digits += c;
  if (digits.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    char pair[3] = {digits[i], digits[i + 1], 0};
    char* end = nullptr;
    const long v = std::strtol(pair, &end, 16);
    // strtol alone would take a sign or white space as the first character, as in "+5", so that
    // character must itself be a hex digit.
    if (*end != 0 || !std::isxdigit(static_cast<unsigned char>(pair[0]))) return false;
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return true;
}

// The bytes of a value of one kind; false when the value does not suit it.
bool encode(const Kind& kind, const std::string& value, std::vector<std::uint8_t>& bytes) {
  if (std::strcmp(kind.name, "text") == 0) {
    bytes.assign(value.begin(), value.end());
    return true;
  }
  if (std::strcmp(kind.name, "hex") == 0) return hexbytes(value, bytes);
  long v = 0;
  if (!parsenumber(value, kind.low, kind.high, v)) return false;
  // The low byte goes first: 258 as u16 becomes 02 01, and -2 as i16 becomes FE FF.
  for (int i = 0; i < kind.bytes; ++i) bytes.push_back(static_cast<std::uint8_t>((static_cast<unsigned long>(v) >> (8 * i)) & 0xFF));
  return true;
}

}  // namespace

bool parsenumber(const std::string& text, long low, long high, long& value) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it, so an old error would otherwise refuse a
  // good number.
  errno = 0;
  char* end = nullptr;
  // Base 0 lets the text choose its base: "0x10" is 16 and "010" is 8.
  const long long v = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || *end != 0 || v < low || v > high) return false;
  value = static_cast<long>(v);
  return true;
}

int parsetype(const std::string& text) {
  for (const TypeName& t : typenames)
    if (text == t.name) return t.type;
  long v = 0;
  return parsenumber(text, 0, 255, v) ? static_cast<int>(v) : -1;
}

bool putfield(const std::string& field, std::vector<std::uint8_t>& record, std::string& error) {
  const std::size_t colon = field.find(':');
  // The first colon and the first equals sign are the ones that count, so a value may contain
  // both: "4:text=a=b:c" puts "a=b:c" at offset 4.
  const std::size_t equals = field.find('=');
  long offset = 0;
  if (colon == std::string::npos || equals == std::string::npos || equals < colon ||
      !parsenumber(field.substr(0, colon), 0, 32767, offset)) {
    error = cat("not a field (OFFSET:KIND=VALUE): ", field);
    return false;
  }
  const std::string kindname = field.substr(colon + 1, equals - colon - 1);
  const std::string value = field.substr(equals + 1);
  for (const Kind& kind : kinds) {
    if (kindname != kind.name) continue;
    std::vector<std::uint8_t> bytes;
    if (!encode(kind, value, bytes)) {
      error = cat("not a value of kind ", kind.name, ": ", value);
      return false;
    }
    // A field may end exactly at the record's end: in 10 bytes, a u16 at offset 8 fits and a u32
    // does not.
    if (static_cast<std::size_t>(offset) + bytes.size() > record.size()) {
      error = cat("field ", field, " reaches past the ", record.size(), "-byte record");
      return false;
    }
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset);
    return true;
  }
  error = cat("unknown field kind ", kindname, " (u8 u16 i16 u32 i32 text hex)");
  return false;
}

bool parsedesc(const std::string& text, IndexDesc& desc, std::string& error) {
  const std::vector<std::string> parts = split(text, ':');
  long offset = 0;
  long length = 0;
  // The part count is tested here as well, because the type is read before the full check below.
  const int type = parts.size() >= 3 ? parsetype(parts[2]) : -1;
  const bool ok = (parts.size() == 3 || (parts.size() == 4 && parts[3] == "dups")) &&
                  parsenumber(parts[0], 0, 32767, offset) && parsenumber(parts[1], 1, bt::maxkeylen, length) &&
                  type >= 0;
  if (!ok) {
    error = cat("not an index descriptor (OFFSET:LENGTH:TYPE[:dups], length 1 to 20): ", text);
    return false;
  }
  desc.keyoff = static_cast<std::int16_t>(offset);
  desc.keylen = static_cast<std::int16_t>(length);
  // The dups choice is stored as a flag bit within the key type.
  desc.keytype = static_cast<std::int16_t>(type | (parts.size() == 4 ? bt::dupflag : 0));
  return true;
}

}  // namespace rectool
