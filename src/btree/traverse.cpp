#include "btree/traverse.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "btree/keys.h"
#include "btree/nodecache.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "btree/search.h"

using namespace bt::detail;

namespace {

using Key = std::array<std::uint8_t, bt::maxkeylen + 2>;

// Down from the node at the end of the cursor path to its outermost leaf:
// leftmost for a step forward, rightmost for a step back; buf nullptr on
// failure.
NodeBytes descend(int slot, NodeBytes node, RecNo child, bool forward) {
  while (child != 0) {
    if (!cursorAppend(slot, child)) return NodeBytes{};
    node = nodBytes(slot, child);
    if (!node.buf) return node;
    child = forward ? node.child0() : node.child(node.count() - 1);
  }
  return node;
}

// At the end of the index: the outermost key, which must be the cursor's
// own key when the cursor stood on a key.
RecNo atend(int slot, const Key& old, std::uint8_t* out, bool forward) {
  bool onkey = lioCursorOnKey(slot);
  RecNo r = forward ? lioLast(slot, out) : lioFirst(slot, out);
  if (r < 0) return -1;
  if (onkey && lioKeyCmp(slot, lioHeader(slot).curkey.data(), old.data()) != 0) return -1;
  return r;
}

RecNo step(int slot, std::uint8_t* out, bool forward, Wanted* wanted) {
  if (!lioValid(slot)) return -1;
  BtFileHeader& h = lioHeader(slot);
  if (h.nkeys == 0) return 0;
  const KeyOrder cmp = keyOrderOf(h);
  // What the last step left, before this one clears it.
  const StepAhead before = wanted ? lioCursorAhead(slot) : StepAhead{};
  // A copy of constant size: inline stores, not a call.
  Key old;
  static_assert(sizeof h.curkey < sizeof old);
  std::memcpy(old.data(), h.curkey.data(), sizeof h.curkey);
  old[sizeof h.curkey] = 0;
  // In place, not unpacked: a step reads nodes only, and loads nothing
  // after the node it takes its key from.
  RecNo n = cursorNode(h);
  NodeBytes node = n == 0 ? NodeBytes{} : nodBytes(slot, n);
  if (!node.buf) return released(-1);
  int pos = -1;
  // The last key not above the cursor's (first not below, stepping back):
  // the cursor's own key where the last step left it, else searched for.
  // Stored keys are never equal, so an equal key at the hint is that key.
  int i = lioCursorPos(slot);
  if (i < 0 || i >= node.count() || cmp(node.key(i), old.data()) != 0) {
    i = forward ? node.count() - 1 : 0;
    if (forward)
      while (i >= 0 && cmp(node.key(i), old.data()) > 0) --i;
    else
      while (i < node.count() && cmp(node.key(i), old.data()) < 0) ++i;
  }
  bool internal = !node.leaf();
  if (internal && (!forward || i >= 0)) {
    RecNo child = forward ? node.child(i) : (i == 0 ? node.child0() : node.child(i - 1));
    if (!(node = descend(slot, node, child, forward)).buf) return released(-1);
    pos = forward ? 0 : node.count() - 1;
  } else if (forward ? i < node.count() - 1 : i > 0) {
    pos = forward ? i + 1 : i - 1;
  } else {
    for (;;) {
      h.depth -= 1;
      if (h.depth == 0) return released(atend(slot, old, out, forward));
      if (!(node = nodBytes(slot, cursorNode(h))).buf) return released(-1);
      pos = keyBeyond(cmp, node, old.data(), forward);
      if (pos >= 0) break;
    }
  }
  const std::uint8_t* key = node.key(pos);
  int r = cmp(key, old.data());
  if (forward ? r <= 0 : r >= 0) return released(-1);
  setCurkey(h, key);
  const RecNo rec = node.rec(pos);
  if (wanted)
    lioSetCursorAt(slot, rec, pos, lioAheadOf(slot, cmp, node, cursorNode(h), pos, before, *wanted));
  else
    lioSetCursorAt(slot, rec, pos);
  keyOut(slot, key, out);
  return released(rec);
}

}  // namespace

RecNo lioNext(int slot, std::uint8_t* out) { return step(slot, out, true, nullptr); }

RecNo lioPrev(int slot, std::uint8_t* out) { return step(slot, out, false, nullptr); }

RecNo lioNextAhead(int slot, std::uint8_t* out, Wanted& wanted) { return step(slot, out, true, &wanted); }
