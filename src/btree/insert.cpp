#include "btree/insert.h"

#include <array>
#include <cstring>

#include "btree/journal.h"
#include "btree/keys.h"
#include "btree/nodecache.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "btree/search.h"

using namespace bt::detail;

namespace {

using Key = std::array<std::uint8_t, bt::maxkeylen + 2>;

// One insertion in progress. A split node is stored before the climb goes
// on, so one scratch image serves every level and the new root; an
// insertion holds at most one image per level plus that one.
struct Insertion {
  int slot = -1;
  Key skey{};
  RecNo n = 0;
  RecNo result = 0;
  bool added = false;
  KeyOrder order;  // the index's, read once
  NodeImage scratch;
};

// The comparison of insert mode; without duplicates it is the plain one.
int insertcompare(Insertion& in, const std::uint8_t* k) {
  return in.order.suffixed ? lioKeyCmpInsert(in.slot, in.skey.data(), k) : in.order(in.skey.data(), k);
}

// Puts entry e after key k of node; a full node splits around the eighth of
// the fifteen entries, which goes up as the pending entry.
int nodInsert(Insertion& in, NodeImage& node, int k, const EntryValue& e, EntryValue& up,
              bool& pending) {
  if (node.count < bt::maxkeys) {
    nodInsertAt(in.slot, node, k + 1, e);
    pending = false;
    return 0;
  }
  NodeImage& right = in.scratch;
  RecNo rn = nodNew(in.slot, right);
  if (rn < 0) return -1;
  std::array<EntryValue, bt::maxkeys + 1> all;
  int j = 0;
  for (int i = 0; i <= k; ++i) all[j++] = nodGet(in.slot, node.e[i]);
  all[j++] = e;
  for (int i = k + 1; i < bt::maxkeys; ++i) all[j++] = nodGet(in.slot, node.e[i]);
  for (int i = 0; i < bt::minkeys; ++i) {
    nodSet(in.slot, node.e[i], all[i]);
    nodSet(in.slot, right.e[i], all[bt::minkeys + 1 + i]);
  }
  node.count = right.count = bt::minkeys;
  up = all[bt::minkeys];
  right.child0 = up.child;
  up.child = rn;
  pending = true;
  return nodStore(in.slot, rn, right);
}

// Inserts below node b (image node); on return `pending` says whether `up`
// waits to be placed in the parent.
int climb(Insertion& in, RecNo b, NodeImage& node, EntryValue& up, bool& pending) {
  if (b == 0) {
    setCurkey(in.slot, in.skey.data());
    std::memcpy(up.key.data(), in.skey.data(), up.key.size());
    up.rec = in.n;
    up.child = 0;
    pending = true;
    in.result = in.n;
    in.added = true;
    return 0;
  }
  Probe p = probe(node, [&](const std::uint8_t* k) { return insertcompare(in, k); });
  if (p.found) {
    in.result = node.e[p.mid].rec;
    setCurkey(in.slot, in.skey.data());
    pending = false;
    return 0;
  }
  RecNo child = subtree(node, p.high);
  NodeImage below;
  if (child != 0 && (!cursorAppend(in.slot, child) || nodLoad(in.slot, child, below) != 0)) return -1;
  EntryValue entry;
  bool waiting = false;
  if (climb(in, child, below, entry, waiting) != 0) return -1;
  if (!waiting) {
    pending = false;
    return 0;
  }
  if (nodInsert(in, node, p.high, entry, up, pending) != 0) return -1;
  return nodStore(in.slot, b, node);
}

// The common case, a key going into a leaf with room, in place in the node
// cache's buffers: the same nodes read and stored in the same order, and
// the same comparisons, as by the climb above, without node images. 1
// inserted, -1 failure, 0 another case (a clash, a split, an empty tree):
// given up with nothing changed (the sequence numbers the comparisons gave
// taken back), after at most as many nodes as the cache holds, all on the
// climb's way, so that the climb finds the cache as it would have left it.
int insertinleaf(Insertion& in) {
  BtFileHeader& h = lioHeader(in.slot);
  const std::uint32_t dupseq = h.dupseq;
  const Key key = in.skey;
  std::array<RecNo, cacheslots> path{};
  RecNo b = h.nrecs == 0 ? 0 : static_cast<RecNo>(h.root);
  for (int levels = 1; b != 0 && levels <= cacheslots; ++levels) {
    const NodeBytes node = nodBytes(in.slot, b);
    if (!node.buf) break;
    path[static_cast<std::size_t>(levels - 1)] = b;
    Probe p = probe(node, [&](const std::uint8_t* k) { return insertcompare(in, k); });
    if (p.found) break;
    if (!node.leaf()) {
      b = subtree(node, p.high);
      continue;
    }
    const int count = node.count();
    if (count >= bt::maxkeys) break;
    std::uint8_t* buf = cachePut(in.slot, b);
    if (!buf) return -1;
    const int at = p.high + 1;
    const int width = node.len + 6;
    std::uint8_t* e = buf + bt::entryoffset(node.len, at);
    std::memmove(e + width, e, static_cast<std::size_t>((count - at) * width));
    std::memcpy(e, in.skey.data(), static_cast<std::size_t>(node.len));
    put24be(e + node.len, 0);
    put24be(e + node.len + 3, in.n);
    buf[0] = static_cast<std::uint8_t>(count + 1);
    cursorClear(in.slot);
    for (int i = 0; i < levels; ++i) cursorAppend(in.slot, path[static_cast<std::size_t>(i)]);
    setCurkey(in.slot, in.skey.data());
    in.result = in.n;
    in.added = true;
    return 1;
  }
  h.dupseq = dupseq;
  in.skey = key;
  return 0;
}

}  // namespace

