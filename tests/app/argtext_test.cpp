// Bytes shown in message lines: control bytes and what is no UTF-8
// escaped, printable UTF-8 kept, long values cut on a character.
#include <gtest/gtest.h>

#include "app/argtext.h"

TEST(ArgText, ControlBytesAndBrokenUtf8AreEscaped) {
  const struct {
    std::string bytes, shown;
  } cases[] = {
      {"plain text", "plain text"},
      {"\x1b[2J", "\\x1b[2J"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x7f", "\\x7f"},
      {"\xc3\xa4 \xe2\x94\x80 \xf0\x9f\x93\x85", "\xc3\xa4 \xe2\x94\x80 \xf0\x9f\x93\x85"},  // a, box line, emoji
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},            // C1 CSI in UTF-8
      {"\xc2\xa0", "\xc2\xa0"},                     // the first printable past C1
      {"\xc0\xaf", "\\xc0\\xaf"},                   // overlong
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},          // overlong in three bytes
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xe2\x94", "\\xe2\\x94"},                   // cut short
      {"\xff\xfe", "\\xff\\xfe"},
  };
  for (const auto& c : cases) EXPECT_EQ(shownline(c.bytes), c.shown) << c.shown;
}

TEST(ArgText, LongValuesAreCutOnACharacter) {
  EXPECT_EQ(shownvalue("abcdef", 6), "abcdef") << "as long as allowed: whole";
  EXPECT_EQ(shownvalue("abcdefg", 6), "abcdef...");
  EXPECT_EQ(shownvalue("\xc3\xa4\xc3\xa4\xc3\xa4", 2), "\xc3\xa4\xc3\xa4...") << "characters, not bytes";
  EXPECT_EQ(shownvalue("\x1b\x1b\x1b", 2), "\\x1b\\x1b...") << "an escape is one character";
  EXPECT_EQ(shownvalue(std::string(300, 'v')), std::string(60, 'v') + "...");
  EXPECT_EQ(shownvalue(""), "");
}
