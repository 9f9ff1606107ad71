// Little-endian fields: the low byte first, at any address.
#include "base/lebytes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(LeBytes, LowByteFirstAtAnyAddress) {
  // 0xAA and 0xBB are guards: the 32-bit field fills offsets 1 to 4, so a read one byte off would
  // pick one up.
  const std::array<std::uint8_t, 6> bytes{0xAA, 0x01, 0x02, 0x03, 0x84, 0xBB};
  EXPECT_EQ(le::get16(bytes.data() + 1), 0x0201);
  EXPECT_EQ(le::get32(bytes.data() + 1), 0x84030201u);
  // Bytes 03 84 have the sign bit set: 0x8403 is 33795, less 65536 gives -31741.
  EXPECT_EQ(le::gets16(bytes.data() + 3), static_cast<std::int16_t>(0x8403));
}

TEST(LeBytes, WritesTouchOnlyTheirField) {
  std::array<std::uint8_t, 8> bytes{};
  // The filler must survive at offsets 0 and 7, on either side of the two adjacent fields.
  bytes.fill(0xEE);
  le::put32(bytes.data() + 1, 0x11223344u);
  le::put16(bytes.data() + 5, 0xA1B2);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0xEE, 0x44, 0x33, 0x22, 0x11, 0xB2, 0xA1, 0xEE}));
}

TEST(LeBytes, SignedWordsRoundTrip) {
  std::array<std::uint8_t, 2> bytes{};
  for (int v : {-32768, -2, -1, 0, 1, 32767}) {
    le::put16(bytes.data(), static_cast<unsigned>(v));
    EXPECT_EQ(le::gets16(bytes.data()), v);
  }
  le::put16(bytes.data(), static_cast<unsigned>(-2));
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 2>{0xFE, 0xFF}));
}

}  // namespace
