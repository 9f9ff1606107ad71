// Key comparison by key type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "btree/keys.h"

namespace {

// Pads a short string with NULs up to the field length and cuts a longer one off. A string as long
// as the field, such as ABCD in 4 bytes, therefore ends without a NUL, and the comparison has to
// stop at the length.
std::vector<std::uint8_t> text(const std::string& s, std::size_t len) {
  std::vector<std::uint8_t> k(len, 0);
  for (std::size_t i = 0; i < s.size() && i < len; ++i) k[i] = static_cast<std::uint8_t>(s[i]);
  return k;
}
// Stores the low byte first: 1234 (0x04D2) in 2 bytes gives D2 04. At most four bytes come from v,
// and the rest of a longer key stay zero.
std::vector<std::uint8_t> le(std::uint32_t v, std::size_t len) {
  std::vector<std::uint8_t> k(len, 0);
  for (std::size_t i = 0; i < len && i < 4; ++i) k[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
  return k;
}

struct Case {
  const char* what;
  int type;
  std::vector<std::uint8_t> a;
  std::vector<std::uint8_t> b;
  // Just -1, 0 or 1, since the size of a nonzero result is not checked here.
  int sign;  // of keyCompare(a, b)
};

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(KeyCompare, EveryTypeOrdersByItsRule) {
  const Case cases[] = {
      {"type 1 ignores the case of a-z", 1, text("smith", 8), text("SMITH", 8), 0},
      {"type 0 puts upper case below lower", 0, text("SMITH", 8), text("smith", 8), -1},
      {"type 1 folds a, the first letter", 1, text("a", 4), text("A", 4), 0},
      {"type 1 folds z, the last letter", 1, text("zz", 4), text("ZZ", 4), 0},
      {"type 1 folds only a-z", 1, text("\x84", 4), text("\x8E", 4), -1},
      {"type 1 leaves ` before a", 1, text("`", 4), text("@", 4), 1},
      {"type 1 leaves { after z", 1, text("{", 4), text("[", 4), 1},
      {"AB below ABC", 0, text("AB", 4), text("ABC", 4), -1},
      {"AB below ABC, folded", 1, text("ab", 4), text("ABC", 4), -1},
      {"bytes compare unsigned", 0, text("\xE9", 4), text("z", 4), 1},
      {"a full field has no NUL", 0, text("ABCD", 4), text("ABCE", 4), -1},
      {"bytes after the NUL do not count", 0, text(std::string("A\0X", 3), 4), text(std::string("A\0Y", 3), 4), 0},
      {"type 2 and others are text with case", 7, text("b", 4), text("B", 4), 1},
      {"type 3 signed words", 3, le(0xFFFF, 2), le(1, 2), -1},
      {"type 3 wraps its difference", 3, le(30000, 2), le(static_cast<std::uint32_t>(-30000) & 0xFFFF, 2), -1},
      {"type 3 equal", 3, le(1234, 2), le(1234, 2), 0},
      {"type 8 unsigned words", 8, le(65535, 2), le(1, 2), 1},
      {"type 4 unsigned longs", 4, le(0xFFFFFFFF, 4), le(0x7FFFFFFF, 4), 1},
      {"type 9 as type 4", 9, le(0x80000000, 4), le(5, 4), 1},
      {"type 4 looks at 32 bits only", 4, le(7, 6), le(7, 6), 0},
      {"the high bits of a type do not matter", 0x84, le(2, 4), le(1, 4), 1},
  };
  // Type 3 wraps in 16 bits: 30000 - (-30000) = 60000 becomes -5536, so the larger word sorts
  // first.
  for (const Case& c : cases) {
    int len = static_cast<int>(c.a.size());
    EXPECT_EQ(sign(keyCompare(len, c.a.data(), c.b.data(), c.type)), c.sign) << c.what;
    // Swapping the keys must turn the sign round. The wrapping row keeps to this, as -60000
    // becomes 5536; words exactly 32768 apart would not, since both differences wrap to -32768.
    EXPECT_EQ(sign(keyCompare(len, c.b.data(), c.a.data(), c.type)), -c.sign) << c.what << " (swapped)";
  }
}

// A number key shorter than its type's width: only its own bytes count,
// whatever follows it in memory.
TEST(KeyCompare, ANumberKeyShorterThanItsTypeLooksOnlyAtItsOwnBytes) {
  // The length stands apart from the vectors because these hold bytes beyond the key.
  struct Short {
    Case c;
    int length;
  };
  // The bytes past the length are chosen to change the result if they were read: in the last row 2
  // is above 1, but as whole words 0x0002 would be below 0xFF01.
  const Short shortkeys[] = {
      {{"1-byte type 4 key", 4, {5, 0xFF, 0xFF, 0xFF}, {5, 0, 0, 0}, 0}, 1},
      {{"3-byte type 9 key", 9, {1, 2, 3, 0xFF}, {1, 2, 4, 0}, -1}, 3},
      {{"1-byte type 3 key", 3, {1, 0xFF}, {1, 0}, 0}, 1},
      {{"1-byte type 8 key", 8, {2, 0}, {1, 0xFF}, 1}, 1},
  };
  for (const auto& [c, len] : shortkeys) {
    EXPECT_EQ(sign(keyCompare(len, c.a.data(), c.b.data(), c.type)), c.sign) << c.what;
    EXPECT_EQ(sign(keyCompare(len, c.b.data(), c.a.data(), c.type)), -c.sign) << c.what << " (swapped)";
  }
}

// Checks the value itself, which the tables above reduce to its sign.
TEST(KeyCompare, TypeThreeGivesTheWrappedDifference) {
  std::vector<std::uint8_t> a = le(5, 2);
  std::vector<std::uint8_t> b = le(2, 2);
  EXPECT_EQ(keyCompare(2, a.data(), b.data(), 3), 3);
  EXPECT_EQ(keyCompare(2, b.data(), a.data(), 3), -3);
}

}  // namespace
