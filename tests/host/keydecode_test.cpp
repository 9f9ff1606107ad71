// The key decoder: byte strings of each terminal family to BIOS key words.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/keydecode.h"

namespace {

using host::Decoded;
using host::Input;
using host::keydecode;

// Gives just the key words, in order, and ignores how many bytes the decoder used, so a test that
// cares about leftovers must call keydecode itself. With quiet true by default a trailing ESC
// counts as typed instead of being held back.
std::vector<std::uint16_t> words(std::string_view bytes, bool quiet = true) {
  std::vector<std::uint16_t> out;
  for (const Input& in : keydecode(bytes, quiet).inputs) {
    if (in.kind == Input::Kind::key) out.push_back(in.word);
  }
  return out;
}

// A key word has the scan code in its high byte and the character in its low one: Enter is 0x1C0D,
// the up arrow 0x4800 with no character. Accented letters carry no scan code, only their code page
// 437 code, as 0x0082 for é.
struct Case {
  const char* family;
  // A literal here must be split after \x1b when a hex digit follows, as in "\x1b" "1", because
  // the escape would otherwise swallow the digit.
  std::string bytes;
  std::uint16_t word;
};

// Every sequence each family sends for the keys of the program's table.
const std::vector<Case> cases = {
    // xterm, VTE, alacritty, kitty (normal and application cursor modes)
    {"xterm", "\x1b[A", 0x4800}, {"xterm", "\x1bOA", 0x4800}, {"xterm", "\x1b[B", 0x5000},
    {"xterm", "\x1b[D", 0x4B00}, {"xterm", "\x1b[C", 0x4D00}, {"xterm", "\x1b[H", 0x4700},
    {"xterm", "\x1b[F", 0x4F00}, {"xterm", "\x1bOH", 0x4700}, {"xterm", "\x1bOF", 0x4F00},
    {"xterm", "\x1b[5~", 0x4900}, {"xterm", "\x1b[6~", 0x5100}, {"xterm", "\x1b[2~", 0x5200},
    {"xterm", "\x1b[3~", 0x5300}, {"xterm", "\x1bOP", 0x3B00}, {"xterm", "\x1bOQ", 0x3C00},
    {"xterm", "\x1bOR", 0x3D00}, {"xterm", "\x1bOS", 0x3E00}, {"xterm", "\x1b[15~", 0x3F00},
    {"xterm", "\x1b[17~", 0x4000}, {"xterm", "\x1b[18~", 0x4100}, {"xterm", "\x1b[19~", 0x4200},
    {"xterm", "\x1b[20~", 0x4300}, {"xterm", "\x1b[21~", 0x4400}, {"xterm", "\x1b[23~", 0x8500},
    {"xterm", "\x1b[24~", 0x8600}, {"xterm", "\x1b[Z", 0x0F00}, {"xterm", "\x1b[1;5A", 0x8D00},
    {"xterm", "\x1b[1;5D", 0x7300}, {"xterm", "\x1b[1;5C", 0x7400}, {"xterm", "\x1b[1;5H", 0x7700},
    {"xterm", "\x1b[1;5F", 0x7500}, {"xterm", "\x1b[5;5~", 0x8400}, {"xterm", "\x1b[6;5~", 0x7600},
    {"xterm", "\x1b[1;2P", 0x5400}, {"xterm", "\x1b[1;3D", 0x9B00}, {"xterm", "\x1b[1;2A", 0x4800},
    {"xterm", "\x1b[1;9C", 0x9D00}, {"xterm", "\x1b[27;5;120~", 0x2D18},
    {"xterm", "\x1bq", 0x1000}, {"xterm", "\x1bQ", 0x1000}, {"xterm", "\x1bx", 0x2D00},
    // Konsole: SS3 with the modifier as its parameter
    {"konsole", "\x1bO5A", 0x8D00}, {"konsole", "\x1bO2P", 0x5400}, {"konsole", "\x1bO1;5D", 0x7300},
    // kitty's CSI u keys
    {"kitty", "\x1b[113;3u", 0x1000}, {"kitty", "\x1b[27u", 0x011B}, {"kitty", "\x1b[13u", 0x1C0D},
    {"kitty", "\x1b[9;2u", 0x0F00}, {"kitty", "\x1b[121;5u", 0x1519},
    // rxvt
    {"rxvt", "\x1b[7~", 0x4700}, {"rxvt", "\x1b[8~", 0x4F00}, {"rxvt", "\x1b[11~", 0x3B00},
    {"rxvt", "\x1b[14~", 0x3E00}, {"rxvt", "\x1b[7^", 0x7700}, {"rxvt", "\x1b[8^", 0x7500},
    {"rxvt", "\x1b[5^", 0x8400}, {"rxvt", "\x1b[6^", 0x7600}, {"rxvt", "\x1bOd", 0x7300},
    {"rxvt", "\x1bOc", 0x7400}, {"rxvt", "\x1b[2$", 0x5200}, {"rxvt", "\x1b[d", 0x4B00},
    // the Linux console
    {"linux", "\x1b[[A", 0x3B00}, {"linux", "\x1b[[B", 0x3C00}, {"linux", "\x1b[[E", 0x3F00},
    {"linux", "\x1b[1~", 0x4700}, {"linux", "\x1b[4~", 0x4F00}, {"linux", "\x1b[17~", 0x4000},
    // screen and tmux
    {"screen", "\x1b[1~", 0x4700}, {"screen", "\x1b[4~", 0x4F00}, {"screen", "\x1bOA", 0x4800},
    {"tmux", "\x1b[1;5A", 0x8D00}, {"tmux", "\x1b[5;5~", 0x8400},
    // ESC and a digit for function keys the desktop keeps
    {"any", "\x1b" "1", 0x3B00}, {"any", "\x1b" "9", 0x4300}, {"any", "\x1b" "0", 0x4400},
    // plain bytes
    {"any", "\x1b", 0x011B}, {"any", "\r", 0x1C0D}, {"any", "\n", 0x240A}, {"any", "\x7f", 0x0E08},
    {"any", "\x08", 0x0E08}, {"any", "\t", 0x0F09}, {"any", " ", 0x3920}, {"any", "\x18", 0x2D18},
    {"any", "\x19", 0x1519}, {"any", "\x03", 0x2E03}, {"any", "Q", 0x1051}, {"any", "m", 0x326D},
    {"any", "\xc3\xa9", 0x0082}, {"any", "\xc2\xa3", 0x009C},
};

TEST(KeyDecode, EveryFamilysSequences) {
  for (const Case& c : cases) {
    auto got = words(c.bytes);
    // Stops the test at the first wrong count, since got[0] may not exist then; a wrong word below
    // lets the other cases run on.
    ASSERT_EQ(got.size(), 1u) << c.family << " " << testing::PrintToString(c.bytes);
    EXPECT_EQ(got[0], c.word) << c.family << " " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecode, SplitAnywhereGivesTheSameKeys) {
  for (const Case& c : cases) {
    // Cuts leave at least one byte on each side, so one-byte cases are passed over; "\x1b[A" is
    // cut after one byte and after two.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      Decoded first = keydecode(c.bytes.substr(0, cut), false);
      // Bytes the first call did not use go back in front of the rest, as a caller has to do. For
      // "\x1b[A" cut after one byte nothing is used, and the second call sees the whole sequence.
      std::string rest = c.bytes.substr(0, cut).substr(first.used) + c.bytes.substr(cut);
      Decoded second = keydecode(rest, true);
      std::vector<std::uint16_t> got;
      for (const auto& in : first.inputs) got.push_back(in.word);
      for (const auto& in : second.inputs) got.push_back(in.word);
      // The count covers both calls, so a prefix taken too early as a key of its own fails here
      // even when the right key follows.
      ASSERT_EQ(got.size(), 1u) << c.family << " " << testing::PrintToString(c.bytes) << " cut " << cut;
      EXPECT_EQ(got[0], c.word) << c.family << " " << testing::PrintToString(c.bytes) << " cut " << cut;
    }
  }
}

TEST(KeyDecode, LoneEscWaitsForTheQuietTime) {
  Decoded d = keydecode("\x1b", false);
  EXPECT_TRUE(d.inputs.empty());
  EXPECT_EQ(d.used, 0u);
  EXPECT_EQ(words("\x1b", true), std::vector<std::uint16_t>{0x011B});
  // ESC O alone is Alt-O once the quiet time has passed; ESC [ is ESC and [.
  EXPECT_EQ(words("\x1bO", true), std::vector<std::uint16_t>{0x1800});
  // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(words("\x1b[", true), (std::vector<std::uint16_t>{0x011B, 0x1A5B}));
  // A lone ESC gets the caller's wait unchanged, while a sequence already begun is given longer
  // for its remaining bytes to arrive.
  EXPECT_EQ(host::keyquietms("\x1b", 25), 25);
  EXPECT_GT(host::keyquietms("\x1b[1;", 25), 25);
}

TEST(KeyDecode, RunsOfKeysAndEscapes) {
  EXPECT_EQ(words("ab\x1b[A\x1b\x1b[B\r"),
            (std::vector<std::uint16_t>{0x1E61, 0x3062, 0x4800, 0x011B, 0x5000, 0x1C0D}));
  // Unknown sequences and terminal answers vanish without a key.
  EXPECT_EQ(words("\x1b[?1;2c\x1b[99~x"), std::vector<std::uint16_t>{0x2D78});
  // A runaway sequence is dropped rather than held for ever.
  std::string runaway = "\x1b[" + std::string(100, '1');
  // Quiet is false here, so it must be the length of the 102 bytes, not the passing of time, that
  // makes the decoder let go.
  EXPECT_GT(keydecode(runaway, false).used, 0u);
}

// Reports count columns and rows from 1, the results from 0, so 10;5 becomes column 9, row 4. In
// the button code 32 marks motion: 35 is 32 + 3, a move with no button, hence -1. Wheel code 64 is
// expected as motion without a button too. The last two rows use the older form of three bytes,
// each raised by 32: "!" is 33, so position 1, which becomes 0.
TEST(KeyDecode, SgrMouseReports) {
  struct MouseCase {
    std::string bytes;
    int button;
    bool down, motion;
    int col, row;
  };
  for (const MouseCase& m : std::vector<MouseCase>{
           {"\x1b[<0;10;5M", 0, true, false, 9, 4},
           {"\x1b[<0;10;5m", 0, false, false, 9, 4},
           {"\x1b[<2;1;1M", 1, true, false, 0, 0},
           {"\x1b[<35;40;12M", -1, true, true, 39, 11},
           {"\x1b[<32;40;12M", 0, true, true, 39, 11},
           {"\x1b[<64;3;3M", -1, true, true, 2, 2},
           {"\x1b[M !!", 0, true, false, 0, 0},
           {"\x1b[M#!!", -1, false, false, 0, 0},
       }) {
    Decoded d = keydecode(m.bytes, false);
    ASSERT_EQ(d.inputs.size(), 1u) << testing::PrintToString(m.bytes);
    const auto& r = d.inputs[0].mouse;
    EXPECT_EQ(d.inputs[0].kind, Input::Kind::mouse);
    EXPECT_EQ(r.button, m.button) << testing::PrintToString(m.bytes);
    EXPECT_EQ(r.motion, m.motion) << testing::PrintToString(m.bytes);
    // The down value in the motion rows of the table is not compared, so those rows promise
    // nothing about it.
    if (!m.motion) {
      EXPECT_EQ(r.down, m.down) << testing::PrintToString(m.bytes);
    }
    EXPECT_EQ(r.col, m.col);
    EXPECT_EQ(r.row, m.row);
  }
}

// Whatever the terminal sends, the decoder keeps moving: with the quiet
// time passed every byte is used, so nothing is held for ever.
TEST(KeyDecode, AnyBytesAreUsedUpOnceQuiet) {
  // The fixed seed and plain remainders, in place of a library distribution, give the same byte
  // strings on every run and platform, so a failure can be repeated.
  std::mt19937 random(1991);
  const std::string alphabet = "\x1b[O;<0123456789~^$@ABCDHFPQRSMmuZabcd\xc3\xa9\xe2\x80\xff\x7f\r";
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    std::size_t length = random() % 24;
    for (std::size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    std::string pending;
    for (std::size_t at = 0; at < bytes.size();) {
      std::size_t n = 1 + random() % 5;
      pending += bytes.substr(at, n);
      at += n;
      Decoded d = keydecode(pending, false);
      // Must come before the erase, which would quietly clamp a count that is too large and hide
      // the error.
      ASSERT_LE(d.used, pending.size());
      pending.erase(0, d.used);
    }
    // One quiet call has to use up everything, including an empty remainder, where 0 bytes used is
    // the right answer.
    EXPECT_EQ(keydecode(pending, true).used, pending.size()) << testing::PrintToString(bytes);
  }
}

}  // namespace
