/*
 * Orders index keys by the rule in the low four bits of the type: folded text, exact text or
 * little-endian numbers. In an index with duplicates a three-byte suffix follows the key and
 * decides only between equal keys. The insert comparison also changes state: it can number the
 * search key from the header's dupseq.
 */
#include "btree/keys.h"

#include <algorithm>
#include <cstring>

#include "btree/format.h"
#include "btree/records.h"

using namespace bt::detail;

namespace {

int sign(long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Copies a text key up to its first NUL, turning a-z into A-Z when folding.
void textcopy(std::uint8_t* out, const std::uint8_t* key, int length, bool fold) {
  for (int i = 0; i < length && key[i] != 0; ++i) {
    std::uint8_t c = key[i];
    out[i] = fold && c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
  }
}

// Both buffers start zeroed, so a key that ends early is the lower one: ab sorts below abc. Bytes
// after the first NUL have no effect, nor do those past the 79th.
int textcompare(int length, const std::uint8_t* a, const std::uint8_t* b, bool fold) {
  std::uint8_t x[80] = {};
  std::uint8_t y[80] = {};
  length = std::clamp(length, 0, 79);
  textcopy(x, a, length, fold);
  textcopy(y, b, length, fold);
  for (int i = 0; i < length; ++i) {
    if (x[i] != y[i]) return x[i] > y[i] ? 1 : -1;
    if (x[i] == 0) return 0;
  }
  return 0;
}

// A number key read as little-endian; a key shorter than its type's width
// is zero-extended, so that nothing past the key's own bytes is looked at.
template <int width>
[[gnu::always_inline]] inline std::uint32_t number(const std::uint8_t* key, int length) {
  std::uint8_t bytes[4] = {};
  if (length >= width)
    std::memcpy(bytes, key, width);
  else
    std::memcpy(bytes, key, static_cast<std::size_t>(std::max(length, 0)));
  return le::get32(bytes);
}

int suffixcompare(const std::uint8_t* a, const std::uint8_t* b) {
  return sign(static_cast<long>(get24be(a)) - get24be(b));
}

// keyCompare's body, inlined into the comparisons of a step or search.
[[gnu::always_inline]] inline int compare(int length, const std::uint8_t* a, const std::uint8_t* b, int type) {
  switch (type & 0x0F) {
    case 3:
      // The difference is cut to 16 bits and read as signed: 0xFFFF against 1 gives -2, while type
      // 8 takes the same bytes as unsigned and gives 1.
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(number<2>(a, length) - number<2>(b, length)));
    case 4:
    case 9: return sign(static_cast<long>(number<4>(a, length)) - static_cast<long>(number<4>(b, length)));
    case 8: return sign(static_cast<long>(number<2>(a, length)) - static_cast<long>(number<2>(b, length)));
    case 1: return textcompare(length, a, b, true);
    default: return textcompare(length, a, b, false);
  }
}

}  // namespace

int keyCompare(int length, const std::uint8_t* a, const std::uint8_t* b, int type) {
  return compare(length, a, b, type);
}

KeyOrder lioKeyOrder(int slot) { return keyOrderOf(lioHeader(slot)); }

int KeyOrder::whole(const std::uint8_t* a, const std::uint8_t* b) const {
  int r = compare(length, a, b, type);
  if (!suffixed || r != 0) return r;
  return suffixcompare(a + length, b + length);
}

int lioKeyCmp(int slot, const std::uint8_t* a, const std::uint8_t* b) { return lioKeyOrder(slot)(a, b); }

int lioKeyCmpInsert(int slot, std::uint8_t* searchkey, const std::uint8_t* b) {
  BtFileHeader& h = lioHeader(slot);
  int len = lioKeyLen(slot);
  // With dupseq at 6, the first equal key raises it to 7, writes 00 00 07 behind the search key
  // and returns 1. The next equal key then meets a suffix other than 0 and is ranked by lioKeyCmp,
  // so one insertion does not take a number at every level.
  if (h.dups == 1 && keyCompare(len, searchkey, b, h.filetype) == 0 &&
      get24be(searchkey + len) == 0) {
    h.dupseq += 1;
    put24be(searchkey + len, static_cast<RecNo>(h.dupseq & 0xFFFFFF));
    return 1;
  }
  return lioKeyCmp(slot, searchkey, b);
}
