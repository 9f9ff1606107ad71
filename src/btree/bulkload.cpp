#include "btree/bulkload.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

#include "btree/keys.h"
#include "btree/records.h"
#include "btree/search.h"

using namespace bt::detail;

namespace {

// One level of the tree being built: its keys in order, and for an upper
// level the nodes below, children[j] left of key j and children[j + 1]
// right of it (empty for the leaves).
struct Level {
  std::vector<std::uint32_t> items;  // positions in the key store
  std::vector<RecNo> children;
};

// How many nodes a level of m keys takes: full nodes with one key going up
// between each two, so every node but the root gets 7 to 14 keys.
std::size_t nodesfor(std::size_t m) { return m <= bt::maxkeys ? 1 : (m + 1 + bt::maxkeys) / (bt::maxkeys + 1); }

}  // namespace

BulkLoad::BulkLoad(int s)
    : slot(s), keylen(lioKeyLen(s)), itemlen(lioHeader(s).itemlen) {}

bool BulkLoad::suits() const {
  const BtFileHeader& h = lioHeader(slot);
  return lioValid(slot) && (h.filetype & 0x0F) != 3 && h.filetype != bt::datatype && h.nkeys == 0 &&
         h.nrecs == 0 && h.root == 0;
}

bool BulkLoad::add(const std::uint8_t* key, RecNo n) {
  try {
    keys.insert(keys.end(), key, key + keylen);
    keys.resize(keys.size() + static_cast<std::size_t>(itemlen - keylen), 0);
    recs.push_back(n);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int BulkLoad::finish() {
  try {
    return write();
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

namespace {

// Types whose keys compare as unsigned numbers of the first two or four bytes.
int numberwidth(int type) {
  switch (type & 0x0F) {
    case 4:
    case 9: return 4;
    case 8: return 2;
    default: return 0;
  }
}

}  // namespace

bool BulkLoad::numbered(int type) const { return numberwidth(type) != 0; }

// Numbers sort as 64-bit values, the number above the position it came in:
// equal numbers stay in the order they came, without a stable sort.
std::vector<std::uint32_t> BulkLoad::numericorder(int type) const {
  const auto width = static_cast<std::size_t>(std::min(numberwidth(type), keylen));
  std::vector<std::uint64_t> sortable(recs.size());
  for (std::uint32_t i = 0; i < sortable.size(); ++i) {
    std::uint8_t bytes[4] = {};
    std::memcpy(bytes, keys.data() + static_cast<std::size_t>(i) * itemlen, width);
    sortable[i] = static_cast<std::uint64_t>(le::get32(bytes)) << 32 | i;
  }
  std::sort(sortable.begin(), sortable.end());
  std::vector<std::uint32_t> order(sortable.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<std::uint32_t>(sortable[j]);
  return order;
}

std::vector<std::uint32_t> BulkLoad::textorder(int type) const {
  std::vector<std::uint32_t> order(recs.size());
  std::iota(order.begin(), order.end(), 0u);
  auto key = [&](std::uint32_t i) { return keys.data() + static_cast<std::size_t>(i) * itemlen; };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return keyCompare(keylen, key(a), key(b), type) < 0; });
  return order;
}

int BulkLoad::write() {
  BtFileHeader& h = lioHeader(slot);
  const std::size_t n = recs.size();
  auto key = [&](std::uint32_t i) { return keys.data() + static_cast<std::size_t>(i) * itemlen; };
  // Equal keys keep the order they came in, which is the order of their
  // sequence numbers.
  std::vector<std::uint32_t> order = numbered(h.filetype) ? numericorder(h.filetype) : textorder(h.filetype);
  if (h.dups == 1) {
    // A key that meets an equal one already in takes the next number; the
    // numbers go out in the order the keys came.
    std::vector<bool> repeated(n, false);
    for (std::size_t j = 1; j < n; ++j)
      repeated[order[j]] = keyCompare(keylen, key(order[j - 1]), key(order[j]), h.filetype) == 0;
    for (std::uint32_t i = 0; i < n; ++i)
      if (repeated[i]) {
        h.dupseq += 1;
        put24be(key(i) + keylen, static_cast<RecNo>(h.dupseq & 0xFFFFFF));
      }
  }
  const int recsize = h.recsize;
  std::vector<std::uint8_t> node(static_cast<std::size_t>(recsize));
  RecNo next = 1;
  Level level{order, {}};
  RecNo root = 0;
  while (!level.items.empty()) {
    const std::size_t m = level.items.size();
    const std::size_t count = nodesfor(m);
    const std::size_t inkeys = m - (count - 1);
    Level up;
    std::size_t at = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t c = inkeys / count + (k < inkeys % count ? 1 : 0);
      if (next > bt::maxrecno) return -1;
      std::fill(node.begin(), node.end(), 0);
      node[0] = static_cast<std::uint8_t>(c);
      const bool leaf = level.children.empty();
      put24be(node.data() + 1, leaf ? 0 : level.children[at]);
      for (std::size_t i = 0; i < c; ++i) {
        std::uint8_t* e = node.data() + bt::entryoffset(itemlen, static_cast<int>(i));
        const std::uint32_t item = level.items[at + i];
        std::memcpy(e, key(item), static_cast<std::size_t>(itemlen));
        put24be(e + itemlen, leaf ? 0 : level.children[at + i + 1]);
        put24be(e + itemlen + 3, recs[item]);
      }
      if (lioWrite(slot, next, node.data()) != recsize) return -1;
      up.children.push_back(next++);
      at += c;
      if (k + 1 < count) up.items.push_back(level.items[at++]);
    }
    root = up.children.back();
    if (up.items.empty()) break;
    level = std::move(up);
  }
  h.nrecs = static_cast<std::uint32_t>(next - 1);
  h.nkeys = static_cast<std::uint32_t>(n);
  h.root = static_cast<std::uint32_t>(root);
  cursorClear(slot);
  return 0;
}
