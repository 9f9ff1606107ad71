// fuzz-libs: ui term dates pc
// Number pictures and typed numbers from arbitrary bytes: the first part is
// the picture, the rest the text (split at the first NUL). Neither parsing
// nor formatting may read or write outside their texts and buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string all(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = all.find('\0');
  const std::string picture = all.substr(0, cut);
  const std::string text = cut == std::string::npos ? std::string() : all.substr(cut + 1);
  const std::int32_t value = numparse(picture.c_str(), text.c_str());
  const char* shown = numfmt(picture.c_str(), value);
  if (shown == nullptr || std::strlen(shown) >= 64) std::abort();
  return 0;
}
