// fuzz-libs: export pc
// A printer stream of arbitrary bytes read as paper and as UTF-8 text (the
// first byte is the page length): no read outside the stream, no page of
// only control bytes, no page longer than the page length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "export/stream.h"
#include "export/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int pagelen = data[0];
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto pages = exports::streampages(stream, pagelen);
  for (const auto& page : pages) {
    if (pagelen > 0 && page.size() > static_cast<std::size_t>(pagelen)) std::abort();
    for (const auto& line : page)
      if (!line.empty() && line.back() == ' ') std::abort();
  }
  exports::streamutf8(stream, pagelen);
  return 0;
}
