// fuzz-libs: host
// Terminal input bytes from arbitrary data, fed in pieces as read() might
// deliver them. The decoder must always make progress: bytes it leaves
// unused are an unfinished sequence, which the quiet time then settles, and
// every key word it hands out is one the keyboard could hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/keydecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 16;
  std::string pending;
  for (std::size_t at = 1; at < size; at += piece) {
    pending.append(reinterpret_cast<const char*>(data + at), std::min(piece, size - at));
    host::Decoded d = host::keydecode(pending, false);
    if (d.used > pending.size()) std::abort();
    pending.erase(0, d.used);
  }
  // Quiet time: whatever is left is what was typed, and is used up.
  while (!pending.empty()) {
    host::Decoded d = host::keydecode(pending, true);
    if (d.used == 0 || d.used > pending.size()) std::abort();
    pending.erase(0, d.used);
  }
  return 0;
}
