/*
 * Lays out the records as fixed-size byte arrays. Each builder starts from an all-zero array and
 * puts its fields at fixed offsets through the small put functions, so gaps and the unused ends of
 * texts are zero. Texts too long for their field are cut without an error.
 */
#include "records.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace sampledb {
namespace {

// The low byte goes first whatever the host's own order: 0x340B is stored as 0B 34.
template <std::size_t N>
void put16(std::array<std::uint8_t, N>& rec, std::size_t at, std::uint16_t v) {
  rec[at] = static_cast<std::uint8_t>(v);
  rec[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

template <std::size_t N>
void put32(std::array<std::uint8_t, N>& rec, std::size_t at, std::uint32_t v) {
  put16(rec, at, static_cast<std::uint16_t>(v));
  put16(rec, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A text of at most `room` - 1 characters and its NUL; the field's other
// bytes stay zero.
void puttext(std::span<std::uint8_t> rec, std::size_t at, std::size_t room, const std::string& s) {
  // The third limit is the space left in the record. A room of 0 must not be passed, since room -
  // 1 would wrap to a huge number.
  const std::size_t n = std::min({s.size(), room - 1, rec.size() - std::min(at, rec.size())});
  std::copy_n(s.begin(), n, rec.subspan(at).begin());
}

void putticklers(ContactBytes& rec, const Contact& c) {
  for (int k = 0; k < tickslots; ++k) {
    const Tickler& t = c.ticklers[static_cast<std::size_t>(k)];
    // Slots are 52 bytes apart: slot 0 starts at 1124 and slot 14 at 1852, so the last one ends at
    // 1904, inside the 1932-byte record.
    const std::size_t at = 1124 + 52 * static_cast<std::size_t>(k);
    // An empty slot stays all zero, even if its time or texts are set.
    if (t.status == TickStatus::empty) continue;
    put32(rec, at, t.when);
    puttext(rec, at + 4, 11, t.note1);
    puttext(rec, at + 15, 31, t.note2);
    rec[at + 46] = static_cast<std::uint8_t>(t.status);
  }
}

void putspecialdays(HeaderBytes& rec, const std::vector<Holiday>& days) {
  // Entries after the 34th are dropped. The last one kept starts at 7105 + 15 * 33 = 7600 and ends
  // before the printer fields at 7680.
  const std::size_t count = std::min<std::size_t>(days.size(), 34);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t at = 7105 + 15 * k;
    puttext(rec, at, 11, days[k].name);
    put16(rec, at + 11, days[k].first);
    put16(rec, at + 13, days[k].last);
  }
}

}  // namespace

HeaderBytes headerrecord(const HeaderSettings& s) {
  HeaderBytes rec{};
  put16(rec, 0, s.magic);
  rec[60] = s.soundon;
  rec[61] = s.colourscheme;
  // Five bytes: a terminator of five characters has no room for its NUL,
  // which is how an over-long one is recognised when it is read.
  std::memcpy(&rec[62], s.lineend.data(), std::min<std::size_t>(s.lineend.size(), 5));
  rec[69] = s.snowcheck;
  rec[71] = s.graphchars;
  rec[7083] = s.mouseon;
  put16(rec, 7084, s.mousehratio);
  put16(rec, 7086, s.mousevratio);
  rec[7088] = s.tallreports;
  putspecialdays(rec, s.specialdays);
  rec[7680] = s.prnport;
  rec[7681] = s.prnstrings;
  puttext(rec, 7682, 31, s.prninit);
  puttext(rec, 7713, 31, s.prnreset);
  rec[7744] = static_cast<std::uint8_t>(s.pagelen);
  rec[7745] = static_cast<std::uint8_t>(s.leftmargin);
  return rec;
}

// The name must stay at offset 16, where the index made in writecontacts takes its key.
ContactBytes contactrecord(const Contact& c) {
  ContactBytes rec{};
  puttext(rec, 16, 21, c.name);
  puttext(rec, 37, 21, c.name2);
  puttext(rec, 114, 46, c.company);
  puttext(rec, 160, 31, c.addr1);
  puttext(rec, 191, 31, c.addr2);
  puttext(rec, 222, 26, c.city);
  puttext(rec, 248, 16, c.state);
  puttext(rec, 264, 27, c.zip);
  puttext(rec, 291, 21, c.phone1);
  puttext(rec, 312, 21, c.phone2);
  puttext(rec, 333, 21, c.phone3);
  putticklers(rec, c);
  return rec;
}

// The time must stay at offset 0, because the index of C.rem is built on those four bytes.
ReminderBytes reminderrecord(const Reminder& r) {
  ReminderBytes rec{};
  put32(rec, 0, r.when);
  put32(rec, 4, r.recno);
  rec[8] = r.slot;
  puttext(rec, 9, 20, r.text1);
  puttext(rec, 29, 11, r.text2);
  puttext(rec, 40, 9, r.db);
  return rec;
}

// Halving the seconds makes a day fit 16 bits: 23:59 gives 43170. Day 1 at 9:30 gives 34200 / 2 =
// 17100, so the stamp is 0x000142CC. With the day in the high half, stamps compare in order of
// time.
std::uint32_t timestamp(std::uint16_t day, int hour, int minute) {
  const auto halves = static_cast<std::uint32_t>((hour * 3600 + minute * 60) / 2);
  return (static_cast<std::uint32_t>(day) << 16) | halves;
}

}  // namespace sampledb
