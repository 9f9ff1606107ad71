// The contact record of NAME.dt as gathering reads it: its fields, and the
// gathered entry's parts made from a record and one of its tickler slots.
// Texts are read within their fields, never past them, whatever the bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/gather.h"

// Contact record fields: offset and the room before the next field, so a
// text without its NUL is never read past its field.
struct Field {
  int off;
  int width;
};
namespace cr {
constexpr Field name{16, 21}, name2{37, 77}, company{114, 46}, addr1{160, 30}, addr2{191, 30},
    city{222, 26}, state{248, 16}, zip{264, 27}, phone1{291, 20}, phone2{312, 20}, phone3{333, 20};
constexpr int ticklers = 1124;
}
namespace tk {
constexpr int when = 0;
constexpr Field note1{4, 10}, note2{15, 31};
constexpr int status = 46;
}

// The text of a field, up to its NUL or the field's end.
inline std::string_view text(const std::uint8_t* rec, Field f) {
  const char* p = reinterpret_cast<const char*>(rec + f.off);
  const void* nul = std::memchr(p, 0, static_cast<std::size_t>(f.width));
  return {p, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p)
                 : static_cast<std::size_t>(f.width)};
}

// "%-W.Ws" of a text (which holds no NUL) into a buffer of W + 1 bytes,
// after `before` and a blank when that is given: "%s %s" cut and padded.
template <std::size_t N>
void padded(char (&out)[N], std::string_view s, std::string_view before = {}) {
  std::size_t at = 0;
  auto put = [&](std::string_view t) {
    const std::size_t n = std::min(t.size(), N - 1 - at);
    std::memcpy(out + at, t.data(), n);
    at += n;
  };
  if (before.data()) put(before), put(" ");
  put(s);
  std::memset(out + at, ' ', N - 1 - at);
  out[N - 1] = 0;
}

// A copy of a text (which holds no NUL) cut to the buffer.
template <std::size_t N>
void copied(char (&out)[N], std::string_view s) {
  const std::size_t n = std::min(s.size(), N - 1);
  std::memcpy(out, s.data(), n);
  out[n] = 0;
}

// The entry's own fields from the record and the slot: when, name, company,
// notes and status.
void contactentry(tickler& e, const std::uint8_t* crbuf, const std::uint8_t* slot);
// The contact's address and phones into `d`.
void builddetails(tkdetails& d, const std::uint8_t* crbuf);
// The contact's whole texts into `whole`, and the slot's whole note into
// `note2`: whether one of them is longer than the entry's own field, so that
// they are worth keeping.
bool buildcontactwhole(tkcontactwhole& whole, const std::uint8_t* crbuf);
bool buildnotewhole(char (&note2)[sizeof tkwhole::note2], const std::uint8_t* slot);
