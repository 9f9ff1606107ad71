#include "btree/readahead.h"

#include <array>

#include "btree/nodecache.h"
#include "btree/search.h"

using namespace bt::detail;

namespace {

// Asks for the records of node n's first aheadsteps entries not asked for
// yet, when it is a leaf whose entry i lies `offset` + 1 + i steps beyond
// the cursor. The node is copied, not used, so that the node cache stays
// as it is.
void leafahead(int slot, RecNo n, int offset, StepAhead& a, Wanted& w) {
  std::array<std::uint8_t, bt::maxnode> copy;
  if (n == 0 || !cachePeek(slot, n, copy.data())) return;
  const NodeBytes node{copy.data(), lioHeader(slot).itemlen};
  const int count = node.count();
  if (!node.leaf() || count < 1 || count > bt::maxkeys) return;
  for (int i = std::max(0, a.reach - offset); i < std::min(count, aheadsteps); ++i) {
    w.want(node.rec(i));
    a.reach = offset + 1 + i;
  }
}

// After a leaf's last key a walk goes on to the parent's next key, then
// into the node right of it: both noted in `a`, and the node asked for, so
// that it is at hand when the walk gets there. The parent is looked at
// where the node cache holds it, without using it.
void beyondleaf(int slot, const KeyOrder& cmp, const std::uint8_t* lastkey, StepAhead& a) {
  const BtFileHeader& h = lioHeader(slot);
  if (h.depth < 2 || h.depth > bt::maxdepth) return;
  const std::uint8_t* buf = cacheHeld(slot, static_cast<RecNo>(h.curpath[static_cast<std::size_t>(h.depth - 2)]));
  if (!buf) return;
  const NodeBytes parent{buf, h.itemlen};
  const int j = keyBeyond(cmp, parent, lastkey, true);
  if (j < 0) return;
  a.beyondrec = parent.rec(j);
  a.beyondnode = parent.child(j);
  lioPrefetch(slot, a.beyondnode);
}

}  // namespace

StepAhead lioAheadOf(int slot, const KeyOrder& cmp, const NodeBytes& node, RecNo n, int pos,
                     const StepAhead& before, Wanted& w) {
  StepAhead a;
  a.reach = std::max(0, before.reach - 1);
  const int count = node.count();
  if (pos < 0 || pos >= count) return a;
  // On a key above the leaves the walk goes down next, to the leftmost
  // leaf below the child right of it: where that child is a leaf, its keys.
  if (!node.leaf()) {
    if (a.reach < aheadsteps) leafahead(slot, node.child(pos), 0, a, w);
    return a;
  }
  // What lies beyond the leaf is looked up once, as the walk enters it.
  a.leaf = n;
  if (before.leaf == n) {
    a.beyondrec = before.beyondrec;
    a.beyondnode = before.beyondnode;
  } else {
    beyondleaf(slot, cmp, node.key(count - 1), a);
  }
  const int left = count - 1 - pos;  // keys of the leaf still to come
  for (; a.reach < std::min(left, aheadsteps); ++a.reach) w.want(node.rec(pos + a.reach + 1));
  if (a.reach >= aheadsteps || a.beyondrec == 0) return a;
  if (a.reach == left) {
    w.want(a.beyondrec);
    a.reach = left + 1;
  }
  // Once the window reaches the next leaf its first keys are all asked for
  // at once, so that it is looked at once.
  if (a.reach < aheadsteps) leafahead(slot, a.beyondnode, left + 1, a, w);
  return a;
}

void lioPrefetchNext(int slot, int dataslot) {
  const int pos = lioCursorPos(slot);
  const BtFileHeader& h = lioHeader(slot);
  const std::uint8_t* buf = pos < 0 ? nullptr : cacheHeld(slot, cursorNode(h));
  if (!buf) return;
  const NodeBytes node{buf, h.itemlen};
  if (node.leaf() && pos + 1 < node.count()) lioPrefetch(dataslot, node.rec(pos + 1));
}
