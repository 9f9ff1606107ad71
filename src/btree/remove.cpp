#include "btree/remove.h"

#include <array>
#include <cstring>

#include "btree/inplace.h"
#include "btree/journal.h"
#include "btree/keys.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "btree/search.h"

using namespace bt::detail;

namespace {

// Per slot: where its last deletion left the cursor.
std::array<AfterDelete, bt::maxslots> after{};

// One deletion in progress. A repair stores (or frees) the child and its
// sibling before it returns, so one scratch image serves every level's sibling.
struct Deletion {
  int slot = -1;
  std::array<std::uint8_t, bt::maxkeylen + 2> skey{};
  RecNo result = 0;
  bool pending = false;  // a node fell below bt::minkeys: its parent repairs it
  bool leafonly = false;  // the key came out of a leaf that kept enough keys
  bool tracked = true;    // the cursor path holds the nodes descended through
  int levels = 0;
  KeyOrder order;  // the index's, read once
  NodeImage sibling;
};

bool deeper(Deletion& d) { return ++d.levels <= bt::maxdepth; }

void setfrom(Deletion& d, NodeEntry& to, const NodeEntry& key, RecNo child) {
  nodCopy(d.slot, to, key);
  to.child = child;
}

// U (node u, bt::shortkeys keys, the child through position s of parent p) takes from or
// merges with its right sibling.
int fromright(Deletion& d, NodeImage& p, int s, NodeImage& u, RecNo un) {
  ++s;
  RecNo sn = p.e[s].child;
  NodeImage& sib = d.sibling;
  if (nodLoad(d.slot, sn, sib) != 0 || sib.count < bt::minkeys) return -1;
  setfrom(d, u.e[bt::shortkeys], p.e[s], sib.child0);
  int m = (sib.count - bt::shortkeys) / 2;
  if (m > 0) {
    for (int j = 0; j < m - 1; ++j) nodCopy(d.slot, u.e[bt::shortkeys + 1 + j], sib.e[j]);
    setfrom(d, p.e[s], sib.e[m - 1], sn);
    sib.child0 = sib.e[m - 1].child;
    for (int j = 0; j < m; ++j) nodRemoveAt(sib, 0);
    u.count = bt::shortkeys + m;
    d.pending = false;
    if (nodStore(d.slot, sn, sib) != 0) return -1;
    return nodStore(d.slot, un, u);
  }
  for (int j = 0; j < bt::minkeys; ++j) nodCopy(d.slot, u.e[bt::shortkeys + 1 + j], sib.e[j]);
  u.count = bt::maxkeys;
  nodRemoveAt(p, s);
  if (lioFree(d.slot, sn) != 0) return -1;
  d.pending = p.count < bt::minkeys;
  return nodStore(d.slot, un, u);
}

// U is the parent's rightmost child (s = count - 1): its left sibling lends or takes it in.
int fromleft(Deletion& d, NodeImage& p, int s, NodeImage& u, RecNo un) {
  RecNo sn = s == 0 ? p.child0 : p.e[s - 1].child;
  NodeImage& sib = d.sibling;
  if (nodLoad(d.slot, sn, sib) != 0 || sib.count < bt::minkeys) return -1;
  int m = (sib.count - bt::shortkeys) / 2;
  if (m > 0) {
    EntryValue down = nodGet(d.slot, p.e[s]);
    down.child = u.child0;
    nodInsertAt(d.slot, u, 0, down);
    for (int j = 1; j < m; ++j) nodInsertAt(d.slot, u, 0, nodGet(d.slot, sib.e[sib.count - j]));
    const NodeEntry& lift = sib.e[sib.count - m];
    u.child0 = lift.child;
    setfrom(d, p.e[s], lift, un);
    sib.count -= m;
    d.pending = false;
    if (nodStore(d.slot, un, u) != 0) return -1;
    return nodStore(d.slot, sn, sib);
  }
  setfrom(d, sib.e[bt::minkeys], p.e[s], u.child0);
  for (int j = 0; j < bt::shortkeys; ++j) nodCopy(d.slot, sib.e[bt::minkeys + 1 + j], u.e[j]);
  sib.count = bt::maxkeys;
  p.count -= 1;
  if (lioFree(d.slot, un) != 0) return -1;
  d.pending = p.count < bt::minkeys;
  return nodStore(d.slot, sn, sib);
}

// Repairs u, the child un of p through position s (child 0 for s = -1, else
// the right child of key s), which fell one key short. U is the image of un
// as just stored, so un is the node cache's latest and need not be read again.
// The caller stores p.
int repair(Deletion& d, NodeImage& p, RecNo un, NodeImage& u, int s) {
  if (p.count < 1 || u.count != bt::shortkeys) return -1;
  return s + 1 < p.count ? fromright(d, p, s, u, un) : fromleft(d, p, s, u, un);
}

// Replaces entry t of target by its predecessor, the last key of the
// subtree at q, keeping the entry's own right child. Leaf receives q's image.
int replacepred(Deletion& d, RecNo q, NodeImage& leaf, NodeImage& target, int t) {
  if (!deeper(d)) return -1;
  if (nodLoad(d.slot, q, leaf) != 0) return -1;
  RecNo r = leaf.e[leaf.count - 1].child;
  if (r != 0) {
    NodeImage below;
    if (replacepred(d, r, below, target, t) != 0) return -1;
    if (!d.pending) return 0;
    if (repair(d, leaf, r, below, leaf.count - 1) != 0) return -1;
    return nodStore(d.slot, q, leaf);
  }
  leaf.count -= 1;
  NodeEntry& last = leaf.e[leaf.count];
  last.child = target.e[t].child;
  nodCopy(d.slot, target.e[t], last);
  d.pending = leaf.count < bt::minkeys;
  return nodStore(d.slot, q, leaf);
}

int deletefrom(Deletion& d, RecNo b, NodeImage& node) {
  if (b == 0 || !deeper(d)) {
    d.pending = false;
    return b == 0 ? 0 : -1;
  }
  d.tracked = d.tracked && cursorAppend(d.slot, b);
  Probe p = probe(node, [&](const std::uint8_t* k) { return d.order(d.skey.data(), k); });
  RecNo child = subtree(node, p.high);
  if (p.found) {
    d.result = node.e[p.mid].rec;
    if (child == 0) {
      nodRemoveAt(node, p.mid);
      d.pending = node.count < bt::minkeys;
      d.leafonly = !d.pending || d.levels == 1;
      return nodStore(d.slot, b, node);
    }
    NodeImage below;
    if (replacepred(d, child, below, node, p.mid) != 0) return -1;
    if (d.pending && repair(d, node, child, below, p.high) != 0) return -1;
    return nodStore(d.slot, b, node);
  }
  if (child == 0) {
    d.pending = false;
    return 0;
  }
  NodeImage below;
  if (nodLoad(d.slot, child, below) != 0 || deletefrom(d, child, below) != 0) return -1;
  if (!d.pending) return 0;
  if (repair(d, node, child, below, p.high) != 0) return -1;
  return nodStore(d.slot, b, node);
}

RecNo deleteroot(Deletion& d) {
  BtFileHeader& h = lioHeader(d.slot);
  cursorClear(d.slot);
  RecNo root = static_cast<RecNo>(h.root);
  NodeImage top;
  if (nodLoad(d.slot, root, top) != 0 || deletefrom(d, root, top) != 0) return -1;
  if (d.pending) {
    if (top.count == 0) {
      // The root emptied: its only child (or nothing) is the new root.
      h.root = static_cast<std::uint32_t>(top.child0);
      if (lioFree(d.slot, root) != 0) return -1;
    } else if (nodStore(d.slot, root, top) != 0) {
      return -1;
    }
  }
  if (d.result > 0 && h.nkeys > 0) h.nkeys -= 1;
  // Only a leaf changed: the path down to it still leads where the key
  // was, and the cursor is left there, just before the key's successor.
  if (d.leafonly && d.tracked) setCurkey(d.slot, d.skey.data());
  else cursorClear(d.slot);
  return d.result;
}

}  // namespace

