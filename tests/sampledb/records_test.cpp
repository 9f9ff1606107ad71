// The record builders put every field at the offset the calendar generator
// reads it from; the expected offsets are written out here, not shared.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records.h"

using namespace sampledb;

namespace {

// Joins two bytes with the low one first: 0x34 followed by 0x12 gives 0x1234.
template <std::size_t N>
std::uint16_t le16(const std::array<std::uint8_t, N>& r, std::size_t at) {
  return static_cast<std::uint16_t>(r[at] | r[at + 1] << 8);
}

// The upper half is widened before the shift, as shifting a promoted int by 16 could overflow for
// values from 0x8000 up.
template <std::size_t N>
std::uint32_t le32(const std::array<std::uint8_t, N>& r, std::size_t at) {
  return le16(r, at) | static_cast<std::uint32_t>(le16(r, at + 2)) << 16;
}

// Reads up to the first NUL, so a comparison also checks that the field is terminated; without a
// NUL the text would run on into the next field.
template <std::size_t N>
std::string text(const std::array<std::uint8_t, N>& r, std::size_t at) {
  return reinterpret_cast<const char*>(&r[at]);
}

}  // namespace

TEST(SampleRecords, HeaderFieldsAtTheirOffsets) {
  HeaderSettings s;
  s.soundon = 1;
  s.colourscheme = 7;
  s.lineend = "\r\n";
  s.snowcheck = 1;
  s.graphchars = 1;
  s.mouseon = 1;
  // Two different bytes, so that a swapped byte order would show at offset 7084.
  s.mousehratio = 0x1234;
  s.mousevratio = 0x0102;
  s.tallreports = 1;
  s.specialdays = {{"New Year", 100, 100}, {"Xmas Break", 300, 307}};
  s.prnport = 2;
  s.prnstrings = 1;
  s.prninit = "\x1b@";
  s.prnreset = "\x0c";
  s.pagelen = 66;
  s.leftmargin = -3;
  const HeaderBytes r = headerrecord(s);
  EXPECT_EQ(r[0], 0x0B);
  EXPECT_EQ(r[1], 0x34);
  EXPECT_EQ(r[60], 1);
  EXPECT_EQ(r[61], 7);
  EXPECT_EQ(text(r, 62), "\r\n");
  EXPECT_EQ(r[69], 1);
  EXPECT_EQ(r[71], 1);
  EXPECT_EQ(r[7083], 1);
  EXPECT_EQ(le16(r, 7084), 0x1234);
  EXPECT_EQ(le16(r, 7086), 0x0102);
  EXPECT_EQ(r[7088], 1);
  // An entry takes 15 bytes: ten characters and a NUL, then the first and last day at two bytes
  // each. The entries therefore start at 7105, 7120 and 7135, and the first one's days lie at 7116
  // and 7118.
  EXPECT_EQ(text(r, 7105), "New Year");
  EXPECT_EQ(le16(r, 7116), 100);
  EXPECT_EQ(le16(r, 7118), 100);
  EXPECT_EQ(text(r, 7120), "Xmas Break");
  EXPECT_EQ(le16(r, 7131), 300);
  EXPECT_EQ(le16(r, 7133), 307);
  EXPECT_EQ(r[7135], 0) << "entries after the last stay empty";
  EXPECT_EQ(r[7680], 2);
  EXPECT_EQ(r[7681], 1);
  EXPECT_EQ(text(r, 7682), "\x1b@");
  EXPECT_EQ(text(r, 7713), "\x0c");
  EXPECT_EQ(r[7744], 66);
  // The margin is a signed byte: -3 is stored as 256 - 3 = 253, or 0xFD.
  EXPECT_EQ(r[7745], 0xFD);
}

TEST(SampleRecords, OverLongTextsAreCutToTheirFields) {
  HeaderSettings s;
  s.lineend = "\r\n\r\n\r\n";
  s.prninit = std::string(40, 'x');
  s.specialdays = {{"A very long holiday", 1, 2}};
  const HeaderBytes r = headerrecord(s);
  // Five terminator bytes without a NUL: the reader sees five characters.
  EXPECT_EQ(std::memcmp(&r[62], "\r\n\r\n\r", 5), 0);
  EXPECT_EQ(r[67], 0);
  // The field is 31 bytes, from 7682 to 7712, and its last byte stays free for the NUL. The next
  // string starts directly behind it at 7713.
  EXPECT_EQ(text(r, 7682), std::string(30, 'x'));
  EXPECT_EQ(text(r, 7105), "A very lon");
  // The cut name must not spill into the day that follows it.
  EXPECT_EQ(le16(r, 7116), 1);
}

