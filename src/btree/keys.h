// Key comparison for every key type, and of stored keys with their
// duplicate sequence suffix.
#pragma once

#include <cstdint>

#include "btree/fileheader.h"
#include "btree/format.h"

// Negative, 0 or positive as key a is below, equal to or above key b
// (length without suffix; the low four bits of type choose the rule).
int keyCompare(int length, const std::uint8_t* a, const std::uint8_t* b, int type);
// The same for two stored keys of the index in `slot`, suffix included.
int lioKeyCmp(int slot, const std::uint8_t* a, const std::uint8_t* b);
// lioKeyCmp with the index's header read once, for the many comparisons of
// one operation (which must not change the key length, type or dups).
struct KeyOrder {
  int length = 0;  // without suffix
  int type = 0;
  bool suffixed = false;
  bool word = false;  // a 32-bit unsigned key: compared here, inline
  int operator()(const std::uint8_t* a, const std::uint8_t* b) const {
    if (!word) return whole(a, b);
    const std::uint32_t x = le::get32(a);
    const std::uint32_t y = le::get32(b);
    // Without branches on the key bytes: a search's comparisons go either
    // way at random, which a predicted branch pays for.
    const int r = static_cast<int>(x > y) - static_cast<int>(x < y);
    return r != 0 || !suffixed ? r : whole(a, b);
  }
  int whole(const std::uint8_t* a, const std::uint8_t* b) const;
};
KeyOrder lioKeyOrder(int slot);
// The same from the index's header, for a caller that holds it: inline, as
// every step and search asks. The key length is lioKeyLen's.
inline KeyOrder keyOrderOf(const BtFileHeader& h) {
  const int length = h.dups == 1 && h.filetype != bt::datatype ? h.itemlen - bt::suffixlen : h.itemlen;
  const bool word = ((h.filetype & 0x0F) == 4 || (h.filetype & 0x0F) == 9) && length >= 4;
  return KeyOrder{length, h.filetype, h.dups == 1, word};
}
// Insert mode: a search key with suffix 0 that meets an equal key takes the
// index's next sequence number and counts as the greater.
int lioKeyCmpInsert(int slot, std::uint8_t* searchkey, const std::uint8_t* b);
