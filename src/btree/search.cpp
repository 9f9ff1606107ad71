#include "btree/search.h"

#include <algorithm>
#include <cstring>

#include "btree/insert.h"
#include "btree/keys.h"
#include "btree/records.h"
#include "btree/traverse.h"

using namespace bt::detail;

namespace bt::detail {

}  // namespace bt::detail

namespace {

// The cursor key's 21 bytes cleared in whole words, not through a call:
// every search and step does it.
void clearkey(BtFileHeader& h) {
  static_assert(sizeof h.curkey == 21);
  constexpr std::uint64_t zero = 0;
  std::memcpy(h.curkey.data(), &zero, 8);
  std::memcpy(h.curkey.data() + 8, &zero, 8);
  std::memcpy(h.curkey.data() + 13, &zero, 8);
}

}  // namespace

namespace bt::detail {

void cursorClear(int slot) {
  lioSetCursorOnKey(slot, false);
  BtFileHeader& h = lioHeader(slot);
  h.curpath.fill(0);
  clearkey(h);
  h.depth = 0;
}

void setCurkey(BtFileHeader& h, const std::uint8_t* key) {
  clearkey(h);
  // The common 4-byte key as a word, without a call: every step sets it.
  if (h.itemlen == 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, key, 4);
    std::memcpy(h.curkey.data(), &word, 4);
    return;
  }
  std::memcpy(h.curkey.data(), key, static_cast<std::size_t>(std::clamp(h.itemlen, 0, bt::maxkeylen)));
}

int keyBeyond(const KeyOrder& cmp, const NodeBytes& node, const std::uint8_t* curkey, bool forward) {
  if (forward) {
    int j = 0;
    while (j < node.count() && cmp(node.key(j), curkey) <= 0) ++j;
    return j < node.count() ? j : -1;
  }
  int j = node.count() - 1;
  while (j >= 0 && cmp(node.key(j), curkey) >= 0) --j;
  return j;
}

void keyOut(int slot, const std::uint8_t* key, std::uint8_t* out) {
  if (out) std::memcpy(out, key, static_cast<std::size_t>(std::max(lioKeyLen(slot), 0)));
}

RecNo searchStored(int slot, const std::uint8_t* storedkey) {
  BtFileHeader& h = lioHeader(slot);
  std::array<std::uint8_t, bt::maxkeylen + 2> skey{};
  std::memcpy(skey.data(), storedkey, static_cast<std::size_t>(h.itemlen));
  cursorClear(slot);
  h.curpath[0] = h.root;
  h.depth = 1;
  // An index without nodes has no keys and no children.
  RecNo b = h.nrecs == 0 ? 0 : static_cast<RecNo>(h.root);
  if (h.nrecs != 0 && b == 0) return -1;
  const KeyOrder cmp = keyOrderOf(h);
  // In place: each level is used up before the next is read, and a search
  // looks at a few keys of each node only.
  while (b != 0) {
    const NodeBytes node = nodBytes(slot, b);
    if (!node.buf) return -1;
    Probe p = probe(node, [&](const std::uint8_t* k) { return cmp(skey.data(), k); });
    if (p.found) {
      setCurkey(h, skey.data());
      lioSetCursorAt(slot, node.rec(p.mid), p.mid);
      return node.rec(p.mid);
    }
    b = subtree(node, p.high);
    if (b != 0 && !cursorAppend(slot, b)) return -1;
  }
  setCurkey(h, skey.data());
  lioSetCursorOnKey(slot, false);
  return 0;
}

}  // namespace bt::detail

