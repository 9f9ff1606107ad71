#include "btree/inplace.h"

#include <array>
#include <cstring>

#include "base/check.h"
#include "btree/nodecache.h"
#include "btree/nodeimage.h"
#include "btree/records.h"
#include "btree/search.h"

using namespace bt::detail;

namespace {

// A node's bytes in a cache buffer, for writing: entry i is the key, its
// right child and its record number, the numbers 24-bit big-endian.
struct Raw {
  std::uint8_t* buf = nullptr;
  int len = 0;
  std::size_t width(int n = 1) const { return static_cast<std::size_t>(n * (len + 6)); }
  std::uint8_t* at(int i) const { return buf + bt::entryoffset(len, i); }
  RecNo child0() const { return get24be(buf + 1); }
  void setcount(int n) const { buf[0] = static_cast<std::uint8_t>(n); }
  void setchild0(RecNo n) const { put24be(buf + 1, n); }
  // Entries from ... from + n - 1 to to ... to + n - 1 (the two may overlap).
  void move(int to, int from, int n) const { std::memmove(at(to), at(from), width(n)); }
  // Whole entries of another node of the index.
  void copyin(int to, const NodeBytes& src, int from, int n) const { std::memcpy(at(to), src.key(from), width(n)); }
  // Entry i takes the key and record number of the entry at `from`, and
  // `child` as its right child.
  void setentry(int i, const std::uint8_t* from, RecNo child) const {
    std::uint8_t* p = at(i);
    std::memmove(p, from, static_cast<std::size_t>(len));
    put24be(p + len, child);
    std::memmove(p + len + 3, from + len + 3, 3);
  }
};

// The key count every node keeps: at least one in the root, the minimum in
// any other, no more than a node holds.
bool keeps(int count, bool root) { return count >= (root ? 1 : bt::minkeys) && count <= bt::maxkeys; }

bool enabled = true;
long repairs = 0;

using Entry = std::array<std::uint8_t, bt::maxkeylen + 6>;

// The way down to the key: at most as many nodes as the cache holds.
struct Descent {
  int slot = -1;
  int len = 0;
  std::array<RecNo, cacheslots> path{};
  std::array<int, cacheslots> via{};  // each level's probe high: the child taken (-2: not known)
  int levels = 0;                     // the leaf's level, 1 the root
  int at = 0;                         // the key's entry in the leaf
  RecNo leaf() const { return path[static_cast<std::size_t>(levels - 1)]; }
};

// The key's entry taken out of the leaf's buffer (the leaf already stored).
void removekey(const Descent& d, std::uint8_t* buf) {
  const int count = buf[0];
  const Raw u{buf, d.len};
  u.move(d.at, d.at + 1, count - 1 - d.at);
  u.setcount(count - 1);
}

void counted(BtFileHeader& h, RecNo result) {
  if (result > 0 && h.nkeys > 0) h.nkeys -= 1;
}

int fromleaf(const Descent& d, BtFileHeader& h, const std::uint8_t* skey, InPlaceDeletion& out) {
  bool* sound = nullptr;
  std::uint8_t* buf = cachePutNode(d.slot, d.leaf(), sound);
  if (!buf) return -1;
  removekey(d, buf);
  CALGEN_CHECK(keeps(buf[0], d.levels == 1));
  *sound = true;  // a leaf that keeps a key stays a sound node
  // The path as the descent leaves it, the cursor just before the successor.
  cursorClear(d.slot);
  for (int i = 0; i < d.levels; ++i) cursorAppend(d.slot, d.path[static_cast<std::size_t>(i)]);
  counted(h, out.result);
  const int count = buf[0];
  if (d.at == count) {
    setCurkey(d.slot, skey);
    out.cursor = AfterDelete::before;
    return 1;
  }
  // The successor took the key's place: the cursor goes on it, with its
  // place as the hint (no records ahead: a deletion is seldom followed by
  // a walk).
  const NodeBytes leaf{buf, d.len};
  setCurkey(d.slot, leaf.key(d.at));
  lioSetCursorAt(d.slot, leaf.rec(d.at), d.at);
  out.cursor = AfterDelete::on;
  return 1;
}

// A key of an inner node gives way to its predecessor, the last key of the
// rightmost leaf below its left child, when that leaf can spare it.
int frominner(Descent& d, BtFileHeader& h, const NodeBytes& target, InPlaceDeletion& out) {
  const RecNo tn = d.leaf();
  RecNo b = d.at == 0 ? target.child0() : target.child(d.at - 1);
  NodeBytes node;
  int levels = d.levels;
  for (; b != 0; b = node.child(node.count() - 1)) {
    if (++levels > cacheslots) return 0;
    node = nodBytes(d.slot, b);
    if (!node.buf) return -1;
    d.path[static_cast<std::size_t>(levels - 1)] = b;
  }
  const int count = node.count();
  if (levels == d.levels || count <= bt::minkeys) return 0;
  Entry pred{};
  std::memcpy(pred.data(), node.key(count - 1), static_cast<std::size_t>(d.len + 6));
  // Both are in the cache: the stores cannot fail but as the general
  // deletion's would, and nothing changes before both have been made.
  bool* sound = nullptr;
  std::uint8_t* lb = cachePutNode(d.slot, d.path[static_cast<std::size_t>(levels - 1)], sound);
  std::uint8_t* tb = lb ? cachePut(d.slot, tn) : nullptr;
  if (!tb) return -1;
  lb[0] = static_cast<std::uint8_t>(count - 1);
  CALGEN_CHECK(keeps(lb[0], false));
  *sound = true;
  const Raw t{tb, d.len};
  t.setentry(d.at, pred.data(), get24be(t.at(d.at) + d.len));
  counted(h, out.result);
  cursorClear(d.slot);
  ++repairs;
  return 1;
}

// The two nodes of a repair under their parent P (a copy, as it was read)
// and P's key t between them; u fell one key short (bt::shortkeys).
struct Pair {
  const Raw& parent;
  RecNo pn, un, sn;
  int t;
  bool borrowonly;  // P cannot spare a key: a merge is left to the general deletion
};

// fromright and fromleft: a merge that P cannot afford, found once S is read.
constexpr int cascade = 1;

// Where the deleted key's successor is after a repair: its node and entry
// (-1, or past the node's last entry: beyond the two nodes).
struct Landing {
  RecNo node = 0;
  int at = -1;
};

// What both repairs begin with: U stored (the general deletion's store of
// it), S read, then the key taken out of U unless the repair must be given
// up. U is changed only once S has been read: every store after that is of
// a node in the cache, which cannot fail, so that a failure leaves the
// nodes as the general deletion's undo leaves them (U stored unchanged).
// 0 to go on, else the repair's result.
int start(const Descent& d, const Pair& q, Raw& u, NodeBytes& s) {
  bool* sound = nullptr;  // stays clear: U changes again
  u = Raw{cachePutNode(d.slot, d.leaf(), sound), d.len};
  if (!u.buf) return -1;
  s = nodBytes(d.slot, q.sn);
  if (!s.buf || s.count() < bt::minkeys) return -1;
  if (s.count() == bt::minkeys && q.borrowonly) return cascade;
  CALGEN_CHECK(u.buf[0] == bt::minkeys);  // the leaf, read last, is still in the cache
  removekey(d, u.buf);
  return 0;
}

// How many keys a borrow moves so that U and S keep as many as they can
// share; 0 when S is at its minimum and the two merge. After a borrow both
// keep the minimum; a merge is made only where P can spare its key.
int borrowed(const Pair& q, int c) {
  const int m = (c - bt::shortkeys) / 2;
  CALGEN_CHECK(m == 0 ? c == bt::minkeys && !q.borrowonly : keeps(bt::shortkeys + m, false) && keeps(c - m, false));
  return m;
}

// U takes from or merges with its right sibling S; 0, or -1 on failure.
int fromright(const Descent& d, const Pair& q, Landing& land) {
  Raw u;
  NodeBytes s;
  if (int r = start(d, q, u, s); r != 0) return r;
  const int c = s.count();
  const int m = borrowed(q, c);
  land = Landing{q.un, d.at};
  u.setentry(bt::shortkeys, q.parent.at(q.t), s.child0());
  if (m == 0) {
    u.copyin(bt::shortkeys + 1, s, 0, bt::minkeys);
    u.setcount(bt::maxkeys);
    if (lioFree(d.slot, q.sn) != 0 || !cachePut(d.slot, q.un)) return -1;
    std::uint8_t* pb = cachePut(d.slot, q.pn);
    if (!pb) return -1;
    const int pc = pb[0];
    const Raw p{pb, d.len};
    p.move(q.t, q.t + 1, pc - 1 - q.t);
    p.setcount(pc - 1);
    return 0;
  }
  u.copyin(bt::shortkeys + 1, s, 0, m - 1);
  u.setcount(bt::shortkeys + m);
  Entry lift{};  // S's entry m - 1 goes up into P
  std::memcpy(lift.data(), s.key(m - 1), u.width());
  std::uint8_t* sb = cachePut(d.slot, q.sn);
  if (!sb) return -1;
  const Raw sr{sb, d.len};
  sr.setchild0(get24be(lift.data() + d.len));
  sr.move(0, m, c - m);
  sr.setcount(c - m);
  if (!cachePut(d.slot, q.un)) return -1;
  std::uint8_t* pb = cachePut(d.slot, q.pn);
  if (!pb) return -1;
  Raw{pb, d.len}.setentry(q.t, lift.data(), q.sn);
  return 0;
}

// U, P's rightmost child, takes from or merges into its left sibling S.
int fromleft(const Descent& d, const Pair& q, Landing& land) {
  Raw u;
  NodeBytes s;
  if (int r = start(d, q, u, s); r != 0) return r;
  const int c = s.count();
  const int m = borrowed(q, c);
  if (m == 0) {
    land = Landing{q.sn, bt::minkeys + 1 + d.at};
    const RecNo below = u.child0();
    std::array<std::uint8_t, bt::maxnode> moved{};  // U's entries
    std::memcpy(moved.data(), u.at(0), u.width(bt::shortkeys));
    if (lioFree(d.slot, q.un) != 0) return -1;
    std::uint8_t* sb = cachePut(d.slot, q.sn);
    if (!sb) return -1;
    const Raw sr{sb, d.len};
    sr.setentry(bt::minkeys, q.parent.at(q.t), below);
    std::memcpy(sr.at(bt::minkeys + 1), moved.data(), u.width(bt::shortkeys));
    sr.setcount(bt::maxkeys);
    std::uint8_t* pb = cachePut(d.slot, q.pn);
    if (!pb) return -1;
    pb[0] = static_cast<std::uint8_t>(pb[0] - 1);
    return 0;
  }
  // U: S's last m - 1 entries, P's key with U's old child 0, U's own.
  land = Landing{q.un, m + d.at};
  const RecNo below = u.child0();
  u.move(m, 0, bt::shortkeys);
  u.setentry(m - 1, q.parent.at(q.t), below);
  u.copyin(0, s, c - m + 1, m - 1);
  Entry lift{};  // S's entry c - m goes up into P
  std::memcpy(lift.data(), s.key(c - m), u.width());
  u.setchild0(get24be(lift.data() + d.len));
  u.setcount(bt::shortkeys + m);
  if (!cachePut(d.slot, q.un)) return -1;
  std::uint8_t* sb = cachePut(d.slot, q.sn);
  if (!sb) return -1;
  sb[0] = static_cast<std::uint8_t>(c - m);
  std::uint8_t* pb = cachePut(d.slot, q.pn);
  if (!pb) return -1;
  Raw{pb, d.len}.setentry(q.t, lift.data(), q.un);
  return 0;
}

// A search for the deleted key now goes down the same path to the landing
// node and finds the successor there. Its reads are made again (the cache
// holds every node the deletion read, so they cannot fail but as they would
// for the search) and the cursor is set as the search sets it. When one
// fails the cursor stays clear, and the search itself meets the same.
void retrace(const Descent& d, const Landing& land, InPlaceDeletion& out) {
  for (int i = 0; i + 1 < d.levels; ++i)
    if (!nodBytes(d.slot, d.path[static_cast<std::size_t>(i)]).buf) return;
  const NodeBytes leaf = nodBytes(d.slot, land.node);
  if (!leaf.buf || land.at >= leaf.count()) return;
  for (int i = 0; i + 1 < d.levels; ++i) cursorAppend(d.slot, d.path[static_cast<std::size_t>(i)]);
  cursorAppend(d.slot, land.node);
  setCurkey(d.slot, leaf.key(land.at));
  lioSetCursorOnKey(d.slot, true, leaf.rec(land.at));
  out.cursor = AfterDelete::on;
}

// A leaf below the root falls one key short: it borrows from a sibling, or
// merges with it when its parent can spare a key.
int repaired(const Descent& d, BtFileHeader& h, InPlaceDeletion& out) {
  const auto k = static_cast<std::size_t>(d.levels - 2);
  std::array<std::uint8_t, bt::maxnode> copy{};
  if (!cachePeek(d.slot, d.path[k], copy.data())) return 0;
  const Raw parent{copy.data(), d.len};
  const int pc = copy[0];
  // A merge takes a key from P. When P cannot spare it, the repair goes on
  // upwards, which the general deletion does: then only a borrow is done
  // here, and a merge given up once S is read, which leaves the cache as
  // the general deletion finds it as long as it holds every node read.
  const bool borrowonly = pc < (d.levels == 2 ? 2 : bt::minkeys + 1);
  if (borrowonly && d.levels + 1 > cacheslots) return 0;
  int s = d.via[k];
  for (int i = -1; s == -2 && i < pc; ++i)
    if (get24be(i < 0 ? copy.data() + 1 : parent.at(i) + d.len) == d.leaf()) s = i;
  if (s == -2) return 0;
  const bool right = s + 1 < pc;
  const int t = right ? s + 1 : s;
  const RecNo sn = get24be(right || t > 0 ? parent.at(right ? t : t - 1) + d.len : copy.data() + 1);
  // A sibling on the way down is a damaged tree: the general deletion's.
  for (int i = 0; i < d.levels; ++i)
    if (d.path[static_cast<std::size_t>(i)] == sn) return 0;
  const Pair q{parent, d.path[k], d.leaf(), sn, t, borrowonly};
  Landing land;
  const int r = right ? fromright(d, q, land) : fromleft(d, q, land);
  if (r != 0) return r == cascade ? 0 : -1;
  counted(h, out.result);
  cursorClear(d.slot);
  if (land.at >= 0 && d.levels + 1 <= cacheslots) retrace(d, land, out);
  ++repairs;
  return 1;
}

// Down from the root to the key, as the general deletion goes: 1 with the
// key's node in `node`, 0 when it is not found within the cache's depth,
// -1 where a node cannot be read (the general deletion fails there too).
int descend(Descent& d, const BtFileHeader& h, const KeyOrder& order, const std::uint8_t* skey, NodeBytes& node) {
  RecNo b = h.nrecs == 0 ? 0 : static_cast<RecNo>(h.root);
  for (int levels = 1; b != 0 && levels <= cacheslots; ++levels) {
    node = nodBytes(d.slot, b);
    if (!node.buf) return -1;
    const auto k = static_cast<std::size_t>(levels - 1);
    d.path[k] = b;
    Probe p = probe(node, [&](const std::uint8_t* key) { return order(skey, key); });
    if (p.found) {
      d.levels = levels;
      d.at = p.mid;
      return 1;
    }
    d.via[k] = p.high;
    b = subtree(node, p.high);
  }
  return 0;
}

// Whether the cursor stands on the key where a search or a step left it,
// with the key's place in its node known: its path is then the descent's.
bool cursorknown(int slot, const BtFileHeader& h) {
  return lioCursorOnKey(slot) && lioCursorPos(slot) >= 0 && h.nrecs != 0 && h.depth >= 1 && h.depth <= cacheslots &&
         h.curpath[0] == h.root;
}

// Along the cursor's path: the same nodes read in the same order as by the
// descent, without searching them. 0 when the key is not where the cursor
// says.
int alongcursor(Descent& d, const BtFileHeader& h, const KeyOrder& order, const std::uint8_t* skey, NodeBytes& node) {
  const int pos = lioCursorPos(d.slot);
  for (int i = 0; i < h.depth; ++i) {
    const auto k = static_cast<std::size_t>(i);
    d.path[k] = static_cast<RecNo>(h.curpath[k]);
    node = nodBytes(d.slot, d.path[k]);
    if (!node.buf) return -1;
    d.via[k] = -2;  // not known: looked up when needed
  }
  if (pos >= node.count() || order(skey, node.key(pos)) != 0) return 0;
  d.levels = h.depth;
  d.at = pos;
  return 1;
}

}  // namespace

void setDeleteInPlace(bool on) { enabled = on; }

long inPlaceRepairs() { return repairs; }

int deleteInPlace(int slot, const KeyOrder& order, const std::uint8_t* skey, InPlaceDeletion& out) {
  if (!enabled) return 0;
  BtFileHeader& h = lioHeader(slot);
  Descent d;
  d.slot = slot;
  d.len = h.itemlen;
  NodeBytes node;
  const int found = cursorknown(slot, h) ? alongcursor(d, h, order, skey, node) : descend(d, h, order, skey, node);
  if (found <= 0) return found;
  out.result = node.rec(d.at);
  if (!node.leaf()) return frominner(d, h, node, out);
  const int count = node.count();
  if (count > bt::minkeys || (d.levels == 1 && count > 1)) return fromleaf(d, h, skey, out);
  return d.levels == 1 || count < bt::minkeys ? 0 : repaired(d, h, out);
}