namespace {

// The general deletion, with node images.
RecNo deletegeneral(int slot, const KeyOrder& order, const std::array<std::uint8_t, bt::maxkeylen + 2>& skey) {
  Deletion d;
  d.slot = slot;
  d.order = order;
  d.skey = skey;
  journalBegin(slot);
  RecNo r = released(deleteroot(d));
  journalEnd(r >= 0);
  if (r > 0 && d.leafonly && d.tracked) after[static_cast<std::size_t>(slot)] = AfterDelete::before;
  return r;
}

}  // namespace

RecNo lioDelete(int slot, const std::uint8_t* key) {
  if (!lioValid(slot)) return 0;
  after[static_cast<std::size_t>(slot)] = AfterDelete::cleared;
  if (lioHeader(slot).nkeys == 0) return 0;
  BtFileHeader& h = lioHeader(slot);
  const KeyOrder order = keyOrderOf(h);
  if (key) {
    RecNo r = lioFind(slot, key);
    if (r <= 0) return r;
  }
  // With a key the search has put the cursor on it: its stored form is curkey.
  std::array<std::uint8_t, bt::maxkeylen + 2> skey{};
  std::memcpy(skey.data(), h.curkey.data(), static_cast<std::size_t>(h.itemlen));
  InPlaceDeletion quick;
  if (int done = deleteInPlace(slot, order, skey.data(), quick); done != 0) {
    if (done > 0) after[static_cast<std::size_t>(slot)] = quick.cursor;
    return released(done > 0 ? quick.result : -1);
  }
  return deletegeneral(slot, order, skey);
}

AfterDelete lioDeleteCursor(int slot) {
  return lioValid(slot) ? after[static_cast<std::size_t>(slot)] : AfterDelete::cleared;
}