namespace bt::detail {

RecNo searchInsert(int slot, const std::uint8_t* key, RecNo n) {
  BtFileHeader& h = lioHeader(slot);
  Insertion in;
  in.slot = slot;
  in.n = n;
  in.order = lioKeyOrder(slot);
  std::memcpy(in.skey.data(), key, static_cast<std::size_t>(lioKeyLen(slot)));
  cursorClear(slot);
  h.curpath[0] = h.root;
  h.depth = 1;
  if (int done = insertinleaf(in); done != 0) {
    if (done < 0) return released(-1);
    h.nkeys += 1;
    lioSetCursorOnKey(slot, true, in.n);
    return released(in.n);
  }
  RecNo root = static_cast<RecNo>(h.root);
  NodeImage top;
  if (h.nrecs != 0 && nodLoad(slot, root, top) != 0) return released(-1);
  EntryValue up;
  bool pending = false;
  if (climb(in, root, top, up, pending) != 0) return released(-1);
  if (pending) {
    // The root split (or the tree was empty): a new root of one key.
    NodeImage& grown = in.scratch;
    RecNo nr = nodNew(slot, grown);
    if (nr < 0) return released(-1);
    grown.child0 = root;
    nodSet(slot, grown.e[0], up);
    grown.count = 1;
    if (nodStore(slot, nr, grown) != 0) return released(-1);
    h.root = static_cast<std::uint32_t>(nr);
  }
  if (in.added) h.nkeys += 1;
  lioSetCursorOnKey(slot, in.added, in.result);
  return released(in.result);
}

}  // namespace bt::detail

RecNo lioInsert(int slot, const std::uint8_t* key, RecNo n) {
  if (!lioValid(slot) || n <= 0) return -1;
  journalBegin(slot);
  lioClearTaken();
  RecNo r = lioSearch(slot, key, n);
  if (r >= 0 && lioTaken()) {
    // A split moved the path: find the key again, by its stored form so that
    // in an index with duplicates the cursor stands on this very key.
    Key stored{};
    std::copy(lioHeader(slot).curkey.begin(), lioHeader(slot).curkey.end(), stored.begin());
    if (released(searchStored(slot, stored.data())) < 0) r = -1;
  }
  journalEnd(r >= 0);
  return r;
}
