// fuzz-libs: dates pc
// Typed dates and templates from arbitrary bytes. The first byte picks the
// country's date order; the rest is the typed text (and, as a second use,
// a template). A parsed date must lie in the calendar, the text must have
// lost its slashes, and the date written out in full must parse back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dates/country.h"
#include "dates/parse.h"
#include "dates/template.h"
#include "dates/today.h"
#include "pc/clock.h"

namespace {

void fixtoday() {
  static const pc::LocalTime fixed{1991, 3, 15, 9, 30, 0};
  pc::clockset(&fixed);
  settoday();
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (today() == 0) fixtoday();
  CountryInfo info = earlycountry();
  info.dateorder = static_cast<std::uint16_t>(data[0] % 3);
  countryset(info);

  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');
  std::vector<char> tpl = text;
  const DaySerial serial = datparse(text.data());
  check(serial <= datlast);
  check(std::strchr(text.data(), '/') == nullptr);

  if (serial != 0) {
    // Eight digits read as mmddyyyy in every date order.
    char full[9];
    std::memcpy(full, datfmt("%mm%dd%cc%yy", serial), sizeof full);
    check(datparse(full) == serial);
  }
  const char* out = datfmt(tpl.data(), serial == 0 ? today() : serial);
  check(std::strlen(out) <= 63);
  check(std::strlen(timfmt(tpl.data(), 0xFFFFFFFFu)) <= 63);
  return 0;
}
