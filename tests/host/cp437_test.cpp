// Code page 437: the glyph of every one of the 256 codes, held against the
// C library's own IBM437 table where it has one.
#include "host/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

namespace {

// The C library's conversion of one code, or "" when it has none.
std::string libraryglyph(iconv_t cd, unsigned char c) {
  char in[1] = {static_cast<char>(c)};
  char out[8];
  char* ip = in;
  char* op = out;
  std::size_t il = 1, ol = sizeof out;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return "";
  return std::string(out, static_cast<std::size_t>(op - out));
}

std::string ours(int c) {
  std::string s;
  host::cp437utf8(static_cast<std::uint8_t>(c), s);
  return s;
}

TEST(CodePage437, PrintableAndHighCodesAgreeWithTheLibrary) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 conversion in this C library";
  for (int c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue;  // a control character to the library, a house to the PC
    EXPECT_EQ(ours(c), libraryglyph(cd, static_cast<unsigned char>(c))) << std::hex << c;
  }
  iconv_close(cd);
}

// Codes 1..31 and 127 are the PC's pictures, never control characters that
// would move the terminal's cursor; 0 shows as a blank.
TEST(CodePage437, ControlCodesArePicturesAndZeroIsBlank) {
  EXPECT_EQ(ours(0), " ");
  const std::string pictures[] = {"☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂",
                                  "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§", "▬",
                                  "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  for (int c = 1; c < 0x20; ++c) EXPECT_EQ(ours(c), pictures[c - 1]) << c;
  EXPECT_EQ(ours(0x7F), "⌂");
}

// Every code but 0 has a glyph of its own, and typing that glyph gives the
// code back.
TEST(CodePage437, EveryGlyphLeadsBackToItsCode) {
  std::set<char32_t> seen;
  for (int c = 1; c < 0x100; ++c) {
    char32_t u = host::cp437unicode(static_cast<std::uint8_t>(c));
    EXPECT_TRUE(seen.insert(u).second) << "code " << c << " shares its glyph";
    EXPECT_EQ(host::cp437fromunicode(u), c) << c;
  }
  EXPECT_EQ(host::cp437fromunicode(U'\u20AC'), -1);  // the euro sign came after the PC
}

}  // namespace