namespace {

// The search key of a search: the key with a zero suffix in an index with duplicates.
std::array<std::uint8_t, bt::maxkeylen + 2> searchkey(int slot, const std::uint8_t* key) {
  std::array<std::uint8_t, bt::maxkeylen + 2> skey{};
  std::memcpy(skey.data(), key, static_cast<std::size_t>(lioKeyLen(slot)));
  return skey;
}

// lioFirst and lioLast: down the leftmost or rightmost children.
RecNo outermost(int slot, std::uint8_t* out, bool last) {
  if (lioHeader(slot).nkeys == 0) return 0;
  cursorClear(slot);
  RecNo n = static_cast<RecNo>(lioHeader(slot).root);
  NodeImage node;
  for (;;) {
    if (!cursorAppend(slot, n) || nodLoad(slot, n, node) != 0) return released(-1);
    RecNo next = last ? node.e[node.count - 1].child : node.child0;
    if (next == 0) break;
    n = next;
  }
  const NodeEntry& e = node.e[last ? node.count - 1 : 0];
  setCurkey(slot, e.key);
  lioSetCursorOnKey(slot, true, e.rec);
  keyOut(slot, e.key, out);
  return released(e.rec);
}

}  // namespace

RecNo lioSearch(int slot, const std::uint8_t* key, RecNo n) {
  if (!lioValid(slot)) return -1;
  if (n != 0) return searchInsert(slot, key, n);
  auto skey = searchkey(slot, key);
  return released(searchStored(slot, skey.data()));
}

RecNo lioFind(int slot, const std::uint8_t* key) {
  if (!lioValid(slot) || lioHeader(slot).nkeys == 0) return 0;
  RecNo r = lioSearch(slot, key, 0);
  if (r != 0 || !lioDups(slot)) return r;
  // The search key (suffix 0) stands before the equal keys: step onto the first.
  std::array<std::uint8_t, bt::maxkeylen + 2> found{};
  r = lioNext(slot, found.data());
  if (r < 0) return -1;
  const BtFileHeader& h = lioHeader(slot);
  // The step lands on whatever key comes next, or on the last key at the end of the index, so r
  // counts only when the key bytes match.
  return keyCompare(lioKeyLen(slot), found.data(), key, h.filetype) == 0 ? r : 0;
}

RecNo lioFindGE(int slot, const std::uint8_t* key, std::uint8_t* out) {
  if (!lioValid(slot) || lioHeader(slot).nkeys == 0) return 0;
  if (lioSearch(slot, key, 0) < 0) return -1;
  BtFileHeader& h = lioHeader(slot);
  // Key bytes only, without the suffix.
  KeyOrder cmp = lioKeyOrder(slot);
  cmp.suffixed = false;
  while (RecNo n = cursorNode(slot)) {
    const NodeBytes node = nodBytes(slot, n);
    if (!node.buf) return released(-1);
    for (int i = 0; i < node.count(); ++i)
      if (cmp(key, node.key(i)) <= 0) {
        setCurkey(slot, node.key(i));
        lioSetCursorOnKey(slot, true, node.rec(i));
        keyOut(slot, node.key(i), out);
        return released(node.rec(i));
      }
    // No key here is high enough, so the next candidate is in the parent: seeking 25 in a leaf of
    // 10 and 20, left of the parent's key 30, the climb finds 30. The shortened path then ends at
    // the node holding the cursor's key.
    h.depth -= 1;
  }
  // Every key is below the one sought: the last key.
  RecNo r = lioLast(slot, out);
  return released(r < 0 ? -1 : r);
}

RecNo lioFindRec(int slot, const std::uint8_t* key, RecNo n) {
  RecNo r = lioFind(slot, key);
  if (r <= 0) return 0;
  if (!lioDups(slot)) return r == n ? n : 0;
  std::array<std::uint8_t, bt::maxkeylen + 2> found{};
  const BtFileHeader& h = lioHeader(slot);
  while (r != n) {
    RecNo next = lioNext(slot, found.data());
    // At the end of the index lioNext gives the last key's record again: if the last two keys are
    // equal, for records 4 and 9, and n = 7, the step after 9 gives 9 and ends the loop.
    if (next <= 0 || next == r) return 0;
    if (keyCompare(lioKeyLen(slot), found.data(), key, h.filetype) != 0) return 0;
    r = next;
  }
  return n;
}

RecNo lioFirst(int slot, std::uint8_t* out) { return lioValid(slot) ? outermost(slot, out, false) : -1; }

RecNo lioLast(int slot, std::uint8_t* out) { return lioValid(slot) ? outermost(slot, out, true) : -1; }
