// Searching one index: descents by key, the first and last keys, and the
// cursor each index keeps in its header (curpath, depth, curkey).
#pragma once

#include <cstdint>

#include "btree/format.h"
#include "btree/keys.h"
#include "btree/nodeimage.h"
#include "btree/records.h"

// Record number of the key found (search mode, n = 0) or inserted (n != 0);
// 0 when not found; -1 on failure.
RecNo lioSearch(int slot, const std::uint8_t* key, RecNo n);
// Record number of the key (the first duplicate), 0 when absent; -1 failure.
RecNo lioFind(int slot, const std::uint8_t* key);
// First key not below `key`, else the last key; copies it to `out` (when given).
RecNo lioFindGE(int slot, const std::uint8_t* key, std::uint8_t* out);
// n when the index holds `key` for record n, else 0; the cursor is then on it.
RecNo lioFindRec(int slot, const std::uint8_t* key, RecNo n);
RecNo lioFirst(int slot, std::uint8_t* out);
RecNo lioLast(int slot, std::uint8_t* out);

namespace bt::detail {

// Where a binary search in a node ended: the key at mid, or high the last
// key below the search key (-1 when none).
struct Probe {
  bool found = false;
  int mid = 0;
  int high = -1;
};

// Compare(key) gives search key <=> key; keyat(i) is key i of `count`.
template <class KeyAt, class Compare>
Probe probekeys(int count, KeyAt keyat, Compare cmp) {
  Probe p;
  int low = 0;
  int high = count - 1;
  int r = 1;
  while (low <= high) {
    p.mid = (low + high) / 2;
    r = cmp(keyat(p.mid));
    high = r <= 0 ? p.mid - 1 : high;
    low = r >= 0 ? p.mid + 1 : low;
  }
  p.found = count > 0 && r == 0;
  p.high = high;
  return p;
}

template <class Compare>
Probe probe(const NodeImage& node, Compare cmp) {
  return probekeys(node.count, [&](int i) { return node.e[i].key; }, cmp);
}

template <class Compare>
Probe probe(const NodeBytes& node, Compare cmp) {
  return probekeys(node.count(), [&](int i) { return node.key(i); }, cmp);
}

// The subtree a search continues in after a probe that did not find the key.
inline RecNo subtree(const NodeImage& node, int high) {
  return high < 0 ? node.child0 : node.e[high].child;
}
inline RecNo subtree(const NodeBytes& node, int high) { return high < 0 ? node.child0() : node.child(high); }

// In a node above the cursor's: the first key beyond curkey in the step's
// direction, or -1 when the node holds none.
int keyBeyond(const KeyOrder& cmp, const NodeBytes& node, const std::uint8_t* curkey, bool forward);

void cursorClear(int slot);
// Appends a node to the cursor path; false when the path is full (a tree
// deeper than 10 levels, or a cycle). Inline, as the next: every step and
// search level asks.
inline bool cursorAppend(int slot, RecNo n) {
  BtFileHeader& h = lioHeader(slot);
  if (h.depth < 0 || h.depth >= bt::maxdepth) return false;
  h.curpath[static_cast<std::size_t>(h.depth++)] = static_cast<std::uint32_t>(n);
  return true;
}
// The last node of the cursor path, 0 when the path is empty or broken.
inline RecNo cursorNode(const BtFileHeader& h) {
  if (h.depth < 1 || h.depth > bt::maxdepth) return 0;
  return static_cast<RecNo>(h.curpath[static_cast<std::size_t>(h.depth - 1)]);
}
inline RecNo cursorNode(int slot) { return cursorNode(lioHeader(slot)); }
void setCurkey(BtFileHeader& h, const std::uint8_t* key);
inline void setCurkey(int slot, const std::uint8_t* key) { setCurkey(lioHeader(slot), key); }
// Copies a stored key to a caller's buffer (nullptr: none) without its suffix.
void keyOut(int slot, const std::uint8_t* key, std::uint8_t* out);
// Search mode for a stored key as given (its suffix included).
RecNo searchStored(int slot, const std::uint8_t* storedkey);
// Ends an index operation: releases the node images, gives the result.
inline RecNo released(RecNo result) {
  nodRelease();
  return result;
}

}  // namespace bt::detail