TEST(SampleRecords, ContactFieldsAndTicklerSlots) {
  Contact c;
  c.name = "Baker";
  c.name2 = "Anna";
  c.company = "Acme Tools Inc.";
  c.addr1 = "12 Main Street";
  c.addr2 = "Suite 100";
  c.city = "Springfield";
  c.state = "IL";
  c.zip = "62701";
  c.phone1 = "(555) 123-4567";
  c.phone2 = "2";
  c.phone3 = "3";
  // The first and the last slot are filled and the others left empty, which tests both the slot
  // spacing and the zeroed gap between.
  c.ticklers[0] = {timestamp(45000, 9, 30), "Call", "Discuss the new contract", TickStatus::notdone};
  c.ticklers[14] = {timestamp(45001, 0, 0), "Lunch", "", TickStatus::done};
  const ContactBytes r = contactrecord(c);
  EXPECT_EQ(text(r, 16), "Baker");
  EXPECT_EQ(text(r, 37), "Anna");
  EXPECT_EQ(text(r, 114), "Acme Tools Inc.");
  EXPECT_EQ(text(r, 160), "12 Main Street");
  EXPECT_EQ(text(r, 191), "Suite 100");
  EXPECT_EQ(text(r, 222), "Springfield");
  EXPECT_EQ(text(r, 248), "IL");
  EXPECT_EQ(text(r, 264), "62701");
  EXPECT_EQ(text(r, 291), "(555) 123-4567");
  EXPECT_EQ(text(r, 312), "2");
  EXPECT_EQ(text(r, 333), "3");
  // The time is stored in units of two seconds: 9:30 is 34200 seconds, so the lower half holds
  // 17100.
  EXPECT_EQ(le32(r, 1124), (45000u << 16) | (9 * 3600 + 30 * 60) / 2);
  EXPECT_EQ(text(r, 1128), "Call");
  EXPECT_EQ(text(r, 1139), "Discuss the new contract");
  EXPECT_EQ(r[1170], 2);
  EXPECT_EQ(le32(r, 1124 + 52), 0u) << "an empty slot stays zero";
  // Slots are 52 bytes apart, which puts slot 14 at 1124 + 728 = 1852. Within a slot the time
  // stamp is at 0, the short text at 4, the long text at 15 and the status at 46. Without a time
  // the lower half is zero.
  EXPECT_EQ(le32(r, 1124 + 52 * 14), 45001u << 16);
  EXPECT_EQ(r[1124 + 52 * 14 + 46], 1);
  // A deleted record is marked by a leading ESC sequence, so a live one must not begin with
  // anything like it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[0]), 5).find('\x1b'), std::string::npos);
}

TEST(SampleRecords, ReminderFields) {
  const ReminderBytes r = reminderrecord({0x12345678, 42, 14, "Anna Baker", "Call", "CLIENTS"});
  EXPECT_EQ(le32(r, 0), 0x12345678u);
  EXPECT_EQ(le32(r, 4), 42u);
  EXPECT_EQ(r[8], 14);
  EXPECT_EQ(text(r, 9), "Anna Baker");
  EXPECT_EQ(text(r, 29), "Call");
  EXPECT_EQ(text(r, 40), "CLIENTS");
  // Each text is longer than its field and must lose its tail while keeping a NUL: 19 characters
  // in 20 bytes, 10 in 11, and 8 for the database name.
  const ReminderBytes cut = reminderrecord({1, 2, 3, std::string(25, 'n'), std::string(15, 'm'), "ABCDEFGHIJ"});
  EXPECT_EQ(text(cut, 9), std::string(19, 'n'));
  EXPECT_EQ(text(cut, 29), std::string(10, 'm'));
  EXPECT_EQ(text(cut, 40), "ABCDEFGH");
}

TEST(SampleRecords, TimeStampHalvesTheSeconds) {
  EXPECT_EQ(timestamp(1, 0, 0), 0x10000u);
  // Halving is what lets a day fit into 16 bits: 23:59 is 86340 seconds, too large as it stands,
  // but 43170 when halved.
  EXPECT_EQ(timestamp(2, 23, 59), (2u << 16) | (23 * 3600 + 59 * 60) / 2);
}
