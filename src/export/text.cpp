#include "export/text.h"

#include <cstdint>

#include "export/stream.h"
#include "host/cp437.h"

namespace exports {

std::string cp437text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) host::cp437utf8(static_cast<std::uint8_t>(c), out);
  return out;
}

std::string streamutf8(std::string_view stream, int pagelen) {
  std::string out;
  bool first = true;
  for (const PrintedPage& page : streampages(stream, pagelen)) {
    if (!first) out += '\f';
    first = false;
    for (const std::string& line : page) {
      out += cp437text(line);
      out += '\n';
    }
  }
  return out;
}

}  // namespace exports
