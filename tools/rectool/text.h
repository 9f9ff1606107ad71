// Texts the tool writes: messages built from pieces, keys shown by their
// type, records in hex.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace rectool {

template <class... Parts>
std::string cat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

// The name of a key type's comparison ("unsigned", "text", ...).
const char* typelabel(int type);
// A key value as its type reads it; a stored key of an index with
// duplicates is followed by "#" and its sequence suffix.
std::string keytext(const std::uint8_t* key, int keylen, int type, bool dups);
// Bytes as two hex digits each, grouped by four.
std::string hex(const std::uint8_t* bytes, std::size_t count);

}  // namespace rectool
