#include "btree/traverse.h"

#include <array>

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

// In a node above the cursor's: the first key beyond curkey in the step's
// direction, or -1 when the node holds none.
int stepwithin(const KeyOrder& cmp, const NodeBytes& node, const std::uint8_t* curkey, bool forward) {
  if (forward) {
    int j = 0;
    while (j < node.count() && cmp(node.key(j), curkey) <= 0) ++j;
    return j < node.count() ? j : -1;
  }
  int j = node.count() - 1;
  while (j >= 0 && cmp(node.key(j), curkey) >= 0) --j;
  return j;
}

// From a leaf's last key a step goes on to a key of an ancestor, the
// parent's next one when it has one: that key's record is wanted soon, and
// the leaf after it soon after. Both are asked of the file ahead of time,
// the parent looked at where the cache holds it, without using it. The
// record, or 0 when the parent has no next key or is not at hand.
RecNo beyondleaf(int slot, const KeyOrder& cmp, const std::uint8_t* key) {
  const BtFileHeader& h = lioHeader(slot);
  if (h.depth < 2 || h.depth > bt::maxdepth) return 0;
  const std::uint8_t* buf = cacheHeld(slot, static_cast<RecNo>(h.curpath[static_cast<std::size_t>(h.depth - 2)]));
  if (!buf) return 0;
  const NodeBytes parent{buf, h.itemlen};
  const int j = stepwithin(cmp, parent, key, true);
  if (j < 0) return 0;
  lioPrefetch(slot, parent.child(j));
  return parent.rec(j);
}

// The records the steps forward after one onto entry pos of `node` give,
// for the cursor's hints (none where node is not a leaf).
StepAhead aheadof(int slot, const KeyOrder& cmp, const NodeBytes& node, int pos) {
  StepAhead a;
  const int count = node.count();
  if (!node.leaf() || pos < 0 || pos >= count) return a;
  // The one after the next is asked for two steps ahead, so that the step
  // between covers the read's wait; the next one only where the leaf was
  // just entered, as nothing asked for it before.
  if (pos + 2 < count) a.soon = node.rec(pos + 2);
  else if (pos + 2 == count) a.soon = beyondleaf(slot, cmp, node.key(pos + 1));
  if (pos == 0 && count > 1) a.next = node.rec(1);
  return a;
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

RecNo step(int slot, std::uint8_t* out, bool forward) {
  if (!lioValid(slot)) return -1;
  BtFileHeader& h = lioHeader(slot);
  if (h.nkeys == 0) return 0;
  const KeyOrder cmp = lioKeyOrder(slot);
  Key old{};
  std::copy(h.curkey.begin(), h.curkey.end(), old.begin());
  // In place, not unpacked: a step reads nodes only, and loads nothing
  // after the node it takes its key from.
  RecNo n = cursorNode(slot);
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
      if (!(node = nodBytes(slot, cursorNode(slot))).buf) return released(-1);
      pos = stepwithin(cmp, node, old.data(), forward);
      if (pos >= 0) break;
    }
  }
  const std::uint8_t* key = node.key(pos);
  int r = cmp(key, old.data());
  if (forward ? r <= 0 : r >= 0) return released(-1);
  setCurkey(slot, key);
  lioSetCursorOnKey(slot, true, node.rec(pos));
  lioSetCursorHint(slot, pos, forward ? aheadof(slot, cmp, node, pos) : StepAhead{});
  keyOut(slot, key, out);
  return released(node.rec(pos));
}

}  // namespace

RecNo lioNext(int slot, std::uint8_t* out) { return step(slot, out, true); }

RecNo lioPrev(int slot, std::uint8_t* out) { return step(slot, out, false); }
